// The level-complete popup: what it asks for when it opens, when its
// buttons can be hit, where they lead, and that each leads once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "activities/cooking/DumAloo.h"
#include "activities/cooking/PuriMaking.h"
#include "activities/cooking/VegDiwaniHandi.h"
#include "activities/crafts/ColoringBook.h"
#include "activities/crafts/InvitationCardView.h"
#include "activities/crafts/RoomDecorationView.h"
#include "activities/grooming/Dressup.h"
#include "activities/grooming/MakeupView.h"
#include "activities/rituals/PanchmasiView.h"
#include "activities/sweets/GulabJamunMaking.h"
#include "activities/sweets/Mohanthalview.h"
#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "services/SettingPanelStage.h"
#include "shell/CompletePopupClass.h"
#include "shell/LevelScreenNew.h"
#include "shell/RecipesLevelscreen.h"
#include "shell/StartingPopup.h"
#include "shopping/ShoplevelScreen.h"

namespace overlay_test {
namespace {

using engine::Vec2;

// The points the tests tap, where the buttons rest once the popup has settled.
// PicturesArriveOnTime also expects levelScreenButton to end at x 729, so a layout change has to
// be made in both places.
constexpr Vec2 kLevelScreen{729, 216};
constexpr Vec2 kPlayAgain{1048, 216};
constexpr Vec2 kMoreGames{885, 290};

// Serves as the measure of accepted taps: a button that takes a tap plays this sound once, while
// an ignored tap adds nothing.
std::size_t clicks(const OverlayWorld& world) {
    std::size_t n = 0;
    for (const std::string& file : world.audio().effectFiles()) {
        n += file == "btnClick.mp3" ? 1 : 0;
    }
    return n;
}

// A finished activity with the popup over it at z-order 99.
struct Finished {
    // The level and dish are set before the popup is created, so they are in place for anything it
    // reads while opening. Running the scene comes last, with the whole tree already built.
    explicit Finished(int level, int dish = 0) {
        whichLevel = level;
        whichDish = dish;
        engine::Scene* scene = engine::Scene::create();
        activity = engine::Layer::create();
        scene->addChild(activity);
        popup = CompletePopupClass::create();
        activity->addChild(popup, 99);
        world.runScene(scene);
    }
    // Waits until every button has grown in.
    void settle() { world.advance(4.2); }

    // As a member it is fully built before the constructor body sets globals and creates nodes.
    // The two pointers below are plain references into the scene tree; this struct never deletes
    // them.
    OverlayWorld world;
    engine::Layer* activity = nullptr;
    CompletePopupClass* popup = nullptr;
};

TEST(CompletePopup, OpeningSetsTheGuardAsksForAnAdAndLogs) {
    // Set before the popup exists, because opening it is what must turn this off.
    engine::Preferences::instance().setBool("rectads", true);
    Finished f(4);
    EXPECT_TRUE(isLvlComplete);
    EXPECT_EQ(f.world.count("showInterstitial"), 1u);
    EXPECT_EQ(f.world.events(), std::vector<std::string>{"ComPopShow"});
    // The default of true matters: a missing key would read as true, so this passes only if false
    // was really stored.
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    // The count stands at 1 before any touch, which CountsEndedTouches relies on.
    EXPECT_EQ(f.popup->touchEndCount, 1);
}

TEST(CompletePopup, PicturesArriveOnTime) {
    Finished f(4);
    EXPECT_LT(f.popup->background->getOpacity(), 10);
    EXPECT_FLOAT_EQ(f.popup->character->getPositionX(), -768.0f);
    // The steps add up, so the checks fall at 1.05, 2.0, 3.05 and 3.65 seconds.
    f.world.advance(1.05);
    EXPECT_EQ(f.popup->background->getOpacity(), 255);
    // Still 1000 to the right of its resting place at 885, which it reaches by 3.05 seconds.
    EXPECT_NEAR(f.popup->board->getPositionX(), 1885.0f, 0.01f);
    f.world.advance(0.95);
    EXPECT_NEAR(f.popup->character->getPositionX(), 232.0f, 0.01f);
    f.world.advance(1.05);
    EXPECT_NEAR(f.popup->board->getPositionX(), 885.0f, 0.01f);
    EXPECT_NEAR(f.popup->levelScreenButton->getPositionX(), 729.0f, 0.01f);
    f.world.advance(0.6);
    EXPECT_FLOAT_EQ(f.popup->titleSprite->getScaleX(), 1.0f);
    // Other effects may have played as well, so the file is searched for rather than expected at a
    // fixed index.
    const auto files = f.world.audio().effectFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), "appreciation_5.mp3"), files.end());
}

// Each half uses a fresh popup, so neither elapsed time nor an earlier tap carries over. Level
// Screen, for example, is tapped at 3.35 seconds with no click and at 3.42 with one. It already
// stands at x 729 by 3.05 seconds, so the early miss is due to its scale, not its position.
TEST(CompletePopup, ButtonsCanBeHitOnlyOnceTheyScaleIn) {
    struct Case {
        const char* name;
        Vec2 point;
        double from;  // seconds after creation
    };
    const Case cases[] = {
        {"More Games", kMoreGames, 3.2},
        {"Level Screen", kLevelScreen, 3.4},
        {"Play Again", kPlayAgain, 3.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Finished f(4);
            f.world.advance(c.from - 0.05);
            f.world.tap(c.point);
            EXPECT_EQ(clicks(f.world), 0u) << "hit before it grew in";
        }
        {
            Finished f(4);
            f.world.advance(c.from + 0.02);
            f.world.tap(c.point);
            EXPECT_EQ(clicks(f.world), 1u) << "not hit while growing in";
        }
    }
}

// Level 8 shows that the dish decides too: dish 2 returns to the recipes with a 0.5 second fade,
// while dish 0 goes to the level screen with 0.3.
TEST(CompletePopup, LevelScreenRoutes) {
    struct Case {
        int level;
        int dish;
        float fade;
        Is expected;
    };
    const Case cases[] = {
        {3, 0, 0.5f, isA<ShoplevelScreen>()}, {8, 2, 0.5f, isA<RecipesLevelscreen>()},
        {8, 0, 0.3f, isA<LevelScreenNew>()},  {5, 0, 0.3f, isA<LevelScreenNew>()},
        {7, 0, 0.3f, isA<LevelScreenNew>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " dish " + std::to_string(c.dish));
        Finished f(c.level, c.dish);
        f.settle();
        f.world.tap(kLevelScreen);
        // The guard drops at the tap itself, well before the scene changes.
        EXPECT_FALSE(isLvlComplete);
        EXPECT_TRUE(f.world.sent("ComPopLevelScreen"));
        // The press lasts about a second: nothing has changed at 0.9, and by 1.05 the fade is
        // running.
        f.world.advance(0.9);
        EXPECT_EQ(fadeTarget(c.fade), nullptr) << "left before the press ended";
        f.world.advance(0.15);
        engine::Node* target = fadeTarget(c.fade);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(c.expected(target));
    }
}

// Only level 8 is listed with dishes, where 1 to 5 each have their own scene. Dishes 0 and 6 and
// levels 0 and 16 lie just outside the ranges and must lead nowhere.
TEST(CompletePopup, PlayAgainRoutesByLevelAndDish) {
    struct Case {
        int level;
        int dish;
        Is expected;  // empty: nothing follows
    };
    const Case cases[] = {
        {1, 0, isA<PanchmasiView>()},
        {2, 0, isA<InvitationCardView>()},
        {3, 0, isA<ShoplevelScreen>()},
        {4, 0, isA<StartingPopup>()},
        {5, 0, isA<RoomDecorationView>()},
        {6, 0, isA<StartingPopup>()},
        {7, 0, isA<StartingPopup>()},
        {8, 1, isA<VegDiwaniHandi>()},
        {8, 2, isA<DumAloo>()},
        {8, 3, isA<GulabJamunMaking>()},
        {8, 4, isA<Mohanthalview>()},
        {8, 5, isA<PuriMaking>()},
        {8, 0, {}},
        {8, 6, {}},
        {9, 0, isA<StartingPopup>()},
        {10, 0, isA<StartingPopup>()},
        {11, 0, isA<MakeupView>()},
        {12, 0, isA<Dressup>()},
        {13, 0, isA<StartingPopup>()},
        {14, 0, isA<StartingPopup>()},
        {15, 0, isA<ColoringBook>()},
        {0, 0, {}},
        {16, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " dish " + std::to_string(c.dish));
        Finished f(c.level, c.dish);
        f.settle();
        f.world.tap(kPlayAgain);
        EXPECT_FALSE(isLvlComplete);
        EXPECT_TRUE(f.world.sent("ComPopReplay"));
        f.world.advance(1.05);
        // The fade is 0.3 seconds on every listed route, even for level 3, whose Level Screen
        // route takes 0.5.
        engine::Node* target = fadeTarget(0.3f);
        if (c.expected) {
            ASSERT_NE(target, nullptr);
            EXPECT_TRUE(c.expected(target));
        } else {
            EXPECT_EQ(target, nullptr);
            // The guard dropped at the tap, so with nowhere to go it has to be raised again when
            // the press ends.
            EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getTopLayer(), f.activity);
            // The popup stays up, guarding the activity, and answers again.
            EXPECT_TRUE(isLvlComplete);
            f.world.tap(kLevelScreen);
            f.world.advance(1.05);
            // Any fade will do here, since its length differs between the Level Screen routes.
            EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()),
                      nullptr);
        }
    }
}

TEST(CompletePopup, PlayAgainAsksForAnotherAdOnceTheFirstRedirectHappened) {
    for (bool firstTimeAds : {false, true}) {
        SCOPED_TRACE(firstTimeAds ? "after the first redirect" : "first redirect of the run");
        Finished f(5);
        isFirstTimeAds = firstTimeAds;
        f.settle();
        f.world.tap(kPlayAgain);
        f.world.advance(1.05);
        // Opening the popup accounts for one request. With the flag false the replay only sets it,
        // leaving 1; with it true the replay asks again, making 2.
        EXPECT_EQ(f.world.count("showInterstitial"), firstTimeAds ? 2u : 1u);
        EXPECT_TRUE(isFirstTimeAds);
    }
}

TEST(CompletePopup, EachButtonLeadsOnce) {
    struct Case {
        const char* name;
        Vec2 first;
        Vec2 second;
    };
    const Case cases[] = {
        {"Level Screen twice", kLevelScreen, kLevelScreen},
        {"Play Again twice", kPlayAgain, kPlayAgain},
        {"Level Screen then Play Again", kLevelScreen, kPlayAgain},
        {"Play Again then More Games", kPlayAgain, kMoreGames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finished f(5);
        f.settle();
        f.world.tap(c.first);
        f.world.advance(0.3);
        f.world.tap(c.second);  // during the press
        // This is 1.2 seconds after the first tap: past the press of about a second, yet still
        // inside the 0.3 second fade, so the next tap lands during that fade.
        f.world.advance(0.9);
        EXPECT_EQ(clicks(f.world), 1u);
        EXPECT_EQ(f.world.events().size(), 2u);  // "ComPopShow" and the first button's
        EXPECT_NE(fadeTarget(0.3f), nullptr);
        // During the fade too.
        f.world.tap(c.second);
        f.world.advance(1.0);
        EXPECT_EQ(clicks(f.world), 1u);
    }
}

TEST(CompletePopup, NoSecondSceneChangeWhileOneIsPending) {
    Finished f(5);
    f.settle();
    f.world.tap(kLevelScreen);
    // Stops just short of the end of the press, so the other change can be queued first. At 1.05
    // seconds both have come due, and the queued scene must be running itself, not a fade to the
    // level screen.
    f.world.advance(0.95);
    engine::Scene* other = engine::Scene::create();
    engine::Director::getInstance().replaceScene(other);
    f.world.advance(0.1);  // the press ends while the other change is pending
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), other);
}

TEST(CompletePopup, MoreGamesKeepsThePopupUp) {
    Finished f(5);
    f.settle();
    f.world.tap(kMoreGames);
    // This press is much shorter than those of the other two buttons: the list is absent at 0.15
    // seconds and there by 0.3.
    f.world.advance(0.15);
    EXPECT_EQ(f.popup->getChildByName("LayerMOREAPPS"), nullptr) << "opened before the press ended";
    f.world.advance(0.15);
    engine::Node* list = f.popup->getChildByName("LayerMOREAPPS");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getLocalZOrder(), 200);
    // Nothing is left here, so unlike the other two buttons this one keeps the guard raised.
    EXPECT_TRUE(isLvlComplete);
    EXPECT_EQ(fadeTarget(0.3f), nullptr);
    // Once its press is over it answers again.
    f.world.tap(kMoreGames);
    EXPECT_EQ(clicks(f.world), 2u);
}

TEST(CompletePopup, ButtonsAreIgnoredUnderTheExitPopup) {
    Finished f(5);
    f.settle();
    // Raised only after the buttons have grown in, so the flag alone can explain the ignored taps.
    isExitShow = true;
    f.world.tap(kLevelScreen);
    f.world.tap(kPlayAgain);
    f.world.tap(kMoreGames);
    // Longer than a full press, so a delayed reaction would have shown by now.
    f.world.advance(1.2);
    EXPECT_EQ(clicks(f.world), 0u);
    EXPECT_TRUE(isLvlComplete);
}

TEST(CompletePopup, CountsEndedTouches) {
    Finished f(5);
    // This point is away from all three buttons, so touches count wherever they end. Starting from
    // 1, two taps give 3.
    f.world.tap({100, 100});
    f.world.tap({100, 100});
    EXPECT_EQ(f.popup->touchEndCount, 3);
}

}  // namespace
}  // namespace overlay_test
