// The frame's set-up and the guards every touch passes: init order and
// overlays, the banner poll, the popup guard and the busy gate kinds.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Preferences.h"
#include "frame/FrameFixture.h"
#include "services/Particle.h"
#include "services/setting_penal.h"

namespace frame_test {
namespace {

using engine::Preferences;

TEST(FrameInit, BuildsTheOverlaysAndReportsTheClassName) {
    // The second argument keeps the world from starting by itself, so a preference can be planted
    // between building it and calling start(). Tests that leave the argument out get a scene that
    // is already running.
    FrameWorld world(FixtureActivity::toolEntryOptions(), false);
    // Planting true gives the later check its meaning: the start has to write false over it. The
    // read there also falls back to true, so a key that was removed instead of written would fail
    // as well.
    Preferences::instance().setBool("rectads", true);
    world.start();
    FixtureActivity* a = world.activity;
    EXPECT_EQ(world.screenNames(), std::vector<std::string>{"FixtureActivity"});
    EXPECT_FALSE(Preferences::instance().getBool("rectads", true));
    EXPECT_EQ(a->getTag(), 100);
    ASSERT_NE(a->settingPanel, nullptr);
    ASSERT_NE(a->particleLayer, nullptr);
    ASSERT_NE(a->hintLayer, nullptr);
    EXPECT_EQ(a->settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(a->particleLayer->getLocalZOrder(), 99);
    EXPECT_EQ(a->hintLayer->getLocalZOrder(), 99);
    EXPECT_EQ(a->currentStep, 1);
    EXPECT_EQ(a->touchEndCount, 1);
    // The stage starts with the background, then the timer node and the probe.
    ASSERT_NE(a->backgroundSprite, nullptr);
    EXPECT_EQ(a->timerNode->getLocalZOrder(), -1);
    EXPECT_FALSE(a->timerNode->isVisible());
    EXPECT_FALSE(a->tipProbe->isVisible());
    EXPECT_TRUE(a->isUpdateScheduled());
    // Nothing of the panel is shown unless asked for.
    EXPECT_EQ(a->settingPanel->skipButton->getScaleX(), 0.0f);
}

// The particle z, the hint layer, the preference, the panel buttons and the screen name all come
// out differently here than with the plain tool entry options above: 100 for 99, no layer for one,
// true kept where it was set to false. An option that is ignored therefore fails the test.
TEST(FrameInit, OptionsChooseOverlaysZOrdersRectadsAndPanelButtons) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
    o.particleZ = 100;
    o.hasHintLayer = false;
    o.writeRectAds = false;
    // The buttons are bits joined with |. Skip and save come up at the design scale, while done,
    // whose bit is left out, stays at scale 0, the mark of a hidden button.
    o.panelButtonsShown = PanelSkip | PanelSave;
    o.screenName = "Renamed";
    FrameWorld world(o, false);
    Preferences::instance().setBool("rectads", true);
    world.start();
    FixtureActivity* a = world.activity;
    EXPECT_EQ(world.screenNames(), std::vector<std::string>{"Renamed"});
    EXPECT_TRUE(Preferences::instance().getBool("rectads", false));
    EXPECT_EQ(a->hintLayer, nullptr);
    EXPECT_EQ(a->particleLayer->getLocalZOrder(), 100);
    EXPECT_EQ(a->settingPanel->skipButton->getScaleX(), a->designScaleX);
    EXPECT_EQ(a->settingPanel->saveButton->getScaleY(), a->designScaleY);
    EXPECT_EQ(a->settingPanel->doneButton->getScaleX(), 0.0f);
}

TEST(FrameInit, BannerAdjustmentIsReappliedEveryTenthOfASecond) {
    FrameWorld world(FixtureActivity::toolEntryOptions(), false);
    // Both values are in place before start(), so the checks right after it show that the
    // adjustment is already applied during the start, without waiting for a poll.
    Preferences::instance().setFloat("scaleRate", 0.8f);
    Preferences::instance().setBool("banner_pos_top", true);
    world.start();
    FixtureActivity* a = world.activity;
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.8f);
    EXPECT_EQ(a->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));

    // The rate changes and the anchor flips in each round, so a value left over from the round
    // before cannot pass: 0.9 gives top false and anchor y 1, 0.75 gives top true and 0, 1.0 gives
    // 1 again. The advance of 0.12 s is just over one polling period.
    for (float rate : {0.9f, 0.75f, 1.0f}) {
        Preferences::instance().setFloat("scaleRate", rate);
        Preferences::instance().setBool("banner_pos_top", rate < 0.8f);
        world.advance(0.12);
        EXPECT_FLOAT_EQ(a->getScaleY(), rate);
        EXPECT_EQ(a->getAnchorPoint().y, rate < 0.8f ? 0.0f : 1.0f);
    }
    // Still polling much later.
    world.advance(30.0);
    Preferences::instance().setFloat("scaleRate", 0.85f);
    world.advance(0.12);
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.85f);
}

TEST(FrameInit, ASceneMaySwitchTheInputBackOn) {
    for (bool switches : {false, true}) {
        SCOPED_TRACE(switches);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.switchesInputOn = switches;
        FrameWorld world(o, false);
        engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
        // The screen before switched input off as it left.
        dispatcher.setEnabled(false);
        world.start();
        // With the option on, the start enables the dispatcher again; with it off, the false set
        // just before start() has to survive. A scene without the option starts deaf to touches if
        // the input was off before.
        EXPECT_EQ(dispatcher.isEnabled(), switches);
    }
}

struct GuardCase {
    const char* name;
    bool* flag;
};

TEST(FrameGuard, ATouchUnderAPopupChangesNothing) {
    for (const GuardCase& c : {GuardCase{"exit popup", &isExitShow}, GuardCase{"level complete", &isLvlComplete}}) {
        SCOPED_TRACE(c.name);
        FrameWorld world;
        FixtureActivity* a = world.activity;
        world.advance(2.0);
        world.audio().clearCalls();
        *c.flag = true;
        // This drag runs from the tool's home to its own target, which completes step 1 when
        // nothing is in the way, so the unchanged state can be put down to the guard. The calls
        // recorded during the entry were cleared first, so the tap count starts from 0.
        world.drag(kRedHome, kRedTarget, 0.3);
        world.advance(2.0);
        EXPECT_EQ(a->redTool->getPosition(), kRedHome);
        EXPECT_FALSE(a->isDragging);
        EXPECT_EQ(a->pickedTool, 0);
        EXPECT_EQ(a->currentStep, 1);
        EXPECT_EQ(a->touchEndCount, 1);
        EXPECT_EQ(a->redTool->getOpacity(), 255);
        EXPECT_EQ(world.effects("tap.mp3"), 0u);
        EXPECT_TRUE(a->droppedSteps.empty());
        *c.flag = false;
    }
}

TEST(FrameGuard, ADragWhoseFingerLiftsUnderAPopupGoesHome) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kNowhere);
    ASSERT_TRUE(a->isDragging);
    // The flag goes up after the pick, when the drag is already under way. The lift still has to
    // end it, or the tool would hang at kNowhere with isDragging set and a touch still tracked.
    isLvlComplete = true;
    world.touchUp(kNowhere);
    world.advance(0.6);
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->redTool->getPosition(), kRedHome);
    EXPECT_EQ(a->trackedTouchId(), -1);
}

struct GateCase {
    const char* name;
    ActivityOptions::BusyGate gate;
    int backgroundActions;
    bool toolBusy;
    bool picks;
};

TEST(FrameGate, EachKindRefusesItsOwnTouches) {
    using G = ActivityOptions::BusyGate;
    // ExactlyOne refuses a count of exactly 1, so 0 and 2 actions both let the pick through.
    // AnyAction and PerPick refuse from 1 upwards. TappedNode ignores the background and asks the
    // touched tool, and None asks neither.
    const GateCase cases[] = {
        {"exactly one, idle", G::ExactlyOne, 0, false, true},
        {"exactly one, one action", G::ExactlyOne, 1, false, false},
        {"exactly one, two actions", G::ExactlyOne, 2, false, true},
        {"any action, idle", G::AnyAction, 0, false, true},
        {"any action, one", G::AnyAction, 1, false, false},
        {"any action, two", G::AnyAction, 2, false, false},
        {"per pick, idle", G::PerPick, 0, false, true},
        {"per pick, one", G::PerPick, 1, false, false},
        {"per pick, two", G::PerPick, 2, false, false},
        {"tapped node, background busy", G::TappedNode, 1, false, true},
        {"tapped node, tool busy", G::TappedNode, 0, true, false},
        {"none, background busy", G::None, 2, false, true},
        {"none, tool busy", G::None, 0, true, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.busyGate = c.gate;
        FrameWorld world(o);
        FixtureActivity* a = world.activity;
        for (int i = 0; i < c.backgroundActions; ++i) {
            a->holdGate(5.0f);
        }
        if (c.toolBusy) {
            a->redTool->runAction(engine::DelayTime::create(5.0f));
        }
        world.touchDown(kRedHome);
        world.step();
        EXPECT_EQ(a->isDragging, c.picks);
        EXPECT_EQ(a->pickedTool, c.picks ? 1 : 0);
        EXPECT_EQ(world.effects("tap.mp3"), c.picks ? 1u : 0u);
    }
}

TEST(FrameGate, OnlyTheCurrentStepsLiveToolsArePicked) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    // The blue tool belongs to step 2.
    world.touchDown(kBlueHome);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(kBlueHome);
    world.step();
    // A used or disabled tool is refused by its opacity.
    for (int opacity : {250, 150}) {
        // A live tool has 255, and 250 is what a successful drop leaves on it, so a difference of
        // 5 that hardly shows is enough to refuse a pick.
        a->redTool->setOpacity(opacity);
        world.touchDown(kRedHome);
        world.step();
        EXPECT_FALSE(a->isDragging) << opacity;
        world.touchUp(kRedHome);
        world.step();
    }
    // A tool shrunk to nothing is never hit, even on its own position.
    a->redTool->setOpacity(255);
    // The opacity is back at 255 before this, so the refusal can come only from the empty hit
    // area.
    a->redTool->setScale(0.0f);
    world.touchDown(kRedHome);
    world.step();
    EXPECT_FALSE(a->isDragging);
}

}  // namespace
}  // namespace frame_test
