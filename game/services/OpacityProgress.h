#pragma once
// Rub, stir, wash and spread steps count their progress in a sprite's
// opacity: each touch-moved event whose probe box meets the sprite changes
// the opacity by a fixed unit until the phase ends. Each counter states its
// own limits: where it ends, on which move, and what a write past 0..255
// does (an opacity keeps only its low eight bits unless the counter stops it).

#include <cstdint>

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
    // Raises (> 0) or lowers (< 0) the opacity per counted move.
    int unit = 1;
    // Reached when the opacity, read as an unsigned byte, is at or past it in
    // the unit's direction.
    std::uint8_t limit = 255;
    End end = End::OnFinding;
    Past past = Past::Wrap;
};

// One move of the counter: when `probeBox` meets the sprite's box, counts
// it. Returns true on the one move that ends the phase (the sprite is then
// tagged finished and takes no more progress).
bool opacityProgress(engine::Node* sprite, const engine::Rect& probeBox, const OpacityCounter& counter);
