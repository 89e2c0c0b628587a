#pragma once
// The pinata cake in the activity world: a shape chosen in the popup, then
// its rows played from the table, with the cream dots its rows cannot say.
// Placeholders are 64 x 64 (the marker 32 x 32).

#include "activities/sweets/PinataCakeMaking.h"
#include "engine/render/Sprite.h"
#include "support/ActivityWorld.h"

namespace sweets_test {

class PinataWorld : public testing_support::ActivityWorld<PinataCakeMaking> {
public:
    // The cone's probe is (114, 135) off the finger.
    static constexpr engine::Vec2 kConeProbe{114, 135};

    // Level 7, unlocked; with `shape` 1..4 chosen (0: the popup stays up).
    explicit PinataWorld(int shape = 1) : ActivityWorld(7) {
        playOwn(10, [this] {
            waitForAnnouncement(10, 6.0);
            waitForTool(10);
            creamDot(1, 60, false);
            creamDot(2, 60, true);
        });
        if (shape != 0) {
            chooseShape(shape);
        }
    }

    void chooseShape(int shape) {
        tap(a()->shapeButtons[static_cast<std::size_t>(shape)]->getPosition());
        advanceUntil([this] { return a()->currentStep == 1; }, 3.0);
    }
    // The cone from where it is over dot `k`, then `moves` moves there; the
    // finger lifts after them when `lift`.
    void creamDot(int k, int moves, bool lift) {
        const engine::Vec2 over = a()->creamDots[static_cast<std::size_t>(k)]->getPosition() + kConeProbe;
        if (!a()->isDragging) {
            dragHeld(a()->creamCone->getPosition(), over, 4);
        } else {
            touchMove(over);
            step();
        }
        for (int i = 0; i < moves && a()->isDragging; ++i) {
            touchMove(over + engine::Vec2{static_cast<float>(i % 3), 0.0f});
            step();
        }
        if (lift) {
            release(over);
        }
    }
};

}  // namespace sweets_test
