#pragma once
// Gulab jamun in the activity world, played from its own rows, with the
// plays its rows cannot say: the syrup spoon's second step (reached from
// the scoop without a voice) and the clock's wait. Placeholders are 64 x 64
// (the marker and the probe 32 x 32).

#include "activities/sweets/GulabJamunMaking.h"
#include "app/Globals.h"
#include "engine/render/Sprite.h"
#include "support/ActivityWorld.h"

namespace sweets_test {

using engine::Vec2;

class GulabJamunWorld : public testing_support::ActivityWorld<GulabJamunMaking> {
public:
    // Dish 3 of level 8, unlocked.
    GulabJamunWorld() : ActivityWorld(8) {
        whichDish = 3;
        // The scoop is played once a pass (its row counts one placement).
        playOwn(GulabJamunMaking::kScoopStep, [this] {
            waitForTool(GulabJamunMaking::kScoopStep);
            playRow(GulabJamunMaking::kScoopStep);
        });
        // Into the bowl once the spoon is over the pan.
        playOwn(GulabJamunMaking::kPourStep, [this] {
            advance(0.6);
            playRow(GulabJamunMaking::kPourStep);
        });
        playOwn(24, [] {});
    }
};

}  // namespace sweets_test
