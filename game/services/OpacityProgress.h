#pragma once
// Rub, stir, wash and spread steps count their progress in a sprite's
// opacity: each touch-moved event whose probe box meets the sprite changes
// the opacity by a fixed unit until the phase ends. Each counter states its
// own limits: where it ends, on which move, and what a write past 0..255
// does (an opacity keeps only its low eight bits unless the counter stops it).

#include <cstdint>
#include <optional>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Tag of a sprite whose phase is finished.
inline constexpr int kFinishedPhaseTag = 1;

struct OpacityCounter {
    // Which move ends the phase.
    enum class End {
        OnReaching,  // the move that brings the opacity to the limit
        OnFinding,   // the move that finds it at the limit (it changes nothing)
    };
    // A raised opacity past 255 (a lowered one past 0).
    enum class Past {
        Wrap,  // keeps its low eight bits
        Stop,  // stays at 255 (0)
    };
    // What says the phase is over.
    enum class Mark {
        Tag,      // the ending move tags the sprite finished; a tagged sprite takes no more
        Opacity,  // no tag: a sprite standing at `endsAt` takes no more, and a later
                  // phase may count it the other way
    };
    // Raises (> 0) or lowers (< 0) the opacity per counted move.
    int unit = 1;
    // Reached when the opacity, read as an unsigned byte, is at or past it in
    // the unit's direction.
    std::uint8_t limit = 255;
    End end = End::OnFinding;
    Past past = Past::Wrap;
    // The opacity the ending move writes; unset: it keeps what it has.
    std::optional<std::uint8_t> endsAt{};
    Mark mark = Mark::Tag;
};

// What one move did to the counter.
enum class OpacityMove {
    Missed,   // the probe missed the sprite, or its phase is over
    Counted,  // the opacity changed by the unit
    Ended,    // this move ended the phase
};

// One move of the counter: when `probeBox` meets the sprite's box, counts
// it. Returns true on the one move that ends the phase (the sprite is then
// tagged finished and takes no more progress).
bool opacityProgress(engine::Node* sprite, const engine::Rect& probeBox, const OpacityCounter& counter);
// The same move, telling a counted move from a missed one (a scene whose
// counted moves change other sprites too).
OpacityMove opacityMove(engine::Node* sprite, const engine::Rect& probeBox, const OpacityCounter& counter);
