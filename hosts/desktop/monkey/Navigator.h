#pragma once
// How the monkey gets from the scene in play to the scene it wants next, the
// way a child would: out of an activity by the back key and the exit popup's
// Yes, through the menus by their tiles, arrows, Play and back, through the
// intro card by its button; a popup in the way is answered. Where no route
// is left (a later part of a level, a hub the exit popup returns to) the
// step is a jump: the scene is opened as the navigation opens it.

#include <string>

#include "engine/base/Geometry.h"
#include "monkey/Places.h"

namespace host {

struct SteerStep {
    enum class Kind { Tap, Back, Wait, Jump };
    Kind kind = Kind::Wait;
    engine::Vec2 point;  // Tap
    std::string what;    // for the log
};

// The layer class of the scene in play (the incoming one during a fade).
std::string sceneInPlayName();

// The next step toward `target` from the scene running now; `area` is the
// design area touches may land in.
SteerStep steerToward(const Place& target, const engine::Rect& area);

// Opens `place` through a fade as the navigation would (globals first);
// false while another scene change is underway.
bool jumpTo(const Place& place, int cardLevel);

}  // namespace host
