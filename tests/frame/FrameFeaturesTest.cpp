// What the frame offers beyond the common activity: the init order as a
// list with a scene's own overlay, hooks before and after the frame's init,
// a scene without a settings panel and with its own back key, one sprite as
// timer node and probe, extra modal flags, two-finger events, the voice
// that reads the text current when it speaks, instant scene replacement and
// the globals of the later activities.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/Preferences.h"
#include "frame/FrameFixture.h"
#include "services/Particle.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/setting_penal.h"
#include "shell/ExitPopoupView.h"

namespace frame_test {
namespace {

using engine::Vec2;
using Part = ActivityOptions::InitPart;

// The fixture with every init hook recording what it saw.
class HookedActivity : public FixtureActivity {
public:
    // These three are read when the own overlay's turn comes, so they tell which parts of the init
    // order ran before it. A true value also proves that the hook ran; a false one does not.
    bool screenSentAtOwn = false;
    bool panelAtOwn = false;
    bool particleAtOwn = false;
    // This starts true and the step below at -1, the opposite of what the tests expect, so a hook
    // that is never called fails them.
    bool overlaysBeforeInit = true;
    int stepBeforeInit = -1;
    float scaleBeforeInit = 0.0f;
    bool updateAfterInit = false;
    int ownBackKeys = 0;
    // One entry per onFingersMoved call, holding its finger count. fingerStarts is flat: with two
    // fingers, the second event's points are at indices 2 and 3.
    std::vector<std::size_t> fingerEvents;
    std::vector<Vec2> fingerStarts;
    // Whether a gesture of several fingers ran, at each touch down and lift.
    std::vector<bool> gestureAtDown;
    std::vector<bool> gestureAtLift;

    using ActivityScene::busyGateHolds;
    using ActivityScene::holdGate;

protected:
    // Only reads members, so the test sees the frame's state as it was before any overlay was
    // added.
    void beforeFrameInit() override {
        overlaysBeforeInit = settingPanel != nullptr || particleLayer != nullptr || hintLayer != nullptr;
        stepBeforeInit = currentStep;
        scaleBeforeInit = designScaleX;
    }
    // Takes a non-empty CLASSNAME preference as the sign that the screen name was sent. A value
    // left by an earlier scene would read the same, so this needs a store that starts empty.
    void addOwnOverlays() override {
        screenSentAtOwn = !engine::Preferences::instance().getString("CLASSNAME", "").empty();
        panelAtOwn = settingPanel != nullptr;
        particleAtOwn = particleLayer != nullptr;
    }
    // Raises the step only from 0, so a scene that begins on another step keeps it.
    void afterFrameInit() override {
        updateAfterInit = isUpdateScheduled();
        if (currentStep == 0) {
            currentStep = 1;
        }
    }
    void onOwnBackKey() override { ++ownBackKeys; }
    // Notes the gesture state and returns false; the frame's own drag still goes on, as the tests
    // that drag a tool in this class rely on.
    bool onStepTouchBegan(const Vec2& point) override {
        (void)point;
        gestureAtDown.push_back(isMultiFingerGesture());
        return false;
    }
    void onStepTouchEnded(const Vec2& point) override {
        (void)point;
        gestureAtLift.push_back(isMultiFingerGesture());
    }
    // Keeps where each finger came from, not where it is now, so a test can check that an event
    // continues the one before it.
    void onFingersMoved(const std::vector<engine::Touch*>& touches) override {
        fingerEvents.push_back(touches.size());
        for (const engine::Touch* t : touches) {
            fingerStarts.push_back(t->getPreviousLocation());
        }
    }
};

// Runs a HookedActivity in place of the plain fixture. The base's `activity` therefore stays null
// and tests go through `hooked`, while the world's touch and time helpers work as usual.
class HookedWorld : public FrameWorld {
public:
    // Passing false keeps the base from starting its own scene. The base constructor has already
    // stored the options by then, and the HookedActivity made here picks them up from there.
    explicit HookedWorld(const ActivityOptions& options) : FrameWorld(options, false) {
        engine::Scene* scene = engine::Scene::create();
        hooked = engine::makeAutoreleased<HookedActivity>();
        scene->addChild(hooked);
        runScene(scene);
    }
    HookedActivity* hooked = nullptr;
};

// Index of `node` among the layer's children (drawing order).
std::ptrdiff_t indexOf(const engine::Node* layer, const engine::Node* node) {
    const auto& children = layer->getChildren();
    // A node that is not a child gives the child count, so as the second operand of a less-than
    // check it would pass unnoticed. Callers assert that both layers exist first.
    return std::find(children.begin(), children.end(), node) - children.begin();
}

TEST(FrameInitOrder, AListedOrderWithTheScreenNameFirstAndAnOwnOverlayBetween) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
    // Own stands after Screen and Panel but before Particle, so the three flags read in its hook
    // should be true, true and false.
    o.initOrder = {Part::Screen, Part::Hint, Part::Panel, Part::Own, Part::Particle};
    HookedWorld world(o);
    HookedActivity* a = world.hooked;
    EXPECT_TRUE(a->screenSentAtOwn) << "the screen name went first";
    EXPECT_TRUE(a->panelAtOwn);
    EXPECT_FALSE(a->particleAtOwn);
    ASSERT_NE(a->hintLayer, nullptr);
    ASSERT_NE(a->particleLayer, nullptr);
    // Hint and particle share z 99: the hint, added first, draws first.
    EXPECT_LT(indexOf(a, a->hintLayer), indexOf(a, a->particleLayer));
    EXPECT_EQ(a->getTag(), 100);
}

TEST(FrameInitOrder, HooksRunBeforeTheOverlaysAndAfterEverything) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.stepAtInit = 0;
    // With no first step from the frame, the step stays at the 0 set here until afterFrameInit, so
    // the 1 checked at the end can only come from that hook.
    o.firstStep = ActivityOptions::FirstStep::None;
    HookedWorld world(o);
    HookedActivity* a = world.hooked;
    EXPECT_FALSE(a->overlaysBeforeInit);
    EXPECT_EQ(a->stepBeforeInit, 0);
    EXPECT_FLOAT_EQ(a->scaleBeforeInit, 1.0f) << "the design scales are known";
    EXPECT_TRUE(a->updateAfterInit);
    EXPECT_EQ(a->currentStep, 1) << "raised from 0 at the end of init";
}

TEST(FrameWithoutPanel, OwnBackKeyAndItsOwnOverlayZOrders) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.hasSettingPanel = false;
    o.particleZ = 100;
    o.hintZ = 90;
    o.backKey = ActivityOptions::BackKey::Own;
    HookedWorld world(o);
    HookedActivity* a = world.hooked;
    EXPECT_EQ(a->settingPanel, nullptr);
    EXPECT_EQ(a->particleLayer->getLocalZOrder(), 100);
    EXPECT_EQ(a->hintLayer->getLocalZOrder(), 90);
    // Without a panel the key must reach the scene's own handler exactly once, and neither pause
    // the scene nor open the exit popup.
    world.back();
    EXPECT_EQ(a->ownBackKeys, 1);
    EXPECT_FALSE(a->isPausedByBackKey());
    EXPECT_FALSE(isExitShow);
    // The scene plays on: no panel stands between the child and the tools.
    world.dragWithoutLift(kRedHome, kRedTarget);
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
}

TEST(FrameProbe, OneSpriteIsTimerNodeAndProbe) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.timerIsProbe = true;
    FrameWorld world(o, false);
    world.start();
    FixtureActivity* a = world.activity;
    EXPECT_EQ(a->tipProbe, a->timerNode);
    EXPECT_EQ(a->timerNode->getLocalZOrder(), -1);
    // It speaks the instructions...
    world.advance(2.0);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});
    // ...and carries the tip of the tool.
    a->redUsesProbe = true;
    // The finger stops 400 short of the target, at x 500. The probe sits 400 to the right of it,
    // so its tip is at 500 + 400 = 900, exactly on kRedTarget, and the drop counts although the
    // finger is far from the target.
    world.dragWithoutLift(kRedHome, kRedTarget - Vec2(400, 0));
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    EXPECT_EQ(a->timerNode->getPosition(), kRedTarget);
}

TEST(FrameGuard, ExtraModalFlagsSilenceTheSceneToo) {
    // The options keep a pointer to this flag, so it is declared before the world and outlives it.
    bool shoppingPopup = false;
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.modalFlags = {&shoppingPopup, &isCommonPop};
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    // Each flag is raised alone, so each must silence the scene without the other's help.
    for (bool* flag : {&shoppingPopup, &isCommonPop}) {
        *flag = true;
        world.drag(kRedHome, kRedTarget, 0.2);
        EXPECT_TRUE(a->droppedSteps.empty());
        // Still 1 in both passes: a release under a raised flag is not counted.
        EXPECT_EQ(a->touchEndCount, 1);
        *flag = false;
    }
    // The same drag works once both flags are down, so the blocked touches left nothing behind
    // that stops a new one.
    world.drag(kRedHome, kRedTarget, 0.2);
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
}

TEST(FrameGuard, TouchEndsUnderAPopupMayStillCount) {
    for (bool counted : {false, true}) {
        SCOPED_TRACE(counted);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.countEndsUnderPopups = counted;
        FrameWorld world(o);
        FixtureActivity* a = world.activity;
        isExitShow = true;
        world.tap(kNowhere);
        world.drag(kRedHome, kRedTarget, 0.2);
        EXPECT_TRUE(a->droppedSteps.empty());
        // The count stands at 1 before the popup. The tap and the drag each add one release when
        // such ends count, giving 1 + 1 + 1 = 3; otherwise it stays at 1.
        EXPECT_EQ(a->touchEndCount, counted ? 3 : 1);
        isExitShow = false;
    }
}

TEST(FrameHints, APickMayLeaveTheArrowsAndAMissMayLeaveEveryHint) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        if (quiet) {
            // Three separate rules are loosened here: a pick hides only the hand, a miss keeps the
            // hints, and a miss lets the timed sound play on.
            o.pickHides = ActivityOptions::PickHides::Hand;
            o.missHidesHints = false;
            o.missStopsTimedSound = false;
        }
        FrameWorld world(o);
        FixtureActivity* a = world.activity;
        world.advance(1.5);
        a->hintLayer->ShowMultiArrowHint(3, Vec2{600, 300});
        // A hidden arrow is parked far off to the side rather than made invisible, so its x
        // position tells whether it shows.
        auto arrowShown = [a] { return a->hintLayer->arrow(3)->getPositionX() < 5000.0f; };
        world.dragWithoutLift(kRedHome, kNowhere);
        EXPECT_EQ(arrowShown(), quiet);
        EXPECT_GT(a->hintLayer->hand()->getPositionX(), 5000.0f) << "the hand always goes";
        // Arrow and sound are set up anew after the pick. In the strict pass the pick has already
        // hidden the arrow, and the release below could not be seen to hide it again.
        a->hintLayer->ShowMultiArrowHint(3, Vec2{600, 300});
        a->playTimedLoop("3_Water.mp3", true, 5.0f);
        world.step();  // the arrow is back on its spot
        ASSERT_TRUE(arrowShown());
        // The red tool is let go far from its target, which is a miss; this checks the miss rules
        // apart from the pick rule tested above.
        world.touchUp(kNowhere);
        world.step();
        EXPECT_EQ(arrowShown(), quiet);
        EXPECT_EQ(a->isLoopSoundPlaying, quiet);
    }
}

void moveFingers(Vec2 a, Vec2 b) {
    // Both moves go into one batch, so the scene gets a single event with two touches. Nothing
    // arrives until the world's next step.
    engine::Director::getInstance().getEventDispatcher().queueTouches(engine::TouchPhase::Moved, {{0, a}, {1, b}});
}

TEST(FrameFingers, TwoFingerEventsReachTheSceneThatAsksForThem) {
    for (bool twoFingers : {true, false}) {
        SCOPED_TRACE(twoFingers);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.twoFingers = twoFingers;
        HookedWorld world(o);
        HookedActivity* a = world.hooked;
        world.touchDown({400, 400}, 0);
        world.touchDown({600, 400}, 1);
        world.step();
        moveFingers({380, 400}, {620, 400});
        world.step();
        moveFingers({360, 400}, {640, 400});
        world.step();
        if (twoFingers) {
            // Two batches of two fingers give two entries of 2, not four entries of 1.
            EXPECT_EQ(a->fingerEvents, (std::vector<std::size_t>{2, 2}));
            ASSERT_EQ(a->fingerStarts.size(), 4u);
            // The second event's previous points are the first event's positions: the left finger
            // went from 400 to 380 to 360, so 380 is reported here.
            EXPECT_EQ(a->fingerStarts[2], (Vec2{380, 400}));
            EXPECT_EQ(a->fingerStarts[3], (Vec2{620, 400}));
        } else {
            EXPECT_TRUE(a->fingerEvents.empty());
        }
        engine::Director::getInstance().getEventDispatcher().queueTouches(engine::TouchPhase::Ended,
                                                                          {{0, {360, 400}}, {1, {640, 400}}});
        world.step();
        // Both lifts came in one batch, and the count of touches in the event is kept whether or
        // not the scene asks for two-finger events.
        EXPECT_EQ(a->touchesInEvent(), 2u);
        // A drag still follows one finger.
        world.dragWithoutLift(kRedHome, kRedTarget);
        EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    }
}

TEST(FrameFingers, AGestureOfSeveralFingersLastsUntilItsLastFingerLifts) {
    HookedWorld world(FixtureActivity::toolEntryOptions());
    HookedActivity* a = world.hooked;
    world.tap({400, 400});
    EXPECT_FALSE(a->isMultiFingerGesture());
    // Down one by one, lifted one by one: every lift belongs to the gesture.
    world.touchDown({400, 400}, 0);
    world.step();
    world.touchDown({600, 400}, 1);
    world.step();
    EXPECT_TRUE(a->isMultiFingerGesture());
    moveFingers({380, 400}, {620, 400});
    world.step();
    world.touchUp({620, 400}, 1);
    world.step();
    EXPECT_TRUE(a->isMultiFingerGesture()) << "a finger is still down";
    world.touchUp({380, 400}, 0);
    world.step();
    EXPECT_FALSE(a->isMultiFingerGesture());
    // The entries are the tap, the first finger and the second finger. The gesture is already on
    // when the second finger's own hook runs.
    EXPECT_EQ(a->gestureAtDown, (std::vector<bool>{false, false, true}));
    // The tap's lift comes first, then the two lifts of the gesture. The last lift still reads
    // true, because the gesture ends only after that finger's hook has run.
    EXPECT_EQ(a->gestureAtLift, (std::vector<bool>{false, true, true}));
    // The next single finger is a gesture of its own.
    world.tap({400, 400});
    EXPECT_EQ(a->gestureAtDown.back(), false);
    EXPECT_EQ(a->gestureAtLift.back(), false);
}

TEST(FrameFingers, AGestureWhoseLastLiftWasLostEndsWithTheNextFirstFinger) {
    HookedWorld world(FixtureActivity::toolEntryOptions());
    HookedActivity* a = world.hooked;
    world.touchDown({400, 400}, 0);
    world.touchDown({600, 400}, 1);
    world.step();
    ASSERT_TRUE(a->isMultiFingerGesture());
    // Both lifts held back (as during a transition): the fingers are gone unseen.
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher.queueTouches(engine::TouchPhase::Ended, {{0, {400, 400}}, {1, {600, 400}}});
    dispatcher.deliverQueued(world.scene(), true);
    EXPECT_TRUE(a->isMultiFingerGesture());
    // No other finger is down any more, so this one counts as a first finger and clears the stale
    // gesture.
    world.touchDown({400, 400}, 2);
    world.step();
    EXPECT_FALSE(a->isMultiFingerGesture());
}

TEST(FrameGate, ASceneReadsWhetherItsBusyGateHolds) {
    HookedWorld world(FixtureActivity::toolEntryOptions());
    HookedActivity* a = world.hooked;
    EXPECT_FALSE(a->busyGateHolds());
    a->holdGate(0.5f);
    EXPECT_TRUE(a->busyGateHolds());
    // A little more than the 0.5 s hold, so the check does not hang on the exact frame in which
    // the gate opens.
    world.advance(0.55);
    EXPECT_FALSE(a->busyGateHolds());
}

TEST(FrameVoice, ReadsTheTextOfTheStepCurrentWhenItSpeaks) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.voiceReadsTextWhenSpoken = late;
        FrameWorld world(o);
        FixtureActivity* a = world.activity;
        world.advance(0.65);  // step 1's first hint: its voice in 0.5 s
        // The voice is already on its way when the step changes at 0.65 s. By 1.15 s it has
        // spoken: step 1's text if that was taken with the hint, step 2's if it is read on
        // speaking.
        a->completeStep(1);
        world.advance(0.5);
        ASSERT_FALSE(world.spoken().empty());
        EXPECT_EQ(world.spoken().front(), late ? "drag the blue" : "drag the red");
    }
}

// Has no children, unlike the fixture's scene, which holds the activity; a child count of 0
// therefore shows that the change took place.
engine::Scene* emptyScene() { return engine::Scene::create(); }

TEST(FrameSceneChange, AtOnceReplacesWithoutATransitionAndOneChangeAtATime) {
    FrameWorld world;
    engine::Director& director = engine::Director::getInstance();
    // A refused null factory must not leave a change pending, or the next call would fail.
    EXPECT_FALSE(replaceAtOnce(nullptr));
    ASSERT_TRUE(replaceAtOnce(emptyScene));
    EXPECT_FALSE(replaceAtOnce(emptyScene)) << "one pending change";
    EXPECT_FALSE(replaceWithFade(0.5f, emptyScene));
    world.step();
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(director.getRunningScene()), nullptr);
    EXPECT_EQ(world.scene()->getChildrenCount(), 0u);

    // While a fade runs, an instant change waits its turn too.
    ASSERT_TRUE(replaceWithFade(0.5f, emptyScene));
    // Five frames are well inside the 0.5 s fade, so the transition is still running when the
    // instant change is refused.
    world.step(5);
    EXPECT_FALSE(replaceAtOnce(emptyScene));
    world.advance(0.6);
    EXPECT_TRUE(replaceAtOnce(emptyScene));
}

TEST(FrameGlobals, LaterActivitiesGlobalsStartAtTheirLoadValues) {
    // Each global gets a value other than its load value, so a reset that skips one of them is
    // noticed.
    var_Pintacaketype = 3;
    WhichClrPg = 9;
    isFloodFill = true;
    EarnedCoins = 150;
    TotalPayment = 90;
    Popuptype = 4;
    WhichShopSelected = 2;
    ShopLevelSceneX[2] = -420.0f;
    isFirstTimeShop = false;
    isCoinLvlStart = true;
    resetGlobals();
    EXPECT_EQ(var_Pintacaketype, 0);
    EXPECT_EQ(WhichClrPg, 1);
    EXPECT_FALSE(isFloodFill);
    EXPECT_EQ(EarnedCoins, 0);
    EXPECT_EQ(TotalPayment, 0);
    EXPECT_EQ(Popuptype, 1);
    EXPECT_EQ(WhichShopSelected, 0);
    EXPECT_EQ(ShopLevelSceneX[2], 0.0f);
    EXPECT_TRUE(isFirstTimeShop);
    EXPECT_FALSE(isCoinLvlStart);
    // A scene's panel clears the shopping popup's flag, nothing else.
    FrameWorld world(FixtureActivity::toolEntryOptions(), false);
    isCommonPop = true;
    EarnedCoins = 40;
    world.start();
    EXPECT_FALSE(isCommonPop);
    EXPECT_EQ(EarnedCoins, 40);
}

}  // namespace
}  // namespace frame_test
