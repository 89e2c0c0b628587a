#pragma once
// The moves and sounds the sweet dishes write their timelines with.

#include "activities/cooking/KitValues.h"
#include "engine/base/Geometry.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace sweets {

// Sides a tool waits on beside its home (`cake::addStageSprite`).
inline constexpr float kOffRight = 1.0f;
inline constexpr float kOffLeft = -1.0f;

// The effect, now.
void play(const char* file, bool loop = false);
// The effect after `seconds`, run by `node`'s actions.
void playAfter(engine::Node* node, float seconds, const char* file);
// A turn to `degrees` while moving to the scene point `to`, both in `seconds`.
engine::FiniteTimeAction* tiltOnto(float seconds, engine::Vec2 to, float degrees);
// A 0.5 s move to `by` plain units along x beside `from`: a used tool leaves.
engine::FiniteTimeAction* leave(engine::Vec2 from, float by);
// The sweets' short clock: open in 0.5 s after `openDelay`, 0.2 s later
// its hands turn two rounds to "Timeclock.mp3" (looped or played once), 3.5 s
// later it closes in 0.5 s without backing in.
kit::ClockValues shortClock(float openDelay, bool soundsLoop);

}  // namespace sweets
