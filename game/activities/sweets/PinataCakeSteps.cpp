// The twelve steps of the pinata cake as rows (and step 13, the arrow): what
// each brings in and when its hint and voice come (from `ShowNextTool`),
// what is picked or tapped, where it is dropped, its completion and its
// release.

#include <cstddef>

#include "activities/sweets/CakeStage.h"
#include "activities/sweets/PinataCakeMaking.h"
#include "activities/sweets/SweetsMoves.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"

using namespace engine;

namespace {

using Gesture = StepRow::Gesture;

// 127 moves bring the chocolate to 254, the 128th finishes it.
constexpr int kChocolateMoves = 128;

// The freezer's clock opens at once; its "Timeclock.mp3" plays once.
const kit::ClockValues& freezerClock() {
    // The function returns a reference, so the values are a static built on the first call and
    // reused by each later freeze.
    static const kit::ClockValues values = sweets::shortClock(0.0f, false);
    return values;
}

}  // namespace

// The order of the calls is the order of the rows: 1 to 7 first, then 8 to 13. Props carry over
// between them, as the shell uncovered by step 7 is what steps 8 and 9 move.
void PinataCakeMaking::describeSteps() {
    describeMouldSteps();
    describeCakeSteps();
}

// --- 1-7: the chocolate shell made in the mould and frozen ------------------

void PinataCakeMaking::describeMouldSteps() {
    // Each row is filled in completely before the next `add`, so no row reference is used after
    // the table has grown. Keep it so when adding a step.
    StepTable& steps = stepTable();
    auto at = [this](float x, float y) { return StagePoint::at(design(x, y)); };
    auto slideIn = [this](Node* node, float x, float y, float delay = 0.1f, float seconds = 0.5f) {
        return Arrival::slide(node, design(x, y), seconds, delay);
    };
    // Steps 3 and 6 share this one target. Each step's `onEntry` first moves the marker to its own
    // drop spot.
    const DropTarget marker = DropTarget::box(dropMarker);
    // Steps 2, 4 and 5 all tap the same marker node, which is also the drop target of steps 3, 6
    // and 8. It is therefore not marked used after a tap.
    auto tapMarker = [this] { return StepTool{.id = 1, .node = dropMarker, .markedUsed = false}; };

    // The chocolate counts in the shape's opacity (`onDragged`).
    StepRow& syrup = steps.add(1, "Add Chocolate Syrup in mold");
    syrup.gesture = Gesture::Rub;
    syrup.rubOver = pinataShape;
    syrup.rubMoves = kChocolateMoves;
    // The spoon's home, the end of its slide and the start of the hint arrow are the same point,
    // (344, 451). Change all three together.
    syrup.tools = {
        {.id = 1, .node = syrupSpoon, .useProbe = true, .probeOffset = {-109, -106}, .home = design(344, 451)}};
    // The syrup shows in the spoon only while it is held, as `onMiss` hides it again. `tipProbe`
    // is one node shared by the steps: 10, 11 and 12 set their own scale on pick, while the rows
    // of 3, 6 and 8 set none, so a new size here can carry over to them.
    syrup.onPick = [this](const StepTool&) {
        syrupSpoon->setLocalZOrder(10);
        syrupInSpoon->setVisible(true);
        tipProbe->setScale(0.4f);
    };
    syrup.onMiss = [this](const StepDrop&) { syrupInSpoon->setVisible(false); };
    // All five parts start after 0.1 s and slide for 0.5 s, so they stand still at 0.6 s, just
    // when the hint comes.
    syrup.bringIn = {slideIn(pinataMould, 700, 403), slideIn(syrupSpoon, 344, 451), slideIn(syrupBowl, 263, 317),
                     slideIn(syrupBowlFront, 263, 317), slideIn(syrupInBowl, 258, 362)};
    syrup.hintDelay = 0.6f;
    syrup.hint = StepHint::oneWay(at(344, 451), at(700, 403), 0.5f);
    syrup.vocalDelay = 0.1f;
    syrup.nextDelay = 0.7f;

    StepRow& open = steps.add(2, "Open Freeze");
    open.gesture = Gesture::Tap;
    open.tools = {tapMarker()};
    // With an own plan the row's `onSuccess` does the whole release, and it has to call
    // `completeStep` itself or the scene stays on this step.
    open.plan = SuccessPlan::own();
    open.onSuccess = [this](const StepDrop&) {
        setFreezerOpen(true);
        burst(freezerParts[2]->getPosition(), 0.2f);
        completeStep(2);
    };
    // The marker is what gets tapped here, so it must be moved onto the freezer when the step is
    // entered.
    open.onEntry = [this] { putMarker(688, 425); };
    // The 400 is in plain units, taken off after scaling: at a design scale of 1 the point is
    // (300, 403). Shape and mould go to the same point and stay aligned.
    const Vec2 aside{700.0f * designScaleX - 400.0f, 403.0f * designScaleY};
    // The mould's slide runs from 0.1 to 0.6 s and the freezer's from 0 to 0.6 s, so both end
    // together and `hintDelay` matches them.
    open.bringIn = {Arrival::slide(pinataShape, aside, 0.5f, 0.1f), Arrival::slide(pinataMould, aside, 0.5f, 0.1f),
                    slideIn(freezerParts[1], 938, 442, 0.0f, 0.6f), slideIn(freezerParts[2], 938, 439, 0.0f, 0.6f),
                    slideIn(freezerParts[3], 856, 437, 0.0f, 0.6f)};
    // The ring and the voice count from the freezer's arrival; each of its
    // three parts calls them.
    open.hintDelay = 0.6f;
    open.hintCallers = 3;
    open.hint = StepHint::round(StagePoint::of(dropMarker), 0.5f);
    open.vocalDelay = 0.6f;
    open.nextDelay = 0.5f;

    StepRow& in = steps.add(3, "Put Cakemold into the freeze");
    // The mould is the part held and the shape follows it. Both have the same home, so they line
    // up again there.
    in.tools = {{.id = 3,
                 .node = pinataMould,
                 .useProbe = true,
                 .home = design(700, 403),
                 .followers = {{.node = pinataShape, .home = design(700, 403)}}}};
    in.target = marker;
    in.plan = SuccessPlan::own();
    in.onSuccess = [this](const StepDrop&) {
        // Both sprites get the same sequence, 0.5 s of moving and then 0.5 s of shrinking to 0.6,
        // so the chocolate stays in its mould. Step 6 undoes the shrink.
        for (Sprite* s : {pinataShape, pinataMould}) {
            s->runAction(Sequence::create(MoveTo::create(0.5f, design(853, 377)), ScaleTo::create(0.5f, 0.6f)));
        }
        // The next step's driver comes while the mould still moves.
        burst(design(853, 377), 0.2f);
        completeStep(3);
    };
    in.onEntry = [this] { putMarker(856, 343); };
    in.hintDelay = 0.0f;
    // The arrow starts from the mould node itself and not from a fixed point, because step 2 has
    // slid the mould aside.
    in.hint = StepHint::oneWay(StagePoint::of(pinataMould), at(856, 343), 0.2f);
    in.vocalDelay = 0.1f;
    in.nextDelay = 0.2f;

    // The freezer button is not disabled while the clock runs: once the
    // counter has moved on, a tap on it is step 5's.
    StepRow& close = steps.add(4, "Close the freeze");
    close.gesture = Gesture::Tap;
    close.tools = {tapMarker()};
    close.plan = SuccessPlan::own();
    close.onSuccess = [this](const StepDrop&) {
        setFreezerOpen(false);
        // `completeStep` runs when the hands start: 0 s of delay, 0.5 s of opening and 0.2 s of
        // waiting make 0.7 s after the tap. The hands then turn for 3.5 s and the clock closes in
        // 0.5 s, so it is gone at about 4.7 s.
        clock.run(
            *this, freezerClock(), [this] { completeStep(4); }, nullptr);
        // The burst comes at 5.4 s, after the clock has closed and 0.1 s before the next step's
        // driver at 5.5 s. The face's position is read then, not at the tap.
        later(5.4f, [this] { burst(clock.face->getPosition(), 0.0f); });
    };
    close.onEntry = [this] { putMarker(1185, 422); };
    close.hintDelay = 0.0f;
    close.hint = StepHint::round(StagePoint::of(dropMarker), 0.2f);
    close.vocalDelay = 0.1f;
    // 5.5 s after the tap: the counter moves on as the hands start, 0.7 s in.
    close.nextDelay = 4.8f;

    StepRow& reopen = steps.add(5, "Open Freeze");
    reopen.gesture = Gesture::Tap;
    reopen.tools = {tapMarker()};
    reopen.plan = SuccessPlan::own();
    reopen.onSuccess = [this](const StepDrop&) {
        setFreezerOpen(true);
        burst(freezerParts[3]->getPosition(), 0.2f);
        completeStep(5);
    };
    // The marker returns to the spot it had in step 2, since step 4 had moved it to the open door
    // at (1185, 422).
    reopen.onEntry = [this] { putMarker(688, 425); };
    reopen.hintDelay = 0.0f;
    reopen.hint = StepHint::round(StagePoint::of(dropMarker), 0.5f);
    reopen.vocalDelay = 0.1f;
    reopen.nextDelay = 0.5f;

    StepRow& out = steps.add(6, "Take out Cake Mold From Freeze");
    // The roles of step 3 are swapped: the shape is held and the mould follows. Their home is the
    // spot inside the freezer where step 3 left them.
    out.tools = {{.id = 6,
                  .node = pinataShape,
                  .useProbe = true,
                  .home = design(853, 377),
                  .followers = {{.node = pinataMould, .home = design(853, 377)}},
                  .markedUsed = false}};
    out.target = marker;
    out.plan = SuccessPlan::own();
    out.onSuccess = [this](const StepDrop&) {
        pinataMould->setOpacity(250);
        // This reverses step 3: back to (700, 403) in 0.5 s, then from scale 0.6 to 1 in another
        // 0.5 s. Step 7 slides both to the same point, so the two moves must agree.
        for (Sprite* s : {pinataShape, pinataMould}) {
            s->runAction(Sequence::create(MoveTo::create(0.5f, design(700, 403)), ScaleTo::create(0.5f, 1.0f)));
        }
        // The loop starts at 1 because entry 0 of the array is unused.
        for (std::size_t k = 1; k < freezerParts.size(); ++k) {
            freezerParts[k]->runAction(cake::goOff(1.0f));
        }
        // The position is read before the move has run a frame, so the burst shows where the mould
        // was dropped, not where it is going.
        burst(pinataMould->getPosition(), 0.2f);
        completeStep(6);
    };
    out.onEntry = [this] { putMarker(700, 403); };
    out.hintDelay = 0.0f;
    out.hint = StepHint::oneWay(at(853, 377), at(700, 403), 0.5f);
    out.vocalDelay = 0.1f;
    out.nextDelay = 0.2f;

    StepRow& flip = steps.add(7, "Flip the Cake Mold");
    flip.gesture = Gesture::Tap;
    flip.tools = {{.id = 7, .node = pinataMould, .markedUsed = false}};
    flip.plan = SuccessPlan::own();
    // The flip is a swap in one frame: mould and shape are hidden and the shell sprite takes their
    // place. From here on the shell is the prop, for steps 8 and 9.
    flip.onSuccess = [this](const StepDrop&) {
        for (Sprite* s : {pinataMould, pinataShape}) {
            s->setFlippedX(true);
            s->setVisible(false);
        }
        shellInMould->setVisible(true);
        burst(shellInMould->getPosition(), 0.1f);
        completeStep(7);
    };
    // Only the mould's arrival makes its node live, because the mould is the tool tapped here and
    // has already served in steps 3 and 6. The shape merely comes along.
    Arrival mouldBack = slideIn(pinataMould, 700, 403, 0.0f);
    mouldBack.makeLive = true;
    flip.bringIn = {slideIn(pinataShape, 700, 403, 0.0f), mouldBack};
    flip.hintDelay = 0.5f;
    flip.hint = StepHint::round(StagePoint::of(pinataMould), 0.5f);
    flip.vocalDelay = 0.1f;
    flip.nextDelay = 0.3f;
}

// --- 8-13: the shell over the cake, decorated ------------------------------

void PinataCakeMaking::describeCakeSteps() {
    StepTable& steps = stepTable();
    auto at = [this](float x, float y) { return StagePoint::at(design(x, y)); };
    // Unlike the helper of the mould steps, this one has no delay, so an arrival ends at 0.5 s.
    // The hint delays of 0.5 s below rely on that.
    auto slideIn = [this](Node* node, float x, float y) { return Arrival::slide(node, design(x, y), 0.5f, 0.0f); };
    // The returned callback holds its own copy of `scale`, so it can run long after this function
    // has returned.
    auto probeScale = [this](float scale) { return [this, scale](const StepTool&) { tipProbe->setScale(scale); }; };
    // The x is scaled and the y lowered by 50 plain units: (950, 353) at a design scale of 1. It
    // is both the shell's arrival point and its home.
    const Vec2 side{950.0f * designScaleX, 403.0f * designScaleY - 50.0f};

    // The shell is not marked used; the step's latch holds it while it lands.
    StepRow& over = steps.add(8, "Put Cake Mold on the Cake");
    over.tools = {{.id = 8, .node = shellInMould, .useProbe = true, .home = side, .markedUsed = false}};
    over.target = DropTarget::box(dropMarker);
    over.plan = SuccessPlan::own();
    over.onSuccess = [this](const StepDrop&) {
        // The step completes only once the shell has landed, 0.2 + 0.4 = 0.6 s after the drop.
        // Step 9 taps the same sprite, so it must not begin while the shell still moves.
        shellInMould->runAction(
            Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.4f, design(385, 331)), CallFunc::create([this] {
                                 burst(shellInMould->getPosition(), 0.1f);
                                 completeStep(8);
                             })));
    };
    // The marker is put over the cake after 0.5 s, when the cake has finished sliding in.
    over.onEntry = [this] { later(0.5f, [this] { putMarker(385, 331); }); };
    over.bringIn = {Arrival::slide(shellInMould, side), slideIn(pinataInsideBox, 383, 310),
                    slideIn(cakeStand, 390, 271), slideIn(pinataShell, 383, 330)};
    over.hintDelay = 0.5f;
    // The pinata shell only lends its position as the arrow's end; step 9 is what shows it.
    over.hint = StepHint::oneWay(StagePoint::of(shellInMould), StagePoint::of(pinataShell), 0.3f);
    over.vocalDelay = 0.1f;
    over.nextDelay = 0.2f;

    StepRow& lift = steps.add(9, "Tap on Cake Mold");
    lift.gesture = Gesture::Tap;
    lift.tools = {{.id = 9, .node = shellInMould}};
    lift.plan = SuccessPlan::own();
    lift.onSuccess = [this](const StepDrop&) {
        // The finished shell appears at 0.5 s, when the mould has sunk 20 units onto the cake. The
        // mould waits until 0.7 s and has left at 1.2 s, when the step completes. Show the shell
        // later than 0.7 s and the cake would be seen without it.
        pinataShell->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
        shellInMould->runAction(
            Sequence::create(MoveTo::create(0.5f, design(385, 331) - Vec2{0.0f, 20.0f}), DelayTime::create(0.2f),
                             MoveTo::create(0.5f, Vec2{385.0f * designScaleX - cake::kOffStage, 331.0f * designScaleY}),
                             CallFunc::create([this] {
                                 burst(design(385, 331), 0.1f);
                                 completeStep(9);
                             })));
    };
    lift.onEntry = [this] { shellInMould->setOpacity(255); };
    lift.hintDelay = 0.0f;
    lift.hint = StepHint::round(StagePoint::of(shellInMould), 0.1f);
    lift.vocalDelay = 0.15f;
    lift.nextDelay = 0.3f;

    // The two dots count in their own opacities (`onDragged`); numbered
    // arrows show the dots still open while the cone is held.
    StepRow& cream = steps.add(10, "Apply Cake Cream on Cake");
    cream.tools = {
        {.id = 10, .node = creamCone, .useProbe = true, .probeOffset = {-114, -135}, .home = design(1036, 365)}};
    // A dot at opacity 255 is finished and gets no arrow. If the cone is put down with dot 1 at
    // 255 and dot 2 at 100, the next pick shows arrow 2 alone.
    cream.onPick = [this](const StepTool&) {
        tipProbe->setScale(0.4f);
        for (int k = 1; k <= 2; ++k) {
            if (hintLayer != nullptr && creamDots[k]->getOpacity() != 255) {
                hintLayer->ShowMultiArrowHint(k, creamDots[k]->getPosition());
            }
        }
    };
    cream.bringIn = {slideIn(creamCone, 1036, 365)};
    cream.hintDelay = 0.5f;
    // A single arrow marks the cone at its home. The way to the cake is shown on pick, by the
    // arrows over the dots.
    cream.hint.arrows = {{.index = Hint::kArrowCount, .at = at(1036, 365)}};
    cream.vocalDelay = 0.1f;
    cream.nextDelay = 0.5f;

    // Steps 11 and 12 differ only in these values. The helper itself captures by reference and is
    // used only inside this function, while the callbacks it stores in the row keep copies of
    // `tool`, `z` and the scale.
    auto onTheCake = [&](int step, const char* text, Sprite* tool, Vec2 home, Vec2 onto, int z, float probe) {
        StepRow& row = steps.add(step, text);
        row.tools = {
            {.id = step, .node = tool, .useProbe = true, .home = design(home.x, home.y), .landOn = at(onto.x, onto.y)}};
        // The whole shell accepts the drop, but the tool then lands on its exact `landOn` point,
        // so a rough drop still ends in the right place.
        row.target = DropTarget::box(pinataShell);
        row.onPick = probeScale(probe);
        // This plan is not `own()`: the landing move and the completion are left to it, and
        // `onSuccess` only sets the drawing order.
        row.plan.motionTime = 0.5f;
        row.plan.then = SuccessPlan::Then::Stay;
        row.plan.putSoundDelay.reset();
        row.plan.burstAt = at(onto.x, onto.y);
        row.plan.burstDelay = 0.6f;
        row.onSuccess = [tool, z](const StepDrop&) { tool->setLocalZOrder(z); };
        row.bringIn = {slideIn(tool, home.x, home.y)};
        row.hintDelay = 0.5f;
        row.hint = StepHint::oneWay(at(home.x, home.y), at(onto.x, onto.y), 0.3f);
        row.vocalDelay = 0.1f;
        row.nextDelay = 0.5f;
    };
    // The candles end at z 4 and the tag at z 2, so between siblings the tag is drawn behind the
    // candles.
    onTheCake(11, "Put Candle on the cake", candles, {1026, 307}, {383, 293}, 4, 0.4f);
    onTheCake(12, "Put Mom to be tag on cake", momTag, {986, 334}, {397, 489}, 2, 0.5f);

    // No text, no hint: the arrow that opens the decoration.
    StepRow& arrow = steps.add(kLastStep);
    arrow.gesture = Gesture::Own;
    arrow.hintAtStart = false;
    // Entering the step is all there is to it: the row has no tool, target or success of its own.
    arrow.onEntry = [this] { cake::showNextArrow(nextArrow); };
}
