// The invitation card's picture over a headless GL view: the card and its
// stickers on white (not the item panel, not a thrown sticker), Save to
// the gallery asking every second until the permission comes, and Share
// opening the share sheet after the permission, or turned into a save by
// the panel's Save before the answer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "crafts/CardWorld.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"
#include "support/PictureView.h"

namespace crafts_test {
namespace {

using engine::Sprite;
using engine::Vec2;
using testing_support::GameWorld;
using testing_support::PictureView;

class CardPicture : public testing_support::PictureSceneTest<InvitationCardView, 2> {
protected:
    void SetUp() override {
        PictureSceneTest::SetUp();
        if (scene != nullptr) {
            play.emplace(world, scene);
            play->pastGreeting();
            play->completeCard();
        }
    }
    std::size_t calls(const std::string& method) const {
        std::size_t n = 0;
        for (const GameWorld::HostCall& call : world.hostCalls()) {
            n += call.first == method ? 1 : 0;
        }
        return n;
    }
    void tapShare() {
        world.clearHostCalls();
        world.tap(CardPlay::kShare);
    }

    std::optional<CardPlay> play;
};

TEST_F(CardPicture, TheCardAndItsStickersOnWhiteWithoutThePanelOrAThrownSticker) {
    InvitationCardView* a = scene;
    // A 200 x 150 see-through card round (687, 428); the other items see-through.
    a->cardSprite->setTexture(PictureView::solid(200, 150, PictureView::kClear));
    a->cardSprite->setScale(1.0f);
    for (Sprite* s : {a->quoteSprite, a->titleSprite, a->propsSprite, a->dateTimePanel}) {
        s->setTexture(PictureView::solid(8, 8, PictureView::kClear));
    }
    // The sticker: red at the card's left edge; a second, thrown, would cover its right edge.
    Sprite* sticker = a->stickerWithTag(101);
    ASSERT_NE(sticker, nullptr);
    sticker->setTexture(PictureView::solid(20, 20, PictureView::kRed));
    sticker->setScale(1.0f);
    sticker->setPosition(597, 428);
    Sprite* thrown = play->placeSticker(1, 2);
    ASSERT_NE(thrown, nullptr);
    thrown->setTexture(PictureView::solid(20, 20, PictureView::kRed));
    world.tap(thrown->getPosition());
    world.tap(play->at(a->dustbinButton));
    ASSERT_EQ(thrown->getPosition(), stage::kParkPosition);
    // The item panel, not in the picture, red over the card's upper right.
    a->itemPanel->setTexture(PictureView::solid(30, 30, PictureView::kRed));
    a->itemPanel->setPosition(770, 490);

    const std::optional<engine::Image> picture = tapSave();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 200);
    EXPECT_EQ(picture->height(), 150);
    EXPECT_TRUE(PictureView::near(picture->at(5, 75), PictureView::kRed)) << "the sticker";
    EXPECT_TRUE(PictureView::near(picture->at(190, 8), PictureView::kWhite)) << "no panel";
    EXPECT_TRUE(PictureView::near(picture->at(190, 142), PictureView::kWhite));
    world.advance(1.4);
    EXPECT_EQ(world.hostCalls(), galleryCalls());
}

TEST_F(CardPicture, ASaveAsksEverySecondUntilThePermissionIsGiven) {
    world.setPermission(false);
    tapSave();
    world.advance(3.5);
    EXPECT_GE(calls("isPermissionGiven"), 3u);
    EXPECT_EQ(calls("SaveImageToGallery"), 0u);
    world.setPermission(true);
    world.advance(1.4);
    EXPECT_EQ(calls("SaveImageToGallery"), 1u);
    EXPECT_EQ(calls("Open_Share_Sheet"), 0u);
}

TEST_F(CardPicture, ShareAsksThePermissionThenOpensTheShareSheet) {
    ASSERT_EQ(scene->shareButton->getNumberOfRunningActions(), 1u) << "Share pulses once the card is complete";
    tapShare();
    EXPECT_TRUE(scene->isShareRequested());
    EXPECT_EQ(world.hostCalls(), (std::vector<GameWorld::HostCall>{{"RequestPermission", ""}}));
    world.advance(0.15);
    EXPECT_TRUE(scene->savedImagePath().empty()) << "the picture comes 0.2 s after the tap";
    world.advance(0.1);
    EXPECT_FLOAT_EQ(scene->shareButton->getScaleX(), 1.0f) << "its pulse ended";
    world.advance(1.2);
    EXPECT_FALSE(scene->savedImagePath().empty());
    EXPECT_EQ(world.hostCalls(), (std::vector<GameWorld::HostCall>{
                                     {"RequestPermission", ""}, {"isPermissionGiven", ""}, {"Open_Share_Sheet", ""}}));
    world.advance(2.0);
    EXPECT_EQ(calls("SaveImageToGallery"), 0u);
}

TEST_F(CardPicture, ARefusedShareAsksOnce) {
    world.setPermission(false);
    tapShare();
    world.advance(3.5);
    EXPECT_EQ(calls("isPermissionGiven"), 1u);
    EXPECT_EQ(calls("Open_Share_Sheet"), 0u);
}

TEST_F(CardPicture, ThePanelsSaveBeforeTheShareIsAnsweredMakesItAGallerySave) {
    tapShare();
    world.advance(0.3);
    tapSave();
    EXPECT_FALSE(scene->isShareRequested());
    world.advance(1.4);
    EXPECT_EQ(calls("Open_Share_Sheet"), 0u);
    EXPECT_EQ(calls("SaveImageToGallery"), 1u);
}

}  // namespace
}  // namespace crafts_test
