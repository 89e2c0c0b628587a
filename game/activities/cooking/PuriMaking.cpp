/*
 * Runs the puri dish from flour to plate as a numbered sequence of steps. The stage is filled
 * first, with many sprites hidden or waiting off stage, and the step rows then bind them to drop
 * targets, hints and callbacks. Where a step is handled here, its callback starts timed actions
 * that end in completeStep, or in toolEntry while the same step still needs more drops. Steps 9 to
 * 23 repeat board, roll and bowl for five balls. Rolling and scooping work on single touch moves
 * instead, and share lastTouch_, isDragging and currentStep.
 */
#include "activities/cooking/PuriMaking.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace {

// Window units beside its place where a piece waits for its step.
constexpr float kOffStage = 1000.0f;
// The rolling pin moves only inside this band of design y, both ends in.
constexpr float kBandLow = 265.0f;
constexpr float kBandHigh = 350.0f;
// The pin's x is set back to this on each rolling move, so only the vertical part of a swipe
// counts.
constexpr float kPinX = 691.0f;
constexpr float kRolledScale = 0.5f;
// Added to the scale per accepted move event, however long the move is. With a design factor of 1
// the puri starts at 0.5 and needs about a hundred moves to pass 1.0.
constexpr float kRollGrowth = 0.005f;

DropTarget rectOf(const kit::DesignRect& r) { return DropTarget::rect(r.x, r.y, r.w, r.h); }

}  // namespace

const kit::KitValues& PuriMaking::kitValues() { return kit::puriKit(); }

// --- Stage ---------------------------------------------------------------------

Sprite* PuriMaking::addOffStage(const std::string& file, Vec2 place, float side, int z) {
    Sprite* sprite = addSprite(file, place.x, place.y, z);
    // The shift is in plain window units, on top of the design place: side 1 waits to the right,
    // side -1 to the left. The slide that later brings the piece in must name the same place, or
    // it will settle somewhere else.
    sprite->setPositionX(sprite->getPositionX() + side * kOffStage);
    return sprite;
}

void PuriMaking::buildStage() {
    const kit::KitValues& values = kitValues();
    // `timerNode` is also `tipProbe`: the ladle's tip.
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    timerNode->setPosition(design(670, 439));

    const Vec2 flourAt[2] = {{676, 397}, {677, 414}};
    for (int i = 0; i < 2; ++i) {
        jarFlour[i] = addSprite("PUM_MachineFlour" + std::to_string(i + 1) + ".png", flourAt[i].x, flourAt[i].y);
        jarFlour[i]->setVisible(false);
    }
    jarWater = addSprite("PUM_MachineWater.png", 679, 390);
    // Pieces that fade in start at opacity 0 and stay visible, because a fade changes opacity and
    // would not show a hidden node. Pieces that appear at once start hidden instead.
    jarWater->setOpacity(0);
    mixingSprite = addSprite("PUM_MachineAnim1.png", 682, 397);
    mixingSprite->setOpacity(0);
    const Vec2 doughAt[2] = {{677, 407}, {677, 403}};
    for (int i = 0; i < 2; ++i) {
        jarDough[i] = addSprite("PUM_MachineDough" + std::to_string(i + 1) + ".png", doughAt[i].x, doughAt[i].y);
        jarDough[i]->setOpacity(0);
    }
    mixerBase = addSprite("PUM_Machine1.png", values.mixer.base.x, values.mixer.base.y);
    mixerJar = addSprite("PUM_Machine2.png", values.mixer.jar.x, values.mixer.jar.y);
    // The lid starts beside the mixer at its rest point, the same point that step 6 returns it to.
    mixerLid = addSprite("PUM_Machine3.png", values.mixer.lidRestPoint.x, values.mixer.lidRestPoint.y);
    mixerKnob = addSprite("PUM_Machine4.png", values.mixer.knob.x, values.mixer.knob.y);

    flourBowl = addSprite("PUM_FlourBowl.png", 1007, 321);
    flourSpoon = addSprite("PUM_Spoon.png", 1096, 397);
    // A child of the spoon, so its position is in the spoon's own space and it travels along. The
    // flour that drops into the jar is a separate stage sprite, fallingFlour, because it has to
    // leave the spoon.
    spoonFlour = Sprite::create("PUM_MachineFlour1.png");
    spoonFlour->setScale(0.7f);
    spoonFlour->setPosition(design(29, 25));
    spoonFlour->setRotation(-20.0f);
    spoonFlour->setVisible(false);
    flourSpoon->addChild(spoonFlour);
    fallingFlour = addSprite("PUM_MachineFlour1.png", 690, 551);
    fallingFlour->setScale(0.7f * designScaleX, 0.7f * designScaleY);
    fallingFlour->setRotation(-20.0f);
    fallingFlour->setVisible(false);
    jug = addOffStage("PUM_Jug1.png", values.water.jugHome, 1.0f);
    jug->setRotation(50.0f);

    dish = addSprite("PUM_Dish.png", 230, 280);
    dishDough = addSprite("PUM_PlateDough1.png", 229, 297);
    dishDough->setVisible(false);
    const Vec2 partsAt[kBalls] = {{344, 298}, {289, 297}, {229, 297}, {170, 295}, {110, 297}};
    for (int i = 0; i < kBalls; ++i) {
        doughParts[i] = addSprite("PUM_DoughPart2.png", partsAt[i].x, partsAt[i].y, 1);
        doughParts[i]->setVisible(false);
    }
    board = addOffStage("PUM_WoodenSlate.png", {689, 281}, 1.0f);
    boardDough = addSprite("PUM_DoughPart.png", 687, 307);
    boardDough->setVisible(false);
    // One sprite serves all five rounds. puriIntoBowl hides it, puts it back at this place and
    // resets its scale, so the place and scale there must match these.
    rolledPuri = addSprite("PUM_Puri.png", 689, 298, 1);
    rolledPuri->setScale(kRolledScale * designScaleX, kRolledScale * designScaleY);
    rolledPuri->setVisible(false);
    rollingPin = addOffStage("PUM_Velan1.png", {kPinX, 265}, 1.0f, 1);
    bowlBack = addOffStage("PUM_Bowl1.png", {1090, 280}, 1.0f);
    // The bowl is split into two pictures, with the front one order higher, so that the puris
    // added below appear inside it. The pan uses the same arrangement.
    bowlFront = addOffStage("PUM_Bowl2.png", {1090, 280}, 1.0f, 1);
    const Vec2 bowlAt[kBalls] = {{1121, 276}, {1073, 273}, {1134, 291}, {1076, 297}, {1032, 295}};
    for (int i = 0; i < kBalls; ++i) {
        bowlPuris[i] = addSprite("PUM_Puri.png", bowlAt[i].x, bowlAt[i].y);
        bowlPuris[i]->setVisible(false);
    }

    // Stove, pan and oil bottle wait on the left, since the mixer and later the board use the
    // middle of the stage; step 24 slides them in.
    stove = addOffStage("PUM_GasStove.png", values.stove, -1.0f);
    stoveSwitch = addSprite("PUM_Switch.png", values.stoveSwitch.place.x, values.stoveSwitch.place.y);
    stoveSwitch->setVisible(false);
    panBack = addOffStage("PUM_Utensil1.png", values.pan, -1.0f);
    panFront = addOffStage("PUM_Utensil2.png", values.pan, -1.0f, 1);
    const Vec2 panAt[kBalls] = {{736, 395}, {697, 383}, {630, 392}, {598, 386}, {678, 396}};
    for (int i = 0; i < kBalls; ++i) {
        panPuris[i] = addSprite("PUM_Puri.png", panAt[i].x, panAt[i].y);
        panPuris[i]->setVisible(false);
    }
    panOil = addSprite("PUM_Oil.png", values.panOil.x, values.panOil.y);
    panOil->setVisible(false);
    fryPicture = addSprite("PUM_FryAnim1.png", 683, 401);
    fryPicture->setOpacity(0);
    oilBottle = addOffStage("PUM_OilBottle2.png", values.oil.bottleHome, -1.0f);
    oilBottle->setRotation(-78.0f);
    oilStream = addSprite("PUM_OilAnim1.png", values.oil.streamAt.x, values.oil.streamAt.y);
    oilStream->setVisible(false);
    const Vec2 servedAt[kBalls] = {{128, 300}, {185, 283}, {230, 312}, {260, 289}, {311, 306}};
    for (int i = 0; i < kBalls; ++i) {
        dishPuris[i] = addSprite("PUM_FryPuri.png", servedAt[i].x, servedAt[i].y);
        dishPuris[i]->setVisible(false);
    }
    ladle = addOffStage(values.ladle.emptyPicture, values.ladle.home, 1.0f);
}

// --- Steps -----------------------------------------------------------------------

void PuriMaking::describeSteps() {
    const kit::KitValues& values = kitValues();
    StepTable& steps = stepTable();
    const DropTarget mouth = rectOf(values.mixer.mouth);
    const DropTarget pan = rectOf(values.panDrop);
    const StagePoint jarPoint = StagePoint::at(design(671, 531));
    const StagePoint panPoint = StagePoint::at(design(670, 426));
    const Vec2 toolLift{40.0f * designScaleX, -30.0f * designScaleY};
    auto slide = [this](Node* node, Vec2 place) { return Arrival::slide(node, design(place.x, place.y)); };
    // Makes a callback that finishes the given step. The lambdas below capture it by copy, because
    // they run after this local is gone.
    auto complete = [this](int step) { return [this, step] { completeStep(step); }; };

    StepRow& flour = steps.add(1, "add flour in mixer");
    flour.tools = {{.id = 1, .node = flourSpoon}};
    flour.target = mouth;
    // Two spoonfuls make the step: addSpoonful receives the count, 1 and then 2, and finishes the
    // step itself on the second.
    flour.placements = 2;
    flour.plan = SuccessPlan::own();
    flour.onSuccess = [this](const StepDrop& drop) { addSpoonful(drop.placed); };
    flour.hint = StepHint::oneWay(StagePoint::tool(toolLift), jarPoint);
    flour.bringIn = {slide(flourBowl, {1007, 321}), slide(flourSpoon, {1096, 397})};

    StepRow& water = steps.add(2, "add some water");
    water.tools = {{.id = 1, .node = jug}};
    water.target = mouth;
    water.plan = SuccessPlan::own();
    water.onSuccess = [this, complete](const StepDrop&) {
        kit::pourWater(*this, jug, jarWater, kitValues().water, complete(2));
    };
    water.hint = StepHint::oneWay(StagePoint::tool(toolLift), jarPoint);
    water.bringIn = {slide(jug, values.water.jugHome)};

    StepRow& close = steps.add(3, "close the lid");
    close.tools = {{.id = 1, .node = mixerLid}};
    close.target = mouth;
    close.plan = SuccessPlan::own();
    close.onSuccess = [this, complete](const StepDrop&) {
        kit::snapLid(*this, mixerLid, kitValues().mixer.lidClosed, complete(3));
    };
    close.hint = StepHint::oneWay(StagePoint::of(mixerLid), jarPoint);

    StepRow& on = steps.add(4, "on the mixer");
    on.gesture = StepRow::Gesture::Tap;
    on.tools = {{.id = 1, .node = mixerKnob, .pickSound = std::string{}}};
    on.plan = SuccessPlan::own();
    on.onSuccess = [this](const StepDrop&) { runMixer(); };
    on.hint = StepHint::press(StagePoint::of(mixerKnob));

    StepRow& off = steps.add(5, "switch off the mixer");
    off.gesture = StepRow::Gesture::Tap;
    off.tools = {{.id = 1, .node = mixerKnob, .pickSound = std::string{}}};
    off.plan = SuccessPlan::own();
    off.onSuccess = [this, complete](const StepDrop&) { kit::knobOff(*this, mixer(), kitValues().mixer, complete(5)); };
    off.hint = StepHint::press(StagePoint::of(mixerKnob));

    StepRow& open = steps.add(6, "open the lid");
    open.tools = {{.id = 1, .node = mixerLid}};
    // Opening is a drag to the rest area; the snap then puts the lid exactly on its rest point,
    // wherever in the area it was let go.
    open.target = rectOf(values.mixer.lidRest);
    open.plan = SuccessPlan::own();
    open.onSuccess = [this, complete](const StepDrop&) {
        kit::snapLid(*this, mixerLid, kitValues().mixer.lidRestPoint, complete(6));
    };
    open.hint = StepHint::oneWay(StagePoint::of(mixerLid), StagePoint::at(design(480, 238)));

    StepRow& plate = steps.add(7, "put dough in plate");
    // The mixer's fades leave only the second dough picture showing, so that is the one to drag.
    // It lands on dishDough, which the plan reveals in its place and which step 8 then makes
    // tappable.
    plate.tools = {{.id = 1, .node = jarDough[1], .heldZ = 1, .zAfterMiss = 0, .landOn = StagePoint::of(dishDough)}};
    plate.target = DropTarget::box(dish);
    plate.plan.reveals = {dishDough};
    plate.plan.burstAt = StagePoint::of(dishDough);
    plate.plan.holdGate = 0.4f;
    plate.hint = StepHint::oneWay(StagePoint::of(jarDough[1]), StagePoint::of(dishDough));

    StepRow& parts = steps.add(8, "tap on dough to make parts");
    parts.gesture = StepRow::Gesture::Tap;
    parts.tools = {{.id = 1, .node = dishDough}};
    parts.plan = SuccessPlan::own();
    parts.onSuccess = [this](const StepDrop&) { cutDough(); };
    parts.hint = StepHint::press(StagePoint::of(dishDough));

    // Five rounds of three steps fill numbers 9 to 23, so the oil row has to be 24. A change to
    // kBalls would shift the later numbers, which are also written out in the touch methods,
    // targetOfStep and the completeStep calls.
    for (int round = 1; round <= kBalls; ++round) {
        describeRound(round);
    }

    StepRow& oil = steps.add(24, "pour some oil");
    oil.tools = {{.id = 1, .node = oilBottle}};
    oil.target = pan;
    oil.plan = SuccessPlan::own();
    oil.onSuccess = [this, complete](const StepDrop&) {
        kit::pourOil(*this, {oilBottle, panOil, oilStream}, kitValues().oil, 3.0f, kit::PourAdvance::Gate,
                     complete(24));
    };
    oil.hint = StepHint::oneWay(StagePoint::of(oilBottle), panPoint);
    oil.bringIn = {slide(stove, values.stove), slide(oilBottle, values.oil.bottleHome), slide(panBack, values.pan),
                   slide(panFront, values.pan)};

    StepRow& burner = steps.add(25, "switch on stove");
    burner.gesture = StepRow::Gesture::Tap;
    // The switch-on tap hides no hint; the next entry does.
    burner.tools = {{.id = 1, .node = stoveSwitch, .pickSound = std::string{}, .hidesHints = false}};
    burner.plan = SuccessPlan::own();
    burner.onSuccess = [this, complete](const StepDrop&) {
        kit::switchStove(*this, stoveSwitch, kit::SwitchWay::On, kitValues().stoveSwitch, fryPicture, complete(25));
    };
    burner.hint = StepHint::press(StagePoint::of(stoveSwitch));

    StepRow& fry = steps.add(26, "add the puri");
    // Each puri is its own tool with its own landing place, and the pan puri at the same index is
    // revealed when it lands. Ids run from 1, array indexes from 0.
    for (int k = 1; k <= kBalls; ++k) {
        fry.tools.push_back({.id = k,
                             .node = bowlPuris[k - 1],
                             .heldZ = 2,
                             .zAfterMiss = 0,
                             .landOn = StagePoint::of(panPuris[k - 1]),
                             .reveals = {panPuris[k - 1]}});
    }
    fry.target = pan;
    fry.placements = kBalls;
    fry.plan.motion = SuccessPlan::Motion::Jump;
    // No standard put sound here: slideIntoOil plays the hot oil sound instead.
    fry.plan.putSoundDelay.reset();
    // The step moves on from slideIntoOil, through toolEntry between puris and completeStep(26)
    // once the last one has browned.
    fry.plan.advance = SuccessPlan::Advance::ByScene;
    fry.onSuccess = [this](const StepDrop& drop) { slideIntoOil(drop); };
    fry.hint = StepHint::oneWay(StagePoint::at(design(1107, 288)), panPoint);

    StepRow& serve = steps.add(27, "put fries puri in plate");
    // The offset comes from asking for the probe at touch (0, 0), which leaves just the ladle's
    // own shift: -70 plain units in x and -90 design units in y. The home is spelled out because
    // the ladle is still off stage when this row is built. No target is set, as targetOfStep
    // decides it on the fly.
    serve.tools = {{.id = 1,
                    .node = ladle,
                    .useProbe = true,
                    .probeOffset = kit::ladleProbeAt(*this, {}, values.ladle),
                    .home = design(values.ladle.home.x, values.ladle.home.y),
                    .heldZ = 2}};
    serve.placements = kBalls;
    serve.plan = SuccessPlan::own();
    serve.onSuccess = [this](const StepDrop&) { serveLadleful(); };
    // Chosen from the ladle's state: a full one is pointed at the plate, an empty one at the pan.
    serve.hintNow = [this] {
        return kit::isLadleFull(ladle) ? StepHint::oneWay(StagePoint::of(ladle), StagePoint::of(dish))
                                       : StepHint::oneWay(StagePoint::of(ladle), StagePoint::at(design(670, 426)));
    };
    serve.bringIn = {slide(ladle, values.ladle.home)};
}

void PuriMaking::describeRound(int round) {
    // Round 1 takes steps 9, 10 and 11; round 5 takes 21, 22 and 23. isRollingStep relies on the
    // middle one being 10 plus a multiple of 3.
    const int first = 9 + 3 * (round - 1);
    Sprite* ball = doughParts[round - 1];
    Sprite* bowlPuri = bowlPuris[round - 1];
    auto slide = [this](Node* node, float x, float y) { return Arrival::slide(node, design(x, y)); };

    StepRow& onBoard = stepTable().add(first, "put dough in wodden board");
    onBoard.tools = {{.id = 1, .node = ball, .landOn = StagePoint::of(boardDough)}};
    onBoard.target = DropTarget::rect(575, 244, 217, 104);
    onBoard.plan.motion = SuccessPlan::Motion::Jump;
    onBoard.plan.then = SuccessPlan::Then::Hide;
    onBoard.plan.reveals = {boardDough};
    onBoard.plan.burstAt = StagePoint::of(boardDough);
    onBoard.plan.holdGate = 0.4f;
    // Being dragged to the bowl lifts the shared puri to order 2. Each new round drops it to 0, so
    // that it lies under the rolling pin, which is at order 1.
    onBoard.onSuccess = [this](const StepDrop&) { rolledPuri->setLocalZOrder(0); };
    onBoard.hint = StepHint::oneWay(StagePoint::of(ball), StagePoint::of(boardDough));
    // Board, pin and bowl slide in once and stay for all the rounds.
    if (round == 1) {
        onBoard.bringIn = {slide(board, 689, 281), slide(rollingPin, kPinX, 265), slide(bowlBack, 1090, 280),
                           slide(bowlFront, 1090, 280)};
    }

    StepRow& roll = stepTable().add(first + 1, "swipe rolling pin");
    // The row lists no tools: onStepDragBegan picks up the pin and roll decides when the step is
    // done.
    roll.gesture = StepRow::Gesture::Own;
    // The pin stays where it is let go.
    roll.ownDragMisses = true;
    roll.hint = StepHint::oneWay(StagePoint::of(rollingPin), StagePoint::of(rollingPin, {0.0f, 80.0f * designScaleY}));

    StepRow& toBowl = stepTable().add(first + 2, "put puri in bowl");
    toBowl.tools = {{.id = 1, .node = rolledPuri, .heldZ = 2, .zAfterMiss = 0}};
    toBowl.target = DropTarget::rect(1058, 240, 108, 115);
    toBowl.plan = SuccessPlan::own();
    // The step number comes from the drop, while the round is captured so that the last one can
    // clear the stage.
    toBowl.onSuccess = [this, bowlPuri, round](const StepDrop& drop) { puriIntoBowl(drop.step, bowlPuri, round); };
    toBowl.hint = StepHint::oneWay(StagePoint::of(rolledPuri), StagePoint::of(bowlPuri));
}

// The knob calls all get the same three nodes. The dough is the second picture, the one that
// remains after mixing.
kit::MixerNodes PuriMaking::mixer() const { return {mixerKnob, mixingSprite, jarDough[1]}; }

// --- What is the dish's own ----------------------------------------------------------

bool PuriMaking::onStepTouchBegan(const Vec2& point) {
    // Must be set on each touch, before any move: onStepTouchMoved subtracts it, and a point left
    // from the previous touch would make the pin jump.
    lastTouch_ = point;
    // A knob or switch tap the mixer or the burner cannot take is refused.
    switch (currentStep) {
        case 4: return !kit::knobTakesTap(mixer(), point, kit::KnobWay::On);
        case 5: return !kit::knobTakesTap(mixer(), point, kit::KnobWay::Off);
        case 25: return !kit::switchTakesTap(stoveSwitch, point, kit::SwitchWay::On);
        default: return false;
    }
}

void PuriMaking::onPicked(int step, const StepTool& tool) {
    (void)tool;
    // Shown again at each pick, because addSpoonful hides it once the flour has been tipped out.
    if (step == 1) {
        spoonFlour->setVisible(true);
    }
}

// Several nodes act in parallel on one timetable. The spoon reaches the jar at 0.3 s, the loose
// flour falls until 0.8 s, the heap in the jar then appears, and the spoon is home at 1.1 s. The
// step moves on at 1.5 s, after all of these have ended.
void PuriMaking::addSpoonful(int spoonful) {
    flourSpoonCount = spoonful;
    flourSpoon->runAction(Sequence::create(MoveTo::create(0.3f, design(713, 577)), DelayTime::create(0.5f),
                                           MoveTo::create(0.3f, toolStartPos)));
    spoonFlour->runAction(Sequence::create(DelayTime::create(0.3f), Hide::create(), CallFunc::create([] {
                                               AudioEngine::instance().playEffect("add flour.mp3");
                                           })));
    // Read before the fall starts, so that Place can put the sprite back for the second spoonful.
    const Vec2 fallFrom = fallingFlour->getPosition();
    fallingFlour->runAction(
        Sequence::create({DelayTime::create(0.3f), Show::create(), MoveTo::create(0.5f, design(678, 379)),
                          Hide::create(), Place::create(fallFrom)}));
    // Spoonful 1 shows the first heap and 2 the second; the clamp keeps the index within the two
    // pictures.
    Sprite* inJar = jarFlour[std::clamp(spoonful, 1, 2) - 1];
    inJar->runAction(Sequence::create(DelayTime::create(0.8f), Show::create()));
    particleLayer->showParticle(inJar->getPosition(), false, 0.8f);
    const bool last = spoonful >= 2;
    backgroundSprite->runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this, last] {
                                                     if (last) {
                                                         completeStep(1);
                                                     } else {
                                                         // One more spoonful is needed, so the tool is made
                                                         // ready again without leaving step 1.
                                                         toolEntry();
                                                     }
                                                 })));
    if (last) {
        // Bowl and spoon leave only after 1.5 s, when the spoon's own trip home is over; two moves
        // at once on the same node would mix.
        const Vec2 away{1007.0f * designScaleX, 0.0f};
        for (Node* node : {static_cast<Node*>(flourBowl), static_cast<Node*>(flourSpoon)}) {
            node->runAction(Sequence::create(DelayTime::create(1.5f), MoveBy::create(1.0f, away)));
        }
    }
}

void PuriMaking::runMixer() {
    const Vec2 dough = jarDough[1]->getPosition();
    // No completion callback is passed, because the dough's fade below ends the step.
    kit::knobOn(*this, mixer(), kitValues().mixer, dough, nullptr);
    for (Node* node :
         {static_cast<Node*>(jarFlour[0]), static_cast<Node*>(jarFlour[1]), static_cast<Node*>(jarWater)}) {
        // Flour and water fade away between 1 s and 3 s, while the mixer is running.
        node->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(2.0f)));
    }
    // The two dough pictures cross over: the first fades in from 11 s to 12 s and out until 13 s,
    // while the second fades in from 12 s to 13 s. Step 4 completes at 13 s, matching the default
    // burstDelay. These times are fixed here, so a change to the mixing times in the kit values
    // needs one here as well.
    jarDough[0]->runAction(Sequence::create(DelayTime::create(11.0f), FadeIn::create(1.0f), FadeOut::create(1.0f)));
    jarDough[1]->runAction(Sequence::create(DelayTime::create(12.0f), FadeIn::create(1.0f),
                                            CallFunc::create([this] { completeStep(4); })));
}

void PuriMaking::cutDough() {
    dishDough->setVisible(false);
    particleLayer->showParticle(dishDough->getPosition(), false, 0.0f);
    for (Sprite* part : doughParts) {
        part->setVisible(true);
    }
    // The 1.5 s cover the mixer's exit below, 0.5 s of waiting and 1 s of moving, so the stage is
    // clear before the board slides in.
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { completeStep(8); })));
    const Vec2 away{1000.0f * designScaleX, 0.0f};
    for (Node* node : {mixerBase, mixerJar, mixerLid, mixerKnob}) {
        node->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, away)));
    }
}

// --- Rolling ---------------------------------------------------------------------------

bool PuriMaking::isRollingStep() const { return currentStep >= 10 && currentStep <= 22 && (currentStep - 10) % 3 == 0; }

// Returns true when it has taken the drag. The latch check refuses a new drag once this step has
// succeeded, and the touch has to start on the pin itself.
bool PuriMaking::onStepDragBegan(const Vec2& point) {
    if (!isRollingStep() || isSucceededStepLatched() || !kit::boxHolds(rollingPin, point)) {
        return false;
    }
    hideHints();
    TapSound();
    isDragging = true;
    toolStartPos = rollingPin->getPosition();
    return true;
}

void PuriMaking::onStepTouchMoved(const Vec2& point) {
    // The delta is taken and lastTouch_ updated on every move, even when nothing is dragged, so
    // the next delta covers one move only.
    const Vec2 delta = point - lastTouch_;
    lastTouch_ = point;
    if (isDragging && isRollingStep()) {
        roll(delta);
    } else if (isDragging && currentStep == 27) {
        ladleMoved(point);
    }
}

void PuriMaking::roll(const Vec2& delta) {
    // While the pin is still sliding in, its action sets the position, and moving it here as well
    // would disturb that.
    if (rollingPin->getNumberOfRunningActions() > 0) {
        return;
    }
    const float y = rollingPin->getPositionY();
    // Both ends are allowed because the pin starts at y 265, exactly on the lower one.
    if (y < kBandLow * designScaleY || y > kBandHigh * designScaleY) {
        return;
    }
    // The first accepted move swaps the lump for the flat puri; later moves repeat this without
    // effect.
    boardDough->setVisible(false);
    rolledPuri->setVisible(true);
    // Tested against a plain 1.0, not a design-scaled one, so the number of moves needed depends
    // on designScaleX.
    if (rolledPuri->getScaleX() <= 1.0f) {
        rolledPuri->setScale(rolledPuri->getScaleX() + kRollGrowth, rolledPuri->getScaleY() + kRollGrowth);
    } else {
        rollingPin->setPositionY(267.0f * designScaleY);
        // The drag ends and the step is latched before completeStep, so further moves of the same
        // touch cannot grow the puri or finish the step again.
        isDragging = false;
        latchStep();
        particleLayer->showParticle(rolledPuri->getPosition(), false, 0.3f);
        completeStep(currentStep);
    }
    Vec2 moved = rollingPin->getPosition() + delta;
    moved.x = kPinX * designScaleX;
    // A move past an end lands slightly inside it, so the band test above still accepts the next
    // one. With a design factor of 1, y 340 plus 12 gives 352, which becomes 345; anything at or
    // below 265 becomes 267.
    if (moved.y >= kBandHigh * designScaleY) {
        moved.y = 345.0f * designScaleY;
    } else if (moved.y <= kBandLow * designScaleY) {
        moved.y = 267.0f * designScaleY;
    }
    rollingPin->setPosition(moved);
}

void PuriMaking::puriIntoBowl(int step, Sprite* bowlPuri, int round) {
    const Vec2 back = design(689, 298);
    const float sx = designScaleX;
    const float sy = designScaleY;
    // Run on timerNode because the puri and the bowl sprites have sequences of their own; the
    // sound falls at the end of the 0.5 s jump.
    timerNode->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { putSound(); })));
    // Hidden before it is moved back and shrunk, so the reset is not seen. The next round finds it
    // at its starting place and size.
    rolledPuri->runAction(Sequence::create(
        {JumpTo::create(0.5f, bowlPuri->getPosition(), 100.0f, 1), Hide::create(), Place::create(back),
         CallFunc::create([this, sx, sy] { rolledPuri->setScale(kRolledScale * sx, kRolledScale * sy); })}));
    particleLayer->showParticle(bowlPuri->getPosition(), false, 0.5f);
    bowlPuri->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), CallFunc::create([this, step] {
                                             // The next ball; never past the last one.
                                             doughPartIndex = std::min(doughPartIndex + 1, kBalls);
                                             completeStep(step);
                                         })));
    // After the last ball the rolling pieces leave to the left to make room for the stove. The
    // plate goes too, and slideIntoOil brings it back for serving.
    if (round == kBalls) {
        const Vec2 away{-1500.0f, 0.0f};
        for (Node* node : {dish, board, rollingPin}) {
            node->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, away)));
        }
    }
}

// --- Frying and serving ------------------------------------------------------------

void PuriMaking::slideIntoOil(const StepDrop& drop) {
    hideHints();
    puriInPanCount = drop.placed;
    timerNode->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([] { AudioEngine::instance().playEffect("Common_hot_oil.mp3"); })));
    if (!drop.completesStep) {
        // Drops any toolEntry still waiting from a quick earlier drop, so that just the newest one
        // makes the tool ready.
        backgroundSprite->stopAllActions();
        backgroundSprite->runAction(
            Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { toolEntry(); })));
        return;
    }
    // All puris are in, so no hint should come up during the frying time that follows.
    unschedule("showHint");
    dish->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(1.0f, design(230, 280))));
    for (int k = 0; k < kBalls; ++k) {
        Sprite* puri = panPuris[k];
        // The puris brown one after another, at 1.0, 1.5, 2.0, 2.5 and 3.0 s.
        std::vector<FiniteTimeAction*> frying{DelayTime::create(1.0f + 0.5f * static_cast<float>(k)),
                                              CallFunc::create([puri] { puri->setTexture("PUM_FryPuri.png"); })};
        // The last puri to brown also finishes the step, so serving cannot start while one is
        // still raw.
        if (k == kBalls - 1) {
            frying.push_back(CallFunc::create([this] { completeStep(26); }));
        }
        puri->runAction(Sequence::create(frying));
    }
    for (Node* node : {bowlBack, bowlFront}) {
        node->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2{900.0f, 0.0f})));
    }
}

// Fills an empty ladle when its tip meets a puri in the pan. Delivery is not done here: it goes
// through the drop test, which asks targetOfStep.
void PuriMaking::ladleMoved(const Vec2& point) {
    const kit::LadleValues& values = kitValues().ladle;
    // Cleared at every move, before the early return, so the flag holds only for the move that did
    // the scooping.
    scoopedNow_ = false;
    if (kit::isLadleFull(ladle)) {
        return;
    }
    // Where the frame puts the probe for this move, before its drop test.
    timerNode->setPosition(kit::ladleProbeAt(*this, point, values));
    // Kept in the order of panPuris, because hit.source is used below as an index into that array.
    std::vector<Node*> sources(panPuris.begin(), panPuris.end());
    const kit::LadleHit hit = kit::ladleTest(ladle, sources, dish, timerNode->getBoundingBox());
    if (hit.move == kit::LadleMove::Scoop) {
        kit::scoopIntoLadle(*this, ladle, panPuris[hit.source], values);
        scoopedNow_ = true;
    }
}

DropTarget PuriMaking::targetOfStep(int step, int toolId) {
    if (step == 27) {
        // Only a ladle that was full before this move delivers.
        return kit::isLadleFull(ladle) && !scoopedNow_ ? DropTarget::box(dish) : DropTarget{};
    }
    return ActivityScene::targetOfStep(step, toolId);
}

void PuriMaking::serveLadleful() {
    // Load 1 fills dishPuris[0] and load 5 dishPuris[4]; the cap keeps the index inside the array.
    puriOnPlateCount = std::min(puriOnPlateCount + 1, kBalls);
    kit::deliverLadle(
        *this, ladle, dishPuris[puriOnPlateCount - 1], puriOnPlateCount, kitValues().ladle, [this] { toolEntry(); },
        [this] {
            // Step 27 is the last row in the table, so the number is set directly and the level is
            // finished, with no completeStep.
            currentStep = 28;
            finishLevel(0.0f);
        });
}
