// The exit popup over an activity: Yes leaves to the right menu, No closes
// it and lets a paused activity go on, More opens the list over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/SettingPanelStage.h"
#include "services/setting_penal.h"
#include "shell/ExitPopoupView.h"
#include "shell/LevelScreenNew.h"
#include "shell/RecipesLevelscreen.h"
#include "shopping/ShoplevelScreen.h"

namespace overlay_test {
namespace {

using engine::Vec2;

// The taps use fixed points rather than positions read from the buttons, so a button moved well
// away from its place makes these tests fail.
constexpr Vec2 kYes{920, 290};
constexpr Vec2 kNo{1148, 289};
constexpr Vec2 kMore{1049, 210};

// Looks only at the direct children of the panel and gives the first popup found. Null is an
// ordinary answer here: tests use it to check that the popup has gone, so one that needs the popup
// asserts on the result first.
ExitPopoupView* exitPopupOf(const engine::Node* panel) {
    for (engine::Node* child : panel->getChildren()) {
        if (auto* popup = dynamic_cast<ExitPopoupView*>(child)) {
            return popup;
        }
    }
    return nullptr;
}

// An activity whose panel opened the exit popup through the back key.
struct Asked {
    // The members are built before this body runs, so the globals set here come after anything the
    // world's constructor does. Both whichLevel and whichDish hold their values before the back
    // key asks for the popup. If the key opens none, popup stays null.
    explicit Asked(int level, int dish = 0) {
        whichLevel = level;
        world.runScene(stubScene(&activity));
        whichDish = dish;
        world.back();
        popup = exitPopupOf(activity->panel);
    }
    // Declared first, so it is built before the two plain pointers are set and outlives them.
    // Those pointers are not refreshed: once No has closed the popup, look it up again with
    // exitPopupOf.
    OverlayWorld world;
    StubActivity* activity = nullptr;
    ExitPopoupView* popup = nullptr;
};

TEST(ExitPopup, OpensWithTheGuardSetAndItsPicturesInOrder) {
    Asked a(5);
    ASSERT_NE(a.popup, nullptr);
    EXPECT_TRUE(isExitShow);
    EXPECT_EQ(a.popup->getLocalZOrder(), 100);
    EXPECT_EQ(a.popup->popupLayer->getLocalZOrder(), 10);
    // The comparison is by pointer and by position, so a missing, extra or reordered picture
    // fails, even when all the names are still present.
    const std::vector<engine::Node*> expected{a.popup->dimBackground, a.popup->popupFrame,     a.popup->titleSprite,
                                              a.popup->mandalaSprite, a.popup->thumbSprite,    a.popup->charSprite,
                                              a.popup->noButton,      a.popup->moreAppsButton, a.popup->yesButton};
    const auto& children = a.popup->popupLayer->getChildren();
    EXPECT_EQ(std::vector<engine::Node*>(children.begin(), children.end()), expected);
    EXPECT_EQ(a.popup->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(a.popup->mandalaSprite->getNumberOfRunningActions(), 1u);
}

TEST(ExitPopup, YesLeavesToTheMenuTheLevelCameFrom) {
    struct Case {
        int level;
        int dish;
        Is expected;
        // The level menu's init takes the flag as it is built; the other
        // menus leave it for the next level menu.
        bool flagStays;
    };
    // Level 8 is the case where the dish decides: dish 1 goes back to the recipes menu, dish 0 to
    // the level menu. Level 3 goes to the shop menu with dish 0 and dish 2 alike.
    const Case cases[] = {
        {3, 0, isA<ShoplevelScreen>(), true}, {8, 1, isA<RecipesLevelscreen>(), true},
        {8, 0, isA<LevelScreenNew>(), false}, {12, 0, isA<LevelScreenNew>(), false},
        {3, 2, isA<ShoplevelScreen>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " dish " + std::to_string(c.dish));
        // Starts as true, so the false read after the tap must have been written in between. The
        // check also passes true as the default, so a missing key would fail it too.
        engine::Preferences::instance().setBool("rectads", true);
        // Built inside the loop, so each case gets its own world and popup, and nothing is left on
        // stage for the next one.
        Asked a(c.level, c.dish);
        ASSERT_NE(a.popup, nullptr);
        a.world.tap(kYes);
        EXPECT_EQ(isExitYesTap, c.flagStays);
        EXPECT_EQ(a.world.events(), std::vector<std::string>{"ExitPopY"});
        EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
        engine::Node* target = fadeTarget(0.5f);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(c.expected(target));
    }
}

// The back key during the fade that Yes starts reached the panel going out:
// its exit popup was released with it and left the guard set, so the menu
// that came in ignored every touch.
TEST(ExitPopup, ABackKeyDuringTheFadeOfYesLeavesTheMenuPlayable) {
    Asked a(5);
    ASSERT_NE(a.popup, nullptr);
    a.world.tap(kYes);
    // Only a few steps, to stay inside the fade. The assert below guards that: without a running
    // transition the back key would not meet the situation under test.
    a.world.step(5);
    ASSERT_TRUE(engine::Director::getInstance().isTransitionRunning());
    a.world.back();
    // Longer than the 0.5 second fade, so the menu is the running scene when its top layer is
    // read.
    a.world.advance(0.6);
    auto* menu = dynamic_cast<LevelScreenNew*>(engine::Director::getInstance().getRunningScene()->getTopLayer());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(isExitShow);
    a.world.advance(1.0);
    // The level was 5 at the start and place 1 holds level 3, so the change to 3 shows that the
    // tap reached the tile.
    a.world.tap(menu->tileAtPlace(1)->getPosition());
    EXPECT_EQ(whichLevel, 3);
}

TEST(ExitPopup, NoClosesAndResumesThePausedActivity) {
    Asked a(5);
    // The popup ignores its buttons while this flag is set, so it has to be off before No is
    // tapped.
    isLoadingScreen = false;
    a.world.tap(kNo);
    EXPECT_EQ(a.world.events(), std::vector<std::string>{"ExitN"});
    EXPECT_TRUE(isExitShow);  // until the press is over
    EXPECT_EQ(a.activity->resumes, 0);
    a.world.advance(0.2);
    EXPECT_FALSE(isExitShow);
    EXPECT_EQ(exitPopupOf(a.activity->panel), nullptr);
    EXPECT_EQ(a.activity->resumes, 1);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getTopLayer(), a.activity);

    // The panel opens a new one on the next back key.
    a.world.back();
    // Looks for the popup afresh, because a.popup still refers to the one that No took off the
    // panel.
    EXPECT_NE(exitPopupOf(a.activity->panel), nullptr);
}

// The shared activity frame with a stopping back key and nothing on stage.
class PausingActivity : public ActivityScene {
public:
    PausingActivity() : ActivityScene(ActivityOptions{}) {}
};

TEST(ExitPopup, NoResumesTheSharedActivityFrameTheBackKeyPaused) {
    OverlayWorld world;
    whichLevel = 5;
    engine::Scene* scene = engine::Scene::create();
    auto* activity = engine::makeAutoreleased<PausingActivity>();
    ASSERT_NE(activity, nullptr);
    scene->addChild(activity);
    world.runScene(scene);
    world.back();
    ASSERT_NE(exitPopupOf(activity->settingPanel), nullptr);
    // Checked before No as well as after it; otherwise the false at the end could just mean that
    // the back key never paused the activity.
    EXPECT_TRUE(activity->isPausedByBackKey());
    world.tap(kNo);
    world.advance(0.25);
    EXPECT_EQ(exitPopupOf(activity->settingPanel), nullptr);
    EXPECT_FALSE(activity->isPausedByBackKey());
}

TEST(ExitPopup, NoOverAnActivityThatDoesNotPause) {
    OverlayWorld world;
    whichLevel = 5;
    engine::Scene* scene = engine::Scene::create();
    // A bare layer with no pause or resume of its own, so No has nothing to resume and must still
    // close the popup and clear the guard.
    engine::Layer* plain = engine::Layer::create();
    scene->addChild(plain);
    setting_penal* panel = setting_penal::create();
    plain->addChild(panel, 100);
    world.runScene(scene);
    world.back();
    ASSERT_NE(exitPopupOf(panel), nullptr);
    world.tap(kNo);
    world.advance(0.25);
    EXPECT_EQ(exitPopupOf(panel), nullptr);
    EXPECT_FALSE(isExitShow);
}

TEST(ExitPopup, OneButtonIsAccepted) {
    struct Case {
        const char* name;
        Vec2 first;
        Vec2 second;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"No then Yes", kNo, kYes, {"ExitN"}},
        {"No twice", kNo, kNo, {"ExitN"}},
        {"No then More", kNo, kMore, {"ExitN"}},
        {"Yes then No", kYes, kNo, {"ExitPopY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asked a(5);
        a.world.tap(c.first);
        // Follows the first tap with no advance between them, so the popup is still busy with the
        // first choice. The event list then names the first button alone.
        a.world.tap(c.second);
        a.world.advance(0.3);
        EXPECT_EQ(a.world.events(), c.events);
    }
}

TEST(ExitPopup, NoSecondSceneChangeWhileOneIsPending) {
    Asked a(5);
    engine::Scene* other = engine::Scene::create();
    // This change is still pending when Yes is pressed. After one step the running scene is
    // `other` itself and not a fade, so Yes started nothing over it.
    engine::Director::getInstance().replaceScene(other);
    a.world.touchDown(kYes);
    a.world.step();
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), other);
}

TEST(ExitPopup, TouchesAreIgnoredWhileTheLoadingSceneRuns) {
    Asked a(5);
    // Set once the popup is already up, so the test covers the buttons and not the opening. No
    // event, no fade and a popup still in place together show that none of the three taps was
    // taken.
    isLoadingScreen = true;
    a.world.tap(kYes);
    a.world.tap(kNo);
    a.world.tap(kMore);
    a.world.advance(0.5);
    EXPECT_TRUE(a.world.events().empty());
    EXPECT_EQ(fadeTarget(0.5f), nullptr);
    EXPECT_NE(exitPopupOf(a.activity->panel), nullptr);
}

TEST(ExitPopup, MoreLogsInOrderAndKeepsThePopupUp) {
    Asked a(5);
    engine::Preferences::instance().setBool("rectads", true);
    a.world.tap(kMore);
    a.world.tap(kMore);  // the list is already on its way
    a.world.advance(0.3);
    // More logs ExitPopY as well, before its own two events, so that event alone does not tell Yes
    // from More. The second tap adds nothing to the list.
    EXPECT_EQ(a.world.events(), (std::vector<std::string>{"ExitPopY", "ExitM", "MoreClick"}));
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    EXPECT_TRUE(isExitShow);
    EXPECT_NE(exitPopupOf(a.activity->panel), nullptr);
    // The list hangs under the popup itself, not under the panel, and is found by its node name.
    // Renaming the node breaks this lookup.
    engine::Node* list = a.popup->getChildByName("LayerMOREAPPS");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getLocalZOrder(), 200);
    // Yes still works afterwards.
    a.world.tap(kYes);
    EXPECT_NE(fadeTarget(0.5f), nullptr);
}

TEST(ExitPopup, BackKeySilencesEffectsAndLeavesThePopupOpen) {
    Asked a(5);
    // Drops the sound calls made while the popup was opening, so the single stop counted below
    // belongs to this second press of the back key.
    a.world.audio().clearCalls();
    a.world.back();
    EXPECT_EQ(a.world.audio().calls(engine::AudioCall::Kind::StopAllEffects).size(), 1u);
    EXPECT_NE(exitPopupOf(a.activity->panel), nullptr);
    EXPECT_FALSE(a.popup->isUpdateScheduled());
    EXPECT_TRUE(isExitShow);
}

}  // namespace
}  // namespace overlay_test
