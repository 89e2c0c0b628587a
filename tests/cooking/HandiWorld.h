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

#include "activities/cooking/DumAloo.h"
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

inline bool gateHeldBy(const ActivityScene& a) { return a.backgroundSprite->getNumberOfRunningActions() == 1; }
inline engine::Sprite* nextUnpeeledOf(const DumAloo& a) {
    for (engine::Sprite* potato : a.boardPotatoes) {
        if (potato->getOpacity() == 255) {
            return potato;
        }
    }
    return nullptr;
}

class HandiWorld : public rituals_test::RitualWorld {
public:
    // Dish 1 or 2 of level 8, the level unlocked; stopped at step 1's hint.
    explicit HandiWorld(int dishNumber) : RitualWorld(8) {
        whichDish = dishNumber;
        if (dishNumber == 1) {
            veg = start<VegDiwaniHandi>();
            dish = veg;
        } else {
            dum = start<DumAloo>();
            dish = dum;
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
    // beside `layerAt` (off the layer, on the tool's side), then a few units to and fro on it,
    // `events` times at most or until the stir lets go; the finger stays
    // down. The moves made on the layer.
    int stirHeld(Vec2 tool, Vec2 layerAt, int events, Vec2 probe = kStirProbe) {
        const Vec2 finger = layerAt - probe;
        // From the tool's side, so that the way there crosses nothing.
        const Vec2 towardsTool = tool - finger;
        const float away = towardsTool.length();
        const Vec2 beside = away > kBesideLayer.length() ? finger + towardsTool * (kBesideLayer.length() / away)
                                                         : finger + kBesideLayer;
        dragHeld(tool, beside, 4);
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
    void playDumStep(int s);
    // One knife gesture from where the knife is onto `potato`; the finger
    // lifts after the move that peels (or at the potato).
    void peelOnce(engine::Sprite* potato);

    HandiDish* dish = nullptr;
    VegDiwaniHandi* veg = nullptr;
    DumAloo* dum = nullptr;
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

// The knife rides 40 above the finger, its probe (-40, 70) off it.
inline constexpr Vec2 kKnifeProbe{-40, 70};
// The small spoon's probe, and the wooden spoon's in the potatoes' steps.
inline constexpr Vec2 kSmallSpoonProbe{-40, -40};
inline constexpr Vec2 kFryProbe{0, -80};
// The middles of the rectangles the potatoes go onto.
inline constexpr Vec2 kCoverOn{637, 455};
inline constexpr Vec2 kCoverOff{354, 212};
inline constexpr Vec2 kPotatoBowl{254, 259};
inline constexpr Vec2 kTallPotatoBowl{254, 309};

inline void HandiWorld::peelOnce(engine::Sprite* potato) {
    const Vec2 finger = potato->getPosition() - kKnifeProbe;
    const Vec2 from = dum->knife->getPosition();
    touchDown(from);
    step();
    for (int i = 1; i <= 8 && dish->isDragging; ++i) {
        touchMove(from + (finger - from) * (static_cast<float>(i) / 8.0f));
        step();
    }
    touchUp(finger);
    step();
}

inline void HandiWorld::playDumStep(int s) {
    DumAloo& a = *dum;
    switch (s) {
        case 23: dragTo(a.jug->getPosition(), kPanMiddle); break;
        // The bowl's probe (-150, -80) off the finger reaches the water.
        case 24: dragTo(a.sideBowlBack->getPosition(), a.cookerWater->getPosition() + Vec2{150, 80}); break;
        case 25:
            secondsUntil([&a] { return a.cookerCover->getOpacity() == 255; }, 8.0);
            advance(0.2);
            dragTo(a.cookerCover->getPosition(), kCoverOn);
            break;
        case 26:
        case 27:
        case 36: tap(a.stoveSwitch->getPosition()); break;
        case 28: dragTo(a.cookerCover->getPosition(), kCoverOff); break;
        case 29: dragTo(a.cookerBoiled->getPosition(), Vec2{1072, 288}); break;
        case 30: dragTo(a.bowlBoiled->getPosition(), Vec2{624, 236}); break;
        case 31:
            for (int n = 0; n < 20 && a.currentStep == 31; ++n) {
                secondsUntil([&a] { return a.knife->getNumberOfRunningActions() == 0 && !gateHeldBy(a); }, 3.0);
                if (engine::Sprite* next = nextUnpeeledOf(a)) {
                    peelOnce(next);
                } else {
                    break;
                }
            }
            break;
        case 32: dragTo(a.woodenBoard->getPosition(), kPotatoBowl); break;
        case 33:
        case 41:
            for (engine::Sprite* bowl : s == 33 ? a.potatoSpiceBowls : a.gravySpiceBowls) {
                secondsUntil([&a] { return !gateHeldBy(a); }, 3.0);
                advance(0.1);
                dragTo(bowl->getPosition(), s == 33 ? kPotatoBowl : kPanMiddle);
            }
            break;
        case 34: dragTo(a.saltBottle->getPosition(), kTallPotatoBowl); break;
        case 35: stir(a.smallSpoon->getPosition(), a.potatoHeaps[0]->getPosition(), 400, kSmallSpoonProbe); break;
        case 37: dragTo(a.oilBottle->getPosition(), kPanMiddle); break;
        case 38: dragTo(a.bowlPotatoes->getPosition(), kPanMiddle); break;
        case 39:
        case 43: stir(a.woodenSpoon->getPosition(), a.fryPotatoes->getPosition(), 400, kFryProbe); break;
        case 40: dragTo(a.whiteBowlBack->getPosition(), a.pan->getPosition() + Vec2{100, -10}); break;
        case 42: dragTo(a.saltBottle->getPosition(), kPanMiddle); break;
        case 44: dragTo(a.pan->getPosition(), {277, 274}); break;
        default: break;
    }
}

inline void HandiWorld::playOwnStep(int s) {
    if (veg != nullptr) {
        playVegStep(s);
    } else {
        playDumStep(s);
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
        // The next step's pieces in, its hint up and its text spoken.
        const int next = dish->currentStep;
        secondsUntil([this, next] { return next >= ActivityScene::kTextCount || dish->isHintSpoken[next]; }, 10.0);
        advance(0.55);
    }
}

}  // namespace cooking_test
