#pragma once
// The hair wash in the activity world, and a child's moves for each of its
// 22 steps: the finger takes the step's tool where it stands and rubs its
// tip (or the tool itself) over what the step works on, one move a frame,
// until the step moves on. Every step is its own play here: the rows hold
// no target for the frame to drop on, the counting is the scene's.
// Placeholders are 64 x 64 and the window is the design size.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "activities/grooming/HairWashView.h"
#include "support/ActivityWorld.h"

namespace grooming_test {

using engine::Vec2;

class HairWashWorld : public testing_support::ActivityWorld<HairWashView> {
public:
    // The probe's offset from the finger while the shower or the towel is held.
    static constexpr Vec2 kWetProbe{-150, 50};
    // ... while a bottle is held, and while the brush is.
    static constexpr Vec2 kBottleProbe{30, 70};
    static constexpr Vec2 kBrushProbe{-100, 140};

    HairWashWorld() : ActivityWorld(10) {
        for (int s = 1; s <= 22; ++s) {
            playOwn(s, [this, s] { play(s); });
        }
    }

    HairWashView& h() const { return *a(); }

    // Until the step has begun: its text on its way, the gate free, its
    // tool (if it has one) in and still.
    void waitForStep(int step) {
        advanceUntil([this, step] { return h().isHintSpoken[static_cast<std::size_t>(step)]; }, 6.0);
        advanceUntil([this] { return h().backgroundSprite->getNumberOfRunningActions() == 0; }, 6.0);
        advance(0.6);
    }

    // The finger down on `node`, then straight to `finger` in a few moves.
    void holdAt(const engine::Node* node, Vec2 finger, int moves = 3) { dragHeld(node->getPosition(), finger, moves); }
    void lift(Vec2 at = {683, 100}) {
        touchUp(at);
        step();
    }
    bool on(int step) const { return h().currentStep == step; }

    // One step as a child plays it, from its start to its last move.
    void play(int s);

    // The shower or towel held, its probe over each of `drops` in order.
    void wetDrops(engine::Node* tool, std::span<engine::Sprite* const> drops, int s);
    // A bottle picked where it stands and its tip put on each open spot.
    void pourSpots(engine::Node* bottle, std::span<engine::Sprite* const> spots, int s);
    // The finger over each patch until it is full.
    void spreadFoam(std::span<engine::Sprite* const> foam, int s);
    // The shower's probe over each patch until the step moves on.
    void washFoam(std::span<engine::Sprite* const> foam, int s);
    // The probe of `tool` held over `node` until the step moves on.
    void probeOver(engine::Node* tool, const engine::Node* node, Vec2 probe, int s);
};

inline void HairWashWorld::wetDrops(engine::Node* tool, std::span<engine::Sprite* const> drops, int s) {
    holdAt(tool, drops.front()->getPosition() - kWetProbe);
    for (engine::Sprite* drop : drops) {
        rub(
            drop->getPosition() - kWetProbe, [this, s, drop] { return on(s) && drop->getOpacity() == 0; }, 4);
    }
    lift();
}

inline void HairWashWorld::pourSpots(engine::Node* bottle, std::span<engine::Sprite* const> spots, int s) {
    // A spot on the way pours first: each pick aims at the first still open
    // (a poured spot is tagged 1, the conditioner's first 2 once all are).
    for (int tries = 0; tries < 2 * static_cast<int>(spots.size()) && on(s); ++tries) {
        auto open = std::find_if(spots.begin(), spots.end(),
                                 [](const engine::Sprite* spot) { return spot->getTag() != 1 && spot->getTag() != 2; });
        if (open == spots.end()) {
            return;
        }
        holdAt(bottle, (*open)->getPosition() - kBottleProbe);
        lift();
        advance(0.8);
    }
}

inline void HairWashWorld::spreadFoam(std::span<engine::Sprite* const> foam, int s) {
    touchDown({683, 150});
    step();
    for (engine::Sprite* patch : foam) {
        rub(
            patch->getPosition(), [this, s, patch] { return on(s) && h().isDragging && patch->getOpacity() != 255; },
            8);
    }
    lift();
}

inline void HairWashWorld::washFoam(std::span<engine::Sprite* const> foam, int s) {
    holdAt(h().showerTool, foam.front()->getPosition() - kWetProbe);
    for (engine::Sprite* patch : foam) {
        rub(
            patch->getPosition() - kWetProbe, [this, s, patch] { return on(s) && patch->getOpacity() != 0; }, 60);
    }
    lift();
}

inline void HairWashWorld::probeOver(engine::Node* tool, const engine::Node* node, Vec2 probe, int s) {
    holdAt(tool, node->getPosition() - probe);
    rub(node->getPosition() - probe, [this, s] { return on(s) && h().isDragging; });
    lift();
}

inline void HairWashWorld::play(int s) {
    HairWashView& w = h();
    const bool first = s < 10;
    const HairWashView::WashPass pass = first ? w.firstPass() : w.secondPass();
    waitForStep(s);
    switch (s) {
        case 1:
            holdAt(w.hairBrushTool, w.hairPieces[0]->getPosition() - kBrushProbe);
            for (engine::Sprite* piece : w.hairPieces) {
                rub(piece->getPosition() - kBrushProbe, [this, piece] { return on(1) && piece->getOpacity() != 255; });
            }
            lift();
            return;
        case 2: dragTo(w.apronTool->getPosition(), w.apronWorn->getPosition()); return;
        case 3:
        case 10: wetDrops(w.showerTool, pass.drops, s); return;
        case 4:
        case 11: pourSpots(w.shampooBottle, pass.shampooSpots, s); return;
        case 5:
        case 12: spreadFoam(pass.foam, s); return;
        case 6:
        case 13: washFoam(pass.foam, s); return;
        case 7:
        case 14:
            pourSpots(w.conditionerBottle, pass.conditionerSpots, s);
            advanceUntil([&pass] { return pass.conditionerSpots.front()->getTag() == 2; }, 3.0);
            touchDown({683, 150});
            step();
            rub(pass.conditionerSpread->getPosition(), [this, s] { return on(s) && h().isDragging; });
            lift();
            return;
        case 8:
        case 15: probeOver(w.showerTool, pass.conditionerSpread, kWetProbe, s); return;
        case 9:
        case 16: probeOver(w.towelTool, pass.wetLayer, kWetProbe, s); return;
        case 17: probeOver(w.combTool, w.wetHair, {0, 0}, s); return;
        case 18:
        case 19: probeOver(w.dryerTool, w.wetHair, {0, 0}, s); return;
        case 20:
            holdAt(w.combTool, w.hairPieces[0]->getPosition());
            for (engine::Sprite* piece : w.hairPieces) {
                rub(piece->getPosition(), [this, piece] { return on(20) && piece->getOpacity() != 0; });
            }
            lift();
            return;
        case 21: tap(w.apronWorn->getPosition()); return;
        case 22: probeOver(w.combTool, w.backHair, {0, 0}, s); return;
        default: return;
    }
}

}  // namespace grooming_test
