// The makeup scene's spa: twelve rows on the salon kit, and the thirteenth
// text that opens the free makeup.

#include <vector>

#include "activities/grooming/MakeupView.h"
#include "app/GameApplication.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

using End = OpacityCounter::End;
using Past = OpacityCounter::Past;
using Mark = OpacityCounter::Mark;

// Brushed on: below 250 up by one; found at 250 it becomes 255.
constexpr OpacityCounter kMaskOn{1, 250, End::OnFinding, Past::Wrap, 255, Mark::Opacity};
// Showered off: above 5 down by five; found at 5 or less it becomes 0.
constexpr OpacityCounter kMaskOff{-5, 5, End::OnFinding, Past::Wrap, 0, Mark::Opacity};

// Counted from a clear mask: 250 moves raise the opacity from 0 to 250, and the 251st finds it
// there and ends the step. It has to change along with kMaskOn's limit or step.
constexpr int kMaskOnMoves = 251;
// From 255 in fives, 50 moves bring the mask to 5, and the 51st finds it there and clears it.
constexpr int kMaskOffMoves = 51;
// Steam changes no opacity, so this plain count of moves, kept in steamCount, is what ends step 8.
constexpr int kSteamMoves = 150;
// The towel's two wipes end at these drop counts.
constexpr int kFirstWipeEnds = 36;
// dropCount runs on through all three drop steps: 18 when the shower is done, 18 more wiped makes
// 36, and another 18 makes 54.
constexpr int kSecondWipeEnds = 54;

// A piece picked, put or jumped: 0.3 s, the gate 0.5 s, "put.mp3" and the
// burst as the twin shows.
SuccessPlan pieceJump(SuccessPlan::Then then) {
    // The sound and the burst wait 0.3 s because the jump takes that long, so both fall on the
    // landing. The gate outlasts the landing by 0.2 s. Callers choose through `then` what becomes
    // of the moved sprite, and add their own reveal and advance settings.
    SuccessPlan plan;
    plan.motion = SuccessPlan::Motion::Jump;
    plan.motionTime = 0.3f;
    plan.then = then;
    plan.putSoundDelay = 0.3f;
    plan.burstDelay = 0.3f;
    plan.holdGate = 0.5f;
    return plan;
}

}  // namespace

// Fills the step table the kit plays from. Rows carry their step number, so they need not be added
// in playing order: steps 1 and 12 come first because they mirror each other, and 4 to 6, 8 and 9
// share one helper. Rows hold pointers to sprites and read some positions at once, so buildStage
// must have run before.
void MakeupView::describeSteps() {
    StepTable& steps = stepTable();
    const float sx = designScaleX;
    const float sy = designScaleY;
    const Vec2 lift{0.0f, 50.0f * sy};

    // Adds step 12 as well as step 1, while the dish pieces still stand at their places in the
    // dish.
    describePieceSteps();

    // Apron and head cover: dropped on release onto their hidden places.
    auto putOn = [&](int step, const char* text, Sprite* tool, Sprite* place, StepHint hint, Vec2 entry) {
        StepRow& row = steps.add(step, text);
        row.tools = {{.id = step,
                      .node = tool,
                      .dragOffset = lift,
                      .needsLive = false,
                      .markedUsed = false,
                      .needsVisible = true}};
        // The place is the worn sprite, which buildStage leaves invisible. Its box still serves as
        // the drop area, and revealTarget below shows it as the tool goes away.
        row.target = DropTarget::box(place);
        // frameOptions sets TouchMoved for the scene. Rows that lay a piece down choose
        // TouchEnded, so dragging across the target does not drop it early.
        row.drop = ActivityOptions::DropTest::TouchEnded;
        row.hint = hint;
        row.bringIn = {Arrival::slide(tool, entry)};
        row.plan = pieceJump(SuccessPlan::Then::HideAndShrink);
        row.plan.revealTarget = true;
    };
    // The tools wait to the right at the same height: the apron slides from x 1898 to 1098, the
    // head cover from 1807 to 1107.
    putOn(2, "put apron", apronTool, bodyApron, StepHint::toolToTarget({40.0f * sx, -30.0f * sy}, {40.0f * sx, 0.0f}),
          design(1098, 291));
    putOn(3, "cover the hair", headCoverTool, headCover, dragHint(headCoverTool, headCover), design(1107, 262));

    // Adds steps 4, 5, 6, 8 and 9; step 7 is a placing step and follows here.
    describeWorkSteps();

    // Two slices onto the eyes still free; the second slice wins a touch
    // on both.
    StepRow& eyes = steps.add(7, "place cucumbers on eyes");
    // Ids count from 1 and the array from 0, hence k - 1. Slice 2 goes into the list ahead of
    // slice 1, which gives it the touch where the two overlap.
    for (int k : {2, 1}) {
        StepTool slice{.id = k,
                       .node = cucumberTools[k - 1],
                       .dragOffset = lift,
                       .needsLive = false,
                       .markedUsed = false,
                       .needsVisible = true};
        for (Sprite* eye : eyeCucumbers) {
            // Either slice may go on either eye. An eye is a target only while its own slice is
            // invisible, so the second slice cannot land on an eye already covered.
            slice.targets.push_back(DropTarget::box(eye).openWhile(DropTarget::OpenWhile::Invisible));
        }
        eyes.tools.push_back(slice);
    }
    // Slice 1 is tried first and then slice 2: a touch on both picks twice,
    // each pick with its tap, and the second keeps the slice.
    eyes.onPick = [this](const StepTool& tool) {
        Sprite* first = cucumberTools[0];
        // touchBeganAt_ was stored by onStepTouchBegan before the kit's pick. The visibility test
        // keeps a slice already used, and so hidden, from adding a second tap sound.
        if (tool.id == 2 && first->isVisible() && stage::hits(first, this, touchBeganAt_)) {
            TapSound();
        }
    };
    // Two drops complete the row, one for each eye; drop.completesStep is then true on the second.
    eyes.placements = 2;
    eyes.drop = ActivityOptions::DropTest::TouchEnded;
    eyes.bringIn = {
        Arrival::slide(cucumberBowlBack, design(678, 164)), Arrival::slide(cucumberBowlFront, design(677, 165)),
        Arrival::slide(cucumberTools[0], design(654, 150)), Arrival::slide(cucumberTools[1], design(693, 148))};
    // Built when the hint is wanted, so a covered eye gets no arrow. The arrow numbers, 1 and 2,
    // follow the eye's index and must agree with those hidden in onSuccess.
    eyes.hintNow = [this] {
        StepHint hint;
        for (int k = 0; k < 2; ++k) {
            if (!eyeCucumbers[k]->isVisible()) {
                hint.arrows.push_back({k + 1, StagePoint::of(eyeCucumbers[k])});
            }
        }
        return hint;
    };
    eyes.plan = pieceJump(SuccessPlan::Then::HideAndShrink);
    eyes.plan.revealTarget = true;
    // The second drop must not move the step on by itself: the slices still have to rest and jump
    // off, and cucumbersRest calls completeStep after that.
    eyes.plan.advance = SuccessPlan::Advance::ByScene;
    eyes.onSuccess = [this](const StepDrop& drop) {
        ++cucumbersPlaced;
        if (hintLayer != nullptr) {
            // Takes away just the arrow of the eye now covered: a drop on eyeCucumbers[1] hides
            // arrow 2 and leaves arrow 1 for the other slice.
            hintLayer->HideMultiArrowHint(drop.target == eyeCucumbers[0] ? 1 : 2);
        }
        if (drop.completesStep) {
            cucumbersRest();
        }
    };

    // Steps 10 and 11 undress in the reverse order of steps 2 and 3. The tap goes to the worn
    // sprites themselves, which those steps made visible.
    StepRow& coverOff = steps.add(10, "remove the hair cover");
    tapAway(coverOff, headCover);
    coverOff.hint.arrows = {{1, StagePoint::of(headCover)}};
    StepRow& apronOff = steps.add(11, "remove the apron");
    tapAway(apronOff, bodyApron);
    apronOff.hint.arrows = {{1, StagePoint::of(bodyApron)}};

    StepRow& freeMakeup = steps.add(kFreeMakeupStep, "Let's change the jewellery");
    // No tools and no drop here: the panels are worked from onStepTouchBegan, outside the step
    // table.
    freeMakeup.gesture = StepRow::Gesture::Own;
}

// --- Steps 1 and 12 ------------------------------------------------------------------

StepHint MakeupView::pieceArrows(Sprite* bindi, std::span<Sprite* const> pieces) const {
    // Serves both directions: step 1 passes the worn pieces, step 12 those in the dish. A piece
    // keeps its number when others are gone, so with piece 2 hidden the arrows are 1, 3, 4, 5 and
    // 6, the last being the bindi.
    StepHint hint;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k]->isVisible()) {
            hint.arrows.push_back({static_cast<int>(k) + 1, StagePoint::of(pieces[k])});
        }
    }
    if (bindi->isVisible()) {
        hint.arrows.push_back({kPieces + 1, StagePoint::of(bindi)});
    }
    return hint;
}

// Steps 1 and 12 move the same six pieces between two sets of sprites, one worn and one in the
// dish. Nothing is handed over: the dragged sprite hides and its twin in the other set appears.
// placedCount runs through both steps, 6 after the first and 12 after the second.
void MakeupView::describePieceSteps() {
    StepTable& steps = stepTable();
    const float sy = designScaleY;
    // Piece k (1..5) or the bindi (6) of `from`, on its way to its twin.
    auto piece = [sy](int id, Sprite* node, Sprite* twin) {
        StepTool tool{.id = id,
                      .node = node,
                      .dragOffset = {0.0f, (id == kPieces + 1 ? 50.0f : 20.0f) * sy},
                      .heldZ = 1,
                      .needsLive = false,
                      .markedUsed = false,
                      .needsVisible = true};
        // The jump ends on the twin's exact place, wherever in the target the finger let go, so
        // the change from one sprite to the other does not show.
        tool.landOn = StagePoint::of(twin);
        return tool;
    };

    StepRow& off = steps.add(1, "Put jewellery and bindi in plate");
    // The bindi goes in first, so it is tools.front() below and the jewellery follows at index k +
    // 1.
    off.tools.push_back(piece(kPieces + 1, faceBindi, dishBindi));
    for (int k = 0; k < kPieces; ++k) {
        off.tools.push_back(piece(k + 1, faceJewellery[k], dishJewellery[k]));
        // All six pieces share the dish as their target, so the target cannot tell which sprite to
        // show. Each tool names its own twin instead.
        off.tools.back().reveals = {dishJewellery[k]};
    }
    off.tools.front().reveals = {dishBindi};
    off.target = DropTarget::rect(1012, 144, 119, 53);
    off.drop = ActivityOptions::DropTest::TouchEnded;
    off.placements = kPieces + 1;
    off.bringIn = {Arrival::slide(jewelleryDish, design(1080, 156))};
    off.hintNow = [this] { return pieceArrows(faceBindi, faceJewellery); };
    off.onPick = [this](const StepTool&) {
        if (hintLayer != nullptr) {
            // Once a piece is held, the hint points at the dish. Number 7 lies past the pieces'
            // own arrows, 1 to 6.
            hintLayer->ShowMultiArrowHint(7, jewelleryDish->getPosition());
        }
    };
    // Hidden in the dish's place, the piece goes back to where it was worn.
    off.plan = pieceJump(SuccessPlan::Then::HideAndReturn);
    off.plan.burstAt = StagePoint::of(jewelleryDish);
    // Step 1 is over only when the dish has left, so dishLeaves completes it rather than the last
    // drop.
    off.plan.advance = SuccessPlan::Advance::ByScene;
    off.onSuccess = [this](const StepDrop& drop) {
        ++placedCount;
        hideHints();
        if (drop.completesStep) {
            dishLeaves(true);
            return;
        }
        // The others' arrows again as the twin shows, once this piece is
        // hidden (its own sequence hides it first).
        drop.tool->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { showHint(); })));
    };

    StepRow& on = steps.add(12, "put on jewellery and bindi");
    on.tools.push_back(piece(kPieces + 1, dishBindi, faceBindi));
    for (int k = 0; k < kPieces; ++k) {
        on.tools.push_back(piece(k + 1, dishJewellery[k], faceJewellery[k]));
    }
    // Same order as on.tools, the bindi at 0 and piece k at k + 1, so one index joins each tool to
    // its place on the face.
    Sprite* twins[kPieces + 1] = {faceBindi};
    for (int k = 0; k < kPieces; ++k) {
        twins[k + 1] = faceJewellery[k];
    }
    for (std::size_t i = 0; i < on.tools.size(); ++i) {
        // Unlike the shared dish of step 1, a piece is accepted only at its own place, and only
        // until the worn twin shows.
        on.tools[i].targets = {DropTarget::box(twins[i]).openWhile(DropTarget::OpenWhile::Invisible)};
    }
    on.drop = ActivityOptions::DropTest::TouchEnded;
    on.placements = kPieces + 1;
    on.bringIn = {Arrival::slide(jewelleryDish, design(1080, 156)), Arrival::slide(dishBindi, design(1084, 180))};
    // These positions are read now, while the rows are described. After dishLeaves(true) the
    // sprites stand 1000 further right, and reading them then would bring them back to the wrong
    // place.
    for (int k = 0; k < kPieces; ++k) {
        // Back from where the dish took them, to their places in it.
        on.bringIn.push_back(Arrival::slide(dishJewellery[k], dishJewellery[k]->getPosition()));
    }
    on.hintNow = [this] { return pieceArrows(dishBindi, dishJewellery); };
    // `twins` is captured by value because the local array is gone by the time a piece is picked.
    // Id 6, the bindi, maps to entry 0; id 3 maps to entry 3, which is faceJewellery[2].
    on.onPick = [this, twins](const StepTool& tool) {
        if (hintLayer != nullptr) {
            hintLayer->ShowMultiArrowHint(1, twins[tool.id == kPieces + 1 ? 0 : tool.id]->getPosition());
        }
    };
    on.plan = pieceJump(SuccessPlan::Then::HideAndShrink);
    on.plan.revealTarget = true;
    on.plan.advance = SuccessPlan::Advance::ByScene;
    on.onSuccess = [this](const StepDrop& drop) {
        ++placedCount;
        hideHints();
        if (!drop.completesStep) {
            return;
        }
        dishLeaves(false);
        GameApplication::ShowInterstitial();
        // The 1.5 s wait equals the dish's 0.5 s pause and 1 s move, so the category panel starts
        // in just as step 12 completes.
        decoration.categoryPanel->runAction(
            Sequence::create(DelayTime::create(1.5f), EaseBackOut::create(MoveTo::create(1.0f, Vec2{0.0f, 0.0f}))));
    };
}

void MakeupView::dishLeaves(bool withPieces) {
    // The number is kept by value for the callback 1.5 s later, so it completes the step that
    // started the exit.
    const int step = currentStep;
    const Vec2 away{1000.0f, 0.0f};
    jewelleryDish->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, away),
                                              CallFunc::create([this, step] { completeStep(step); })));
    // At the end of step 12 the dish copies are already hidden, and the dish goes alone.
    if (!withPieces) {
        return;
    }
    std::vector<Sprite*> pieces(dishJewellery.begin(), dishJewellery.end());
    pieces.push_back(dishBindi);
    // The pieces are not children of the dish. The same pause, time and distance make them seem to
    // ride in it; the dish's sequence alone completes the step.
    for (Sprite* p : pieces) {
        p->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, away)));
    }
}

// --- Steps 4 to 9 --------------------------------------------------------------------

void MakeupView::describeWorkSteps() {
    StepTable& steps = stepTable();
    const float sx = designScaleX;
    const float sy = designScaleY;
    // All five rows rub over faceMask, even while it is fully transparent, since it marks the area
    // of the face. With the plan set to own(), the scene ends the work itself through endWork:
    // four rows from their drag handlers, the steam row from onSuccess.
    auto work = [&](int step, const char* text, StepTool tool, int moves) -> StepRow& {
        StepRow& row = steps.add(step, text);
        row.gesture = StepRow::Gesture::Rub;
        row.hint = dragHint(tool.node, faceMask);
        row.tools = {tool};
        row.rubOver = faceMask;
        row.rubMoves = moves;
        row.plan = SuccessPlan::own();
        return row;
    };

    StepRow& mask = work(4, "apply face mask",
                         {.id = 4,
                          .node = brushTool,
                          .dragOffset = {-40.0f, -40.0f * sy},
                          .useProbe = true,
                          .probeOffset = {-80.0f, -130.0f * sy},
                          .needsLive = false,
                          .needsVisible = true},
                         kMaskOnMoves);
    mask.bringIn = {Arrival::slide(maskBowlBack, design(678, 164)), Arrival::slide(maskBowlFront, design(677, 165)),
                    Arrival::slide(maskPaste, design(678, 174)), Arrival::slide(brushTool, design(708, 237))};
    mask.onDrag = [this](const Vec2&) { brushMask(); };

    StepRow& shower = work(5, "remove face mask",
                           {.id = 5,
                            .node = showerTool,
                            .dragOffset = {-60.0f, 70.0f},
                            .useProbe = true,
                            .probeOffset = {-150.0f * sx, 50.0f * sy}},
                           kMaskOffMoves);
    shower.bringIn = {Arrival::slide(showerTool, design(1054, 208))};
    shower.onDrag = [this](const Vec2&) { showerMask(); };

    // One towel serves steps 6 and 9. Each row gets a copy, so changing the id for step 9 leaves
    // step 6 alone.
    const StepTool towel{
        .id = 6, .node = towelTool, .dragOffset = {0.0f, 70.0f}, .useProbe = true, .probeOffset = {0.0f, 50.0f * sy}};
    // 36 - 18 = 18 moves, one for each drop, since a move wipes one drop at most.
    StepRow& wipe = work(6, "apply towel on face", towel, kFirstWipeEnds - kDrops);
    wipe.bringIn = {Arrival::slide(towelTool, design(1086, 291))};
    wipe.onDrag = [this](const Vec2&) { wipeDrops(kFirstWipeEnds, true); };

    StepRow& steam = work(8, "give some steam", {.id = 8, .node = steamerTool}, kSteamMoves);
    // The moves are counted in steamCount, so the drag handler only has to keep the sound going.
    steam.rubCount = &steamCount;
    steam.bringIn = {Arrival::slide(steamerTool, design(1056, 243))};
    steam.onDrag = [this](const Vec2&) { playTimedLoop("HairDryerSound.mp3", false, 1.38f); };
    steam.onSuccess = [this](const StepDrop&) {
        // The steam leaves drops on the face once the steamer is gone.
        steamerTool->runAction(Sequence::create(MoveBy::create(0.5f, Vec2{1800.0f * designScaleX, 0.0f}),
                                                DelayTime::create(0.0f),
                                                CallFunc::create([this] { setOpacity(waterDrops, 255); })));
        // dropCount stays at 36 here. The drops lit again above are what step 9 wipes to bring it
        // from 36 to 54.
        endWork({.burstAt = faceMask->getPosition()});
    };

    StepRow& again = work(9, "wipe the face", towel, kSecondWipeEnds - kFirstWipeEnds);
    again.tools.front().id = 9;
    again.bringIn = {Arrival::slide(towelTool, design(1086, 291))};
    again.onDrag = [this](const Vec2&) { wipeDrops(kSecondWipeEnds, false); };
}

void MakeupView::brushMask() {
    playTimedLoop("comb.mp3", false, 2.0f);
    // Each drag move adds one step of opacity while the probe is on the mask. Everything below
    // runs once, on the move that finds the mask at its limit.
    if (opacityMove(faceMask, probeBox(), kMaskOn) != OpacityMove::Ended) {
        return;
    }
    endWork({.burstAt = faceMask->getPosition(), .gate = 1.0f});
    const Vec2 away{1500.0f * designScaleX, 0.0f};
    for (Sprite* node : {maskBowlBack, maskBowlFront, maskPaste}) {
        node->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, away)));
    }
    // The brush spends the first 0.5 s going back to the bowl while the bowl waits, then both
    // leave together. The whole exit takes 1 s, as long as the gate.
    brushTool->runAction(Sequence::create(MoveTo::create(0.5f, design(708, 237)), MoveBy::create(0.5f, away)));
}

void MakeupView::showerMask() {
    // The timer node is the probe (timerIsProbe), so its scale sets how much of the face a move
    // reaches. It must be set before probeBox() is read; the towel uses half this size.
    timerNode->setScale(1.0f);
    playTimedLoop("shower.mp3", false, 3.11f);
    const Rect probe = probeBox();
    // One move lights at most one dry drop, the first found under the probe, and a negative result
    // means there was none. The mask fades independently of this.
    if (turnFirst(waterDrops, probe, 0, 255) >= 0) {
        ++dropCount;
    }
    if (opacityMove(faceMask, probe, kMaskOff) != OpacityMove::Ended) {
        return;
    }
    endWork({.tool = showerTool, .burstAt = faceMask->getPosition(), .hidesShowerWater = true, .gate = 1.0f});
    // However many the shower reached, the whole face is wet now.
    setOpacity(waterDrops, 255);
    // The towel counts on from here to 36, so the count must match the 18 drops now lit. Left at
    // 11, say, it would ask for 25 wipes with only 18 drops to wipe.
    dropCount = kDrops;
}

void MakeupView::wipeDrops(int completesAt, bool hidesShowerWater) {
    timerNode->setScale(0.5f);
    playTimedLoop("4_towel.mp3", false, 0.5f);
    // Looks for a drop still at 255 under the probe and clears it. Rubbing a dry spot plays the
    // sound but counts nothing.
    if (turnFirst(waterDrops, probeBox(), 255, 0) < 0) {
        return;
    }
    // Step 6 goes from 18 to 36 and step 9 from 36 to 54, so the wipe of the last lit drop is the
    // one that passes this test.
    if (++dropCount < completesAt) {
        return;
    }
    endWork(
        {.tool = towelTool, .burstAt = faceMask->getPosition(), .hidesShowerWater = hidesShowerWater, .gate = 1.0f});
}

void MakeupView::cucumbersRest() {
    // The slices rest on the eyes for 5.5 s and jump off; the gate holds
    // for the whole 7 s.
    auto jumpOff = CallFunc::create([this] {
        for (Sprite* eye : eyeCucumbers) {
            // Each slice drops straight down at its own x. The pause and the jump take 1 s of the
            // 1.5 s left after jumpOff, so both are gone 0.5 s before the step completes.
            eye->runAction(Sequence::create(DelayTime::create(0.5f),
                                            JumpTo::create(0.5f, Vec2{eye->getPositionX(), -300.0f}, 100.0f, 1)));
        }
    });
    const int step = currentStep;
    // One sequence on the background times the whole rest, apart from the slices' and bowls' own
    // moves: 5.5 s, the jump started, 1.5 s more, then completeStep.
    backgroundSprite->runAction(Sequence::create(DelayTime::create(5.5f), jumpOff, DelayTime::create(1.5f),
                                                 CallFunc::create([this, step] { completeStep(step); })));
    const Vec2 away{1000.0f, 0.0f};
    for (Sprite* bowl : {cucumberBowlBack, cucumberBowlFront}) {
        bowl->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, away)));
    }
}
