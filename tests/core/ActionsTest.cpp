/*
 * Runs actions on a single node and reads the node back after simulated frames. The fixture first
 * makes a scene the running one, because actions on a node outside it stand still. Each test then
 * starts actions and moves the clock, with step for single frames or advance for a span of
 * seconds. Values that an action must land on are compared exactly, and those read along the way
 * with a tolerance.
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

class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Frames until the node runs no action (bounded).
    int framesUntilIdle(float dt) {
        // Steps first and looks afterwards, so the result counts frames from 1. An action that
        // never ends gives -1 after 9999 frames instead of hanging the test.
        for (int i = 1; i < 10000; ++i) {
            world.step(1, dt);
            if (node->getNumberOfRunningActions() == 0)
                return i;
        }
        return -1;
    }
    testing_support::World world;
    // Plain pointers that own nothing: the running scene keeps the node as its child.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace

// Frame lengths that do not divide 0.5 s evenly would leave small errors if the last frame merely
// added its share. The exact comparisons require the end value itself to be set.
TEST_F(Actions, EndValuesAreExactAtAnyFrameSize) {
    struct Case {
        float dt;
        int frames;  // frames until the 0.5 s action is gone
    };
    // The frame counts are 0.5 s over the frame length, rounded up. At 1/47 s that is 23.5, so 24.
    // At 0.013 s, 38 frames give 0.494 s and the 39th passes the end. A 0.7 s frame overshoots at
    // once and still has to land exactly.
    for (Case c : {Case{1.0f / 60, 30}, Case{1.0f / 47, 24}, Case{0.013f, 39}, Case{0.5f, 1}, Case{0.7f, 1}}) {
        SCOPED_TRACE(c.dt);
        node->setPosition(0.1f, 0.3f);
        node->setScale(1.0f);
        node->setOpacity(255);
        node->runAction(MoveTo::create(0.5f, {123.456f, -7.7f}));
        node->runAction(ScaleTo::create(0.5f, 0.0f));
        node->runAction(FadeTo::create(0.5f, 150));
        node->runAction(RotateBy::create(0.5f, 90.0f));
        EXPECT_EQ(framesUntilIdle(c.dt), c.frames);
        EXPECT_EQ(node->getPosition(), Vec2(123.456f, -7.7f));
        EXPECT_EQ(node->getScaleX(), 0.0f);
        EXPECT_EQ(node->getOpacity(), 150);
        // RotateBy adds to the present angle, so the rotation is put back before the next frame
        // length.
        node->setRotation(0);
    }
}

// The targets are absolute, 0.2 to 1.0, so rounding cannot build up from step to step. The last
// target, 0.2f times 5, is exactly 1 in float.
TEST_F(Actions, FiveScaleStepsOfAFifthEndAtExactlyOne) {
    node->setScale(0.0f);
    std::vector<FiniteTimeAction*> steps;
    for (int i = 1; i <= 5; ++i)
        steps.push_back(ScaleTo::create(0.1f, 0.2f * static_cast<float>(i)));
    node->runAction(Sequence::create(steps));
    framesUntilIdle(1.0f / 60);
    EXPECT_EQ(node->getScale(), 1.0f);
}

// The second call is due at 0.5 + 0.25 = 0.75 s. If the call between the two waits used up a
// frame, or a step dropped its leftover time, the second call would come late.
TEST_F(Actions, SequenceHandsLeftoverTimeToTheNextStep) {
    std::vector<std::pair<int, double>> calls;  // (which, time)
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         calls.push_back({1, world.time()});
                                     }),
                                     MoveBy::create(0.25f, {30, 0}), CallFunc::create([&] {
                                         calls.push_back({2, world.time()});
                                     })));
    // Instant steps run in the frame where the step before them ends.
    world.advance(0.5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].second, 0.5, 1e-6);
    world.advance(0.25);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1].second, 0.75, 1e-6);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(Actions, LeftoverOfABigFrameCarriesThroughSeveralSteps) {
    node->runAction(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10}), MoveBy::create(0.1f, {10, 0})));
    // A frame of 0.25 s uses 0.1 s on each of the first two moves and leaves 0.05 s for the third,
    // half its length. So x is 10 + 5 = 15 and y is 10.
    world.step(1, 0.25f);  // first two done, half of the third
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3f);
}

// The callback is the sequence's own last step and asks for the count while it runs. The endless
// rotation is there as a second action, so that 2 becoming 1 shows only the sequence was dropped.
TEST_F(Actions, RunningCountOverASequencesLife) {
    int count = -1;
    auto* seq =
        Sequence::create(DelayTime::create(0.1f),
                         CallFunc::create([&] { count = static_cast<int>(node->getNumberOfRunningActions()); }));
    node->runAction(seq);
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    // Counted at once, as top-level actions only.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    world.advance(0.1);
    EXPECT_EQ(count, 2);                               // still counted while its last step runs
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // removed in the frame it ended
}

// Starting an action leaves the node where it is. The next frame then covers 1/60 of a 60-unit
// move, so x is 1.
TEST_F(Actions, ActionStartedInAHandlerFirstAdvancesNextFrame) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    EXPECT_EQ(node->getPositionX(), 0.0f);
    world.step();
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
}

TEST_F(Actions, MovesStackWithADragAndWithEachOther) {
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    world.advance(0.5);
    // MoveBy must build on the node's present position. Working from its start position, it would
    // undo these 40 units on its next frame.
    node->setPosition(node->getPosition() + Vec2{0, 40});  // the finger moved the node
    world.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3f);

    // Two moves on the same node each add their own part, so both the 10 in x and the 20 in y
    // arrive in full.
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(0.5f, {10, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 20}));
    world.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
}

// One jump of height 50 over 0.4 s is at its top halfway, at 0.2 s, and back on the line to its
// target at the end.
TEST_F(Actions, JumpEndsAtItsTargetAndRisesOnTheWay) {
    node->setPosition(0, 0);
    node->runAction(JumpTo::create(0.4f, {80, 0}, 50, 1));
    world.advance(0.2);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 0.5f);
    world.advance(0.2);
    EXPECT_NEAR(node->getPositionX(), 80.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
}

// The move is over after 0.2 s, but the spawn counts as one running action until the 0.5 s fade
// has ended too.
TEST_F(Actions, SpawnEndsWithItsLongestAction) {
    node->runAction(Spawn::create(MoveBy::create(0.2f, {10, 0}), FadeOut::create(0.5f)));
    world.advance(0.2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    world.advance(0.3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getOpacity(), 0);
}

// Three rounds of 0.1 s are done after 0.3 s, and the rest of the second must add nothing. The
// endless one fits ten rounds into its second.
TEST_F(Actions, RepeatRunsItsCountAndForeverKeepsGoing) {
    int n = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++n; })), 3));
    world.advance(1.0);
    EXPECT_EQ(n, 3);
    int m = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++m; }))));
    world.advance(1.0);
    EXPECT_EQ(m, 10);
}

TEST_F(Actions, InstantKindsAndRemoveSelf) {
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(Sequence::create(Hide::create(), Place::create({5, 6}), FlipX::create(true)));
    // Three instant steps need just this one frame, since none of them takes any time.
    world.step();
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(child->getPosition(), Vec2(5, 6));
    EXPECT_TRUE(child->isFlippedX());
    child->runAction(Sequence::create(Show::create(), DelayTime::create(0.1f), RemoveSelf::create()));
    world.advance(0.1);
    // Only the parent is asked here, because the child may have been released along with its
    // removal.
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(Actions, StopAndTagsAndPause) {
    auto* move = MoveBy::create(1.0f, {60, 0});
    move->setTag(5);
    node->runAction(move);
    node->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(node->getActionByTag(5), move);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A paused node keeps its action but makes no progress, so the opacity is still 255 after half
    // a second. Resuming lets the same fade go on without starting it again.
    node->pause();
    world.advance(0.5);
    EXPECT_EQ(node->getOpacity(), 255);
    node->resume();
    world.advance(0.5);
    EXPECT_LT(node->getOpacity(), 255);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Culling a node that cannot be seen must not stop its actions. Otherwise a hidden node would turn
// up in the wrong place when shown again.
TEST_F(Actions, ActionsRunOnHiddenTransparentAndZeroScaleNodes) {
    node->setVisible(false);
    node->setOpacity(0);
    node->setScale(0);
    node->runAction(MoveBy::create(0.1f, {10, 0}));
    world.advance(0.1);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

// The extremes are gathered frame by frame, because the end positions alone would not show the
// overshoot. Going out, x passes 100 before settling on it. Coming back from 100 to 0, it first
// rises above 100.
TEST_F(Actions, EasingOvershootsAndLandsExactly) {
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, {100, 0})));
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        world.step();
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 100.0f);
    EXPECT_EQ(node->getPositionX(), 100.0f);

    node->runAction(EaseBackIn::create(MoveTo::create(1.0f, {0, 0})));
    float furthest = 100;
    for (int i = 0; i < 60; ++i) {
        world.step();
        furthest = std::max(furthest, node->getPositionX());
    }
    EXPECT_GT(furthest, 100.0f);  // backs away first
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(Actions, ActionsOfASceneNotYetRunningStartWhenItEnters) {
    RefPtr<Scene> next(Scene::create());  // kept past the pool drains of the frames below
    Node* waiting = Node::create();
    next->addChild(waiting);
    waiting->runAction(MoveBy::create(0.5f, {50, 0}));
    world.advance(1.0);
    EXPECT_EQ(waiting->getPositionX(), 0.0f);
    Director::getInstance().replaceScene(next.get());
    // The scene change is applied after this frame, so the 0.5 s that follow are the move's whole
    // length.
    world.step();
    world.advance(0.5);
    EXPECT_EQ(waiting->getPositionX(), 50.0f);
}

// Should the stopped move keep a place in the update list, the node would be stepped twice a frame
// and reach 60 instead of 30.
TEST_F(Actions, RestartingAfterStopAllInOneFrameStepsOncePerFrame) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    world.step();
    node->stopAllActions();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    world.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
}

// From 350 to 10 degrees the short way is 20 degrees forward, so halfway reads 360 and the end
// must be 10, not 370. ScaleBy multiplies what is there: 2 x 0.5 = 1 and 3 x 2 = 6.
TEST_F(Actions, RemainingKindsReachTheirEndValues) {
    node->setRotation(350.0f);
    node->setScale(2.0f, 3.0f);
    node->setOpacity(100);
    node->setColor({10, 20, 30});
    node->runAction(RotateTo::create(0.2f, 10.0f));  // the short way, through 360
    node->runAction(ScaleBy::create(0.2f, 0.5f, 2.0f));
    node->runAction(SkewTo::create(0.2f, 15.0f, -5.0f));
    node->runAction(TintTo::create(0.2f, {200, 100, 0}));
    node->runAction(FadeIn::create(0.2f));  // from the current opacity
    world.advance(0.1);
    EXPECT_NEAR(node->getRotation(), 360.0f, 0.5f);
    EXPECT_GT(node->getOpacity(), 100);
    world.advance(0.1);
    EXPECT_EQ(node->getRotation(), 10.0f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 6.0f);
    EXPECT_EQ(node->getSkewX(), 15.0f);
    EXPECT_EQ(node->getSkewY(), -5.0f);
    EXPECT_EQ(node->getColor(), (Color3B{200, 100, 0}));
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(Actions, BlinkTogglesAndRestoresVisibility) {
    int hiddenFrames = 0;
    node->runAction(Blink::create(1.0f, 2));
    // Only 59 of the 60 frames are sampled, because the last one restores the visibility. Two
    // blinks hide the node for about half the time, near 30 frames, and the bounds leave 10 either
    // way.
    for (int i = 0; i < 59; ++i) {
        world.step();
        hiddenFrames += node->isVisible() ? 0 : 1;
    }
    EXPECT_GT(hiddenFrames, 20);
    EXPECT_LT(hiddenFrames, 40);
    world.step();
    EXPECT_TRUE(node->isVisible());
}
