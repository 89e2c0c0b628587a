#pragma once
// The makeup scene in the activity world. Its rows play themselves but for
// the towel's: the drops are spread over the face, so the finger takes the
// towel and puts its probe on each drop still wet until the step moves on.
// Placeholders are 64 x 64 and the window is the design size.

#include <gtest/gtest.h>

#include <functional>

#include "activities/grooming/MakeupView.h"
#include "support/ActivityWorld.h"

namespace grooming_test {

class MakeupWorld : public testing_support::ActivityWorld<MakeupView> {
public:
    // The towel's probe, off the finger.
    static constexpr engine::Vec2 kTowelProbe{0, 50};
    // The category buttons and the item buttons where the slid-in panels
    // draw them.
    static engine::Vec2 categoryAt(int k) {
        constexpr engine::Vec2 slots[6] = {{81, 588}, {81, 508}, {81, 425}, {81, 342}, {81, 254}, {81, 169}};
        return slots[k - 1];
    }
    static engine::Vec2 itemAt(int n) {
        constexpr float rows[5] = {570, 468, 362, 263, 166};
        return {n % 2 == 1 ? 1217.0f : 1317.0f, rows[(n - 1) / 2] + 5.0f};
    }

    MakeupWorld() : ActivityWorld(11) {
        for (int s : {6, 9}) {
            playOwn(s, [this, s] { wipe(s); });
        }
    }

    MakeupView& m() const { return *a(); }
    bool on(int step) const { return m().currentStep == step; }

    // The towel taken where it stands, its probe on each wet drop in turn.
    void wipe(int s) {
        waitForTool(s);
        const engine::Vec2 first = m().waterDrops.front()->getPosition() - kTowelProbe;
        dragHeld(m().towelTool->getPosition(), first, 3);
        for (engine::Sprite* drop : m().waterDrops) {
            rub(
                drop->getPosition() - kTowelProbe, [this, s, drop] { return on(s) && drop->getOpacity() == 255; }, 4);
        }
        release(first);
    }

    // Until the free makeup's panel is in, then category k opened and its
    // items in.
    void openCategory(int k) {
        advanceUntil(
            [this] {
                return m().decoration.categoryPanel->getPositionX() == 0.0f &&
                       m().decoration.categoryPanel->getNumberOfRunningActions() == 0;
            },
            5.0);
        tap(categoryAt(k));
        advanceUntil([this] { return m().decoration.itemPanel->getNumberOfRunningActions() == 0; }, 2.0);
        advance(0.25);
    }
    void tapItem(int n) {
        tap(itemAt(n));
        advance(0.25);
    }
};

}  // namespace grooming_test
