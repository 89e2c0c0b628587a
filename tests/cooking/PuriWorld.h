#pragma once
// Puri making in a game world, and the child's moves that play each step:
// the table below walks the whole step table, the tests stop where they
// look closer. Placeholders are 64 x 64, so a tool touches its target a
// little before the finger gets there.

#include <gtest/gtest.h>

#include <vector>

#include "activities/cooking/PuriMaking.h"
#include "rituals/RitualWorld.h"

namespace cooking_test {

using engine::Vec2;

class PuriWorld : public rituals_test::RitualWorld {
public:
    // Dish 5 of level 8, the level unlocked.
    PuriWorld() : RitualWorld(8) {
        whichDish = 5;
        puri = start<PuriMaking>();
        advance(1.2);
    }

    // From the finger down on the pin, `events` moves up and down inside
    // the band; the finger stays down.
    void rollHeld(int events) {
        const Vec2 pin = puri->rollingPin->getPosition();
        touchDown(pin);
        step();
        for (int i = 0; i < events; ++i) {
            touchMove({pin.x, pin.y + (i % 2 == 0 ? 15.0f : 60.0f)});
            step();
        }
    }
    void roll(int events) {
        rollHeld(events);
        touchUp(puri->rollingPin->getPosition());
        step();
    }

    // The ladle's probe stands (-70, -90) off the finger.
    static Vec2 fingerForProbeAt(Vec2 p) { return p + Vec2{70, 90}; }
    // Picks the ladle at home, scoops what lies under `scoop` and carries
    // it to the dish.
    // The probe first goes over nothing above the pan, then onto `scoop`.
    void ladleOver(Vec2 scoop, bool deliver = true) {
        const Vec2 home = puri->ladle->getPosition();
        dragHeld(home, fingerForProbeAt({680, 250}), 4);
        touchMove(fingerForProbeAt(scoop));
        step();
        if (deliver) {
            const Vec2 at = fingerForProbeAt(scoop);
            for (int i = 1; i <= 6; ++i) {
                touchMove(at + (fingerForProbeAt(puri->dish->getPosition()) - at) * (i / 6.0f));
                step();
            }
            touchUp(fingerForProbeAt(puri->dish->getPosition()));
        } else {
            touchUp(fingerForProbeAt(scoop));
        }
        step();
    }

    // Plays steps from the current one up to and including `last`, each
    // followed by the wait until the next step's tool is in and hinted.
    void playUpTo(int last);
    void playStep(int step);

    PuriMaking* puri = nullptr;
};

inline constexpr Vec2 kMouth{685, 487};
inline constexpr Vec2 kBoard{683, 296};
inline constexpr Vec2 kBowl{1112, 297};
inline constexpr Vec2 kPan{674, 427};
inline constexpr Vec2 kLidRest{494, 243};

inline void PuriWorld::playStep(int s) {
    PuriMaking& p = *puri;
    if (s == 1) {
        dragTo(p.flourSpoon->getPosition(), kMouth);
        advance(2.2);
        dragTo(p.flourSpoon->getPosition(), kMouth);
        advance(2.2);
        return;
    }
    if (s >= 9 && s <= 23) {
        const int k = (s - 9) / 3;
        switch ((s - 9) % 3) {
            case 0:
                dragTo(p.doughParts[k]->getPosition(), kBoard);
                advance(1.0);
                break;
            case 1:
                roll(102);
                advance(0.7);
                break;
            default:
                dragTo(p.rolledPuri->getPosition(), kBowl);
                advance(s == 23 ? 1.6 : 1.2);
                break;
        }
        return;
    }
    switch (s) {
        case 2:
            dragTo(p.jug->getPosition(), kMouth);
            advance(5.8);
            break;
        case 3:
            dragTo(p.mixerLid->getPosition(), kMouth);
            advance(1.0);
            break;
        case 4:
            tap(p.mixerKnob->getPosition());
            advance(13.7);
            break;
        case 5:
            tap(p.mixerKnob->getPosition());
            advance(1.7);
            break;
        case 6:
            dragTo(p.mixerLid->getPosition(), kLidRest);
            advance(1.0);
            break;
        case 7:
            dragTo(p.jarDough[1]->getPosition(), p.dish->getPosition());
            advance(1.0);
            break;
        case 8:
            tap(p.dishDough->getPosition());
            advance(2.2);
            break;
        case 24:
            dragTo(p.oilBottle->getPosition(), kPan);
            advance(3.7);
            break;
        case 25:
            tap(p.stoveSwitch->getPosition());
            advance(1.7);
            break;
        case 26:
            for (int k = 0; k < PuriMaking::kBalls; ++k) {
                dragTo(p.bowlPuris[k]->getPosition(), kPan);
                advance(k < PuriMaking::kBalls - 1 ? 1.0 : 3.7);
            }
            break;
        case 27:
            for (int k = 0; k < PuriMaking::kBalls; ++k) {
                ladleOver(p.panPuris[k]->getPosition());
                advance(k < PuriMaking::kBalls - 1 ? 2.2 : 1.1);
            }
            break;
        default: break;
    }
}

inline void PuriWorld::playUpTo(int last) {
    while (puri->currentStep <= last && puri->currentStep <= 27) {
        const int s = puri->currentStep;
        playStep(s);
        if (puri->currentStep == s) {
            ADD_FAILURE() << "step " << s << " did not move on";
            return;
        }
    }
}

}  // namespace cooking_test
