/*
 * Runs a hair-washing activity as a table of 22 numbered steps in which sprite opacity doubles as
 * progress. buildStage() creates the sprites, most of the hair effects at opacity 0, and parks the
 * tools off to the right; describeSteps() must come after it, because the rows and wash passes
 * copy those sprite pointers. Steps 3 to 16 are one seven-step wash described twice from a
 * WashPass. On a drag, a step's callback tests the probe or finger against its sprites, shifts
 * their opacity and counts the finished ones, and the last one ends the step. Later steps start
 * from the opacities, tags and counts earlier ones left, so the end values matter as much as the
 * steps.
 */
#include "activities/grooming/HairWashView.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"

using namespace engine;

namespace {

using End = OpacityCounter::End;
using Past = OpacityCounter::Past;
using Mark = OpacityCounter::Mark;

// Below 250 up by one; found at 250 it becomes 255.
constexpr OpacityCounter kBrushUp{1, 250, End::OnFinding, Past::Wrap, 255, Mark::Opacity};
// Below 200 up by 50; found at 200 it becomes 255.
constexpr OpacityCounter kFoamUp{50, 200, End::OnFinding, Past::Wrap, 255, Mark::Opacity};
// Below 250 up by 5; found at 250 it becomes 255.
constexpr OpacityCounter kSpreadUp{5, 250, End::OnFinding, Past::Wrap, 255, Mark::Opacity};
// Above 5 down by 5; found at 5 or less it becomes 0.
constexpr OpacityCounter kFiveDown{-5, 5, End::OnFinding, Past::Wrap, 0, Mark::Opacity};

constexpr int kRubMoves = 150;
// Shared by wet(), wash() and rinse(), so the three shower steps time their sound loop alike.
constexpr float kShowerSeconds = 3.11f;

// These tables are indexed in step with the sprite arrays of the header: clearSet() runs to the
// array's size, not the table's. A table with fewer entries than its array would be read past its
// end, so change both sizes together.
const Vec2 kDropsA[10] = {{569, 499}, {569, 570}, {595, 638}, {617, 706}, {679, 697},
                          {725, 728}, {756, 648}, {791, 568}, {761, 500}, {778, 446}};
const Vec2 kShampooA[4] = {{636, 719}, {714, 701}, {568, 553}, {780, 536}};
// The order here is also a priority: spread() gives a move to the first patch in this order that
// takes it, so where patches overlap the earlier one fills first.
const Vec2 kFoamA[25] = {{576, 430}, {575, 477}, {553, 493}, {571, 534}, {576, 572}, {582, 625}, {594, 658},
                         {625, 686}, {622, 705}, {652, 723}, {665, 697}, {683, 721}, {713, 699}, {725, 670},
                         {737, 674}, {751, 636}, {773, 609}, {763, 576}, {784, 568}, {753, 524}, {790, 515},
                         {762, 482}, {780, 469}, {756, 444}, {760, 412}};
const Vec2 kConditionerA[5] = {{571, 519}, {585, 631}, {671, 718}, {756, 633}, {773, 512}};
const Vec2 kDropsB[15] = {{667, 715}, {601, 676}, {664, 638}, {725, 670}, {733, 586},
                          {647, 568}, {591, 597}, {571, 523}, {617, 471}, {693, 509},
                          {772, 517}, {731, 437}, {669, 410}, {606, 386}, {720, 372}};
const Vec2 kShampooB[7] = {{666, 701}, {743, 654}, {594, 615}, {635, 547}, {721, 521}, {700, 421}, {601, 433}};
const Vec2 kFoamB[35] = {{667, 723}, {627, 707}, {598, 674}, {709, 705}, {738, 670}, {670, 662}, {589, 627},
                         {574, 580}, {564, 536}, {558, 491}, {642, 626}, {639, 582}, {619, 540}, {612, 487},
                         {714, 621}, {693, 584}, {684, 537}, {669, 498}, {760, 616}, {759, 579}, {736, 543},
                         {772, 523}, {723, 498}, {771, 486}, {753, 457}, {745, 414}, {739, 383}, {697, 452},
                         {641, 451}, {581, 449}, {588, 402}, {639, 410}, {681, 402}, {678, 370}, {617, 371}};
const Vec2 kConditionerB[8] = {{593, 626}, {580, 522}, {667, 690}, {671, 477},
                               {613, 391}, {730, 392}, {755, 627}, {774, 515}};

// The spots still open, arrows 1.. at each one's position + (0, -40).
StepHint spotArrows(std::span<Sprite* const> spots) {
    StepHint hint;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Tag 1 marks a spot already poured. Arrow numbers come from the index, not from the
        // number of open spots: with spots 0 and 2 of four poured, arrows 2 and 4 remain, which
        // are the numbers pour() uses to hide them.
        if (spots[i]->getTag() != 1) {
            hint.arrows.push_back({static_cast<int>(i) + 1, StagePoint::of(spots[i], {0.0f, -40.0f})});
        }
    }
    return hint;
}

}  // namespace

// --- Stage ---------------------------------------------------------------------

Sprite* HairWashView::addTool(const char* file, float homeX, float homeY) {
    Sprite* tool = addSprite(file, homeX, homeY);
    // The tool waits 1000 units right of its home until its step's bring-in slides it into place.
    // The shift is added after addSprite() has placed the sprite, and is not multiplied by the
    // design scale.
    tool->setPositionX(tool->getPositionX() + 1000.0f);
    return tool;
}

void HairWashView::buildStage() {
    timerNode->setPosition(design(670, 439));
    timerNode->setLocalZOrder(100);
    // The options make this node the probe, so its scale sets how much hair a tool reaches. It
    // starts at half the design scale; wet(), wash(), rinse() and dry() set it to 1 before they
    // take the probe box.
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);

    backHair = addSprite("HW_BackHair.png", 670, 525);
    // Starts clear because brushing is what reveals it, together with the two front pieces below.
    backHair->setOpacity(0);
    characterSprite = addSprite("HW_Char.png", 658, 385);
    apronWorn = addSprite("HW_Apron2.png", 669, 359);
    // Stays hidden while it serves as the drop target of step 2, whose success plan reveals it.
    apronWorn->setVisible(false);
    const Vec2 piecesAt[2] = {{592, 574}, {747, 566}};
    for (int k = 0; k < 2; ++k) {
        hairPieces[k] = addSprite("HW_Hair" + std::to_string(k + 1) + ".png", piecesAt[k].x, piecesAt[k].y);
        hairPieces[k]->setOpacity(0);
    }
    const Vec2 sinksAt[2] = {{679, 153}, {655, 210}};
    for (int k = 0; k < 2; ++k) {
        sinkSprites[k] = addSprite("HW_Sink" + std::to_string(k + 1) + ".png", sinksAt[k].x, sinksAt[k].y);
    }
    auto clear = [this](const char* file, Vec2 at) {
        Sprite* sprite = addSprite(file, at.x, at.y);
        sprite->setOpacity(0);
        return sprite;
    };
    // Takes the array as a generic reference so that one helper serves sets of 4 to 35 sprites;
    // `places` carries no length of its own.
    auto clearSet = [&clear](auto& sprites, const char* file, const Vec2* places) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i] = clear(file, places[i]);
        }
    };

    wetLayerA = clear("HW_Water.png", {672, 559});
    clearSet(dropsA, "HW_Drops.png", kDropsA);
    clearSet(shampooSpotsA, "HW_ShampooDrop.png", kShampooA);
    clearSet(foamA, "HW_Foam.png", kFoamA);
    clearSet(conditionerSpotsA, "HW_Conditioner1.png", kConditionerA);
    // The indexes belong to the order of kConditionerA: spot 2 lies near the middle at x 671 and
    // is turned, while spots 3 and 4 at x 756 and 773 are on the right and mirrored. Reordering
    // the table means changing these lines too.
    conditionerSpotsA[2]->setRotation(90.0f);
    conditionerSpotsA[3]->setFlippedX(true);
    conditionerSpotsA[4]->setFlippedX(true);
    conditionerSpreadA = clear("HW_ConditionerSpread.png", {675, 564});
    // Uses the same picture as the back hair but stays hidden until the first towel step swaps it
    // in. It is needed before and after that as well: the shower hints point at it from step 3,
    // and the dryer of step 19 is still rubbed over it once it is hidden again.
    wetHair = addSprite("HW_BackHair.png", 672, 543);
    wetHair->setVisible(false);

    wetLayerB = clear("HW_Water2.png", {679, 511});
    clearSet(dropsB, "HW_Drops.png", kDropsB);
    clearSet(shampooSpotsB, "HW_ShampooDrop.png", kShampooB);
    clearSet(foamB, "HW_Foam.png", kFoamB);
    clearSet(conditionerSpotsB, "HW_Conditioner1.png", kConditionerB);
    // Spots 2 to 5 of kConditionerB lie between x 613 and 730 and are turned; 6 and 7, at x 755
    // and 774, are mirrored like the right-hand ones of the first pass.
    for (int k = 2; k <= 5; ++k) {
        conditionerSpotsB[k]->setRotation(90.0f);
    }
    conditionerSpotsB[6]->setFlippedX(true);
    conditionerSpotsB[7]->setFlippedX(true);
    conditionerSpreadB = clear("HW_ConditionerSpread.png", {677, 582});

    hairBrushTool = addTool("HW_Brush.png", 1031, 241);
    apronTool = addTool("HW_Apron1.png", 1164, 271);
    showerTool = addTool("HW_Shower.png", 1107, 271);
    showerWater = Sprite::create("HW_ShowerWater1.png");
    // A position in the shower's own coordinates, since the water is its child and moves with it.
    showerWater->setPosition({-36.0f, 43.0f});
    showerWater->setVisible(false);
    showerTool->addChild(showerWater);
    shampooBottle = addTool("HW_Shampoo.png", 1043, 261);
    conditionerBottle = addTool("HW_ConditionerBottle1.png", 1035, 246);
    towelTool = addTool("HW_Towel.png", 1144, 346);
    dryerTool = addTool("HW_HairDryer.png", 1107, 280);
    combTool = addTool("HW_Comb.png", 1149, 270);
}

// The spans and counter addresses refer to members of this view, so a copied pass still works on
// the same sprites and counts. A rise of 25.5 is cut to an integer on each drop: 0, 25, 50 and so
// on, which leaves the layer at 250 after ten drops. Foam at 255 takes 50 falls of 5 to reach 5,
// and the next find clears it.
HairWashView::WashPass HairWashView::firstPass() {
    return {.firstStep = 3,
            .wetLayer = wetLayerA,
            .drops = dropsA,
            .shampooSpots = shampooSpotsA,
            .foam = foamA,
            .conditionerSpots = conditionerSpotsA,
            .conditionerSpread = conditionerSpreadA,
            .dropCount = &dropCountA,
            .shampooCount = &shampooCountA,
            .foamCount = &foamCountA,
            .conditionerCount = &conditionerCountA,
            .wetRise = 25.5f,
            .washClearAt = 5,
            .washFall = 5,
            .rubLowersDrops = false,
            .towelSwapsHair = true,
            .spreadHintY = 690.0f};
}

// Fifteen drops at 17 bring the wet layer to exactly 255. Foam fades twice as fast here: 25 falls
// of 10 take a patch from 255 to 5, and the 26th find clears it, since 5 is below the limit of 10.
HairWashView::WashPass HairWashView::secondPass() {
    return {.firstStep = 10,
            .wetLayer = wetLayerB,
            .drops = dropsB,
            .shampooSpots = shampooSpotsB,
            .foam = foamB,
            .conditionerSpots = conditionerSpotsB,
            .conditionerSpread = conditionerSpreadB,
            .dropCount = &dropCountB,
            .shampooCount = &shampooCountB,
            .foamCount = &foamCountB,
            .conditionerCount = &conditionerCountB,
            .wetRise = 17.0f,
            .washClearAt = 10,
            .washFall = 10,
            .rubLowersDrops = true,
            .towelSwapsHair = false,
            .spreadHintY = 640.0f};
}

// --- Steps -----------------------------------------------------------------------

void HairWashView::describeSteps() {
    StepTable& steps = stepTable();
    const float sx = designScaleX;
    const float sy = designScaleY;

    // Each row is filled in before the next one is added, here and in describePass(), so the code
    // does not depend on a row reference staying valid while the table grows.
    StepRow& open = steps.add(1, "open the hair");
    open.tools = {{.id = 1,
                   .node = hairBrushTool,
                   .dragOffset = {-50.0f * sx, 70.0f * sy},
                   .useProbe = true,
                   .probeOffset = {-100.0f * sx, 140.0f * sx}}};
    open.bringIn = {Arrival::slide(hairBrushTool, firstEntry(hairBrushTool))};
    open.hintNow = [this] {
        StepHint hint;
        for (int k = 0; k < 2; ++k) {
            // 255 is the value kBrushUp ends on, so a piece that is only partly brushed, at most
            // 250, still gets its arrow.
            if (hairPieces[k]->getOpacity() == 255) {
                continue;
            }
            const StagePoint at = StagePoint::of(hairPieces[k], {0.0f, 60.0f});
            // The first unfinished piece sets the path from the brush; a second one adds just its
            // arrow.
            if (hint.kind == StepHint::Kind::None) {
                hint.kind = StepHint::Kind::OneWay;
                hint.from = StagePoint::of(hairBrushTool, {10.0f, -30.0f});
                hint.to = at;
            }
            hint.arrows.push_back({k + 1, at});
        }
        return hint;
    };
    open.onDrag = [this](const Vec2&) { brushHair(); };

    StepRow& apron = steps.add(2, "put apron");
    apron.tools = {{.id = 2, .node = apronTool, .markedUsed = false}};
    apron.target = DropTarget::box(apronWorn);
    // Overrides the screen's own drop test, which works while the touch moves: the apron is tested
    // when the finger lifts.
    apron.drop = ActivityOptions::DropTest::TouchEnded;
    apron.hint = dragHint(apronTool, apronWorn);
    apron.bringIn = {Arrival::slide(apronTool, firstEntry(apronTool))};
    apron.plan.motion = SuccessPlan::Motion::Jump;
    apron.plan.motionTime = 0.3f;
    apron.plan.jumpHeight = 40.0f;
    apron.plan.then = SuccessPlan::Then::Shrink;
    apron.plan.revealTarget = true;
    apron.plan.burstAt = StagePoint::of(apronTool);
    apron.plan.completeDelay = 0.5f;

    // The two calls fill rows 3 to 9 and 10 to 16. The rows below carry on from 17, so a step
    // added to the pass would shift the second pass's firstStep and the later numbers.
    describePass(firstPass());
    describePass(secondPass());

    // Comb and dryers: 150 moves over the wet hair each.
    auto rub = [&](int step, const char* text, Sprite* tool, int* count, const char* sound, float seconds, float leaveX,
                   float nextAfter) -> StepRow& {
        // The stored callbacks outlive this call, so they capture the sound, times and tool by
        // value; capturing the parameters by reference would leave them dangling. The plan is
        // `own`, which leaves the ending to onSuccess and its endWork(). The row is returned so
        // the caller can add its bring-in or replace a handler.
        StepRow& row = steps.add(step, text);
        row.gesture = StepRow::Gesture::Rub;
        row.tools = {{.id = step, .node = tool}};
        row.rubCount = count;
        row.rubMoves = kRubMoves;
        row.rubOver = wetHair;
        row.hint = dragHint(tool, wetHair);
        row.plan = SuccessPlan::own();
        row.onDrag = [this, sound, seconds](const Vec2&) { playTimedLoop(sound, false, seconds); };
        row.onSuccess = [this, tool, leaveX, nextAfter](const StepDrop&) {
            endWork({.tool = tool, .leaveX = leaveX, .burstAt = wetHair->getPosition(), .nextAfter = nextAfter});
        };
        return row;
    };
    rub(17, "comb the hair to remove tangles", combTool, &combMoveCount, "comb.mp3", 2.0f, 1500.0f, 0.5f).bringIn = {
        Arrival::slide(combTool, design(1149, 270))};
    StepRow& blow = rub(18, "blow dry it", dryerTool, &dryMoveCount1, "HairDryerSound.mp3", 1.38f, 1800.0f, 2.5f);
    blow.bringIn = {Arrival::slide(dryerTool, design(1107, 280))};
    // The first dryer brings the dry hair back as the next step comes.
    blow.onSuccess = [this](const StepDrop&) {
        // Replaces the handler rub() has just set and repeats its leave distance and delay, adding
        // the hair swap. A change to the numbers passed to rub() above has to be made here too.
        endWork({.tool = dryerTool,
                 .leaveX = 1800.0f,
                 .burstAt = wetHair->getPosition(),
                 .nextAfter = 2.5f,
                 .beforeNext = [this] { swapHair(false); }});
    };
    StepRow& again = rub(19, "blow dry hair", dryerTool, &dryMoveCount2, "HairDryerSound.mp3", 1.38f, 1800.0f, 2.5f);
    again.bringIn = {Arrival::slide(dryerTool, design(1107, 280))};
    again.missStays = true;

    // The comb's own tip is the probe, at the finger.
    const StepTool comb{.id = 20, .node = combTool, .useProbe = true};
    StepRow& pieces = steps.add(20, "comb the hair to remove tangles");
    pieces.tools = {comb};
    pieces.bringIn = {Arrival::slide(combTool, design(1149, 270))};
    pieces.missStays = true;
    pieces.hintNow = [this] {
        StepHint hint;
        for (int k = 0; k < 2; ++k) {
            // Combing ends at exactly 0, so an arrow stays on a piece through its last faint value
            // of 5.
            if (hairPieces[k]->getOpacity() != 0) {
                hint.arrows.push_back({k + 1, StagePoint::of(hairPieces[k])});
            }
        }
        return hint;
    };
    pieces.onDrag = [this](const Vec2&) { combPieces(); };

    StepRow& off = steps.add(21, "tap to remove apron");
    tapAway(off, apronWorn);
    off.hint = StepHint::press(StagePoint::at(design(675, 385)));

    StepRow& last = steps.add(22, "comb the hair");
    last.tools = {comb};
    // The row holds its own copy of the comb, so giving it this step's number leaves the tool of
    // step 20 with id 20.
    last.tools.front().id = 22;
    last.bringIn = {Arrival::slide(combTool, design(1149, 270))};
    last.missStays = true;
    // A finger still down from the apron's tap ends as that tap's release would.
    last.ownDragMisses = true;
    last.hintNow = [this] {
        StepHint hint;
        // The single arrow has a fixed place and number 1, the number combBackHair() hides.
        if (backHair->getOpacity() != 0) {
            hint.arrows.push_back({1, StagePoint::at(design(765, 523))});
        }
        return hint;
    };
    last.onDrag = [this](const Vec2&) { combBackHair(); };
}

// Adds the seven rows of one wash, numbered from `firstStep`. The callbacks copy `pass` because
// the argument is a temporary that ends with the call. Tools make their first entry in the first
// pass; in the second they slide to fixed points that repeat the homes given in buildStage(), so
// move both together.
void HairWashView::describePass(const WashPass& pass) {
    StepTable& steps = stepTable();
    const int first = pass.firstStep;
    const bool isFirst = first == 3;
    const float sx = designScaleX;
    const float sy = designScaleY;
    // The shower and the towel sit (-60, 70) off the finger, their probe
    // (-150, 50) off it at scale 1; the bottles at the finger, theirs (30, 70).
    auto wetTool = [&](int step, Sprite* node) {
        return StepTool{.id = step,
                        .node = node,
                        .dragOffset = {-60.0f, 70.0f},
                        .useProbe = true,
                        .probeOffset = {-150.0f * sx, 50.0f * sy}};
    };
    auto bottle = [&](int step, Sprite* node) {
        return StepTool{.id = step, .node = node, .useProbe = true, .probeOffset = {30.0f, 70.0f * sy}};
    };
    const Arrival showerHome = Arrival::slide(showerTool, design(1107, 271));

    StepRow& wetting = steps.add(first, "wet the hair");
    wetting.tools = {wetTool(first, showerTool)};
    wetting.hint = dragHint(showerTool, wetHair);
    wetting.bringIn = {isFirst ? Arrival::slide(showerTool, firstEntry(showerTool)) : showerHome};
    wetting.onDrag = [this, pass](const Vec2&) { wet(pass); };

    StepRow& shampoo = steps.add(first + 1, "put some shampoo");
    shampoo.tools = {bottle(first + 1, shampooBottle)};
    shampoo.hintNow = [spots = pass.shampooSpots] { return spotArrows(spots); };
    shampoo.bringIn = {isFirst ? Arrival::slide(shampooBottle, firstEntry(shampooBottle))
                               : Arrival::slide(shampooBottle, design(1043, 261))};
    shampoo.onDrag = [this, pass](const Vec2&) {
        pour(pass.shampooSpots, *pass.shampooCount, shampooBottle, {-29.0f, -91.0f}, {-29.0f, -91.0f}, false);
    };

    // The finger spreads without a pick: the bottle's end left it dragging,
    // and a release keeps it so.
    StepRow& foam = steps.add(first + 2, "spread the shampoo");
    foam.gesture = StepRow::Gesture::Own;
    foam.ownDragMisses = true;
    foam.ownDragStaysHeld = true;
    foam.hint =
        StepHint::oneWay(StagePoint::at(design(581, pass.spreadHintY)), StagePoint::at(design(751, pass.spreadHintY)));
    foam.onDrag = [this, pass](const Vec2& point) { spread(pass, point); };

    StepRow& washing = steps.add(first + 3, "wash the hair");
    washing.tools = {wetTool(first + 3, showerTool)};
    washing.hint = dragHint(showerTool, wetHair);
    washing.bringIn = {showerHome};
    washing.onDrag = [this, pass](const Vec2&) { wash(pass); };

    // Poured spot by spot with the bottle, then rubbed in with the finger.
    StepRow& conditioner = steps.add(first + 4, "add conditioner");
    conditioner.tools = {bottle(first + 4, conditionerBottle)};
    conditioner.hintNow = [this, pass] {
        // The first spot's tag is the switch between the two halves of this step. pour() sets it
        // to 2 once the bottle has left; from then on the hint is the finger's sweep, and the drag
        // handler below makes the same test to choose rubbing over pouring.
        if (pass.conditionerSpots.front()->getTag() != 2) {
            return spotArrows(pass.conditionerSpots);
        }
        return StepHint::oneWay(StagePoint::at(design(581, pass.spreadHintY)),
                                StagePoint::at(design(751, pass.spreadHintY)));
    };
    if (isFirst) {
        conditioner.bringIn = {Arrival::slide(conditionerBottle, firstEntry(conditionerBottle))};
    } else {
        // The first pass's last pour left the bottle at scale 0.
        conditioner.bringIn = {Arrival::scaleIn(conditionerBottle),
                               Arrival::slide(conditionerBottle, design(1035, 246))};
    }
    conditioner.onDrag = [this, pass](const Vec2& point) {
        if (pass.conditionerSpots.front()->getTag() == 2) {
            rubConditioner(pass, point);
        } else {
            pour(pass.conditionerSpots, *pass.conditionerCount, conditionerBottle, {-19.0f, -75.0f}, {-9.0f, -45.0f},
                 true);
        }
    };

    // Shares its spoken text with the wash three steps earlier but runs rinse(), which fades the
    // conditioner and leaves the foam alone.
    StepRow& rinsing = steps.add(first + 5, "wash the hair");
    rinsing.tools = {wetTool(first + 5, showerTool)};
    rinsing.hint = dragHint(showerTool, wetHair);
    rinsing.bringIn = {showerHome};
    rinsing.onDrag = [this, pass](const Vec2&) { rinse(pass); };

    StepRow& towel = steps.add(first + 6, "dry the hair with towel");
    towel.tools = {wetTool(first + 6, towelTool)};
    towel.hint = dragHint(towelTool, wetHair);
    towel.bringIn = {isFirst ? Arrival::slide(towelTool, firstEntry(towelTool))
                             : Arrival::slide(towelTool, design(1144, 346))};
    towel.onDrag = [this, pass](const Vec2&) { dry(pass); };
}

// --- What each move does -------------------------------------------------------------

void HairWashView::brushHair() {
    playTimedLoop("comb.mp3", false, 2.0f);
    const Rect probe = probeBox();
    // The result is ignored: the back hair fades in along the way, and the step's end depends on
    // the two pieces alone.
    opacityMove(backHair, probe, kBrushUp);
    for (int k = 0; k < 2; ++k) {
        // One move can advance both pieces. A piece needs 250 finds to climb from 0 to 250, and
        // the next find sets 255 and reports Ended.
        if (opacityMove(hairPieces[k], probe, kBrushUp) != OpacityMove::Ended) {
            continue;
        }
        if (hintLayer != nullptr) {
            hintLayer->HideMultiArrowHint(k + 1);
        }
        particleLayer->showParticle(hairPieces[k]->getPosition(), false, 0.0f);
        if (++openedPieceCount == 2) {
            // The brush may have passed over the back hair less often than over the pieces, so it
            // is made opaque here. Steps 20 to 22 rely on the hair being full before it is combed
            // away.
            backHair->setOpacity(255);
            endWork({.tool = hairBrushTool, .stopsSound = false});
            return;
        }
    }
}

void HairWashView::wet(const WashPass& pass) {
    timerNode->setScale(1.0f);
    playTimedLoop("shower.mp3", false, kShowerSeconds);
    // At most one drop turns per move, even if the probe covers several. A negative result means
    // that none did, and the wet layer and count stay as they are.
    if (turnFirst(pass.drops, probeBox(), 0, 255) < 0) {
        return;
    }
    // The cast drops the fraction, so the next rise starts from the cut value: 25 + 25.5 gives 50,
    // not 51.
    pass.wetLayer->setOpacity(static_cast<int>(static_cast<float>(pass.wetLayer->getOpacity()) + pass.wetRise));
    if (++*pass.dropCount == static_cast<int>(pass.drops.size())) {
        showerDone(showerTool);
    }
}

void HairWashView::pour(std::span<Sprite* const> spots, int& count, Sprite* bottle, Vec2 besideSpot, Vec2 besideLast,
                        bool conditioner) {
    const Rect probe = probeBox();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Sprite* spot = spots[i];
        // A poured spot is skipped by its tag, not its opacity, because it is still clear during
        // the 0.2 second wait before its fade.
        if (spot->getTag() == 1 || !probe.intersectsRect(spot->getBoundingBox())) {
            continue;
        }
        // Kept by value for the shampoo's ending, which runs 1.7 seconds later and must complete
        // the step the pouring belonged to.
        const int step = currentStep;
        if (hintLayer != nullptr) {
            hintLayer->HideMultiArrowHint(static_cast<int>(i) + 1);
        }
        const bool last = ++count == static_cast<int>(spots.size());
        // A new pick for every spot; the last one ends the step's pouring.
        endDrag(last);
        spot->setTag(1);
        spot->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.5f, 255), CallFunc::create([] {
                                             AudioEngine::instance().playEffect("shampoo_pour.mp3");
                                         })));
        particleLayer->showParticle(spot->getPosition(), false, 0.7f);
        if (!last) {
            // Covers the 0.2 second wait and 0.5 second fade of the spot, so the next pour comes
            // after this one has appeared.
            holdGate(0.7f);
            bottle->runAction(MoveTo::create(0.2f, spot->getPosition() + besideSpot));
            return;
        }
        // Matches the bottle's exit: 0.2 to reach the spot, 1.0 waiting there and 0.5 to slide
        // away. A change to one of these times needs the same change here.
        holdGate(1.7f);
        std::vector<FiniteTimeAction*> leave{MoveTo::create(0.2f, spot->getPosition() + besideLast),
                                             DelayTime::create(1.0f),
                                             MoveBy::create(0.5f, Vec2{1500.0f * designScaleX, 0.0f})};
        if (conditioner) {
            // The rub follows in the same step, with the finger.
            leave.push_back(ScaleTo::create(0.0f, 0.0f));
            // The sprite pointer is copied because the `spots` parameter is gone when this runs.
            // Setting the tag to 2 comes before showHint(), which would otherwise still get the
            // pouring hint. The drag flag lets the finger rub without picking up a tool.
            leave.push_back(CallFunc::create([this, first = spots.front()] {
                isDragging = true;
                first->setTag(2);
                showHint();
            }));
        } else {
            // The flag is set after completeStep(), so the spreading step starts with the finger
            // already dragging whatever the step change did to it.
            leave.push_back(CallFunc::create([this, step] {
                completeStep(step);
                isDragging = true;
            }));
        }
        bottle->runAction(Sequence::create(leave));
        return;
    }
}

void HairWashView::spread(const WashPass& pass, const Vec2& point) {
    playTimedLoop("shampoo_use.mp3", false, 1.0f);
    for (Sprite* patch : pass.foam) {
        const OpacityMove move = opacityMove(patch, pointBox(point), kFoamUp);
        // A patch that misses passes the move on to the next; the first one that takes it ends the
        // loop. A patch goes 0, 50, 100, 150, 200, 255 in five finds, so the 25 patches of the
        // first pass need at least 125 moves.
        if (move == OpacityMove::Missed) {
            continue;
        }
        if (move == OpacityMove::Ended && ++*pass.foamCount == static_cast<int>(pass.foam.size())) {
            if (hintLayer != nullptr) {
                hintLayer->HideHandHint();
            }
            for (Sprite* spot : pass.shampooSpots) {
                // The foam now covers the job of the poured spots, so they are hidden and shrunk
                // away.
                spot->setVisible(false);
                spot->setScale(0.0f);
            }
            endWork({.burstAt = backHair->getPosition(), .stopsSound = false, .gate = 1.0f, .nextOnGate = true});
        }
        return;
    }
}

void HairWashView::wash(const WashPass& pass) {
    timerNode->setScale(1.0f);
    playTimedLoop("shower.mp3", false, kShowerSeconds);
    const Rect probe = probeBox();
    // The pass stores the fall as a positive number, negated here. The limit must fit in a byte,
    // and the fall should not exceed the limit by more than one, or a patch just above it would be
    // lowered past 0.
    const OpacityCounter down{
        -pass.washFall, static_cast<std::uint8_t>(pass.washClearAt), End::OnFinding, Past::Wrap, 0, Mark::Opacity};
    bool cleared = false;
    // Unlike spread(), this has no early exit, so one move fades every patch the probe finds.
    for (Sprite* patch : pass.foam) {
        if (opacityMove(patch, probe, down) == OpacityMove::Ended) {
            ++*pass.foamCount;
            cleared = true;
        }
    }
    // Spreading counted each patch once, washing counts it again.
    if (cleared && *pass.foamCount == 2 * static_cast<int>(pass.foam.size())) {
        showerDone(showerTool);
    }
}

void HairWashView::rubConditioner(const WashPass& pass, const Vec2& point) {
    playTimedLoop("shampoo_use.mp3", false, 1.0f);
    const OpacityMove move = opacityMove(pass.conditionerSpread, pointBox(point), kSpreadUp);
    if (move == OpacityMove::Counted) {
        // The wet layer sinks by as much as the conditioner rises. Over the 50 counted moves it
        // goes from 250 to 0 in the first pass and from 255 to 5 in the second.
        pass.wetLayer->setOpacity(pass.wetLayer->getOpacity() - 5);
        changeOpacity(pass.conditionerSpots, -5);
        if (pass.rubLowersDrops) {
            changeOpacity(pass.drops, -5);
        }
        return;
    }
    if (move != OpacityMove::Ended) {
        return;
    }
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    // Clears what the steps of 5 left over, such as the 5 in the second pass, so that rinse() can
    // build the layer up again from 0.
    pass.wetLayer->setOpacity(0);
    endWork({.burstAt = backHair->getPosition(), .stopsSound = false, .gate = 1.0f, .nextOnGate = true});
    setOpacity(pass.conditionerSpots, 0);
    setOpacity(pass.drops, 0);
}

void HairWashView::rinse(const WashPass& pass) {
    timerNode->setScale(1.0f);
    playTimedLoop("shower.mp3", false, kShowerSeconds);
    const Rect probe = probeBox();
    // The rub cleared the drops, so they can be turned on again one per move. The conditioner
    // below is tested on the same move whether or not a drop turned.
    if (turnFirst(pass.drops, probe, 0, 255) >= 0) {
        ++*pass.dropCount;
    }
    const OpacityMove move = opacityMove(pass.conditionerSpread, probe, kFiveDown);
    if (move == OpacityMove::Counted) {
        pass.wetLayer->setOpacity(pass.wetLayer->getOpacity() + 5);
    } else if (move == OpacityMove::Ended) {
        // The counted moves bring the layer from 0 to 250; this adds the rest. Drops the shower
        // did not reach are filled in as well, so dry() starts from full values.
        pass.wetLayer->setOpacity(255);
        setOpacity(pass.drops, 255);
        showerDone(showerTool);
    }
}

void HairWashView::dry(const WashPass& pass) {
    timerNode->setScale(1.0f);
    playTimedLoop("4_towel.mp3", false, 0.5f);
    // The wet layer alone decides the progress: 50 moves from 255 to 5, then one more to clear it.
    // The drops fade along with it wherever the towel is.
    const OpacityMove move = opacityMove(pass.wetLayer, probeBox(), kFiveDown);
    if (move == OpacityMove::Counted) {
        changeOpacity(pass.drops, -5);
    } else if (move == OpacityMove::Ended) {
        setOpacity(pass.drops, 0);
        showerDone(towelTool);
        if (pass.towelSwapsHair) {
            swapHair(true);
        }
    }
}

void HairWashView::combPieces() {
    playTimedLoop("comb.mp3", false, 2.0f);
    const Rect probe = probeBox();
    for (int k = 0; k < 2; ++k) {
        if (opacityMove(hairPieces[k], probe, kFiveDown) != OpacityMove::Ended) {
            continue;
        }
        if (hintLayer != nullptr) {
            hintLayer->HideMultiArrowHint(k + 1);
        }
        particleLayer->showParticle(hairPieces[k]->getPosition(), false, 0.0f);
        // Counts separately from the brushing, so the two steps do not disturb each other. The
        // pieces start at 255 and each needs 51 finds to reach 0.
        if (++closedPieceCount == 2) {
            endWork({.tool = combTool, .gate = 1.0f});
            return;
        }
    }
}

void HairWashView::combBackHair() {
    playTimedLoop("comb.mp3", false, 2.0f);
    if (opacityMove(backHair, probeBox(), kFiveDown) != OpacityMove::Ended) {
        return;
    }
    if (hintLayer != nullptr) {
        hintLayer->HideMultiArrowHint(1);
    }
    resetSnd();
    // The level-complete burst at once, the popup a second later; the comb
    // leaves and the counter moves past the last step.
    finishLevel(1.0f, backgroundSprite->getPosition(), 0.0f);
    endWork({.tool = combTool, .stopsSound = false});
}

void HairWashView::showerDone(Node* tool) {
    endWork({.tool = tool, .burstAt = backHair->getPosition(), .hidesShowerWater = true, .gate = 1.0f});
}

// Changes visibility and leaves opacity alone, so the pieces and back hair return at the 255 that
// brushing gave them, ready to be combed down. While they are hidden, the back hair still supplies
// the position for the bursts of the second pass.
void HairWashView::swapHair(bool wet) {
    wetHair->setVisible(wet);
    for (Sprite* piece : hairPieces) {
        piece->setVisible(!wet);
    }
    backHair->setVisible(!wet);
}

void HairWashView::onMiss(int step, int toolId) {
    // The options keep the base class from hiding hints on a miss, so the hand is hidden here and
    // the arrows on unfinished spots are left in place.
    GroomingScene::onMiss(step, toolId);
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
}
