#pragma once
// The mehndi in the activity world, and a child's moves for each of its nine
// steps: the mode and design buttons tapped, the cone and the stage's tools
// rubbed over the hand one move a frame, the popup's spoon and cotton
// dragged onto the bowl. Placeholders are 64 x 64 and the window is the
// design size.

#include <gtest/gtest.h>

#include <functional>

#include "activities/grooming/MehndiDecorationView.h"
#include "services/StageSpace.h"
#include "support/ActivityWorld.h"

namespace grooming_test {

using engine::Vec2;

class MehndiWorld : public testing_support::ActivityWorld<MehndiDecorationView> {
public:
    // The cone's tip (the probe) off the finger, and the tools off it.
    static constexpr Vec2 kConeTip{170, -70};
    static constexpr Vec2 kConeLift{0, 20};
    static constexpr Vec2 kCottonLift{0, 20};
    static constexpr Vec2 kShowerLift{0, 80};

    MehndiWorld() : ActivityWorld(6) {
        for (int s = 1; s <= 9; ++s) {
            playOwn(s, [this, s] { play(s); });
        }
    }

    MehndiDecorationView& m() const { return *a(); }
    // Where a node is drawn.
    Vec2 drawn(const engine::Node* node) const { return stage::positionIn(node, a()); }

    bool on(int step) const { return m().currentStep == step; }
    void lift(Vec2 at = {683, 100}) {
        touchUp(at);
        step();
    }
    // Down on `node` where it is drawn, then in a few moves to `finger`.
    void holdAt(const engine::Node* node, Vec2 finger, int moves = 3) { dragHeld(drawn(node), finger, moves); }

    // Until the step's hint has come and the gate is free.
    void waitForStep(int step) {
        advanceUntil([this, step] { return m().isHintSpoken[static_cast<std::size_t>(step)]; }, 8.0);
        advanceUntil([this] { return m().backgroundSprite->getNumberOfRunningActions() == 0; }, 3.0);
        advance(0.6);
    }

    // Step 2 starts with the cone mode chosen: the cone comes in 2 s.
    void chooseCone() {
        tap(drawn(m().modeButtons[1]));
        advance(2.1);
    }
    // Played to `step`, its hint come, the cone chosen for step 2 and
    // `tool` come to rest.
    void readyToPick(int step, const engine::Node* tool, double seconds) {
        playTo(step);
        waitForStep(step);
        if (step == 2) {
            chooseCone();
        }
        advanceUntil([tool] { return tool->getNumberOfRunningActions() == 0; }, seconds);
    }

    void play(int s);
};

inline void MehndiWorld::play(int s) {
    MehndiDecorationView& w = m();
    waitForStep(s);
    switch (s) {
        case 1:
            tap(drawn(w.modeButtons[0]));
            advance(1.1);
            tap(drawn(w.designButtons[0]));
            return;
        case 2: {
            chooseCone();
            const Vec2 finger = w.pasteLayer->getPosition() - kConeTip;
            holdAt(w.coneTool, finger);
            rub(finger, [this] { return on(2) && m().isDragging; });
            lift();
            return;
        }
        case 3: tap(drawn(w.modeButtons[2])); return;
        case 4:
            for (int i = 0; i < 3; ++i) {
                tap(drawn(w.lemonSprite));
                advance(0.9);
            }
            return;
        case 5:
            advanceUntil([&w] { return w.spoonTool->getNumberOfRunningActions() == 0; }, 3.0);
            dragTo(drawn(w.spoonTool), drawn(w.bowlBack));
            return;
        case 6:
            advanceUntil([&w] { return w.lemonWaterStep == 2; }, 8.0);
            dragTo(drawn(w.popupCotton), drawn(w.bowlBack));
            return;
        case 7: {
            advanceUntil([&w] { return w.cottonTool->getNumberOfRunningActions() == 0; }, 4.0);
            const Vec2 finger = w.dabProgress->getPosition() - kCottonLift;
            holdAt(w.cottonTool, finger);
            rub(finger, [this] { return on(7) && m().isDragging; });
            lift();
            return;
        }
        case 8: {
            advanceUntil([&w] { return w.showerTool->getNumberOfRunningActions() == 0; }, 4.0);
            const Vec2 finger = w.stainLayer->getPosition() - kShowerLift;
            holdAt(w.showerTool, finger);
            rub(finger, [this] { return on(8) && m().isDragging; });
            lift();
            return;
        }
        case 9:
            advanceUntil([&w] { return w.towelTool->getNumberOfRunningActions() == 0; }, 5.0);
            holdAt(w.towelTool, w.waterDrops[0]->getPosition());
            for (engine::Sprite* drop : w.waterDrops) {
                rub(
                    drop->getPosition(), [this, drop] { return on(9) && drop->isVisible(); }, 3);
            }
            lift();
            return;
        default: return;
    }
}

}  // namespace grooming_test
