#pragma once
// Mohanthal in the activity world, played from its own rows, with the plays
// its rows cannot say: the drying clock's wait and the scripted cut, which
// runs 22 s by itself after its hit. Placeholders are 64 x 64 (the marker
// 32 x 32, the probe 19 x 19 or 32 x 32).

#include "activities/sweets/Mohanthalview.h"
#include "app/Globals.h"
#include "engine/render/Sprite.h"
#include "support/ActivityWorld.h"

namespace sweets_test {

using engine::Vec2;

class MohanthalWorld : public testing_support::ActivityWorld<Mohanthalview> {
public:
    // Dish 4 of level 8, unlocked.
    MohanthalWorld() : ActivityWorld(8) {
        whichDish = 4;
        playOwn(25, [] {});
        playOwn(Mohanthalview::kCutStep, [this] {
            waitForTool(Mohanthalview::kCutStep);
            playRow(Mohanthalview::kCutStep);
            advanceUntil([this] { return a()->currentStep != Mohanthalview::kCutStep; }, 23.0);
        });
    }
};

}  // namespace sweets_test
