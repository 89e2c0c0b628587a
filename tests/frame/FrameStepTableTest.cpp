// Steps as data: the frame plays an activity from its rows alone: texts,
// picks, drag offsets, drops on contact and on release, the success plan
// and its timings, bring-in, hints, misses, several placements, taps, rubs,
// target rules, copies dragged out of a panel and tools in moved layers.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "frame/TableFixture.h"
#include "services/Hint.h"
#include "services/Particle.h"

namespace frame_test {
namespace {

using engine::Vec2;

TEST(StepTable, TwoRowsPlayThroughWithTheirTextsHintsAndPlans) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& red = dragRow(steps, 1, "drag the red", a.redTool, a.redTarget);
        red.tools[0].dragOffset = {0, 50};
        // The two offsets shift the ends of the hand's way: it starts 40 right of and 30 below the
        // tool, and ends 40 right of the target at the target's height.
        red.hint = StepHint::toolToTarget({40, -30}, {40, 0});
        red.plan.motion = SuccessPlan::Motion::Jump;
        red.plan.motionTime = 0.5f;
        // This delay starts when the 0.5 s motion is over, so step 2 comes about 1.0 s after the
        // drop. The sound and the burst count from the drop itself and come with the landing,
        // which is why the put sound has played at 0.55 s while currentStep is still 1.
        red.plan.completeDelay = 0.5f;
        red.plan.putSoundDelay = 0.5f;
        red.plan.burstDelay = 0.5f;
        StepRow& blue = dragRow(steps, 2, "drag the blue", a.blueTool, a.blueTarget);
        blue.bringIn = {Arrival::slide(a.blueTool, Vec2{300, 500})};
    });
    TableActivity* a = world.table;
    EXPECT_EQ(a->instructionTexts[1], "drag the red");
    EXPECT_EQ(a->instructionTexts[2], "drag the blue");
    world.advance(0.65);
    // The hand goes from the tool to the target, each with its offset.
    EXPECT_EQ(a->hintLayer->hand()->getNumberOfRunningActions(), 1u);
    world.advance(1.0);
    EXPECT_TRUE(world.handShown());
    const Vec2 hand = a->hintLayer->hand()->getPosition();
    // The hand must lie on the straight line between its two ends. It starts at the home y less 30
    // and climbs by the target y less the home y plus 30. The x offset is 40 at both ends, so it
    // drops out of the divisor.
    EXPECT_FLOAT_EQ(
        hand.y,
        kRedHome.y - 30 + (kRedTarget.y - kRedHome.y + 30) * (hand.x - kRedHome.x - 40) / (kRedTarget.x - kRedHome.x));
    EXPECT_GT(hand.x, kRedHome.x + 40);
    EXPECT_LT(hand.x, kRedTarget.x + 40);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});
    EXPECT_EQ(a->announced, std::vector<int>{1});

    // The tool rides 50 above the finger and drops on contact.
    world.dragWithoutLift(kRedHome, kRedTarget - Vec2(0, 50));
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->picked, std::vector<int>{1});
    // The used mark is written at the drop, half a second before the tool lands, which keeps a
    // second touch from taking it in flight.
    EXPECT_EQ(a->redTool->getOpacity(), 250);
    EXPECT_FALSE(world.handShown());
    world.advance(0.45);
    EXPECT_EQ(world.effects("put.mp3"), 0u);
    EXPECT_EQ(a->particleLayer->getChildrenCount(), 0u);
    world.advance(0.1);
    EXPECT_EQ(a->redTool->getPosition(), kRedTarget);
    EXPECT_EQ(a->redTool->getScaleX(), 0.0f);
    EXPECT_EQ(world.effects("put.mp3"), 1u);
    EXPECT_EQ(a->particleLayer->getChildrenCount(), 1u);
    EXPECT_EQ(a->currentStep, 1) << "the advance waits for the complete delay";
    world.advance(0.5);
    ASSERT_EQ(a->currentStep, 2);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});
    // Step 2's bring-in slides its tool in.
    world.advance(0.55);
    EXPECT_EQ(a->blueTool->getPosition(), (Vec2{300, 500}));
    world.advance(1.2);
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"drag the red", "drag the blue"}));
    world.drag(Vec2{300, 500}, kBlueTarget, 0.2);
    world.advance(0.4);
    EXPECT_EQ(a->currentStep, 3);
}

TEST(StepTable, ARowsReleaseTestAndItsMissThatStays) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
        red.drop = ActivityOptions::DropTest::TouchEnded;
        red.missStays = true;
    });
    TableActivity* a = world.table;
    // With TouchEnded a held tool may pass over its target without dropping, and the place where
    // the finger lifts decides. Here it moves on and lifts at kNowhere, so having been over the
    // target counts for nothing.
    world.dragWithoutLift(kRedHome, kRedTarget);
    EXPECT_TRUE(a->isDragging) << "no drop on contact";
    world.touchMove(kNowhere);
    world.step();
    world.touchUp(kNowhere);
    world.step();
    // The wait lets the miss's gate run out before the next drag. That drag has to start at
    // kNowhere, because the tool was not sent home.
    world.advance(0.7);
    EXPECT_EQ(a->redTool->getPosition(), kNowhere) << "a miss of this row leaves the tool where it was let go";
    EXPECT_EQ(a->currentStep, 1);
    world.drag(kNowhere, kRedTarget, 0.2);
    EXPECT_EQ(a->redTool->getOpacity(), 250);
    world.advance(0.4);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepTable, ToolsInAMovedPanelArePickedAndDroppedWhereTheyAreDrawn) {
    TableWorld world([](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "", a.thumbs[0], a.redTarget); });
    TableActivity* a = world.table;
    // Where the thumbnail stands in its panel's own space, nothing answers.
    world.touchDown(kThumbInPanel);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(kThumbInPanel);
    world.step();
    // The thumbnail has two positions, because its panel is shifted by kPanelShift: kThumbInPanel
    // in the panel's own space and kThumbDrawn on the stage. Touches and targets count in stage
    // space while the node's position is local, so the frame has to convert between them, as the
    // landing at kRedTarget less kPanelShift shows.
    world.dragWithoutLift(kThumbDrawn, kRedTarget);
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(stage::positionIn(a->thumbs[0], a), kRedTarget);
    world.advance(0.35);
    // The success lands it on the target, in its own panel's space.
    EXPECT_EQ(a->thumbs[0]->getPosition(), kRedTarget - kPanelShift);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepTable, ACopyIsDraggedOutOfThePanelAndTheSourceStays) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& row = steps.add(1, "copy out");
            StepTool tool{.id = 1, .node = a.copy};
            // Touches are tested against the thumbnail in the panel, while the node that follows
            // the finger is the copy. The hit area has to be the source's, since the copy goes to
            // the park position after a miss and after a success, away from where the player
            // touches.
            tool.hitNode = a.thumbs[0];
            tool.copy = DragCopy{.proxy = a.copy, .picture = "copy_picture.png", .hiddenWhileOut = a.thumbs[0]};
            // After a success this opacity goes on the source, not on the copy. It dims the
            // thumbnail, and 150 also keeps it from being picked again.
            tool.copy->usedOpacity = 150;
            // The ghost is the target itself: at 150 while the copy is held, at 0 once a miss ends
            // the drag, and at 255 after the success.
            tool.ghosts = {a.redTarget};
            row.tools = {tool};
            // The target closes itself: it takes a drop only while it has no tag, and the accepted
            // drop writes tag 1 on it, so a second drop finds it shut.
            row.target =
                DropTarget::box(a.redTarget).openWhile(DropTarget::OpenWhile::Untagged).marks(DropTarget::Mark::Tag);
            row.drop = ActivityOptions::DropTest::TouchEnded;
            row.plan.motion = SuccessPlan::Motion::Jump;
            row.plan.jumpHeight = 50.0f;
            row.plan.then = SuccessPlan::Then::Park;
            row.plan.putSoundDelay.reset();
            row.hint = StepHint::toolToTarget();
        },
        [] {
            ActivityOptions o = FixtureActivity::toolEntryOptions();
            o.missHint = ActivityOptions::MissHint::OnArrival;
            return o;
        }());
    TableActivity* a = world.table;
    world.advance(1.5);
    world.dragWithoutLift(kThumbDrawn, kNowhere);
    ASSERT_TRUE(a->isDragging);
    EXPECT_EQ(a->copy->getPosition(), kNowhere);
    EXPECT_EQ(a->copy->getPictureName(), "copy_picture.png");
    EXPECT_EQ(a->thumbs[0]->getPosition(), kThumbInPanel) << "the source stays";
    EXPECT_FALSE(a->thumbs[0]->isVisible());
    EXPECT_EQ(a->redTarget->getOpacity(), 150) << "the ghost on the target";

    // A miss: back over the source, parked there, the source shows again.
    world.touchUp(kNowhere);
    world.step();
    EXPECT_EQ(a->redTarget->getOpacity(), 0);
    // The way back takes about 0.5 s: after 0.45 s the source is still hidden, after 0.55 s the
    // copy is parked and the source shows. Showing it earlier would put the same picture on the
    // stage twice.
    world.advance(0.45);
    EXPECT_FALSE(a->thumbs[0]->isVisible());
    EXPECT_FALSE(world.handShown());
    world.advance(0.1);
    EXPECT_TRUE(a->thumbs[0]->isVisible());
    EXPECT_EQ(a->copy->getPosition(), stage::kParkPosition);
    world.advance(0.6);
    EXPECT_TRUE(world.handShown()) << "the hint on arrival";

    // Let go over the target, wherever the last move was.
    world.dragWithoutLift(kThumbDrawn, kNowhere);
    world.touchUp(kRedTarget);
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->redTarget->getTag(), 1);
    EXPECT_EQ(a->thumbs[0]->getOpacity(), 150);
    world.advance(0.35);
    EXPECT_EQ(a->copy->getPosition(), stage::kParkPosition);
    EXPECT_TRUE(a->thumbs[0]->isVisible());
    EXPECT_EQ(a->redTarget->getOpacity(), 255);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepTable, SeveralPlacementsInAnyOrderWithTheHintOnTheFirstOpenOne) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& row = steps.add(1, "three");
            for (int k = 0; k < 3; ++k) {
                // The ids start at 1 because pickedTool reads 0 while no tool is picked. The red
                // tool is no tool of this row; it serves as the third target.
                StepTool tool{.id = k + 1, .node = a.thumbs[static_cast<std::size_t>(k)]};
                // Spot k: the targets stand in a column right of the panel.
                tool.targets = {DropTarget::box(k == 0   ? a.redTarget
                                                : k == 1 ? a.blueTarget
                                                         : a.redTool)
                                    .openWhile(DropTarget::OpenWhile::Untagged)
                                    .marks(DropTarget::Mark::Tag)};
                row.tools.push_back(tool);
            }
            // Placements are counted per step, and the third one moves it on: the count is 1 and
            // the step still 1 after the first drag, then 3 and step 2 after the last. AtDrop
            // makes that visible right after the drag, with no delay to wait for.
            row.placements = 3;
            row.rehintAfterPlacement = 0.2f;
            row.hint = StepHint::toolToTarget();
            row.plan.advance = SuccessPlan::Advance::AtDrop;
        },
        [] {
            ActivityOptions o = FixtureActivity::toolEntryOptions();
            o.driver = ActivityOptions::Driver::HintOnly;
            return o;
        }());
    TableActivity* a = world.table;
    const Vec2 thumb2 = kThumbDrawn + kThumbStep;
    // The second first: the step goes on, the hint stays on the first.
    world.drag(thumb2, kBlueTarget, 0.2);
    EXPECT_EQ(a->placementsOf(1), 1);
    EXPECT_EQ(a->currentStep, 1);
    // The answer is the first tool in row order that is not yet placed. With the second thumbnail
    // used it is still the first; once the first is placed too, it skips the second and gives the
    // third.
    EXPECT_EQ(a->resolve(StagePoint::tool(), 1), kThumbDrawn);
    EXPECT_EQ(a->resolve(StagePoint::target(), 1), kRedTarget);
    world.advance(0.25);
    EXPECT_EQ(a->hintLayer->hand()->getNumberOfRunningActions(), 1u);
    // A used one is not picked again.
    world.touchDown(kBlueTarget);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(kBlueTarget);
    world.step();
    world.drag(kThumbDrawn, kRedTarget, 0.2);
    EXPECT_EQ(a->currentStep, 1);
    EXPECT_EQ(a->resolve(StagePoint::tool(), 1), kThumbDrawn + kThumbStep * 2.0f);
    world.drag(kThumbDrawn + kThumbStep * 2.0f, kRedHome, 0.2);
    EXPECT_EQ(a->placementsOf(1), 3);
    EXPECT_EQ(a->currentStep, 2) << "the third placement advances at the drop";
    // With all three placed there is no open tool, and the answer is null, not the last one, so a
    // caller has to check it before use.
    EXPECT_EQ(a->openToolOf(1), nullptr);
}

struct OpenCase {
    const char* name;
    DropTarget::OpenWhile rule;
    std::function<void(engine::Sprite*)> prepare;
    bool open;
};

TEST(StepTable, TargetsAreOpenOnlyWhileTheirRuleHolds) {
    // The rules read the target's own state: Transparent wants opacity 0, Invisible a hidden node,
    // Untagged no tag, and Live refuses 250 as used. Transparent and Invisible accept a target
    // just because it cannot be seen yet, which suits one that appears through the drop.
    const OpenCase cases[] = {
        {"always", DropTarget::OpenWhile::Always, [](engine::Sprite*) {}, true},
        {"transparent, still 0", DropTarget::OpenWhile::Transparent, [](engine::Sprite* s) { s->setOpacity(0); }, true},
        {"transparent, shown", DropTarget::OpenWhile::Transparent, [](engine::Sprite*) {}, false},
        {"invisible, still hidden", DropTarget::OpenWhile::Invisible, [](engine::Sprite* s) { s->setVisible(false); },
         true},
        {"invisible, shown", DropTarget::OpenWhile::Invisible, [](engine::Sprite*) {}, false},
        {"untagged, tagged", DropTarget::OpenWhile::Untagged, [](engine::Sprite* s) { s->setTag(1); }, false},
        {"live, used", DropTarget::OpenWhile::Live, [](engine::Sprite* s) { s->setOpacity(250); }, false},
        {"live, live", DropTarget::OpenWhile::Live, [](engine::Sprite*) {}, true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableWorld world([&c](TableActivity& a, StepTable& steps) {
            dragRow(steps, 1, "", a.redTool, a.redTarget).target.openWhile(c.rule);
            c.prepare(a.redTarget);
        });
        world.dragWithoutLift(kRedHome, kRedTarget);
        // An accepted contact drop ends the drag at once, so a drag that is still going means the
        // target was closed.
        EXPECT_EQ(world.table->isDragging, !c.open);
    }
}

TEST(StepTable, ASpotTargetIsReachedBeforeItsNodeHasASize) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& row = dragRow(steps, 1, "", a.redTool, a.redTarget);
        // At scale 0 the target's box has no area for a tool to meet. A spot goes by the node's
        // position instead, so a drop 25 units off in both directions still counts. The plan's
        // reveal then scales the target up to the design scale.
        row.target = DropTarget::spot(a.redTarget);
        row.plan.revealTarget = true;
        row.plan.reveal = SuccessPlan::Reveal::ScaleIn;
        a.redTarget->setScale(0.0f);
    });
    TableActivity* a = world.table;
    world.dragWithoutLift(kRedHome, kRedTarget + Vec2(25, 25));
    EXPECT_FALSE(a->isDragging);
    world.advance(0.35);
    EXPECT_EQ(a->redTarget->getScaleX(), a->designScaleX);
}

TEST(StepTable, ATapRowMarksTheToolUsedAndRunsItsOwnSuccessOnce) {
    int taps = 0;
    TableWorld world([&taps](TableActivity& a, StepTable& steps) {
        StepRow& row = steps.add(1, "tap the red");
        row.gesture = StepRow::Gesture::Tap;
        row.tools = {{.id = 1, .node = a.redTool}};
        row.plan = SuccessPlan::own();
        row.onSuccess = [&taps, &a](const StepDrop& drop) {
            ++taps;
            EXPECT_EQ(drop.tool, a.redTool);
            // The completion is put off by 1 s to open a time in which the tap has succeeded but
            // the step has not moved on. The second tap falls into it.
            a.redTool->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                          engine::CallFunc::create([&a] { a.completeStep(1); })));
        };
    });
    TableActivity* a = world.table;
    world.tap(kRedHome);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(a->redTool->getOpacity(), 250);
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
    EXPECT_FALSE(a->isDragging);
    // This makes the tool look live again, so its used mark cannot be what turns the second tap
    // away; only the step's latch is left to do it.
    a->redTool->setOpacity(255);
    world.tap(kRedHome);
    EXPECT_EQ(taps, 1) << "the step is latched until it moves on";
    world.advance(1.1);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepTable, ATapHidesTheHintsUnlessItsToolLeavesThem) {
    for (bool hides : {true, false}) {
        SCOPED_TRACE(hides);
        TableWorld world([hides](TableActivity& a, StepTable& steps) {
            StepRow& row = steps.add(1, "tap the red");
            row.gesture = StepRow::Gesture::Tap;
            row.tools = {{.id = 1, .node = a.redTool, .hidesHints = hides}};
            row.hint = StepHint::press(StagePoint::of(a.redTool));
            row.plan = SuccessPlan::own();
            row.onSuccess = [&a](const StepDrop&) {
                a.redTool->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                              engine::CallFunc::create([&a] { a.completeStep(1); })));
            };
        });
        world.advance(1.2);
        ASSERT_TRUE(world.handShown());
        world.tap(kRedHome);
        // With hidesHints false the hand stays although the tap is taken and sounds. What clears
        // it then is the entry of the next step, so such a tool relies on the step moving on.
        EXPECT_EQ(world.handShown(), !hides);
        EXPECT_EQ(world.effects("tap.mp3"), 1u);
        world.advance(1.1);
        EXPECT_EQ(world.table->currentStep, 2);
        EXPECT_FALSE(world.handShown()) << "the next entry hides it";
    }
}

TEST(StepTable, ARubCountsMovesOverItsTargetAcrossDrags) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& row = steps.add(1, "rub");
        row.gesture = StepRow::Gesture::Rub;
        row.tools = {{.id = 1, .node = a.redTool}};
        // The count lives in the scene's field and the row holds its address, so it survives a
        // lift. The first drag adds 1, the second 1 and the loop 3, which makes the 5 of rubMoves
        // and ends the gesture. The loop checks isDragging before each move, so finishing early
        // would fail.
        row.rubCount = &a.counter;
        row.rubMoves = 5;
        row.rubOver = a.redTarget;
        row.plan = SuccessPlan::own();
        row.onSuccess = [&a](const StepDrop&) { a.completeStep(1); };
    });
    TableActivity* a = world.table;
    world.dragWithoutLift(kRedHome, kRedTarget);  // four moves, the last one over it
    EXPECT_EQ(a->counter, 1);
    world.touchUp(kRedTarget);
    world.advance(1.0);
    EXPECT_EQ(a->counter, 1) << "lifting keeps the count";
    world.dragWithoutLift(kRedHome, kRedTarget);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(a->isDragging);
        world.touchMove(kRedTarget + Vec2(static_cast<float>(i), 0));
        world.step();
    }
    EXPECT_EQ(a->counter, 5);
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepTable, HintDriverDelaysSkipsAndSilentStarts) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& one = dragRow(steps, 1, "one", a.redTool, a.redTarget);
            // A row without next moves on to the following number. Left that way, this drop would
            // advance to step 2, which has no row to play.
            one.next = 3;  // there is no step 2
            one.plan.advance = SuccessPlan::Advance::AtDrop;
            StepRow& three = dragRow(steps, 3, "three", a.blueTool, a.blueTarget);
            three.hintDelay = 1.0f;
            three.bringIn = {Arrival::scaleIn(a.blueTool)};
            three.plan.advance = SuccessPlan::Advance::AtDrop;
            StepRow& four = dragRow(steps, 4, "four", a.redTool, a.redTarget);
            four.hintAtStart = false;
            // Set-up shrinks the tool so that its later size can come only from the bring-in. That
            // has to happen before the player reaches for it, since a tool at scale 0 is never
            // hit.
            a.blueTool->setScale(0.0f);
        },
        [] {
            ActivityOptions o = FixtureActivity::toolEntryOptions();
            o.driver = ActivityOptions::Driver::HintOnly;
            return o;
        }());
    TableActivity* a = world.table;
    EXPECT_TRUE(a->isHintSpoken[1]) << "the hint driver hints at once";
    world.dragWithoutLift(kRedHome, kRedTarget);
    EXPECT_EQ(a->currentStep, 3);
    EXPECT_EQ(a->blueTool->getScaleX(), a->designScaleX);
    world.advance(0.95);
    EXPECT_FALSE(a->isHintSpoken[3]);
    world.advance(0.1);
    EXPECT_TRUE(a->isHintSpoken[3]);
    world.touchUp(kRedTarget);
    world.step();
    world.dragWithoutLift(kBlueHome, kBlueTarget);
    ASSERT_EQ(a->currentStep, 4);
    world.advance(3.0);
    EXPECT_FALSE(a->isHintSpoken[4]);
    EXPECT_EQ(a->announced, (std::vector<int>{1, 3}));
}

TEST(StepTable, PickShowsItsHeldPictureAndZOrderAndAMissRestoresThem) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& row = dragRow(steps, 1, "", a.redTool, a.redTarget);
        row.tools[0].heldPicture = "red_in_hand.png";
        row.tools[0].heldZ = 7;
        row.tools[0].zAfterMiss = 0;
        row.tools[0].pickSound = "";
    });
    TableActivity* a = world.table;
    world.dragWithoutLift(kRedHome, kNowhere);
    EXPECT_EQ(a->redTool->getPictureName(), "red_in_hand.png");
    EXPECT_EQ(a->redTool->getLocalZOrder(), 7);
    EXPECT_EQ(world.effects("tap.mp3"), 0u);
    world.touchUp(kNowhere);
    world.step();
    // The picture and the z-order are back within one step of the release, while the tool is still
    // on its way, so it does not travel home in its held look.
    EXPECT_EQ(a->redTool->getPictureName(), "red_tool.png");
    EXPECT_EQ(a->redTool->getLocalZOrder(), 0);
}

TEST(StepTable, AProbeOfTheScenesOwnDropsWhereTheToolDoesNot) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& row = dragRow(steps, 1, "", a.redTool, a.redTarget);
        // The probe is tested against the target in place of the tool, and it is kept 400 to the
        // right of it. The drag stops 400 left of the target, so the probe stands exactly on it
        // and the drop fires although the tool itself is far off.
        row.tools[0].useProbe = true;
        row.tools[0].probe = a.timerNode;
        row.tools[0].probeOffset = {400, 0};
    });
    TableActivity* a = world.table;
    world.dragWithoutLift(kRedHome, kRedTarget - Vec2(400, 0));
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->timerNode->getPosition(), kRedTarget);
}

TEST(StepTable, AStepsOwnGestureFollowsEveryMoveAndMayLetTheToolGo) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        dragRow(steps, 1, "", a.redTool, a.redTarget);
        // The scene lets go at the second of the four moves, halfway to the target. The drag is
        // over before the finger lifts, so the release has nothing left to end and the tool stays
        // where it was, neither dropped nor sent home.
        a.letGoAfter = 2;
    });
    TableActivity* a = world.table;
    world.dragWithoutLift(kRedHome, kRedTarget);
    // Seen after the tool followed; let go at the second move, before its drop.
    ASSERT_EQ(a->dragged.size(), 2u);
    // The tool stopped after two quarters of the way, so taking one quarter off gives the place
    // after the first move. Had the scene been called before the tool followed, the record would
    // hold kRedHome instead.
    EXPECT_EQ(a->dragged[0], a->redTool->getPosition() - (kRedTarget - kRedHome) * 0.25f);
    EXPECT_FALSE(a->isDragging);
    world.touchUp(kRedTarget);
    world.advance(1.0);
    EXPECT_EQ(a->currentStep, 1);
    EXPECT_EQ(a->redTool->getOpacity(), 255) << "neither a drop";
    EXPECT_EQ(a->redTool->getPosition(), (kRedHome + (kRedTarget - kRedHome) * 0.5f)) << "nor a miss";
    world.touchDown(a->redTool->getPosition());
    world.step();
    EXPECT_FALSE(a->isDragging) << "the step is latched";
}

TEST(StepTable, ASecondRowForOneStepIsRefused) {
    StepTable steps;
    steps.add(1, "first");
    // add hands back the row that is already there, with its text kept, and appends nothing.
    // Settings made through the returned reference after a duplicate add would therefore land on
    // the first row.
    EXPECT_EQ(steps.add(1, "second").text, "first");
    EXPECT_EQ(steps.rows().size(), 1u);
    EXPECT_EQ(steps.find(2), nullptr);
}

TEST(FrameHint, EveryHintHidesTheHandBeforeItShowsANewOne) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) { steps.add(1, "").hint = StepHint::press(StagePoint::of(a.redTool)); });
    TableActivity* a = world.table;
    world.advance(1.0);
    for (int i = 0; i < 4; ++i) {
        a->showHint();
        world.step();
    }
    // One press sequence, not four stacked on the hand.
    EXPECT_EQ(a->hintLayer->hand()->getNumberOfRunningActions(), 1u);
    world.advance(1.0);
    EXPECT_EQ(a->hintLayer->hand()->getPosition(), kRedHome);
}

// A drag the scene takes itself ends as a miss without a tool when its row
// says so: the gate holds 0.5 s, the hint comes back 0.6 s later, and what
// was dragged stays; without the flag the release leaves it all to the scene.
TEST(StepTable, AnOwnDragLetGoEndsAsAMissThatLeavesTheToolWhereItIs) {
    for (const bool misses : {true, false}) {
        SCOPED_TRACE(misses);
        TableWorld world([misses](TableActivity& t, StepTable& steps) {
            StepRow& row = steps.add(1, "move the blue yourself");
            row.gesture = StepRow::Gesture::Own;
            row.ownDragMisses = misses;
            row.hint = StepHint::press(StagePoint::of(t.blueTool));
        });
        TableActivity* a = world.table;
        // The row names no tool, so there is nothing for the frame to pick. With this set, the
        // scene takes the touch itself and turns isDragging on.
        a->ownDragOf = true;
        world.advance(1.5);
        ASSERT_TRUE(world.handShown());
        world.touchDown(kBlueHome);
        world.step();
        ASSERT_TRUE(a->isDragging);
        world.touchUp(kBlueHome + Vec2{0, 40});
        world.step();
        EXPECT_EQ(a->isDragging, !misses);
        EXPECT_EQ(a->backgroundSprite->getNumberOfRunningActions(), misses ? 1u : 0u);
        EXPECT_EQ(a->blueTool->getPosition(), kBlueHome) << "nothing is sent home";
        EXPECT_EQ(a->blueTool->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(a->currentStep, 1);
        if (misses) {
            EXPECT_FALSE(world.handShown());
            world.advance(1.15);
            EXPECT_TRUE(world.handShown()) << "the hint 0.6 s after the release, its hand 0.5 s later";
        }
    }
}

TEST(FrameSound, EveryCutOfTheTimedSoundGoesThroughTheScenesResetSnd) {
    TableWorld world([](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "red", a.redTool, a.redTarget); });
    TableActivity* a = world.table;
    world.advance(1.0);
    a->playTimedLoop("3_Water.mp3", true, 1.0f);
    world.advance(1.05);
    EXPECT_EQ(a->soundResets, 1) << "the timed cut";
    a->playTimedLoop("3_Water.mp3", true, 1.0f);
    // The second loop has 1 s to run, but this drag lasts 0.1 s and ends 80 above the tool's home,
    // off the target. The second reset therefore comes from the miss, ahead of the timed cut.
    world.drag(kRedHome, kRedHome + Vec2{0, 80}, 0.1);
    EXPECT_EQ(a->soundResets, 2) << "the miss";
    EXPECT_FALSE(a->isLoopSoundPlaying);
}

TEST(FrameVoice, AnOwnVoiceMarksEachStepAnnouncedAndSpeaksNothing) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& one = dragRow(steps, 1, "one", a.redTool, a.redTarget);
            one.plan.advance = SuccessPlan::Advance::AtDrop;
            dragRow(steps, 2, "two", a.blueTool, a.blueTarget);
        },
        [] {
            ActivityOptions o = FixtureActivity::toolEntryOptions();
            o.driver = ActivityOptions::Driver::HintOnly;
            // Own hands only the speaking to the scene. The frame still shows the hand, sets
            // isHintSpoken and records both steps as announced. A scene that chooses this has to
            // play its texts itself, or its steps stay silent.
            o.voiceOn = ActivityOptions::VoiceOn::Own;
            return o;
        }());
    TableActivity* a = world.table;
    world.advance(1.0);
    EXPECT_TRUE(a->isHintSpoken[1]);
    EXPECT_TRUE(world.handShown());
    world.dragWithoutLift(kRedHome, kRedTarget);
    world.touchUp(kRedTarget);
    world.advance(1.0);
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->announced, (std::vector<int>{1, 2}));
    EXPECT_TRUE(world.spoken().empty()) << "the scene speaks for itself";
}

TEST(FrameMiss, AHintAtOnceComesBackOnTheMissItself) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.missHint = ActivityOptions::MissHint::AtOnce;
    TableWorld world([](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "red", a.redTool, a.redTarget); }, o);
    TableActivity* a = world.table;
    world.advance(1.5);
    world.dragWithoutLift(kRedHome, kNowhere);
    EXPECT_FALSE(world.handShown());
    world.touchUp(kNowhere);
    world.step();
    EXPECT_EQ(a->hintLayer->hand()->getNumberOfRunningActions(), 1u) << "the hint's own delay runs from the miss";
    world.advance(0.5);
    EXPECT_TRUE(world.handShown());
}

// A tool taken again while a miss carries it home stops going home, and a
// second miss still sends it to where it came from.
TEST(FrameMiss, ATakeOnTheWayHomeStopsTheWayHome) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    // The take comes 0.25 s after the miss, while the tool is still travelling. The gate is off so
    // that it cannot refuse that touch.
    o.busyGate = ActivityOptions::BusyGate::None;
    TableWorld world([](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "red", a.redTool, a.redTarget); }, o);
    TableActivity* a = world.table;
    world.advance(1.5);
    const Vec2 far = kRedHome + Vec2{400, 300};
    world.drag(kRedHome, far, 0.1);
    world.advance(0.25);
    const Vec2 halfway = a->redTool->getPosition();
    ASSERT_NE(halfway, kRedHome);
    world.touchDown(halfway);
    world.step();
    ASSERT_TRUE(a->isDragging);
    const Vec2 finger = halfway + Vec2{0, 120};
    // The finger stays on one point for twenty steps, so a way-home action that was still running
    // would show as a drift away from it between the moves.
    for (int i = 0; i < 20; ++i) {
        world.touchMove(finger);
        world.step();
        EXPECT_EQ(a->redTool->getPosition(), finger) << "nothing pulls it away from the finger";
    }
    world.touchUp(finger);
    world.advance(0.6);
    // The second take happened in mid-air, and that point must not become the tool's new home: the
    // miss still sends it to kRedHome.
    EXPECT_EQ(a->redTool->getPosition(), kRedHome);
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// A row's own rule sees every move of its held tool once the tool has
// followed the finger and before the contact drop, and every move of a drag
// the scene took itself.
TEST(StepTable, ARowsOwnMoveRuleSeesEveryMoveOfItsDrag) {
    // Both lists are declared before the world and captured by reference. The rules stored in its
    // rows write into them, so they have to outlive it.
    std::vector<Vec2> toolAt;
    std::vector<Vec2> fingerAt;
    TableWorld world([&](TableActivity& t, StepTable& steps) {
        StepRow& red = dragRow(steps, 1, "", t.redTool, t.redTarget);
        // The finger's point is ignored here and the tool's own position recorded, because that is
        // what shows whether the tool had already moved when the rule ran.
        red.onDrag = [&toolAt, &t](const Vec2&) { toolAt.push_back(t.redTool->getPosition()); };
        StepRow& blue = steps.add(2, "");
        blue.gesture = StepRow::Gesture::Own;
        blue.onDrag = [&fingerAt](const Vec2& p) { fingerAt.push_back(p); };
    });
    TableActivity* a = world.table;
    world.advance(1.0);
    world.dragWithoutLift(kRedHome, kRedTarget);
    ASSERT_EQ(toolAt.size(), 4u) << "the fourth move still sees the rule before it drops";
    EXPECT_EQ(toolAt.back(), kRedTarget);
    EXPECT_EQ(toolAt.front(), (kRedHome + (kRedTarget - kRedHome) * 0.25f));
    world.touchUp(kRedTarget);
    world.step();
    world.advance(2.0);
    ASSERT_EQ(a->currentStep, 2);

    a->ownDragOf = true;
    world.dragWithoutLift(kBlueHome, kBlueHome + Vec2{0, 80});
    ASSERT_EQ(fingerAt.size(), 4u);
    EXPECT_EQ(fingerAt.back(), (kBlueHome + Vec2{0, 80}));
    world.touchUp(kBlueHome);
    world.step();
    world.touchMove(kBlueHome + Vec2{10, 0});
    world.step();
    EXPECT_EQ(fingerAt.size(), 4u) << "a move after the drag ended";
}

// A finger that works without a tool (a drag of the scene's own) keeps
// working after a release that misses: the gate and the hint as for a miss,
// and the next touch goes on at once without a pick.
TEST(StepTable, AnOwnDragThatStaysHeldGoesOnAfterItsMiss) {
    std::vector<Vec2> fingerAt;
    TableWorld world([&fingerAt](TableActivity& t, StepTable& steps) {
        StepRow& row = steps.add(1, "spread it");
        row.gesture = StepRow::Gesture::Own;
        row.ownDragMisses = true;
        // The two flags are independent: ownDragMisses brings the gate and the returning hint
        // after a release, while this one keeps isDragging set through it.
        row.ownDragStaysHeld = true;
        row.hint = StepHint::press(StagePoint::of(t.blueTool));
        row.onDrag = [&fingerAt](const Vec2& p) { fingerAt.push_back(p); };
    });
    TableActivity* a = world.table;
    world.advance(1.5);
    // The drag is switched on by hand before the finger comes down, so no pick takes place. A
    // touch alone adds no point, since the rule runs on moves: one point after the first move, two
    // after the move that follows the miss.
    a->isDragging = true;
    world.touchDown(kNowhere - Vec2{20, 0});
    world.step();
    world.touchMove(kNowhere);
    world.step();
    EXPECT_EQ(fingerAt.size(), 1u);
    world.touchUp(kNowhere);
    world.step();
    EXPECT_TRUE(a->isDragging) << "the finger is still at work";
    EXPECT_EQ(a->backgroundSprite->getNumberOfRunningActions(), 1u) << "the miss's gate";
    EXPECT_FALSE(world.handShown());
    world.advance(1.15);
    EXPECT_TRUE(world.handShown()) << "the hint comes back as after a miss";
    world.touchDown(kNowhere + Vec2{20, 0});
    world.step();
    world.touchMove(kNowhere + Vec2{40, 0});
    world.step();
    ASSERT_EQ(fingerAt.size(), 2u) << "no pick needed";
    EXPECT_EQ(fingerAt.back(), (kNowhere + Vec2{40, 0}));
}

}  // namespace
}  // namespace frame_test
