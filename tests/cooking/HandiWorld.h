#pragma once
// A handi dish (veg diwani handi or dum aloo) in a game world, and the
// child's moves that play each step: the gravy's steps 1 to 22 are played
// the same way for both dishes. Placeholders are 64 x 64, so a tool touches
// its target a little before the finger gets there.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "activities/cooking/HandiDish.h"
#include "activities/cooking/VegDiwaniHandi.h"
#include "rituals/RitualWorld.h"

namespace cooking_test {

using engine::Vec2;

// The middle of the pan rectangle, the mixer's mouth and the lid's rest.
inline constexpr Vec2 kPanMiddle{675, 400};
inline constexpr Vec2 kMouthMiddle{690, 607};
inline constexpr Vec2 kRestMiddle{461, 240};
// The stir probe stands (40, -100) off the finger, the ladle's (-110, -30).
inline constexpr Vec2 kStirProbe{40, -100};
inline constexpr Vec2 kLadleProbe{-110, -30};
// Far enough beside a 64-unit layer that a 32-unit probe misses it.
inline constexpr Vec2 kBesideLayer{-150, 0};

class HandiWorld : public rituals_test::RitualWorld {
public:
    // Dish 1 or 2 of level 8, the level unlocked; stopped at step 1's hint.
    explicit HandiWorld(int dishNumber) : RitualWorld(8) {
        whichDish = dishNumber;
        if (dishNumber == 1) {
            veg = start<VegDiwaniHandi>();
            dish = veg;
        }
        advance(1.2);
    }

    HandiDish& d() const { return *dish; }
    int currentStep() const { return dish->currentStep; }
    bool gateHeld() const { return dish->backgroundSprite->getNumberOfRunningActions() == 1; }

    // Frames until `done` holds, at most `limit` seconds; the seconds taken.
    double secondsUntil(const std::function<bool()>& done, double limit = 30.0) {
        const double start = time();
        while (!done() && time() - start < limit) {
            step();
        }
        return time() - start;
    }

    // Down at `from`, moves towards `to` until the drop fires (the finger
    // lifts right there) or the line ends (lifted at `to`). The clock at the
    // drop, or -1.
    double dragUntilDrop(Vec2 from, Vec2 to, int moves = 12) {
        touchDown(from);
        step();
        for (int i = 1; i <= moves; ++i) {
            const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
            touchMove(at);
            step();
            if (!dish->isDragging) {
                const double dropped = time();
                touchUp(at);
                step();
                return dropped;
            }
        }
        touchUp(to);
        step();
        return -1.0;
    }

    // Down on `tool`, moves until its probe (finger + `probe`) stands just
    // beside `layerAt` (off the layer), then a few units to and fro on it,
    // `events` times at most or until the stir lets go; the finger stays
    // down. The moves made on the layer.
    int stirHeld(Vec2 tool, Vec2 layerAt, int events, Vec2 probe = kStirProbe) {
        const Vec2 finger = layerAt - probe;
        dragHeld(tool, finger + kBesideLayer, 4);
        return stirOn(finger, events);
    }
    // Moves to and fro with the finger at `finger`, `events` times at most.
    int stirOn(Vec2 finger, int events) {
        int made = 0;
        while (made < events && dish->isDragging) {
            touchMove(finger + Vec2{made % 2 == 0 ? 4.0f : -4.0f, 0.0f});
            step();
            ++made;
        }
        return made;
    }
    int stir(Vec2 tool, Vec2 layerAt, int events, Vec2 probe = kStirProbe) {
        const int made = stirHeld(tool, layerAt, events, probe);
        touchUp(layerAt - probe);
        step();
        return made;
    }

    // The ladle picked where it is, its probe carried over `from` (a scoop
    // when it is empty) and then over `to`; lifted there.
    void ladle(Vec2 from, Vec2 to) {
        const Vec2 at = dish->ladle->getPosition();
        dragHeld(at, from - kLadleProbe, 6);
        for (int i = 1; i <= 8; ++i) {
            touchMove(from - kLadleProbe + (to - from) * (static_cast<float>(i) / 8.0f));
            step();
        }
        touchUp(to - kLadleProbe);
        step();
    }

    // Plays gravy step `s` (1 to 22) as a child would, without waiting after it.
    void playGravyStep(int s);
    // The steps whose gestures the rows cannot make (stirs, ladles, spice
    // rounds) are played by the moves above when the activity world walks
    // the table.
    void playOwnGesturesOf(std::initializer_list<int> steps) {
        for (int s : steps) {
            playOwn(s, [this, s] {
                waitForTool(s);
                s <= 22 ? playGravyStep(s) : playOwnStep(s);
            });
        }
    }
    // Plays from the current step up to and including `last`; after each
    // step it waits for the next one's entry and hint.
    void playUpTo(int last);
    // The dish's own steps (23 on), as a child plays them.
    void playOwnStep(int s);
    void playVegStep(int s);

    HandiDish* dish = nullptr;
    VegDiwaniHandi* veg = nullptr;
};

inline void HandiWorld::playGravyStep(int s) {
    HandiDish& h = *dish;
    if (s >= 7 && s <= 12) {
        dragTo(h.ingredients[s - 7]->getPosition(), kPanMiddle);
        return;
    }
    switch (s) {
        case 1:
        case 6: dragTo(h.oilBottle->getPosition(), kPanMiddle); break;
        case 2: tap(h.stoveSwitch->getPosition()); break;
        case 3: dragTo(h.onion->getPosition(), kPanMiddle); break;
        case 4: stir(h.woodenSpoon->getPosition(), h.fryingOil->getPosition(), 400); break;
        case 5: dragTo(h.onion->getPosition(), h.sideBowlBack->getPosition()); break;
        case 13: dragTo(h.jug->getPosition(), kPanMiddle); break;
        case 14: stir(h.woodenSpoon->getPosition(), h.panRedLiquid->getPosition(), 400); break;
        case 15:
            for (int k = 0; k < HandiDish::kBowlLadles; ++k) {
                ladle(h.panMixture->getPosition(), h.bowlMixture->getPosition());
                if (k + 1 < HandiDish::kBowlLadles) {
                    advance(1.0);
                }
            }
            break;
        case 16:
            for (int k = 0; k < HandiDish::kMixerLadles; ++k) {
                ladle(h.bowlMixture->getPosition(), h.mixerJar->getPosition());
                if (k + 1 < HandiDish::kMixerLadles) {
                    advance(1.0);
                }
            }
            break;
        case 17: dragTo(h.onion->getPosition(), kMouthMiddle); break;
        case 18: dragTo(h.mixerLid->getPosition(), kMouthMiddle); break;
        case 19:
        case 20: tap(h.mixerKnob->getPosition()); break;
        case 21: dragTo(h.mixerLid->getPosition(), kRestMiddle); break;
        case 22: dragTo(h.mixerJar->getPosition(), h.whiteBowlBack->getPosition() - kLadleProbe); break;
        default: break;
    }
}

inline void HandiWorld::playVegStep(int s) {
    VegDiwaniHandi& v = *veg;
    if (s >= 25 && s <= 28) {
        dragTo(v.vegetables[s - 25]->getPosition(), kPanMiddle);
        return;
    }
    switch (s) {
        case 23: tap(v.stoveSwitch->getPosition()); break;
        case 24: dragTo(v.oilBottle->getPosition(), kPanMiddle); break;
        // The bowl's spout (-10, -30) off the finger reaches the pan.
        case 29: dragTo(v.whiteBowlBack->getPosition(), {685, 430}); break;
        case 30: dragTo(v.gheeSpoon->getPosition(), kPanMiddle); break;
        case 31:
        case 32: {
            const auto& bowls = s == 31 ? v.spiceBowls : v.gravySpiceBowls;
            for (std::size_t k = 0; k < bowls.size(); ++k) {
                dragTo(bowls[k]->getPosition(), kPanMiddle);
                if (k + 1 < bowls.size()) {
                    advance(1.1);
                }
            }
            break;
        }
        case 33: dragTo(v.saltBottle->getPosition(), kPanMiddle); break;
        case 34: stir(v.woodenSpoon->getPosition(), v.panGravy->getPosition(), 400); break;
        case 35: dragTo(v.pan->getPosition(), {281, 348}); break;
        default: break;
    }
}

inline void HandiWorld::playOwnStep(int s) {
    if (veg != nullptr) {
        playVegStep(s);
    }
}

inline void HandiWorld::playUpTo(int last) {
    while (dish->currentStep <= last) {
        const int s = dish->currentStep;
        if (s <= 22) {
            playGravyStep(s);
        } else {
            playOwnStep(s);
        }
        secondsUntil([this, s] { return dish->currentStep != s; }, 20.0);
        if (dish->currentStep == s) {
            ADD_FAILURE() << "step " << s << " did not move on";
            return;
        }
        // The next step's pieces in, its hint up, the gate free.
        advance(1.3);
    }
}

}  // namespace cooking_test
