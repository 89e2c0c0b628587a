#pragma once
// Cake making in the activity world, played from its own rows (the oven's
// sub-steps are its rows 51..57, between steps 13 and 14), with the plays
// its rows cannot say and the points a finger goes to. Placeholders are
// 64 x 64 (the marker 32 x 32).

#include "activities/sweets/CakeMakingView.h"
#include "engine/render/Sprite.h"
#include "support/ActivityWorld.h"

namespace sweets_test {

using engine::Vec2;

inline constexpr int kOven = CakeMakingView::kOvenRows;

inline constexpr Vec2 kNextArrow{1170, 700};
inline constexpr Vec2 kOvenDoor{705, 385};
inline constexpr Vec2 kOvenSwitch{601, 578};
inline constexpr Vec2 kDoorMarker{717, 202};
// The knife's probe is (215, 206) off the finger: over the cake here.
inline constexpr Vec2 kSpreadOverCake{461, 549};
inline constexpr Vec2 kNowhere{600, 120};

class CakeWorld : public testing_support::ActivityWorld<CakeMakingView> {
public:
    // Level 7, unlocked, the first step's tools in.
    CakeWorld() : ActivityWorld(7) {
        CakeMakingView* c = a();
        // Each after its text, as a child who listens.
        playOwn(6, [this, c] {
            waitForAnnouncement(6, 6.0);
            tap(c->stainer->getPosition());
            advance(2.05);
            tap(c->stainer->getPosition());
        });
        playOwn(kOven + 1, [this] {
            waitForAnnouncement(kOven + 1, 6.0);
            tap(kOvenDoor);
        });
        playOwn(kOven + CakeMakingView::kOvenSubSteps, [] {});
    }

    // Picks the knife at its home and takes it over the cake (the first
    // counted move), then `moves` - 1 more counted moves; the finger stays down.
    void spreadHeld(int moves) {
        dragHeld(a()->knife->getPosition(), kSpreadOverCake, 1);
        for (int i = 1; i < moves; ++i) {
            touchMove(kSpreadOverCake + Vec2{i % 2 == 0 ? 0.0f : 8.0f, 0.0f});
            step();
        }
    }
};

}  // namespace sweets_test
