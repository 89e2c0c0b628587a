#pragma once
// Rub, stir, wash and spread steps count their progress in a sprite's
// opacity: each touch-moved event whose probe box meets the sprite changes
// the opacity by a fixed unit until it passes a threshold.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Tag of a sprite whose phase is finished.
inline constexpr int kFinishedPhaseTag = 1;

// Raises (unit > 0) or lowers (unit < 0) the opacity of `sprite` when
// `probeBox` meets its box; the opacity stops at 0 and 255 instead of
// wrapping. Opacities compare as unsigned bytes: the phase finishes when the
// opacity reaches `threshold` from its side. Returns true on the one event
// that finishes the phase (the sprite is then tagged finished and takes no
// more progress).
bool opacityProgress(engine::Node* sprite, const engine::Rect& probeBox, int unit, std::uint8_t threshold);
