#pragma once
// What both sweet dishes cook their syrup with: a spoonful of sugar and a
// jug of water into the pan on the stove, with the same moves, sounds and
// times in gulab jamun and mohanthal. Each takes the dish's own sprites and
// pour point (design units) and ends in `then`, the step's next.

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
}

class ActivityScene;

namespace sweets {

using Then = std::function<void()>;

// Hints hidden; the spoon moves onto `pourAt` in 0.5 s; then "add flour.mp3",
// the sugar in the spoon fades out and the sugar in the pan grows to scale 1,
// both in 0.5 s, a burst at the pan's sugar after 0.5 s and `then`; the
// spoon waits 1 s and leaves 1000 right of where it was dropped, in 0.5 s.
void spoonSugar(ActivityScene& dish, engine::Sprite* spoon, engine::Sprite* inSpoon, engine::Sprite* inPan,
                engine::Vec2 pourAt, Then then);

// Hints hidden; the jug takes opacity 250, "pour_milk.mp3", turns upright
// while it moves onto `pourAt` in 0.5 s; then the water grows to the mean
// design scale in 0.5 s, a burst at it after 0.5 s and `then`; the jug
// waits 0.9 s and leaves 1000 right of where it was dropped, in 0.5 s.
void pourWater(ActivityScene& dish, engine::Sprite* jug, engine::Sprite* water, engine::Vec2 pourAt, Then then);

}  // namespace sweets
