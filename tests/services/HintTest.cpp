/*
 * Drives a Hint through time and checks its ring, hand and arrow pictures by position, scale and
 * number of running actions. The fixture puts a new Hint into a running scene for each test; a
 * test then shows or hides hints, moves the world on by frames or seconds, and reads the sprites.
 * A picture out of use is not made invisible but parked at a far-off point, so being hidden means
 * standing there with no action running. Shows with a delay take effect only as the world moves
 * on, which is why the checks follow a step.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "support/GameWorld.h"

namespace {

using engine::Sprite;
using engine::Vec2;

// Arrows have two resting places: one where they start and another where a hide puts them. The
// difference lets the tests tell an arrow never touched from one that was hidden. The ring and the
// hand use a single place for both.
const Vec2 kPark{100000.0f, 100000.0f};
const Vec2 kArrowStart{500000.0f, 500000.0f};
const Vec2 kArrowPark{100000.0f, 1000000.0f};

// The wider tolerance of 12 is for a hand in motion. The fastest trip here covers 600 units across
// in two seconds, about 5 a frame at 60 frames a second, so it allows roughly two frames.
void expectAt(const Sprite* sprite, Vec2 p, float tolerance = 0.01f) {
    EXPECT_NEAR(sprite->getPositionX(), p.x, tolerance);
    EXPECT_NEAR(sprite->getPositionY(), p.y, tolerance);
}

class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        hint = Hint::create();
        ASSERT_NE(hint, nullptr);
        scene->addChild(hint, 99);
        world.runScene(scene);
    }

    // Every hint parked and still.
    void expectNothingShown() {
        expectAt(hint->ring(), kPark);
        expectAt(hint->hand(), kPark);
        EXPECT_EQ(hint->ring()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(hint->hand()->getNumberOfRunningActions(), 0u);
        // Arrows are numbered from 1, and kArrowCount itself is a valid number.
        for (int i = 1; i <= Hint::kArrowCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(hint->arrow(i)->getNumberOfRunningActions(), 0u);
            const Vec2 p = hint->arrow(i)->getPosition();
            EXPECT_TRUE((p.x == kArrowStart.x && p.y == kArrowStart.y) || (p.x == kArrowPark.x && p.y == kArrowPark.y));
        }
    }

    testing_support::GameWorld world;
    Hint* hint = nullptr;
};

TEST_F(HintTest, StartsWithEveryPictureHiddenInItsPlace) {
    const auto& children = hint->getChildren();
    ASSERT_EQ(children.size(), 2u + Hint::kArrowCount);
    EXPECT_EQ(children[0], hint->ring());
    EXPECT_EQ(children[1], hint->hand());
    EXPECT_EQ(hint->ring()->getFileName(), "RoundHint.png");
    EXPECT_EQ(hint->hand()->getFileName(), "HandHint.png");
    // Anchored at its top left corner, so that corner of the hand is what lands on the point
    // given. The arrows below are anchored at the middle of their bottom edge.
    EXPECT_EQ(hint->hand()->getAnchorPoint().x, 0.0f);
    EXPECT_EQ(hint->hand()->getAnchorPoint().y, 1.0f);
    expectAt(hint->ring(), kPark);
    expectAt(hint->hand(), kPark);
    for (int i = 1; i <= Hint::kArrowCount; ++i) {
        SCOPED_TRACE(i);
        Sprite* arrow = hint->arrow(i);
        // The ring and the hand take children 0 and 1, so arrow 1 is child 2 and arrow 15 is child
        // 16.
        EXPECT_EQ(children[static_cast<std::size_t>(i + 1)], arrow);
        EXPECT_EQ(arrow->getFileName(), "commonHint_arrow.png");
        EXPECT_FLOAT_EQ(arrow->getScaleX(), 0.7f);
        EXPECT_FLOAT_EQ(arrow->getScaleY(), 0.7f);
        EXPECT_EQ(arrow->getAnchorPoint().x, 0.5f);
        EXPECT_EQ(arrow->getAnchorPoint().y, 0.0f);
        expectAt(arrow, kArrowStart);
    }
}

TEST_F(HintTest, DelayedHintsStayParkedUntilTheirTime) {
    const Vec2 ring{300.0f, 200.0f};
    const Vec2 from{100.0f, 100.0f};
    const Vec2 press{900.0f, 400.0f};
    hint->ShowRoundHint(2.0f, ring);
    hint->OneWayHint(2.0f, from, Vec2{500.0f, 500.0f});
    // At 60 frames a second the delay of two seconds is 120 frames: 118 stops just short of it,
    // and four more pass it.
    world.step(118);
    expectAt(hint->ring(), kPark);
    expectAt(hint->hand(), kPark);
    world.step(4);
    expectAt(hint->ring(), ring);
    expectAt(hint->hand(), from, 12.0f);

    // Both hand hints move the same sprite, so it has to be parked again before the press hint's
    // own delay can be seen.
    hint->HideHandHint();
    hint->pressHint(2.0f, press);
    world.step(118);
    expectAt(hint->hand(), kPark);
    world.step(4);
    expectAt(hint->hand(), press);
}

TEST_F(HintTest, RingPulsesBetweenFullAndNinetyPercent) {
    hint->ShowRoundHint(0.0f, Vec2{10.0f, 20.0f});
    world.advance(0.3);
    EXPECT_NEAR(hint->ring()->getScaleX(), 0.9f, 0.01f);
    world.advance(0.3);
    EXPECT_NEAR(hint->ring()->getScaleX(), 1.0f, 0.01f);
    // Twenty halves of 0.3 seconds are ten full pulses, so the scale must be back where it was.
    world.advance(0.3 * 20);
    EXPECT_NEAR(hint->ring()->getScaleX(), 1.0f, 0.01f);
    world.advance(0.3);
    EXPECT_NEAR(hint->ring()->getScaleX(), 0.9f, 0.01f) << "the pulse keeps repeating";
}

// A second show does not replace the first pulse on the ring, unlike on an arrow, where a repeated
// show leaves one action running.
TEST_F(HintTest, ShowingTheRingTwiceRunsTwoPulses) {
    hint->ShowRoundHint(0.0f, Vec2{10.0f, 20.0f});
    hint->ShowRoundHint(0.0f, Vec2{10.0f, 20.0f});
    world.advance(1.0);
    EXPECT_EQ(hint->ring()->getNumberOfRunningActions(), 2u);
}

TEST_F(HintTest, HandTravelsFromToolToTargetAndJumpsBack) {
    const Vec2 from{100.0f, 100.0f};
    const Vec2 to{700.0f, 400.0f};
    hint->OneWayHint(0.0f, from, to);
    world.step();
    world.advance(1.0);
    // One second is half of the two-second trip, halfway between (100, 100) and (700, 400).
    expectAt(hint->hand(), Vec2{400.0f, 250.0f}, 12.0f);
    // An eighth into the next trip: it jumped back to the tool.
    world.advance(1.25);
    // After 2.25 seconds the hand is 0.25 / 2 = 1/8 into its second trip: 100 + 600 / 8 = 175 and
    // 100 + 300 / 8 = 137.5.
    expectAt(hint->hand(), Vec2{175.0f, 137.5f}, 12.0f);
    // Ten whole trips must end at the same place; a hand that did not return exactly to its start
    // would have drifted by now.
    world.advance(2.0 * 10);
    expectAt(hint->hand(), Vec2{175.0f, 137.5f}, 12.0f);
}

TEST_F(HintTest, PressPulsesTheHandOnItsSpot) {
    const Vec2 spot{640.0f, 300.0f};
    hint->pressHint(0.0f, spot);
    world.advance(0.5);
    EXPECT_NEAR(hint->hand()->getScaleX(), 0.9f, 0.01f);
    expectAt(hint->hand(), spot);
    world.advance(0.5);
    EXPECT_NEAR(hint->hand()->getScaleX(), 1.0f, 0.01f);
}

TEST_F(HintTest, ArrowHintUsesArrowFifteenAtOnceAndIgnoresTheDelay) {
    const Vec2 pos{400.0f, 300.0f};
    hint->ShowArrowHint(5.0f, pos);
    // A single frame is enough although the delay asked for is five seconds.
    world.step();
    const Vec2 p = hint->arrow(15)->getPosition();
    EXPECT_FLOAT_EQ(p.x, pos.x);
    // The bobbing may already have lifted the arrow a little in that frame, so the height is
    // checked as a range.
    EXPECT_GE(p.y, pos.y);
    EXPECT_LE(p.y, pos.y + 1.0f);
    for (int i = 1; i < 15; ++i) {
        expectAt(hint->arrow(i), kArrowStart);
    }

    const Vec2 other{800.0f, 100.0f};
    // Number 15 is the arrow that ShowArrowHint uses, so this call moves an arrow that is already
    // bobbing.
    hint->ShowMultiArrowHint(15, other);
    world.step();
    EXPECT_FLOAT_EQ(hint->arrow(15)->getPositionX(), other.x);
    EXPECT_EQ(hint->arrow(15)->getNumberOfRunningActions(), 1u) << "the bobbing is not doubled";
}

TEST_F(HintTest, ArrowBobsTwentyUnitsWithoutDrifting) {
    const Vec2 pos{200.0f, 150.0f};
    hint->ShowMultiArrowHint(3, pos);
    world.step();
    // The arrow rises for one second and sinks for one, so a full cycle takes two.
    world.advance(1.0);
    expectAt(hint->arrow(3), Vec2{pos.x, pos.y + 20.0f}, 0.5f);
    world.advance(1.0);
    expectAt(hint->arrow(3), pos, 0.5f);
    // A drag-style push between cycles is undone by the next cycle's start.
    hint->arrow(3)->setPositionY(hint->arrow(3)->getPositionY() + 7.0f);
    world.advance(2.0 * 30);
    expectAt(hint->arrow(3), pos, 8.0f);
    const float y = hint->arrow(3)->getPositionY();
    EXPECT_GE(y, pos.y - 0.01f);
    EXPECT_LE(y, pos.y + 20.01f);
}

TEST_F(HintTest, HidesParkEachKindInItsOwnPlace) {
    hint->ShowMultiArrowHint(4, Vec2{10.0f, 10.0f});
    hint->ShowMultiArrowHint(9, Vec2{20.0f, 20.0f});
    world.advance(0.5);
    hint->HideMultiArrowHint(4);
    expectAt(hint->arrow(4), kArrowPark);
    EXPECT_EQ(hint->arrow(4)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint->arrow(9)->getNumberOfRunningActions(), 1u);
    hint->HideAllMultiArrowHint();
    for (int i = 1; i <= Hint::kArrowCount; ++i) {
        // Hiding all arrows also moves those never shown, from their starting place to the parking
        // place.
        expectAt(hint->arrow(i), kArrowPark);
    }
}

TEST_F(HintTest, HideAllHintsLeavesNothingOnScreen) {
    hint->ShowRoundHint(0.0f, Vec2{300.0f, 300.0f});
    hint->OneWayHint(0.0f, Vec2{10.0f, 10.0f}, Vec2{600.0f, 600.0f});
    hint->ShowMultiArrowHint(1, Vec2{50.0f, 50.0f});
    hint->ShowArrowHint(0.0f, Vec2{60.0f, 60.0f});
    world.advance(1.0);
    hint->HideAllHints();
    // Waiting after the hide brings out any action left behind, which would move a picture away
    // from its place again.
    world.advance(3.0);
    expectNothingShown();
}

TEST_F(HintTest, HidingCancelsAHintStillWaitingForItsDelay) {
    hint->ShowRoundHint(2.0f, Vec2{300.0f, 300.0f});
    hint->pressHint(2.0f, Vec2{400.0f, 300.0f});
    world.advance(1.0);
    hint->HideRoundHint();
    hint->HideHandHint();
    // By now four seconds have passed since the request, well beyond its delay of two, so a show
    // still pending would have happened.
    world.advance(3.0);
    expectNothingShown();
}

TEST_F(HintTest, ArrowNumbersOutsideTheRangeDoNothing) {
    // 0 and 16 lie directly outside the valid numbers 1 to 15; the other two lie further out.
    for (int index : {0, -1, 16, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(hint->arrow(index), nullptr);
        hint->ShowMultiArrowHint(index, Vec2{10.0f, 10.0f});
        hint->HideMultiArrowHint(index);
    }
    world.advance(1.0);
    expectNothingShown();
    // Stricter than the check above: the arrows must still be at their starting place, which shows
    // that the hide calls parked none of them either.
    for (int i = 1; i <= Hint::kArrowCount; ++i) {
        expectAt(hint->arrow(i), kArrowStart);
    }
}

}  // namespace

// Points given as functions are read once, in the frame the show comes,
// and each pass of the hand keeps them; a hint hidden first never reads them.
TEST_F(HintTest, LatePointsAreReadWhenTheHintShows) {
    struct Reads {
        int count = 0;
        Vec2 at{};
        // The function returned points back at this object, so the object must stay where it is
        // for as long as the hint may still call it.
        Hint::LatePoint point() {
            return [this] {
                ++count;
                return at;
            };
        }
    };
    Reads ring{0, {100.0f, 100.0f}};
    Reads from{0, {100.0f, 200.0f}};
    Reads to{0, {500.0f, 200.0f}};
    hint->ShowRoundHint(0.5f, ring.point());
    hint->OneWayHint(0.5f, from.point(), to.point());
    // Ten frames are about 0.17 seconds of the half-second delay. The points are changed after
    // that, so reading them too early would give the old values.
    world.step(10);
    EXPECT_EQ(ring.count + from.count + to.count, 0);
    ring.at = Vec2{300.0f, 300.0f};
    from.at = Vec2{200.0f, 200.0f};
    to.at = Vec2{600.0f, 200.0f};
    world.step(22);
    expectAt(hint->ring(), ring.at);
    expectAt(hint->hand(), from.at, 12.0f);
    // Changed after the show: three whole trips later the hand must be at the old start again, not
    // at this point.
    from.at = Vec2{0.0f, 0.0f};
    world.advance(2.0 * 3);
    expectAt(hint->hand(), Vec2{200.0f, 200.0f}, 12.0f);
    EXPECT_EQ(ring.count, 1);
    EXPECT_EQ(from.count, 1);
    EXPECT_EQ(to.count, 1);

    hint->HideAllHints();
    Reads press{0, {640.0f, 300.0f}};
    hint->pressHint(0.5f, press.point());
    world.step(5);
    hint->HideHandHint();
    world.advance(1.0);
    EXPECT_EQ(press.count, 0);
    expectNothingShown();
}
