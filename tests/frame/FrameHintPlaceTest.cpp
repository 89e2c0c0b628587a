// Where a hint shows: a hint asked for while the panel holding its nodes
// still grows or slides in shows, after its delay, where the nodes are drawn
// once the panel has come in; a node's own move is not followed (the hint
// shows where the node stood when it was asked for).

#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Actions.h"
#include "frame/TableFixture.h"
#include "services/Hint.h"

namespace frame_test {
namespace {

using engine::Vec2;

// The first hint is asked for 0.6 s after the entry and shows 0.5 s later;
// the panel comes in over the first second.
constexpr float kComeIn = 1.0f;

// Steps frame by frame until `done` (two seconds at most).
bool stepUntil(TableWorld& world, const std::function<bool()>& done) {
    for (int frame = 0; frame < 120 && !done(); ++frame) {
        world.step();
    }
    return done();
}

bool asked(const engine::Sprite* s) { return s->getNumberOfRunningActions() == 1u; }

struct PanelMotion {
    const char* name;
    std::function<void(engine::Layer*)> start;
};

const PanelMotion kMotions[] = {
    {"grows",
     [](engine::Layer* p) {
         p->setScale(0.0f);
         p->runAction(engine::ScaleTo::create(kComeIn, 1.0f));
     }},
    {"slides",
     [](engine::Layer* p) {
         p->setPosition(kPanelShift + Vec2{900, -200});
         p->runAction(engine::MoveTo::create(kComeIn, kPanelShift));
     }},
};

struct HintCase {
    const char* name;
    std::function<StepHint(TableActivity&)> hint;
    // Where the hand (or the ring) shows.
    Vec2 shown;
    bool ring = false;
};

// Thumbnail k (1..3) is drawn at kThumbDrawn + (k - 1) kThumbStep.
const HintCase kHints[] = {
    {"one way from a thumbnail",
     [](TableActivity&) {
         return StepHint::toolToTarget({40, -30}, {40, 0});
     },
     kThumbDrawn + Vec2{40, -30}},
    {"press on a thumbnail",
     [](TableActivity& a) {
         return StepHint::press(StagePoint::of(a.thumbs[1], {10, -30}));
     },
     kThumbDrawn + kThumbStep + Vec2{10, -30}},
    {"ring on a thumbnail", [](TableActivity& a) { return StepHint::round(StagePoint::of(a.thumbs[2])); },
     kThumbDrawn + kThumbStep * 2.0f, true},
};

TEST(FrameHintPlace, AHintAskedWhileItsPanelComesInShowsWhereThePanelHasComeTo) {
    for (const PanelMotion& motion : kMotions) {
        for (const HintCase& c : kHints) {
            SCOPED_TRACE(std::string(motion.name) + ", " + c.name);
            TableWorld world([&c](TableActivity& a, StepTable& steps) {
                StepRow& row = dragRow(steps, 1, "thumb onto red", a.thumbs[0], a.redTarget);
                row.hint = c.hint(a);
            });
            TableActivity* a = world.table;
            motion.start(a->panel);
            engine::Sprite* shows = c.ring ? a->hintLayer->ring() : a->hintLayer->hand();
            ASSERT_TRUE(stepUntil(world, [shows] { return asked(shows); }));
            ASSERT_EQ(a->panel->getNumberOfRunningActions(), 1u) << "the hint is asked for while the panel comes in";
            ASSERT_TRUE(stepUntil(world, [shows] { return shows->getPositionX() < 10000; })) << "it shows";
            ASSERT_EQ(a->panel->getNumberOfRunningActions(), 0u);
            // A one-way hand has travelled at most a frame toward the target.
            EXPECT_NEAR(shows->getPositionX(), c.shown.x, 5.0f);
            EXPECT_NEAR(shows->getPositionY(), c.shown.y, 5.0f);
        }
    }
}

TEST(FrameHintPlace, AOneWayHandTravelsToTheTargetAndBackToTheThumbnailAsThePanelStands) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        dragRow(steps, 1, "thumb onto red", a.thumbs[0], a.redTarget).hint = StepHint::toolToTarget({40, -30}, {40, 0});
    });
    TableActivity* a = world.table;
    kMotions[0].start(a->panel);
    engine::Sprite* hand = a->hintLayer->hand();
    ASSERT_TRUE(stepUntil(world, [&world] { return world.handShown(); }));
    world.advance(2.0 - 1.0 / 60);
    EXPECT_NEAR(hand->getPositionX(), kRedTarget.x + 40, 5.0f);
    EXPECT_NEAR(hand->getPositionY(), kRedTarget.y, 5.0f);
    world.step();
    EXPECT_NEAR(hand->getPositionX(), kThumbDrawn.x + 40, 5.0f) << "each pass starts over";
    EXPECT_NEAR(hand->getPositionY(), kThumbDrawn.y - 30, 5.0f);
}

TEST(FrameHintPlace, ANodesOwnMoveIsNotFollowedTheHintShowsWhereItStoodWhenAsked) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) { steps.add(1, "").hint = StepHint::press(StagePoint::of(a.redTool)); });
    TableActivity* a = world.table;
    a->redTool->runAction(engine::MoveTo::create(kComeIn, kRedHome + Vec2{300, 0}));
    ASSERT_TRUE(stepUntil(world, [a] { return asked(a->hintLayer->hand()); }));
    const Vec2 whenAsked = a->redTool->getPosition();
    ASSERT_GT(whenAsked.x, kRedHome.x + 100);
    ASSERT_TRUE(stepUntil(world, [&world] { return world.handShown(); }));
    EXPECT_NE(a->redTool->getPosition(), whenAsked);
    // Within the frame's move of the tool (5 units): the ask and the move
    // share the frame the hint is asked in.
    EXPECT_NEAR(a->hintLayer->hand()->getPositionX(), whenAsked.x, 5.5f);
    EXPECT_NEAR(a->hintLayer->hand()->getPositionY(), whenAsked.y, 0.5f);
}

// A hidden hint never shows: its points are not read after it is gone.
TEST(FrameHintPlace, AHintHiddenBeforeItsDelayEndsStaysParked) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "thumb onto red", a.thumbs[0], a.redTarget); });
    TableActivity* a = world.table;
    kMotions[0].start(a->panel);
    ASSERT_TRUE(stepUntil(world, [a] { return asked(a->hintLayer->hand()); }));
    a->hintLayer->HideAllHints();
    world.advance(1.0);
    EXPECT_FALSE(world.handShown());
}

}  // namespace
}  // namespace frame_test
