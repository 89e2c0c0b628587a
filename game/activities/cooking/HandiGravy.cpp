// Steps 1 to 22 of both handi dishes: the gravy, from the first oil to the
// ground gravy in the white bowl.

#include <array>
#include <string>

#include "activities/cooking/HandiDish.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

DropTarget rectOf(const kit::DesignRect& r) { return DropTarget::rect(r.x, r.y, r.w, r.h); }

// A jump onto the pan (or the bowl) that stays there, "put.mp3" and a burst
// 0.5 s later, then the step advances.
SuccessPlan jumpOnto(StagePoint burstAt) {
    // The plan carries no landing point: each row that uses it names one in its tool's `landOn`.
    // Only the burst's place differs between the callers, steps 3 and 5.
    SuccessPlan plan;
    plan.motion = SuccessPlan::Motion::Jump;
    plan.motionTime = 0.5f;
    plan.then = SuccessPlan::Then::Stay;
    plan.putSoundDelay = 0.5f;
    plan.burstAt = burstAt;
    plan.burstDelay = 0.5f;
    return plan;
}

// One row of steps 7 to 12: `entry` is where the piece slides in with its bowl, in design units,
// and `inPan` is where it comes to rest after the drop.
struct Ingredient {
    const char* text;
    Vec2 entry;
    Vec2 inPan;
};

// Index i belongs to `ingredients[i]` and to step 7 + i, so garlic, at index 3, is step 10.
// Reordering the rows without reordering the sprites would pair a text with the wrong piece.
constexpr std::array<Ingredient, HandiDish::kIngredients> kIngredientSteps{{
    {"add some cashewnuts", {253, 285}, {675, 384}},
    {"add some tomato pieces", {251, 280}, {679, 382}},
    {"add ginger", {251, 280}, {678, 386}},
    {"add garlic", {251, 280}, {678, 386}},
    {"add some red chillies", {248, 283}, {676, 394}},
    {"add some green chillies", {248, 283}, {677, 394}},
}};

// The white bowl fills in fifths; the mixer jar takes half a bowl a ladle.
constexpr double kBowlPerLadle = 0.2;
// Scale taken off the pan's mixture by one scoop of step 15; five scoops take off 1.0 in all.
constexpr float kPanPerLadle = 0.2f;
constexpr float kBowlPerMixerLadle = 0.5f;
// Opacity added to the jar's content by one ladle. The sum is cut to a whole number, so two ladles
// give 254 rather than 255, and `kMixerFull` has to stay at or below that.
constexpr float kMixerPerLadle = 127.5f;
constexpr int kMixerFull = 250;

}  // namespace

// Only fills the step table; the lambdas run later, when their step is played. The rows take the
// sprite pointers as they are now, so the gravy's pieces must be built before this is called. The
// lambdas read `kitValues()` afresh instead of capturing the local `v`.
void HandiDish::describeGravy() {
    const kit::KitValues& v = kitValues();
    StepTable& steps = stepTable();
    const DropTarget panDrop = panRect();
    const DropTarget mouth = rectOf(v.mixer.mouth);
    const Vec2 ladleProbe = kit::ladleProbeAt(*this, {}, v.ladle);
    // Takes a place in design units and scales it, so the bring-in lists below can use the raw
    // numbers.
    auto slide = [this](Node* node, Vec2 place) { return Arrival::slide(node, design(place.x, place.y)); };

    describeOil(1, "add oil into Pan", 3.0f, kit::PourAdvance::Gate);

    StepRow& burner = steps.add(2, "switch on the stove");
    burner.gesture = StepRow::Gesture::Tap;
    // The switch-on tap hides no hint; the next entry does.
    burner.tools = {{.id = 1, .node = stoveSwitch, .pickSound = std::string{}, .hidesHints = false}};
    burner.plan = SuccessPlan::own();
    // The kit gets `completion(2)` to call when the switch is done. The other rows with an own
    // plan work alike: their `onSuccess` has to see to it that the step is completed, or the dish
    // stops there.
    burner.onSuccess = [this](const StepDrop&) {
        kit::switchStove(*this, stoveSwitch, kit::SwitchWay::On, kitValues().stoveSwitch, nullptr, completion(2));
    };
    burner.hint = StepHint::press(StagePoint::of(stoveSwitch));

    StepRow& onions = steps.add(3, "add some onions");
    onions.tools = {{.id = 1, .node = onion, .landOn = StagePoint::at(design(679, 392))}};
    onions.target = panDrop;
    onions.plan = jumpOnto(StagePoint::of(panOil));
    onions.hint = StepHint::oneWay(StagePoint::of(onion), panPoint());

    StirStep browning;
    browning.tool = woodenSpoon;
    browning.probeOffset = v.stirProbePlain;
    browning.stir.layer = fryingOil;
    browning.stir.partners = {{panOil, -5, 0}};
    // The same sprite stays in use after this step: it is set aside in step 5 and dropped into the
    // mixer in step 17, so the new picture lasts until then.
    browning.stir.onFlip = [this] { onion->setTexture("VDH_Onion2.png"); };
    // Parked off stage at the height of its working place, from where step 14 slides the spoon in
    // again.
    browning.home = offStage({248, 343}, -1.0f);
    browning.burstAt = StagePoint::of(fryingOil);
    StepRow& stirOnions = describeStir(4, "stir it", browning);
    stirOnions.hint = StepHint::oneWay(StagePoint::of(woodenSpoon), panPoint());
    stirOnions.bringIn = {slide(woodenSpoon, {248, 343})};

    StepRow& aside = steps.add(5, "add onions into bowl");
    aside.tools = {{.id = 1, .node = onion, .landOn = StagePoint::at(design(1076, 298))}};
    aside.target = DropTarget::box(sideBowlBack);
    aside.plan = jumpOnto(StagePoint::of(sideBowlBack));
    aside.hint = StepHint::oneWay(StagePoint::of(onion), StagePoint::of(sideBowlBack));

    // The bottle's leave moves the step on, 4.8 s after the drop.
    oilAgainFrom(describeOil(6, "add oil into Pan", 5.0f, kit::PourAdvance::Bottle), v.oil.bottleHome);

    // The six ingredients share one pair of bowl halves. After each drop the pair leaves to this
    // point, and the next row's `bringIn` slides it back with the next ingredient in it.
    const Vec2 bowlsAway = offStage({248, 288}, -1.0f);
    for (int i = 0; i < kIngredients; ++i) {
        const Ingredient& in = kIngredientSteps[static_cast<std::size_t>(i)];
        StepRow& row = describeIntoPan(7 + i, in.text, ingredients[i], in.inPan,
                                       {ingredientBowlBack, ingredientBowlFront}, bowlsAway);
        row.bringIn = {slide(ingredientBowlBack, {248, 288}), slide(ingredientBowlFront, {248, 288}),
                       slide(ingredients[i], in.entry)};
    }

    StepRow& water = steps.add(13, "pour some water");
    water.tools = {{.id = 1, .node = jug}};
    water.target = panDrop;
    water.plan = SuccessPlan::own();
    water.onSuccess = [this](const StepDrop&) {
        kit::pourWater(*this, jug, waterLayer, kitValues().water, completion(13));
    };
    water.hint = StepHint::oneWay(StagePoint::of(jug), panPoint());
    water.bringIn = {slide(jug, v.water.jugHome)};

    StirStep mixing;
    mixing.tool = woodenSpoon;
    mixing.probeOffset = v.stirProbePlain;
    mixing.stir.layer = panRedLiquid;
    mixing.stir.partners = {{panMixture, 5, 255}, {panOil, 0, 0}, {waterLayer, 0, 0}};
    mixing.home = offStage({248, 343}, -1.0f);
    mixing.burstAt = StagePoint::of(fryingOil);
    // Each ingredient stays in the pan after its drop. They are hidden once the mixture has
    // replaced them; otherwise whole pieces would still lie there while step 15 ladles the pan
    // empty.
    mixing.atEnd = [this] {
        for (Sprite* ingredient : ingredients) {
            ingredient->setVisible(false);
        }
    };
    StepRow& stirMixture = describeStir(14, "stir the mixture", mixing);
    stirMixture.hint = StepHint::oneWay(StagePoint::of(woodenSpoon), StagePoint::of(panRedLiquid));
    stirMixture.bringIn = {slide(woodenSpoon, {248, 343})};

    // The row has neither a target nor an `onSuccess`, because a single drop does not end it.
    // `ladleMoved` judges each scoop and each emptying by the probe, and `deliverToBowl` completes
    // the step after the fifth ladle.
    StepRow& toBowl = steps.add(15, "add mixture into bowl");
    toBowl.tools = {{.id = 1, .node = ladle, .useProbe = true, .probeOffset = ladleProbe}};
    toBowl.plan = SuccessPlan::own();
    // Worked out anew for each hint, since the goal changes with the ladle: an empty one is sent
    // to the pan, a full one to the white bowl.
    toBowl.hintNow = [this] {
        return StepHint::oneWay(StagePoint::of(ladle),
                                StagePoint::of(kit::isLadleFull(ladle) ? bowlMixture : panMixture));
    };
    toBowl.bringIn = {slide(whiteBowlBack, {287, 312}), slide(whiteBowlFront, {287, 312}), slide(ladle, v.ladle.home)};

    StepRow& toMixer = steps.add(16, "add mixture into mixer");
    toMixer.tools = {{.id = 1, .node = ladle, .useProbe = true, .probeOffset = ladleProbe}};
    toMixer.plan = SuccessPlan::own();
    toMixer.hintNow = [this] {
        return StepHint::oneWay(StagePoint::of(ladle),
                                StagePoint::of(kit::isLadleFull(ladle) ? mixerJar : bowlMixture));
    };
    // The ladle is not in this list because step 15 leaves it on stage. The white bowl stays too:
    // it is now the source to scoop from.
    toMixer.bringIn = {slide(mixerBase, v.mixer.base), slide(mixerJar, v.mixer.jar),
                       slide(mixerLid, v.mixer.lidRestPoint), slide(mixerKnob, v.mixer.knob)};

    StepRow& onionsIn = steps.add(17, "add onions into mixer");
    onionsIn.tools = {{.id = 1, .node = onion}};
    onionsIn.target = mouth;
    onionsIn.plan = SuccessPlan::own();
    onionsIn.onSuccess = [this](const StepDrop&) {
        putSoundAfter(0.5f);
        // The onion vanishes at the end of its jump, and in the same moment the jar's content
        // takes over with a new picture, so the onion seems to fall in. The step completes there,
        // 0.5 s after the drop.
        onion->runAction(Sequence::create(JumpTo::create(0.5f, design(690, 586), 100.0f, 1), Hide::create(),
                                          CallFunc::create([this] {
                                              mixerContent->setTexture("VDH_MixerAnim1.png");
                                              completeStep(17);
                                          })));
        // The 600 is added after scaling, so it is a fixed distance on every screen size. The
        // halves set off just as the step completes, and their slide runs on into step 18.
        const Vec2 away{1080.0f * designScaleX + 600.0f, 294.0f * designScaleY};
        for (Node* half : {sideBowlBack, sideBowlFront}) {
            half->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, away)));
        }
        burst(mixerJar->getPosition(), 0.5f);
    };
    onionsIn.hint = StepHint::oneWay(StagePoint::of(onion), StagePoint::of(mixerJar));

    StepRow& close = steps.add(18, "close the lid");
    close.tools = {{.id = 1, .node = mixerLid}};
    close.target = mouth;
    close.plan = SuccessPlan::own();
    close.onSuccess = [this](const StepDrop&) {
        kit::snapLid(*this, mixerLid, kitValues().mixer.lidClosed, completion(18));
    };
    close.hint = StepHint::oneWay(StagePoint::of(mixerLid), StagePoint::at(design(687, 627)));

    StepRow& on = steps.add(19, "switch on the mixer");
    on.gesture = StepRow::Gesture::Tap;
    on.tools = {{.id = 1, .node = mixerKnob, .pickSound = std::string{}}};
    on.plan = SuccessPlan::own();
    on.onSuccess = [this](const StepDrop&) {
        kit::knobOn(*this, mixer(), kitValues().mixer, mixerKnob->getPosition(), completion(19));
    };
    on.hint = StepHint::press(StagePoint::of(mixerKnob));

    StepRow& off = steps.add(20, "switch off the mixer");
    off.gesture = StepRow::Gesture::Tap;
    off.tools = {{.id = 1, .node = mixerKnob, .pickSound = std::string{}}};
    off.plan = SuccessPlan::own();
    off.onSuccess = [this](const StepDrop&) { kit::knobOff(*this, mixer(), kitValues().mixer, completion(20)); };
    off.hint = StepHint::press(StagePoint::of(mixerKnob));

    StepRow& open = steps.add(21, "open the lid");
    open.tools = {{.id = 1, .node = mixerLid}};
    // The lid goes back to the rest place it slid in to at step 16. `mixerPours` later works out
    // the lid's way off stage from that same point.
    open.target = rectOf(v.mixer.lidRest);
    open.plan = SuccessPlan::own();
    open.onSuccess = [this](const StepDrop&) {
        kit::snapLid(*this, mixerLid, kitValues().mixer.lidRestPoint, completion(21));
    };
    open.hint = StepHint::oneWay(StagePoint::of(mixerLid), StagePoint::at(design(467, 245)));

    StepRow& gravy = steps.add(22, "add gravy into bowl");
    // The jar borrows the ladle's probe offset, so the drop is judged by the probe against the
    // white bowl's box and not by the whole jar.
    gravy.tools = {{.id = 1, .node = mixerJar, .useProbe = true, .probeOffset = ladleProbe}};
    gravy.target = DropTarget::box(whiteBowlBack);
    gravy.plan = SuccessPlan::own();
    gravy.onSuccess = [this](const StepDrop&) { mixerPours(); };
    gravy.hint = StepHint::oneWay(StagePoint::of(mixerJar), StagePoint::of(whiteBowlBack));
}

StepRow& HandiDish::describeOil(int step, const std::string& text, float gateSeconds, kit::PourAdvance advance) {
    StepRow& row = stepTable().add(step, text);
    row.tools = {{.id = 1, .node = oilBottle}};
    row.target = panRect();
    row.plan = SuccessPlan::own();
    // Everything but `this` is captured by value, because the lambda runs long after this call has
    // returned and its arguments are gone.
    row.onSuccess = [this, step, gateSeconds, advance](const StepDrop&) {
        kit::pourOil(*this, {oilBottle, panOil, oilStream}, kitValues().oil, gateSeconds, advance, completion(step));
    };
    row.hint = StepHint::oneWay(StagePoint::of(oilBottle), panPoint());
    return row;
}

StepRow& HandiDish::oilAgainFrom(StepRow& row, Vec2 place) {
    row.bringIn = {Arrival::slide(oilBottle, design(place.x, place.y))};
    // Runs on entering the step, not when the table is written, so the oil of the first pour stays
    // in the pan until then. Scale 0 empties the pan; full opacity is set as well because the oil
    // was a partner in the stir of step 4.
    row.onEntry = [this] {
        panOil->setScale(0.0f);
        panOil->setOpacity(255);
        oilBottle->setRotation(-78.0f);
    };
    return row;
}

// --- The ladle of steps 15 and 16 ------------------------------------------------

bool HandiDish::probeMeets(const Node* node) const {
    // A node at scale 0 still has its point: the first ladle reaches the
    // white bowl's mixture before it has grown.
    const Rect probe = stage::boxIn(tipProbe, this);
    // A probe without area meets nothing. Both boxes are taken in the scene's space, so nodes with
    // different parents can be compared.
    return stage::hasArea(probe) && probe.intersectsRect(stage::boxIn(node, this));
}

// Switches between two states. An empty ladle can only scoop, from the pan in step 15 and from the
// white bowl in step 16; touching the goal with it does nothing. A full one can only deliver, to
// the white bowl or to the jar. The white bowl's mixture is thus the goal of one step and the
// source of the next.
void HandiDish::ladleMoved(int step) {
    if (!kit::isLadleFull(ladle)) {
        if (probeMeets(step == 15 ? panMixture : bowlMixture)) {
            scoop(step);
        }
        return;
    }
    if (step == 15 && probeMeets(bowlMixture)) {
        deliverToBowl();
    } else if (step == 16 && probeMeets(mixerJar)) {
        deliverToMixer();
    }
}

void HandiDish::scoop(int step) {
    // The child keeps the ladle: the drag goes on.
    holdGate(0.3f);
    // The tag changes at once, while the picture and the source's scale wait until the ladle has
    // arrived 0.3 s later.
    ladle->setTag(1);
    putSoundAfter(0.3f);
    const Vec2 over = step == 15 ? design(802, 414) : design(413, 390);
    const std::string full = kitValues().ladle.fullPicture;
    ladle->runAction(Sequence::create(MoveTo::create(0.3f, over), CallFunc::create([this, step, full] {
                                          ladle->setTexture(full);
                                          if (step == 15) {
                                              panMixture->setScale(panMixture->getScaleX() - kPanPerLadle);
                                          } else {
                                              // The mixture enters step 16 at scale 1, so the two
                                              // scoops leave 0.5 and then 0.
                                              bowlMixture->setScale(bowlMixture->getScaleX() - kBowlPerMixerLadle);
                                          }
                                      })));
}

// Unlike `scoop`, this ends the drag, so the finger no longer leads the ladle while it moves over
// the goal. The callers wait the same 0.3 s before they count the ladle, so the fill changes as
// the picture turns empty.
void HandiDish::emptyLadleOver(Vec2 over) {
    ladle->setTag(0);
    putSoundAfter(0.3f);
    endDrag(false);
    const std::string empty = kitValues().ladle.emptyPicture;
    ladle->runAction(
        Sequence::create(MoveTo::create(0.3f, over), CallFunc::create([this, empty] { ladle->setTexture(empty); })));
}

void HandiDish::deliverToBowl() {
    emptyLadleOver(design(413, 390));
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this] {
            // Summed in double from the single-precision scale, stored back in
            // single precision: exactly 1 after the fifth ladle.
            const float grown = static_cast<float>(static_cast<double>(bowlMixture->getScaleX()) + kBowlPerLadle);
            bowlMixture->setScale(grown);
            // An exact comparison, which works because the scale runs 0.2, 0.4, 0.6, 0.8, 1 from a
            // start at 0. With another start or share the sum could pass 1 without ever equalling
            // it, and the step would not end.
            if (grown != 1.0f) {
                toolEntry();
                return;
            }
            // Nothing more to ladle: no pick until the step has moved on.
            latchStep();
            // Stove, switch and pan leave side by side with equal times, and only the stove's
            // sequence completes the step, so it completes once. That is 1.1 s after the fifth
            // delivery: 0.3 s for the ladle, 0.5 s of waiting and 0.3 s of sliding.
            const Vec2 stoveAway = offStage(kitValues().stove, 1.0f);
            stove->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.3f, stoveAway),
                                              CallFunc::create([this] { completeStep(15); })));
            stoveSwitch->runAction(Sequence::create(
                DelayTime::create(0.5f), MoveTo::create(0.3f, offStage(kitValues().stoveSwitch.place, 1.0f))));
            pan->runAction(
                Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.3f, offStage(kitValues().pan, 1.0f))));
        })));
}

void HandiDish::deliverToMixer() {
    emptyLadleOver(design(809, 694));
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this] {
            // From opacity 0 the first ladle gives 127.5, cut to 127, which is below 250, so the
            // ladle is offered again. The second gives 254.5, cut to 254, which counts as full and
            // is set to 250.
            const int filled = static_cast<int>(static_cast<float>(mixerContent->getOpacity()) + kMixerPerLadle);
            if (filled < kMixerFull) {
                mixerContent->setOpacity(filled);
                toolEntry();
                return;
            }
            mixerContent->setOpacity(kMixerFull);
            latchStep();
            // The ladle first returns to its home and then leaves to the left at that height. The
            // step completes only when it is gone, 1.8 s after the jar is full.
            const Vec2 home = kitValues().ladle.home;
            ladle->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.3f, design(home.x, home.y)),
                                               MoveTo::create(1.0f, offStage(home, -1.0f)),
                                               CallFunc::create([this] { completeStep(16); })}));
        })));
}

// --- Step 22 ---------------------------------------------------------------------

void HandiDish::mixerPours() {
    // The timeline from the drop: the jar tilts until 0.3 s, pours until 3.3 s and is upright in
    // its place at 3.6 s. The sound, the stream, the fading content and the growing gravy all end
    // at 3.3 s, so a change to one time has to be made in the others.
    const kit::MixerValues& m = kitValues().mixer;
    playTimedLoop("3_Water.mp3", true, 3.3f);
    mixerContent->runAction(Sequence::create(DelayTime::create(0.3f), FadeOut::create(3.0f)));
    mixerJar->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.3f, design(544, 494)), RotateTo::create(0.3f, -60.0f)), DelayTime::create(3.0f),
        Spawn::create(MoveTo::create(0.3f, design(m.jar.x, m.jar.y)), RotateTo::create(0.3f, 0.0f))));
    whiteBowlGravy->runAction(
        Sequence::create(DelayTime::create(0.3f), ScaleTo::create(3.0f, designScaleX, designScaleY)));
    burst(whiteBowlBack->getPosition(), 3.3f);
    pourStream->runAction(
        Sequence::create(DelayTime::create(0.3f), Show::create(), DelayTime::create(3.0f), Hide::create()));
    const std::pair<Sprite*, Vec2> parts[] = {
        {mixerBase, m.base}, {mixerJar, m.jar}, {mixerLid, m.lidRestPoint}, {mixerKnob, m.knob}};
    // The jar is among these parts and already has a sequence of 0.3 + 3.0 + 0.3 s running. The
    // 3.6 s delay starts its leave just as that ends; a shorter one would set two moves against
    // each other on the same sprite.
    for (const auto& [part, place] : parts) {
        part->runAction(Sequence::create(DelayTime::create(3.6f), MoveTo::create(1.0f, offStage(place, 1.0f))));
    }
    // The gate ends at 4.3 s while the mixer's parts slide until 4.6 s, so the next step begins
    // during the last 0.3 s of their leave.
    advanceAfterGate(22, 4.3f);
}
