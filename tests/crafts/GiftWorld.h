#pragma once
// The return-gift packing in the activity world, with its own plays: the
// glue start on category button 2 once the lid is on, and the stage-3
// choices that bring Done up.

#include <string>

#include "activities/crafts/ReturnGiftPackingView.h"
#include "support/ActivityWorld.h"

namespace crafts_test {

class GiftWorld : public testing_support::ActivityWorld<ReturnGiftPackingView> {
public:
    GiftWorld() : ActivityWorld(4) {
        playOwn(2, [this] { startGlue(); });
        // Done needs a wrapper, a ribbon, a sticker and a bag first.
        playOwn(8, [this] {
            chooseAll();
            waitForTool(8);
            playRow(8);
        });
    }

    engine::Vec2 at(const engine::Node* node) const { return ActivityReads::at(node, a()); }
    engine::Vec2 category(int k) const { return at(a()->categoryButtons[static_cast<std::size_t>(k - 1)]); }

    void startGlue() {
        advanceUntil([this] { return a()->packingStage == 2; }, 2.0);
        tap(category(2));
    }
    // Item frame k of the open page.
    void tapFrame(int k) { tap(at(a()->itemFrames[static_cast<std::size_t>(k - 1)])); }
    void chooseAll() {
        tap(category(3));
        tapFrame(2);
        tap(category(4));
        tapFrame(3);
        tap(category(5));
        tap(at(a()->stickerGroupThumbs[1]));
        tap(at(a()->stickerThumbs[1][4]));
        tap(category(6));
        tapFrame(4);
    }
};

}  // namespace crafts_test
