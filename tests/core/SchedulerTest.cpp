/*
 * Checks when timers, per-frame updates and actions run as the world moves time forward. Each test
 * registers work on a node in the running scene, steps or advances the world, then compares counts
 * or the world times noted by the callbacks. Default frames last 1/60 s, so firings land on frame
 * ends and times are compared with a small tolerance. Registering alone runs nothing; a frame has
 * to pass first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;

namespace {

// The node is placed under a running scene before each test, because nodes outside one are paused
// and their timers would not fire.
class Scheduling : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    testing_support::World world;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace

TEST_F(Scheduling, OnceTimerFiresAfterItsDelay) {
    std::vector<double> at;
    node->scheduleOnce([&](float) { at.push_back(world.time()); }, 0.6f, "hint");
    world.advance(1.0);
    ASSERT_EQ(at.size(), 1u);
    // A delay of 0.6 s is 36 whole frames of 1/60 s, so the firing falls on a frame end and not a
    // frame late.
    EXPECT_NEAR(at[0], 0.6, 1e-6);
    EXPECT_FALSE(node->isScheduled("hint"));
}

TEST_F(Scheduling, ZeroDelayMeansTheNextFrame) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.0f, "now");
    EXPECT_EQ(fired, 0);
    world.step();
    EXPECT_EQ(fired, 1);
}

TEST_F(Scheduling, ReschedulingAPendingKeyNeitherDoublesNorRestarts) {
    int fired = 0;
    double when = 0;
    node->scheduleOnce(
        [&](float) {
            ++fired;
            when = world.time();
        },
        1.0f, "k");
    world.advance(0.5);
    node->scheduleOnce(
        [&](float) {
            ++fired;
            when = world.time();
        },
        1.0f, "k");
    world.advance(2.0);
    EXPECT_EQ(fired, 1);
    // The second call at 0.5 s is ignored. A restart would have fired at 1.5 s, and a double would
    // have raised the count to 2.
    EXPECT_NEAR(when, 1.0, 1e-6);  // as first scheduled

    // A caller that wants a restart unschedules first.
    node->scheduleOnce(
        [&](float) {
            ++fired;
            when = world.time();
        },
        1.0f, "k");
    world.advance(0.5);
    // Removing the key first makes the next call a fresh timer with its whole delay of 1 s,
    // counted from now.
    node->unschedule("k");
    node->scheduleOnce(
        [&](float) {
            ++fired;
            when = world.time();
        },
        1.0f, "k");
    const double restartedAt = world.time();
    world.advance(2.0);
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(when, restartedAt + 1.0, 1e-6);
}

TEST_F(Scheduling, RepeatingTimerTakesTheNewIntervalFromItsNextFiring) {
    std::vector<double> at;
    node->schedule([&](float) { at.push_back(world.time()); }, 0.5f, "r");
    world.advance(0.5);  // first firing: the next frame after the delay of 0
    const std::size_t before = at.size();
    node->schedule([&](float) { at.push_back(world.time()); }, 0.25f, "r");
    world.advance(1.0);
    // Stops the test unless two firings followed the change, as the next line reads both of them.
    ASSERT_GE(at.size(), before + 2);
    EXPECT_NEAR(at[before + 1] - at[before], 0.25, 1e-6);
}

TEST_F(Scheduling, RepeatCountAndFirstDelay) {
    std::vector<double> at;
    // The arguments are interval, repeats and first delay. The repeats come on top of the first
    // firing, so 2 gives three in all: 1.0, 1.2 and 1.4 s.
    node->schedule([&](float) { at.push_back(world.time()); }, 0.2f, 2, 1.0f, "three");
    world.advance(3.0);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 1.0, 1e-6);
    EXPECT_NEAR(at[1], 1.2, 1e-6);
    EXPECT_NEAR(at[2], 1.4, 1e-6);
}

TEST_F(Scheduling, FiresAtMostOncePerFrameAndCarriesOvershoot) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, Node::REPEAT_FOREVER, 0.1f, "fast");
    // One frame of 0.35 s passes the due times 0.1, 0.2 and 0.3, yet it fires once. The rest of
    // the time is kept for later frames.
    world.step(1, 0.35f);
    EXPECT_EQ(fired, 1);
    world.step(1, 0.0f);  // the carried overshoot is due at once
    EXPECT_EQ(fired, 2);
}

TEST_F(Scheduling, RepeatingCallbackCanUnscheduleItself) {
    int fired = 0;
    node->schedule(
        [&](float) {
            // The timer is removed from inside its own callback, so the scheduler must cope with
            // losing an entry while it is firing it.
            if (++fired == 3)
                node->unschedule("self");
        },
        0.1f, "self");
    world.advance(2.0);
    EXPECT_EQ(fired, 3);
}

TEST_F(Scheduling, UnscheduleAllLeavesActionsRunning) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "a");
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // Clears the timer and the per-frame update together; actions are kept apart and still finish
    // the move of 60.
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isUpdateScheduled());
    world.advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

namespace {
// Counts its updates and keeps the last time step, so a test can tell a skipped frame from one of
// the wrong length.
struct Counter : Node {
    int updates = 0;
    float lastDt = 0;
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
};
}  // namespace

TEST_F(Scheduling, UpdateRunsEachFrameAndPausesWithTheNode) {
    RefPtr<Counter> c(new Counter());
    // A new object starts with one reference and the RefPtr adds another. Giving up the first
    // leaves the RefPtr as owner; doing so before it took hold would destroy the object.
    c->release();
    scene->addChild(c.get());
    c->scheduleUpdate();
    world.step(3);
    EXPECT_EQ(c->updates, 3);
    EXPECT_FLOAT_EQ(c->lastDt, 1.0f / 60);
    c->pause();
    world.step(3);
    // The count stays at 3 through three more frames, and after resuming one frame adds just one,
    // so paused frames are not made up for.
    EXPECT_EQ(c->updates, 3);
    c->resume();
    world.step();
    EXPECT_EQ(c->updates, 4);
}

TEST_F(Scheduling, UpdatesRunBeforeTimersBeforeActions) {
    std::vector<std::string> order;
    struct Probe : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    RefPtr<Probe> p(new Probe());
    p->release();
    // Set before the first frame, since the update writes through this pointer.
    p->order = &order;
    scene->addChild(p.get());
    p->scheduleUpdate();
    p->scheduleOnce([&](float) { order.push_back("timer"); }, 0.0f, "t");
    // The zero-delay timer and the instant action are both due in the next frame, like the update,
    // so a single step shows the order of the three phases.
    p->runAction(CallFunc::create([&] { order.push_back("action"); }));
    world.step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer", "action"}));
}
