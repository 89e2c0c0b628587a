// The hair wash beyond its rows: the counters each step keeps (as a table),
// what one move may change, the finger that works without a tool, the tools
// that stay where they are let go, the gate, the timed sounds, the swaps of
// the hair, the end, and the frame's latch, single finger and back key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "grooming/HairWashWorld.h"
#include "services/Hint.h"

namespace grooming_test {
namespace {

using testing_support::ActivityReads;

// Twenty-two texts, the text of step n at index n - 1: two openers, seven for each of the two
// washes (steps 3 to 9 and 10 to 16), then six closers.
std::vector<std::string> hairWashTexts() {
    std::vector<std::string> texts = {"open the hair", "put apron"};
    for (int pass = 0; pass < 2; ++pass) {
        texts.insert(texts.end(), {"wet the hair", "put some shampoo", "spread the shampoo", "wash the hair",
                                   "add conditioner", "wash the hair", "dry the hair with towel"});
    }
    // These are steps 17 to 22. The combing text comes twice, at 17 and 20, because the order of
    // speaking is compared and not just the set of texts.
    texts.insert(texts.end(), {"comb the hair to remove tangles", "blow dry it", "blow dry hair",
                               "comb the hair to remove tangles", "tap to remove apron", "comb the hair"});
    return texts;
}

// One world runs from the first step past the last, so the spoken list can be compared as a whole.
// The last step is played by hand rather than through playStep, to take the time at its last comb
// move.
TEST(HairWash, TheWholeLevelIsSpokenOnceInOrderAndEndsInThePopup) {
    HairWashWorld w;
    HairWashView& h = w.h();
    // The probe offsets in HairWashWorld are plain unscaled constants, so the places worked out
    // from them hold only while the scene's scale is 1.
    ASSERT_EQ(h.designScaleX, 1.0f);
    w.playTo(22);
    w.waitForStep(22);
    const engine::Vec2 finger = h.backHair->getPosition();
    w.holdAt(h.combTool, finger);
    w.rub(finger, [&h] { return h.backHair->getOpacity() != 0; });
    // Taken before any further frame, so that the popup's delay is measured from the move that
    // emptied the back hair. The frame stepped for the burst below is part of that delay and fits
    // in the 0.05 tolerance.
    const double end = w.time();
    EXPECT_FALSE(h.isDragging);
    w.step();
    EXPECT_EQ(ActivityReads::bursts(&h).back(), h.backgroundSprite->getPosition()) << "the level burst at once";
    w.advanceUntil([&h] { return ActivityReads::popupOf(&h) != nullptr; }, 2.0);
    EXPECT_NEAR(w.time() - end, 1.0, 0.05) << "the popup a second after the last comb";
    EXPECT_EQ(h.currentStep, 23);
    // Past the last step nothing is taken, before the popup or under it.
    w.dragHeld(h.combTool->getPosition(), h.backHair->getPosition(), 2);
    EXPECT_FALSE(h.isDragging);
    w.lift();
    w.advance(1.0);
    std::vector<std::string> said = w.spoken();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "") << "step 23 speaks its empty text once, after the popup";
    // The empty text of step 23 is checked by itself and removed, which leaves 22 entries to set
    // against the 22 expected ones.
    said.pop_back();
    EXPECT_EQ(said, hairWashTexts());
    EXPECT_EQ(h.openedPieceCount, 2);
    EXPECT_EQ(h.closedPieceCount, 2);
}

// --- The counters ------------------------------------------------------------------

struct CounterCase {
    // Shown by SCOPED_TRACE, so that a failure in the shared loop names its row.
    const char* name;
    int step;
    // The node whose opacity counts, or the counter itself.
    std::function<engine::Node*(HairWashView&)> node;
    // A row fills either this or node and passes nullptr for the other. The nullptr makes an empty
    // std::function, and the loop tests node for that before calling either.
    std::function<int*(HairWashView&)> counter;
    // Where the probe goes (off the finger) and what the finger holds.
    std::function<engine::Node*(HairWashView&)> tool;
    // Subtracted from the target's position to place the finger. With kWetProbe, {-150, 50}, the
    // finger goes to the target plus {150, -50}, which puts the probe right on the target.
    engine::Vec2 probe;
    // The value once the step is ready and again after the tool has been brought near, so it also
    // proves that the approach counted nothing.
    int start;
    int moves;  // contact moves that end it
    int end;
};

// Stands in the tool column for steps worked by the bare finger. The loop calls that column
// without testing it, so it has to hold a callable that returns null; an empty std::function would
// throw when called.
engine::Sprite* fingerOnly(HairWashView&) { return nullptr; }

// Pins the exact number of moves for each kind of work. Most opacities change by 5 a move, so 255
// down to 0 takes 51. A spread patch gains 50 a move: 50, 100, 150, 200, and the fifth move fills
// it to 255.
TEST(HairWashCounters, EachCountsItsContactMovesToItsEnd) {
    using W = HairWashWorld;
    const CounterCase cases[] = {
        {"a hair piece brushed open", 1, [](HairWashView& h) { return h.hairPieces[0]; }, nullptr,
         [](HairWashView& h) { return h.hairBrushTool; }, W::kBrushProbe, 0, 251, 255},
        {"a patch spread, first pass",
         5,
         [](HairWashView& h) { return h.foamA[0]; },
         nullptr,
         fingerOnly,
         {},
         0,
         5,
         255},
        {"a patch washed, first pass", 6, [](HairWashView& h) { return h.foamA[0]; }, nullptr,
         [](HairWashView& h) { return h.showerTool; }, W::kWetProbe, 255, 51, 0},
        {"the conditioner rubbed in",
         7,
         [](HairWashView& h) { return h.conditionerSpreadA; },
         nullptr,
         fingerOnly,
         {},
         0,
         51,
         255},
        {"the conditioner rinsed", 8, [](HairWashView& h) { return h.conditionerSpreadA; }, nullptr,
         [](HairWashView& h) { return h.showerTool; }, W::kWetProbe, 255, 51, 0},
        {"the wet hair towelled", 9, [](HairWashView& h) { return h.wetLayerA; }, nullptr,
         [](HairWashView& h) { return h.towelTool; }, W::kWetProbe, 255, 51, 0},
        {"a patch spread, second pass",
         12,
         [](HairWashView& h) { return h.foamB[0]; },
         nullptr,
         fingerOnly,
         {},
         0,
         5,
         255},
        {"a patch washed, second pass", 13, [](HairWashView& h) { return h.foamB[0]; }, nullptr,
         [](HairWashView& h) { return h.showerTool; }, W::kWetProbe, 255, 26, 0},
        {"the comb over the wet hair",
         17,
         nullptr,
         [](HairWashView& h) { return &h.combMoveCount; },
         [](HairWashView& h) { return h.combTool; },
         {},
         0,
         150,
         150},
        {"the first dryer",
         18,
         nullptr,
         [](HairWashView& h) { return &h.dryMoveCount1; },
         [](HairWashView& h) { return h.dryerTool; },
         {},
         0,
         150,
         150},
        {"the second dryer",
         19,
         nullptr,
         [](HairWashView& h) { return &h.dryMoveCount2; },
         [](HairWashView& h) { return h.dryerTool; },
         {},
         0,
         150,
         150},
        {"a front piece combed away",
         20,
         [](HairWashView& h) { return h.hairPieces[0]; },
         nullptr,
         [](HairWashView& h) { return h.combTool; },
         {},
         255,
         51,
         0},
        {"the back hair combed away",
         22,
         [](HairWashView& h) { return h.backHair; },
         nullptr,
         [](HairWashView& h) { return h.combTool; },
         {},
         255,
         51,
         0},
    };
    // A new world for each row, so that no counter, opacity or tool position carries over from the
    // row before.
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        W w;
        HairWashView& h = w.h();
        w.playTo(c.step);
        w.waitForStep(c.step);
        // Step 7 has two parts, and this row measures the second. The spots must be poured first,
        // and the rub is open only once the first spot's tag has become 2.
        if (c.step == 7) {
            w.pourSpots(h.conditionerBottle, h.conditionerSpotsA, 7);
            ASSERT_TRUE(w.advanceUntil([&h] { return h.conditionerSpotsA[0]->getTag() == 2; }, 3.0));
        }
        engine::Node* counted = c.node ? c.node(h) : nullptr;
        // The rows that read an int counter, steps 17 to 19, have no node of their own to aim at.
        // Their comb and dryer work over the wet hair.
        engine::Node* what = counted != nullptr ? counted : h.wetHair;
        // Reads afresh at each call, since the rub below uses it as its stop condition. The cast
        // lets an opacity and an int counter be compared in the same way.
        auto value = [&] { return counted != nullptr ? static_cast<int>(counted->getOpacity()) : *c.counter(h); };
        ASSERT_EQ(value(), c.start);
        const engine::Vec2 finger = what->getPosition() - c.probe;
        if (engine::Node* tool = c.tool(h)) {
            // The tool first stops 150 short in y, so that the first counted move is the first one
            // of the rub. A touch on the way in would leave fewer moves than the row expects.
            w.holdAt(tool, finger + engine::Vec2{0, 150}, 3);
            ASSERT_TRUE(h.isDragging);
            ASSERT_EQ(value(), c.start) << "the way in touches nothing";
        } else {
            w.touchDown(finger + engine::Vec2{0, 150});
            w.step();
        }
        // The rub goes on while the end is not reached and returns the moves it made. The limit of
        // 400 leaves room above the longest row, 251, so a counter that sticks shows up as a wrong
        // number.
        const int made = w.rub(
            finger, [&] { return value() != c.end; }, 400);
        EXPECT_EQ(made, c.moves);
        EXPECT_EQ(value(), c.end);
        w.lift();
    }
}

// The same body runs for steps 3 and 10. The passes differ in how much each drop adds to the wet
// layer: at 25 a drop ten drops make 250, at 17 a drop fifteen make 255.
TEST(HairWashWetting, OneDropAMoveAndTheTwoPassesRiseToTheirEnds) {
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first pass" : "second pass");
        HairWashWorld w;
        HairWashView& h = w.h();
        const int step = first ? 3 : 10;
        w.playTo(step);
        w.waitForStep(step);
        // The pass bundles the drops, the layer and the counter of one wash. dropCount is a
        // pointer, so each read below sees the scene's current count.
        const HairWashView::WashPass pass = first ? h.firstPass() : h.secondPass();
        // Drops A 1 and 2 lie 71 apart: a probe between them meets both.
        const engine::Vec2 between =
            (pass.drops[0]->getPosition() + pass.drops[1]->getPosition()) * 0.5f - HairWashWorld::kWetProbe;
        // The shower waits 300 to the side, and the single touchMove after it makes exactly one
        // move with the probe over the two drops.
        w.holdAt(h.showerTool, between + engine::Vec2{300, 0});
        w.touchMove(between);
        w.step();
        const std::size_t lit = static_cast<std::size_t>(
            std::count_if(pass.drops.begin(), pass.drops.end(), [](auto* d) { return d->getOpacity() == 255; }));
        EXPECT_EQ(lit, 1u) << "one drop a move";
        EXPECT_EQ(*pass.dropCount, 1);
        EXPECT_EQ(pass.wetLayer->getOpacity(), first ? 25 : 17);
        // A shift of 1 gives a new move with both drops still under the probe. The first is wet by
        // now, so the count can only come from the second.
        w.touchMove(between + engine::Vec2{1, 0});
        w.step();
        EXPECT_EQ(*pass.dropCount, 2) << "the next move takes the next drop under the probe";
        // Other drops may also lie under the probe. Five moves take up whatever is left there, so
        // the count noted afterwards is settled before the next five moves test it.
        w.rubMoves(between, 5);
        const int under = *pass.dropCount;
        w.rubMoves(between, 5);
        EXPECT_EQ(*pass.dropCount, under) << "a wet drop is not counted again";
        w.lift();
        // Gives the shower time to return and the gate time to open after the release. wetDrops
        // picks the shower up where it stands, and would miss it or be refused if it came too
        // soon.
        w.advance(1.0);
        // Finishes the pass. Drops wetted above fail wetDrops's condition of opacity 0 and get no
        // more moves, yet they still belong to the final count.
        w.wetDrops(h.showerTool, pass.drops, step);
        EXPECT_EQ(pass.wetLayer->getOpacity(), first ? 250 : 255);
        EXPECT_EQ(*pass.dropCount, static_cast<int>(pass.drops.size()));
        EXPECT_FALSE(h.showerWater->isVisible());
        w.advance(0.55);
        EXPECT_EQ(h.currentStep, step + 1);
    }
}

TEST(HairWashWashing, EveryPatchUnderTheProbeFallsInTheSameMove) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(6);
    w.waitForStep(6);
    // Patches 2 and 3 lie 27 apart; the shower's probe is 64 wide.
    const engine::Vec2 over = (h.foamA[1]->getPosition() + h.foamA[2]->getPosition()) * 0.5f;
    // A single move onto the patches, so each one touched has lost exactly one share of 5 and
    // stands at 250. The count below finds them by that value.
    w.holdAt(h.showerTool, over - HairWashWorld::kWetProbe, 1);
    const int under = static_cast<int>(
        std::count_if(h.foamA.begin(), h.foamA.end(), [&](auto* p) { return p->getOpacity() == 250; }));
    EXPECT_GE(under, 2);
    // Fifty moves after the first make 51, and 51 times 5 is the full 255.
    w.rubMoves(over - HairWashWorld::kWetProbe, 50);
    EXPECT_EQ(h.foamA[1]->getOpacity(), 0);
    EXPECT_EQ(h.foamA[2]->getOpacity(), 0);
    // Step 6 begins with the count at 25, left from the spreading, and adds one for each patch
    // that reaches 0. It is not reset between the two steps.
    EXPECT_EQ(h.foamCountA, 25 + under) << "washed together, counted each";
}

// Follows both halves of the conditioner step, the pour and the rub, then checks in the second
// pass what differs there. The rub takes 5 a move, so fifty moves bring the layer's 250 exactly to
// 0 while the spread still needs one more.
TEST(HairWashConditioner, TheRubEmptiesTheWetLayerAsTheSpreadReaches250) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(7);
    w.waitForStep(7);
    EXPECT_EQ(h.wetLayerA->getOpacity(), 250);
    w.pourSpots(h.conditionerBottle, h.conditionerSpotsA, 7);
    EXPECT_EQ(h.conditionerCountA, 5);
    EXPECT_EQ(h.currentStep, 7) << "the rub follows in the same step";
    ASSERT_TRUE(w.advanceUntil([&h] { return h.conditionerSpotsA[0]->getTag() == 2; }, 3.0));
    EXPECT_TRUE(h.isDragging) << "the finger works without a pick";
    EXPECT_EQ(h.conditionerBottle->getScaleX(), 0.0f);
    const engine::Vec2 spread = h.conditionerSpreadA->getPosition();
    // Touching down counts nothing by itself: the fifty moves that follow give exactly 250.
    w.touchDown(spread);
    w.step();
    w.rubMoves(spread, 50);
    EXPECT_EQ(h.conditionerSpreadA->getOpacity(), 250);
    EXPECT_EQ(h.wetLayerA->getOpacity(), 0);
    // The spots fade as the spread grows: 255 less fifty times 5 leaves 5.
    EXPECT_EQ(h.conditionerSpotsA[0]->getOpacity(), 5);
    EXPECT_EQ(h.dropsA[0]->getOpacity(), 255) << "the first pass's rub leaves the drops";
    // A release in the rub changes nothing and hints nothing.
    w.lift(spread);
    // Unlike a release while spreading shampoo, this one starts no action on the background, so
    // the next touch can follow at once without waiting for the gate.
    EXPECT_TRUE(h.isDragging);
    EXPECT_EQ(h.backgroundSprite->getNumberOfRunningActions(), 0u);
    w.touchDown(spread);
    w.step();
    // The fifty-first move. It fills the spread and ends the rub, which also frees the finger.
    w.rubMoves(spread, 1);
    EXPECT_EQ(h.conditionerSpreadA->getOpacity(), 255);
    EXPECT_EQ(h.dropsA[0]->getOpacity(), 0) << "drops and spots go at the rub's end";
    EXPECT_EQ(h.conditionerSpotsA[4]->getOpacity(), 0);
    EXPECT_FALSE(h.isDragging);
    w.lift();
    w.advance(1.05);
    EXPECT_EQ(h.currentStep, 8);

    // The second pass brings the bottle back at its scale, and its rub
    // lowers the drops too.
    w.playTo(14);
    w.waitForStep(14);
    EXPECT_EQ(h.conditionerBottle->getScaleX(), h.designScaleX);
    w.pourSpots(h.conditionerBottle, h.conditionerSpotsB, 14);
    ASSERT_TRUE(w.advanceUntil([&h] { return h.conditionerSpotsB[0]->getTag() == 2; }, 3.0));
    w.touchDown(h.conditionerSpreadB->getPosition());
    w.step();
    // Ten moves at 5 take 50 from the full 255 of both the drops and the wet layer, hence 205 for
    // each.
    w.rubMoves(h.conditionerSpreadB->getPosition(), 10);
    EXPECT_EQ(h.dropsB[0]->getOpacity(), 205);
    EXPECT_EQ(h.wetLayerB->getOpacity(), 205);
}

TEST(HairWashPour, EachSpotNeedsAPickAndTheLastStartsTheSpreadingWithoutOne) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(4);
    w.waitForStep(4);
    // An arrow is put away by parking it far to the right, not by hiding it, so x against
    // kParkedBeyond tells whether it is showing. Arrow n belongs to the spot at index n - 1.
    ASSERT_TRUE(h.hintLayer->arrow(4)->getPositionX() < ActivityReads::kParkedBeyond);
    engine::Sprite* spot = h.shampooSpotsA[3];
    // Spot 4 first: the bottle comes from the right.
    w.holdAt(h.shampooBottle, spot->getPosition() - HairWashWorld::kBottleProbe);
    EXPECT_EQ(h.shampooCountA, 1);
    EXPECT_EQ(spot->getTag(), 1);
    EXPECT_FALSE(h.isDragging) << "a new pick for the next spot";
    EXPECT_GT(h.hintLayer->arrow(4)->getPositionX(), ActivityReads::kParkedBeyond);
    EXPECT_LT(h.hintLayer->arrow(1)->getPositionX(), ActivityReads::kParkedBeyond) << "the open spots keep theirs";
    // The finger is still down and the next spot is open, so only the ended pick can keep this
    // move from pouring.
    w.touchMove(h.shampooSpotsA[0]->getPosition() - HairWashWorld::kBottleProbe);
    w.step();
    EXPECT_EQ(h.shampooCountA, 1) << "the bottle no longer follows";
    w.lift();
    // The bottle travels to its pouring place beside the spot, given as an offset from the spot
    // itself, and the shampoo appears only later.
    w.advance(0.25);
    EXPECT_EQ(h.shampooBottle->getPosition(), (spot->getPosition() + engine::Vec2{-29, -91}));
    w.advance(0.5);
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_EQ(w.effects("shampoo_pour.mp3"), 1u);
    // pourSpots passes over the spot already tagged 1, so it pours the other three and the count
    // comes to 4.
    w.pourSpots(h.shampooBottle, h.shampooSpotsA, 4);
    EXPECT_EQ(h.shampooCountA, 4);
    w.advanceUntil([&h] { return h.currentStep == 5; }, 3.0);
    EXPECT_TRUE(h.isDragging) << "the spreading starts without a pick";
    EXPECT_GT(h.shampooBottle->getPositionX(), 1366.0f);
}

// The bare finger has no tool to send home, so a release leaves isDragging set. It still starts
// the gate and the next hint, and a patch left half done keeps its opacity.
TEST(HairWashSpread, AReleaseKeepsTheFingerWorkingAndHintsAgain) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(5);
    w.waitForStep(5);
    const engine::Vec2 patch = h.foamA[0]->getPosition();
    w.touchDown(patch);
    w.step();
    w.rubMoves(patch, 2);
    EXPECT_EQ(h.foamA[0]->getOpacity(), 100);
    w.lift(patch);
    EXPECT_TRUE(h.isDragging);
    EXPECT_EQ(h.backgroundSprite->getNumberOfRunningActions(), 1u) << "the release holds the gate";
    EXPECT_FALSE(ActivityReads::handShown(&h));
    // Long enough for the gate to open again as well, which the next touch needs.
    w.advance(1.15);
    EXPECT_TRUE(ActivityReads::handShown(&h)) << "hinted 0.6 s after the release";
    w.touchDown(patch);
    w.step();
    w.rubMoves(patch, 3);
    EXPECT_EQ(h.foamA[0]->getOpacity(), 255) << "the same patch goes on";
    EXPECT_EQ(h.foamCountA, 1);
    // The count per move is what matters here: a single move gives this patch one share of 50,
    // with the first patch already full.
    w.rubMoves(h.foamA[1]->getPosition(), 1);
    EXPECT_EQ(h.foamA[1]->getOpacity(), 50) << "one patch a move";
}

// Lets each tool go over a place where it has no work and sees where it rests. The same tool can
// behave differently by step: the dryer returns in step 18 and stays in 19, the comb returns in 17
// and stays in 20 and 22.
TEST(HairWashRelease, ToolsGoHomeButTheLastDryerAndCombsStayWhereLetGo) {
    struct Case {
        int step;
        std::function<engine::Node*(HairWashView&)> tool;
        bool stays;
    };
    const Case cases[] = {
        {3, [](HairWashView& h) { return h.showerTool; }, false},
        {17, [](HairWashView& h) { return h.combTool; }, false},
        {18, [](HairWashView& h) { return h.dryerTool; }, false},
        {19, [](HairWashView& h) { return h.dryerTool; }, true},
        {20, [](HairWashView& h) { return h.combTool; }, true},
        {22, [](HairWashView& h) { return h.combTool; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        HairWashWorld w;
        HairWashView& h = w.h();
        w.playTo(c.step);
        w.waitForStep(c.step);
        engine::Node* tool = c.tool(h);
        // Read before the pick, after waitForStep has let the tool come to rest. Read earlier, it
        // could be a point on the tool's way in.
        const engine::Vec2 home = tool->getPosition();
        const engine::Vec2 away{300, 650};
        w.holdAt(tool, away);
        w.lift(away);
        EXPECT_FALSE(h.isDragging);
        EXPECT_FALSE(h.showerWater->isVisible());
        // Covers both the return of a tool that goes home and the gate that the release started.
        w.advance(0.55);
        EXPECT_EQ(tool->getPosition(), c.stays ? tool->getPosition() : home);
        // For a tool that stays, this is the check that it did not return.
        if (c.stays) {
            EXPECT_NE(tool->getPosition(), home);
        }
        // Picked again where it is, once the release's 0.5 s have passed.
        w.touchDown(tool->getPosition());
        w.step();
        EXPECT_TRUE(h.isDragging);
        w.lift(tool->getPosition());
    }
}

// The gate compares the number of running actions with exactly one, so a second action opens it
// again. Code that adds an action to the background while another runs therefore lets touches
// through.
TEST(HairWashGate, ATouchWhileTheBackgroundRunsExactlyOneActionIsRefused) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(3);
    w.waitForStep(3);
    for (const unsigned running : {1u, 2u}) {
        SCOPED_TRACE(running);
        for (unsigned i = 0; i < running; ++i) {
            // A delay changes nothing on the node. It serves only to be counted as a running
            // action for one second.
            h.backgroundSprite->runAction(engine::DelayTime::create(1.0f));
        }
        w.step();
        w.touchDown(h.showerTool->getPosition());
        w.step();
        EXPECT_EQ(h.isDragging, running == 2) << "two actions at once pass the gate";
        EXPECT_EQ(h.showerWater->isVisible(), running == 2);
        w.lift(h.showerTool->getPosition());
        // Longer than the one-second delays and the release's own gate, so the second round starts
        // with no action left over in the same world.
        w.advance(1.2);
    }
}

struct SoundCase {
    int step;
    const char* file;
    // How long the effect keeps itself from being started again.
    float seconds;
};

TEST(HairWashSounds, EachWorkingStepPlaysItsEffectOnceForItsTime) {
    const SoundCase cases[] = {
        {1, "comb.mp3", 2.0f},    {3, "shower.mp3", 3.11f},          {5, "shampoo_use.mp3", 1.0f},
        {9, "4_towel.mp3", 0.5f}, {18, "HairDryerSound.mp3", 1.38f},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.file);
        HairWashWorld w;
        HairWashView& h = w.h();
        w.playTo(c.step);
        w.waitForStep(c.step);
        // Playing up to the step may already have used the same effect, so the checks are made
        // against this count and not against zero.
        const std::size_t before = w.effects(c.file);
        // A place where the tool or finger meets nothing to work on. The sound must come from
        // moving alone, and the step cannot finish during the long rub.
        const engine::Vec2 nowhere{300, 650};
        if (c.step == 5) {
            w.touchDown(nowhere);
            w.step();
            w.rubMoves(nowhere, 1);
        } else {
            // The cast makes the whole choice a Node pointer, whatever the tools' own types.
            engine::Node* tool = c.step == 1    ? h.hairBrushTool
                                 : c.step == 9  ? static_cast<engine::Node*>(h.towelTool)
                                 : c.step == 18 ? h.dryerTool
                                                : h.showerTool;
            w.holdAt(tool, nowhere, 1);
        }
        EXPECT_EQ(w.effects(c.file), before + 1);
        const double started = w.time();
        // Stops 0.05 s before the effect runs out, at 3.06 s for the shower's 3.11. The six moves
        // after it then cross the end and start the effect once more.
        w.rub(nowhere, [&] { return w.time() - started < c.seconds - 0.05; });
        EXPECT_TRUE(h.isLoopSoundPlaying);
        EXPECT_EQ(w.effects(c.file), before + 1) << "once while it runs, touching nothing";
        w.rubMoves(nowhere, 6);
        EXPECT_EQ(w.effects(c.file), before + 2) << "again once it has run out";
        // The repeats are separate plays started by the scene, so no recorded call may carry the
        // loop flag.
        for (const engine::AudioCall& call : w.audio().calls()) {
            if (call.kind == engine::AudioCall::Kind::PlayEffect && call.file == c.file) {
                EXPECT_FALSE(call.loop);
            }
        }
        w.lift(nowhere);
    }
}

// The wet hair and the dry set, back hair and front pieces, are shown in turn. The swap is read
// before and after each of the steps 9, 18 and 19.
TEST(HairWashHair, TheFirstTowelWetsItTheFirstDryerDriesItTheSecondChangesNothing) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(9);
    EXPECT_FALSE(h.wetHair->isVisible());
    EXPECT_EQ(h.backHair->getOpacity(), 255);
    w.playStep(9);
    EXPECT_TRUE(h.wetHair->isVisible());
    EXPECT_FALSE(h.backHair->isVisible());
    EXPECT_FALSE(h.hairPieces[0]->isVisible());
    w.playTo(18);
    w.waitForStep(18);
    w.probeOver(h.dryerTool, h.wetHair, {0, 0}, 18);
    // Waits until just before the change of step, then 0.15 s across it. This shows that the wet
    // hair stays through the whole pause and goes together with the step.
    w.advance(2.4);
    EXPECT_TRUE(h.wetHair->isVisible());
    EXPECT_EQ(h.currentStep, 18);
    w.advance(0.15);
    EXPECT_EQ(h.currentStep, 19);
    EXPECT_FALSE(h.wetHair->isVisible()) << "dried back as the next step comes";
    EXPECT_TRUE(h.hairPieces[1]->isVisible());
    w.playStep(19);
    EXPECT_FALSE(h.wetHair->isVisible());
    EXPECT_TRUE(h.backHair->isVisible());
}

TEST(HairWashApron, DroppedOnReleaseItLandsAndTheTapTakesItAway) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(2);
    w.waitForStep(2);
    const engine::Vec2 home = h.apronTool->getPosition();
    // Carries the apron over its place with the finger still down. The release comes separately,
    // so that the two can be told apart.
    w.dragHeld(home, h.apronWorn->getPosition());
    EXPECT_TRUE(h.isDragging) << "tested on release, not on contact";
    w.lift(h.apronWorn->getPosition());
    EXPECT_FALSE(h.isDragging);
    // The two short waits close in on the landing, about 0.3 s after the release. The next two do
    // the same for the change of step, at about 0.8 s.
    w.advance(0.28);
    EXPECT_FALSE(h.apronWorn->isVisible());
    EXPECT_EQ(w.effects("put.mp3"), 0u);
    w.advance(0.05);
    EXPECT_TRUE(h.apronWorn->isVisible());
    EXPECT_EQ(w.effects("put.mp3"), 1u);
    EXPECT_EQ(h.apronTool->getScaleX(), 0.0f);
    EXPECT_EQ(ActivityReads::bursts(&h).back(), h.apronWorn->getPosition()) << "where the apron was let go";
    w.advance(0.45);
    EXPECT_EQ(h.currentStep, 2);
    w.advance(0.05);
    EXPECT_EQ(h.currentStep, 3);

    w.playTo(21);
    w.waitForStep(21);
    w.touchDown(h.apronWorn->getPosition());
    w.step();
    // The touch alone takes 5 from the opacity, so the tap has already counted before the finger
    // lifts.
    EXPECT_EQ(h.apronWorn->getOpacity(), 250);
    EXPECT_TRUE(h.isDragging) << "the tap holds the finger";
    w.lift(h.apronWorn->getPosition());
    EXPECT_EQ(h.backgroundSprite->getNumberOfRunningActions(), 1u) << "its release is a miss";
    // The release's gate does not hold up the step: the tap has already succeeded, and the step
    // moves on by its own timing.
    w.advance(0.5);
    EXPECT_EQ(h.currentStep, 22);
    EXPECT_GT(h.apronWorn->getPositionX(), 1366.0f);
}

// --- The frame's mends -------------------------------------------------------------------

TEST(HairWashLatch, AStepThatHasSucceededTakesNoSecondPick) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(17);
    w.waitForStep(17);
    // Returns when the comb's last counted move has dropped the tool, while the step's number is
    // still 17. The pause before step 18 is where a second pick could happen.
    w.probeOver(h.combTool, h.wetHair, {0, 0}, 17);
    EXPECT_EQ(h.combMoveCount, 150);
    // Rules out the gate as the reason for the refusal below.
    EXPECT_EQ(h.backgroundSprite->getNumberOfRunningActions(), 0u) << "no gate after the comb";
    w.touchDown(h.combTool->getPosition());
    w.step();
    EXPECT_FALSE(h.isDragging) << "the leaving comb cannot be taken again";
    // With the comb held, this move over the wet hair would count, so an unchanged 150 shows that
    // nothing is held.
    w.touchMove(h.wetHair->getPosition());
    w.step();
    EXPECT_EQ(h.combMoveCount, 150);
    w.lift();
    w.advance(0.6);
    EXPECT_EQ(h.currentStep, 18);
}

TEST(HairWashFingers, ASecondFingerNeitherTakesNorMovesTheTool) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(17);
    w.waitForStep(17);
    const engine::Vec2 comb = h.combTool->getPosition();
    w.grab(comb, {300, 650}, 0);
    // The second finger goes where the comb would work. If it moved the comb, the comb would leave
    // {300, 650} and the count would rise.
    w.touchDown(h.wetHair->getPosition(), 1);
    w.step();
    w.touchMove(h.wetHair->getPosition(), 1);
    w.step();
    EXPECT_EQ(h.combTool->getPosition(), (engine::Vec2{300, 650}));
    EXPECT_EQ(h.combMoveCount, 0);
    w.touchUp(h.wetHair->getPosition(), 1);
    w.step();
    EXPECT_TRUE(h.isDragging) << "the first finger still holds the comb";
    // Proves that the hold still works and not just that the flag is set: the first finger's next
    // move brings the comb to the hair and counts one.
    w.touchMove(h.wetHair->getPosition(), 0);
    w.step();
    EXPECT_EQ(h.combMoveCount, 1);
    w.release(h.wetHair->getPosition(), 0);
}

TEST(HairWashBackKey, PausesTheStepAndNoLetsItGoOn) {
    HairWashWorld w;
    HairWashView& h = w.h();
    w.playTo(2);
    w.waitForStep(2);
    // Lets the apron go in its place, so its landing and the change of step are both pending when
    // the back key comes.
    w.dragTo(h.apronTool->getPosition(), h.apronWorn->getPosition());
    w.back();
    EXPECT_TRUE(isExitShow);
    EXPECT_TRUE(h.isPausedByBackKey());
    // Well past the 0.8 s or so that the step would need if its timers were still running.
    w.advance(3.0);
    EXPECT_EQ(h.currentStep, 2) << "the apron's landing waits";
    w.touchDown(h.apronWorn->getPosition());
    w.step();
    EXPECT_FALSE(h.isDragging) << "touches wait for the popup";
    w.lift();
    // Answers No in the popup, which closes it and lets the pending actions run on.
    w.tap({1148, 289});
    w.advance(0.25);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(h.isPausedByBackKey());
    // The landing takes up again where it stopped, so the time it had left is enough and the apron
    // need not be dragged again.
    w.advance(1.0);
    EXPECT_EQ(h.currentStep, 3);
    EXPECT_TRUE(h.apronWorn->isVisible());
}

}  // namespace
}  // namespace grooming_test
