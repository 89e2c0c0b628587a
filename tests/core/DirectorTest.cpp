/*
 * Checks how the director changes scenes, runs the frame loop and passes input on. Replacing a
 * scene only files a request, which takes effect at the end of the next stepped frame, so the
 * tests step once before they look at the new scene. A fade becomes the running scene itself for
 * its duration and holds both the old and the new one. Counted scenes show when the old one is
 * really released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;

namespace {

// Counts live instances so tests can see when a scene is released.
struct TrackedScene : Scene {
    // Shared by the whole test program, so a scene left over from one test would spoil the count
    // in the next.
    static int alive;
    TrackedScene() { ++alive; }
    ~TrackedScene() override { --alive; }
    // Needed so that makeAutoreleased builds the counting type. The create inherited from Scene
    // knows nothing of it.
    static TrackedScene* create() { return makeAutoreleased<TrackedScene>(); }
};
int TrackedScene::alive = 0;

class DirectorTest : public ::testing::Test {
protected:
    Director& director() { return Director::getInstance(); }
    testing_support::World world;
};

}  // namespace

// The timer and the endless action both raise the same counter, so one comparison covers the two.
// The counter must be above 0 before the change, or its standing still afterwards would prove
// nothing.
TEST_F(DirectorTest, ReplacedSceneDropsItsCallbacksAndActionsAndIsReleased) {
    auto* first = TrackedScene::create();
    director().runWithScene(first);
    int fired = 0;
    Node* n = Node::create();
    first->addChild(n);
    n->schedule([&](float) { ++fired; }, 0.1f, "tick");
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; }))));
    world.advance(0.25);
    const int before = fired;
    EXPECT_GT(before, 0);
    // From the step below on, first dangles, since the scene is released in that frame. Only the
    // static count is read after it.
    director().replaceScene(Scene::create());
    world.step();
    EXPECT_EQ(TrackedScene::alive, 0);
    world.advance(1.0);
    EXPECT_EQ(fired, before);
}

// Both requests are made within one frame, and the second takes the place of the first, so a never
// runs.
TEST_F(DirectorTest, ReplacementIsAppliedAfterTheFrameAndTheLaterRequestWins) {
    director().runWithScene(Scene::create());
    Scene* a = Scene::create();
    Scene* b = Scene::create();
    Scene* running = director().getRunningScene();
    director().replaceScene(a);
    director().replaceScene(b);
    EXPECT_EQ(director().getRunningScene(), running);  // still the old one until the scene step
    EXPECT_TRUE(director().hasPendingScene());
    world.step();
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_FALSE(director().hasPendingScene());
}

TEST_F(DirectorTest, FadeRunsOutThenInAndReleasesTheOldSceneAtTheEnd) {
    auto* old = TrackedScene::create();
    director().runWithScene(old);
    Scene* next = Scene::create();
    Node* probe = Node::create();
    next->addChild(probe);
    probe->runAction(MoveBy::create(0.3f, {30, 0}));
    director().replaceScene(TransitionFade::create(0.5f, next));
    // This frame installs the fade, which starts counting from here. The checks after it then fall
    // at its start, its middle and its end.
    world.step();
    auto* fade = dynamic_cast<TransitionFade*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(director().isTransitionRunning());
    EXPECT_EQ(fade->shownScene(), old);
    // The old scene is still alive because the fade shows it during the first half.
    EXPECT_EQ(TrackedScene::alive, 1);

    // Halfway through the 0.5 s the cover is at its densest, and the shown scene changes behind
    // it. The tolerance of 0.05 allows for the middle falling beside a frame.
    world.advance(0.25);
    EXPECT_EQ(fade->shownScene(), next);
    EXPECT_NEAR(fade->overlayAlpha(), 1.0f, 0.05f);
    // The new scene entered with the fade: its actions run during it.
    EXPECT_GT(probe->getPositionX(), 0.0f);

    world.advance(0.25);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_EQ(TrackedScene::alive, 0);
}

// Four counters tell the scenes and the kinds of input apart. The same tap and back key are sent
// twice, once during the fade and once after it.
TEST_F(DirectorTest, TouchesAndKeysAreNotDeliveredDuringATransition) {
    // Both scenes run during the fade: each has a touch and a key listener.
    auto listenOn = [&](Scene* scene, int& touches, int& keys) {
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* t = EventListenerTouchAllAtOnce::create();
        t->onTouchesBegan = [&touches](const std::vector<Touch*>&, Event*) { ++touches; };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(t, layer);
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [&keys](KeyCode, Event*) { ++keys; };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(k, layer);
    };
    int oldTouches = 0;
    int oldKeys = 0;
    int newTouches = 0;
    int newKeys = 0;
    Scene* old = Scene::create();
    listenOn(old, oldTouches, oldKeys);
    director().runWithScene(old);
    Scene* next = Scene::create();
    listenOn(next, newTouches, newKeys);
    director().replaceScene(TransitionFade::create(0.3f, next));
    world.step();
    world.tap({5, 5});
    world.back();
    EXPECT_EQ(oldTouches + oldKeys + newTouches + newKeys, 0);
    // 0.5 s is longer than the 0.3 s fade, so the new scene is running alone by now. Its counters
    // reach exactly 1, which shows that the input sent during the fade was dropped and not saved
    // up.
    world.advance(0.5);
    world.tap({5, 5});
    world.back();
    EXPECT_EQ(newTouches, 1);
    EXPECT_EQ(newKeys, 1);
    EXPECT_EQ(oldTouches + oldKeys, 0);
}

// While stopped, 30 frames move nothing and are not counted either. After the restart 30 frames
// are half of the one-second move, so x is 30 and no lost time is made up.
TEST_F(DirectorTest, StoppedLoopRunsNothingUntilStarted) {
    director().runWithScene(Scene::create());
    Node* n = Node::create();
    director().getRunningScene()->addChild(n);
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    director().stopAnimation();
    world.step(30);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    EXPECT_EQ(director().getFrameCount(), 0u);
    director().startAnimation();
    world.step(30);
    EXPECT_NEAR(n->getPositionX(), 30.0f, 1e-3f);
}

TEST_F(DirectorTest, MainThreadQueueIsDrainedAtTheStartOfTheFrame) {
    director().runWithScene(Scene::create());
    std::vector<std::string> order;
    Node* n = Node::create();
    director().getRunningScene()->addChild(n);
    // The timer is set before the post and is due at once, so only the order within the frame can
    // put the posted call first.
    n->scheduleOnce([&](float) { order.push_back("timer"); }, 0.0f, "t");
    MainThreadQueue::instance().post([&] { order.push_back("posted"); });
    // Posting never runs the call on the spot, not even from the main thread.
    EXPECT_TRUE(order.empty());
    world.step();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer"}));
}

// Pixels count downwards from the top left corner and design units upwards from the bottom left.
// The pixel (0, 0) is therefore (0, 768) in a design area 768 high.
TEST_F(DirectorTest, FrameToDesignMapsPixelsWithYUp) {
    // Without a view the frame is the design area.
    director().setDesignResolutionSize(1366, 768, ResolutionPolicy::ExactFit);
    const Vec2 p = director().frameToDesign({0, 0});
    EXPECT_EQ(p, Vec2(0, 768));
    EXPECT_EQ(director().getWinSize(), Size(1366, 768));
}

// The end is visible straight after the call, without a frame in between.
TEST_F(DirectorTest, EndIsReported) {
    EXPECT_FALSE(director().isEnded());
    director().end();
    EXPECT_TRUE(director().isEnded());
}
