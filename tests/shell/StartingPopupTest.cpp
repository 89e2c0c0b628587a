// The intro card: its texts and background per level, Next opening the
// activity of `whichLevel` once, and the settings panel's lock over it.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/setting_penal.h"
#include "shell/LevelCatalogue.h"
#include "shell/NavigationWorld.h"
#include "shell/StartingPopup.h"

using shell_test::NavigationWorld;

namespace {

// Opens the intro card for a chosen level and checks what it shows and where Next leads. The level
// comes from whichLevel and its lock from isVideo, both set before the card is created. On an
// unlocked level Next presses, waits briefly and fades to the activity once; on a locked one it
// raises the watch-video popup and the card stays. While isExitShow is up, Next does nothing.
// Tests wait 0.6 s before the first tap because the settings panel holds input back after opening.
constexpr engine::Vec2 kNext{1084, 624};

class StartingPopupTest : public ::testing::Test {
protected:
    // The card as the level switch opens it: the level is unlocked.
    StartingPopup* open(int level) {
        // Both globals must be set before the scene is created, because the card takes its texts
        // and background from the level.
        whichLevel = level;
        isVideo[level] = true;
        world.runScene(StartingPopup::createScene());
        return NavigationWorld::shown<StartingPopup>();
    }

    NavigationWorld world;
};

TEST_F(StartingPopupTest, NextOpensTheActivityOfTheLevel) {
    struct Route {
        int level;
        const char* scene;
    };
    const Route routes[] = {{4, "ReturnGiftPackingView"}, {6, "MehndiDecorationView"}, {7, "CakeMakingView"},
                            {9, "RandalMatanaLotaView"},  {10, "HairWashView"},        {13, "BabyShowerRitual"},
                            {14, "ToeWashView"}};
    for (const Route& route : routes) {
        SCOPED_TRACE("level " + std::to_string(route.level));
        StartingPopup* card = open(route.level);
        ASSERT_NE(card, nullptr);
        world.advance(0.6);  // the panel's own wait after it opens
        // Drops sounds made while the card opened, so the list below holds the tap's sound alone.
        world.audio().clearCalls();
        world.tap(kNext);
        // Opacity 250 marks an accepted press; on a locked level the button stays at 255.
        EXPECT_EQ(card->nextButton->getOpacity(), 250);
        EXPECT_EQ(world.audio().effectFiles(), std::vector<std::string>{"tap.mp3"});
        // The fade starts between 0.2 and 0.35 s after the tap, which leaves the press time to
        // play. The 0.5 s further down outlasts the 0.3 s fade.
        world.advance(0.2);
        EXPECT_FALSE(NavigationWorld::fading());
        world.advance(0.15);
        ASSERT_TRUE(NavigationWorld::fading());
        EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.3f);
        world.advance(0.5);
        EXPECT_EQ(NavigationWorld::destinationName(), route.scene);
    }
}

TEST_F(StartingPopupTest, ShowsTheTitleTextAndBackgroundOfTheLevel) {
    StartingPopup* card = open(13);
    EXPECT_EQ(card->levelBackground->getFileName(), "BR_SupdaBG.png");
    EXPECT_EQ(card->titleLabel->getString(), "Baby Shower Rituals");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // opening words without the whole text.
    EXPECT_EQ(card->descriptionLabel->getString().rfind("The mom-to-be is supposed", 0), 0u);
    EXPECT_EQ(card->introLayer->getLocalZOrder(), 5);
    // At 100 the panel lies above the card's layer at 5, so its popups cover the card.
    EXPECT_EQ(card->settingPanel->getLocalZOrder(), 100);

    card = open(10);
    // The text uses the typographic apostrophe U+2019; a plain one in the table would not match.
    EXPECT_NE(card->descriptionLabel->getString().find("shouldn\u2019t wash the hair"), std::string::npos);
    EXPECT_NE(card->descriptionLabel->getString().find("mumma\u2019s home"), std::string::npos);
    EXPECT_EQ(card->descriptionLabel->getDimensions().width, 710.0f);

    card = open(11);
    EXPECT_EQ(card->titleLabel->getString(), "Makeup");
    // Level 11 has a title but no description, which must give an empty label and not another
    // level's text.
    EXPECT_EQ(card->descriptionLabel->getString(), "");
}

TEST_F(StartingPopupTest, TablesReadOutsideTheirRangeAsEmpty) {
    StartingPopup* card = open(4);
    EXPECT_EQ(StartingPopup::entry(card->introTitles, 4), "Return Gift Packing");
    EXPECT_EQ(StartingPopup::entry(card->introTitles, -1), "");
    EXPECT_EQ(StartingPopup::entry(card->introTitles, 50), "");
    // Index 3 lies below a filled entry and is empty itself, so a gap reads the same as an index
    // out of range.
    EXPECT_EQ(StartingPopup::entry(card->introTitles, 3), "");
    // A level without a card opens nothing.
    EXPECT_EQ(catalogue::cardSwitch(5), nullptr);
    EXPECT_EQ(catalogue::cardSwitch(99), nullptr);
}

TEST_F(StartingPopupTest, ASecondTapOrATapWhileShrinkingDoesNothing) {
    open(4);
    world.advance(0.6);
    world.newFades();
    world.tap(kNext);
    int fades = world.newFades();
    // Cleared after the first tap, so any sound found later comes from the repeated ones.
    world.audio().clearCalls();
    for (int i = 0; i < 4; ++i) {
        world.tap(kNext);
        fades += world.newFades();
    }
    fades += world.fadesDuring(1.0);
    EXPECT_EQ(fades, 1);
    EXPECT_TRUE(world.audio().effectFiles().empty());
    EXPECT_EQ(NavigationWorld::destinationName(), "ReturnGiftPackingView");
}

TEST_F(StartingPopupTest, ALockedLevelAnswersWithTheWatchVideoPopup) {
    // The scene is built by hand here because open() would unlock the level.
    whichLevel = 6;
    isVideo[6] = false;
    isFromLevelScreen = false;
    world.runScene(StartingPopup::createScene());
    StartingPopup* card = NavigationWorld::shown<StartingPopup>();
    world.advance(0.6);
    world.tap(kNext);
    EXPECT_TRUE(isExitShow);
    EXPECT_EQ(card->nextButton->getOpacity(), 255);
    // An accepted press would be fading by 0.35 s, so a full second shows that no change is
    // pending behind the popup.
    world.advance(1.0);
    EXPECT_FALSE(NavigationWorld::fading());
    EXPECT_EQ(NavigationWorld::destinationName(), "StartingPopup");
}

TEST_F(StartingPopupTest, TheBackKeyOpensTheExitPopupAndTheCardStays) {
    open(9);
    world.advance(0.6);
    world.back();
    EXPECT_TRUE(isExitShow);
    // The default passed is false, so true must have been stored.
    EXPECT_TRUE(engine::Preferences::instance().getBool("rectads", false));
    // Level 9 is unlocked, so only the raised exit popup keeps this tap from opening its activity.
    world.tap(kNext);
    world.advance(1.0);
    EXPECT_EQ(NavigationWorld::destinationName(), "StartingPopup");
}

}  // namespace
