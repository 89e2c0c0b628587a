// The 25 steps of gulab jamun as rows: where `ShowNextTool` puts the drop
// marker and what it slides in, when the hint and the voice come, the tool
// each step picks (its probe, its z-order while held, where a miss sends
// it), the hint while nothing is held and while the tool is, and the
// success of each step with the times to the next step and its tools.

#include <optional>
#include <string>

#include "activities/sweets/CakeStage.h"
#include "activities/sweets/GulabJamunMaking.h"
#include "activities/sweets/SweetsMoves.h"
#include "activities/sweets/SyrupPan.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"

using namespace engine;
using sweets::leave;
using sweets::play;
using sweets::tiltOnto;

namespace {

// Higher than the z-orders this file sets anywhere else (3, 4, 6 and 7), so a held tool is drawn
// over the ones already put down.
constexpr int kHeldZ = 15;
// Plain units above a sprite, where the step's arrow bobs.
constexpr float kAbove30 = 30.0f;

StepHint arrowAt(StagePoint at) {
    StepHint h;
    h.arrows = {{.index = Hint::kArrowCount, .at = at}};
    return h;
}

// `above` is in plain units and goes straight up; left at zero, the arrow is aimed at the node's
// own point.
StepHint arrowOver(Node* node, float above = 0.0f) { return arrowAt(StagePoint::of(node, {0.0f, above})); }

StepHint pressOn(Node* node) { return StepHint::press(StagePoint::of(node)); }

}  // namespace

// The rows copy the sprite pointers into their tools, arrivals and hooks, so the stage must be
// built before this runs. A sprite created later would leave a null pointer in its row.
void GulabJamunMaking::describeSteps() {
    describeBowlSteps();
    describeSyrupSteps();
    describeFryingSteps();
}

// A drag row: the tool, raised while held, dropped when the probe at the
// finger plus `probe` (plain) meets the marker; `probeScale` is the probe's
// while this tool is held (unset: kept). The hint: `idle` while nothing is
// held, `held` while the tool is.
StepRow& GulabJamunMaking::dragRow(int step, const char* text, Sprite* tool, Vec2 probe,
                                   std::optional<float> probeScale, StepHint idle, StepHint held) {
    // The row is filled in through this reference, and the caller goes on filling it: home,
    // success, entry, arrivals and delays are set on the returned row. A hook assigned there
    // replaces the one set here; it is not added to it.
    StepRow& row = stepTable().add(step, text);
    row.tools = {
        {.id = step, .node = tool, .useProbe = true, .probeOffset = probe, .heldZ = kHeldZ, .markedUsed = false}};
    // All drag rows share the one drop marker, so a row whose target moves has to place it in its
    // entry hook. A row without such a hook, like 12 or 21, is judged at the point an earlier step
    // left.
    row.target = DropTarget::box(dropMarker);
    row.plan = SuccessPlan::own();
    // The probe is shared too, and its scale outlasts the step. A row that passes no scale is
    // therefore tested with the size set by an earlier pick.
    row.onPick = [this, probeScale](const StepTool&) {
        if (probeScale) {
            tipProbe->setScale(*probeScale);
        }
    };
    // Both hints are captured by value, and `isDragging` is read at each call, so one row can
    // answer with the tool's arrow before the pick and the target's arrow after it.
    row.hintNow = [this, idle, held] { return isDragging ? held : idle; };
    return row;
}

StepRow& GulabJamunMaking::tapRow(int step, const char* text, Sprite* tapped) {
    StepRow& row = stepTable().add(step, text);
    row.gesture = StepRow::Gesture::Tap;
    // The tap's sound is played by the step, in its own order.
    row.tools = {{.id = step, .node = tapped, .markedUsed = false, .pickSound = std::string{}}};
    // The row's success hook does the whole job itself, and has to end in `completeStep` with the
    // row's own number, either directly or through the helper it calls.
    row.plan = SuccessPlan::own();
    row.hint = pressOn(tapped);
    return row;
}

// --- 1-6: the dough ---------------------------------------------------------------

void GulabJamunMaking::describeBowlSteps() {
    // The points are design units and pass through `design` here, so callers must not convert them
    // first. The third argument is the duration and the fourth the wait before it.
    auto slide = [this](Node* node, Vec2 to, float seconds = 0.5f, float delay = 0.0f) {
        return Arrival::slide(node, design(to.x, to.y), seconds, delay);
    };
    // This only builds the move; nothing runs until the returned function is called, hence the
    // second pair of parentheses where it is used. A positive `by` sends the node right, a
    // negative one left.
    auto leaves = [](Node* node, float by) {
        return [node, by] { node->runAction(MoveBy::create(0.5f, Vec2{by, 0.0f})); };
    };
    const float twoThousand = 2 * cake::kOffStage;

    // The milk powder's and the flour's spoons: shown full while held.
    struct Spoonful {
        int step;
        const char* text;
        Sprite* spoon;
        Sprite* inSpoon;
        Sprite* inBowl;
        Vec2 probe;
        Vec2 home;
        Vec2 pourAt;
        Vec2 marker;
        Sprite* heldArrowAt;
    };
    // Each entry gives the probe offset, the home, the pour point and the marker point, in that
    // order. The home has to agree with the spoon's arrival below, or a missed spoon would return
    // to a different place from where it first stood.
    const Spoonful spoonfuls[] = {
        {1,
         "Add Milkpowder into Bowl",
         powderSpoon,
         powderInSpoon,
         milkPowderInBowl,
         {-81, -129},
         {1084, 441},
         {799, 491},
         {670, 370},
         mixingBowlFront},
        {2,
         "Add Flour into Bowl",
         flourSpoon,
         flourInSpoon,
         flourInBowl,
         {-47, -25},
         {276, 507},
         {736, 413},
         {682, 370},
         flourInBowl},
    };
    // The hooks capture `f` by value. The array is local to this function while the hooks run much
    // later, so a captured reference would dangle.
    for (const Spoonful& f : spoonfuls) {
        StepRow& row = dragRow(f.step, f.text, f.spoon, f.probe, 0.5f, arrowOver(f.spoon), arrowOver(f.heldArrowAt));
        row.tools[0].home = design(f.home.x, f.home.y);
        row.tools[0].zAfterMiss = 3;
        // This replaces the pick hook from `dragRow`, so it has to set the probe scale again
        // itself; without that line the 0.5 passed above would have no effect.
        row.onPick = [this, f](const StepTool&) {
            tipProbe->setScale(0.5f);
            f.inSpoon->setVisible(true);
        };
        // Undoes the pick: the spoon goes home empty and is shown full again at the next pick.
        row.onMiss = [f](const StepDrop&) { f.inSpoon->setVisible(false); };
        row.onSuccess = [this, f](const StepDrop&) { spoonIntoBowl(f.spoon, f.inSpoon, f.inBowl, f.pourAt, f.step); };
        row.onEntry = [this, f] { markerAt(f.marker); };
        row.nextDelay = 0.1f;
    }
    // `find` is dereferenced unchecked, which holds because the loop above has just added rows 1
    // and 2. These lines must stay after it.
    StepRow& powder = *stepTable().find(1);
    powder.bringIn = {slide(powderTin, {1044, 312}, 0.4f), slide(powderSpoon, {1084, 441}, 0.4f)};
    powder.hintDelay = 0.5f;
    StepRow& flour = *stepTable().find(2);
    // Replaces the loop's entry hook for the flour, so it has to place the marker as well as send
    // the powder tin away. The point given here is the one that counts for step 2.
    flour.onEntry = [this, leaves] {
        markerAt({682, 370});
        leaves(powderTin, cake::kOffStage)();
    };
    flour.bringIn = {slide(flourBag, {235, 349}), slide(flourSpoon, {276, 507})};
    flour.hintDelay = 0.9f;

    StepRow& baking = dragRow(3, "Add BakingPowder into Bowl", bakingPowderBox, {-100, 0}, 0.5f,
                              arrowOver(bakingPowderBox), arrowOver(mixingBowlFront));
    baking.tools[0].home = design(1116, 380);
    baking.tools[0].zAfterMiss = 4;
    // `RotateTo` takes an absolute angle, so the box ends at 60 degrees however often it is
    // missed; a relative turn would add up.
    baking.onMiss = [this](const StepDrop&) {
        bakingPowderBox->runAction(Sequence::create(DelayTime::create(0.5f), RotateTo::create(0.5f, 60.0f)));
    };
    baking.onSuccess = [this, twoThousand](const StepDrop&) {
        hideHints();
        // Read before the tilt starts, because the box is moved to the pour point before `leave`
        // gets its turn.
        const Vec2 droppedAt = bakingPowderBox->getPosition();
        auto poured = [this] {
            play("add flour.mp3");
            bakingPowderStream->setVisible(true);
            // The stream travels for 0.5 s and hides, and the heap starts to grow at 0.55 s, so
            // the powder seems to land first. The heap is full size at 1.05 s.
            bakingPowderStream->runAction(
                Sequence::create(MoveTo::create(0.5f, bakingPowderInBowl->getPosition()), Hide::create()));
            bakingPowderInBowl->runAction(Sequence::create(DelayTime::create(0.55f), ScaleTo::create(0.5f, 1.0f)));
            burst(bakingPowderInBowl, 0.6f);
            completeStep(3);
        };
        // Counted from the drop, the tilt ends at 0.5 s, where the pour starts and the step
        // completes, and the box begins to leave at 1.5 s. The step is thus completed a full
        // second before its tool moves off.
        bakingPowderBox->runAction(Sequence::create(tiltOnto(0.5f, design(866, 479), 0.0f), CallFunc::create(poured),
                                                    DelayTime::create(1.0f), leave(droppedAt, twoThousand)));
    };
    baking.onEntry = [this, leaves] {
        // The stream's position is taken on entry, while it is still at its starting place; the
        // success later moves it down to the heap.
        dropMarker->setPosition(bakingPowderStream->getPosition());
        leaves(flourBag, -cake::kOffStage)();
    };
    baking.bringIn = {slide(bakingPowderBox, {1116, 380})};
    baking.hintDelay = 0.9f;
    baking.nextDelay = 0.6f;

    StepRow& ghee =
        dragRow(4, "Add ghee into the bowl", gheeSpoon, {-155, -52}, 0.5f, arrowOver(gheeSpoon), arrowOver(dropMarker));
    ghee.tools[0].home = gheeSpoonHome();
    // The lower z-order comes half a second after the miss, so it is set by a timer here and not
    // through `zAfterMiss`.
    ghee.onMiss = [this](const StepDrop&) { cake::after(gheeSpoon, 0.5f, [this] { gheeSpoon->setLocalZOrder(4); }); };
    ghee.onSuccess = [this, twoThousand](const StepDrop&) {
        // The 0.4 s wait matches the spoon's move to the pour point, so the sound comes as the
        // ghee starts to fall. A change to one needs the same change to the other.
        cake::after(timerNode, 0.4f, [] { play("spoonOilFall.mp3"); });
        const Vec2 droppedAt = gheeSpoon->getPosition();
        gheeSpoon->setOpacity(250);
        gheeSpoon->runAction(Sequence::create(MoveTo::create(0.4f, design(804, 426)), CallFunc::create([this] {
                                                  gheeInSpoon->runAction(ScaleTo::create(0.5f, 0.0f));
                                                  gheeInBowl->runAction(ScaleTo::create(0.5f, 1.0f));
                                              }),
                                              DelayTime::create(0.5f), leave(droppedAt, twoThousand)));
        burst(bakingPowderInBowl, 0.95f);
        // Called at the drop, not after the pour. The move takes 0.4 s and the ghee 0.5 s, 0.9 s
        // together, which the row's `nextDelay` of 1.0 s has to cover.
        completeStep(4);
    };
    ghee.onEntry = [this] { markerAt({683, 391}); };
    ghee.bringIn = {Arrival::slide(gheeBowl, gheeBowlHome()), Arrival::slide(gheeSpoon, gheeSpoonHome())};
    ghee.hintDelay = 0.5f;
    ghee.nextDelay = 1.0f;

    StepRow& milk =
        dragRow(5, "Add Milk", milkPacket, {0, 0}, 0.5f, arrowOver(milkPacket, 60.0f), arrowOver(milkInBowl));
    milk.tools[0].home = design(265, 357);
    milk.tools[0].zAfterMiss = 4;
    milk.onMiss = [this](const StepDrop&) {
        milkPacket->runAction(Sequence::create(DelayTime::create(0.5f), RotateTo::create(0.5f, -70.0f)));
    };
    milk.onSuccess = [this, twoThousand](const StepDrop&) {
        hideHints();
        const Vec2 droppedAt = milkPacket->getPosition();
        milkPacket->setTexture("Gulabjamun_Milkpacket_1_1.png");
        auto poured = [this] {
            play("pour_milk.mp3");
            milkStream->setVisible(true);
            // The stream fades from 0.6 s to 1.1 s while the milk rises from 0.55 s to 1.05 s, so
            // the two overlap and the pour looks unbroken.
            milkStream->runAction(Sequence::create(DelayTime::create(0.6f), FadeTo::create(0.5f, 0)));
            milkInBowl->runAction(Sequence::create(DelayTime::create(0.55f), ScaleTo::create(0.5f, 1.0f)));
            completeStep(5);
        };
        milkPacket->runAction(Sequence::create(tiltOnto(0.5f, design(455, 455), 0.0f), CallFunc::create(poured),
                                               DelayTime::create(1.0f), leave(droppedAt, twoThousand)));
        // Timed from the drop, so it comes 0.5 s into the pour; the baking powder's burst is timed
        // from the pour itself.
        burst(bakingPowderInBowl, 1.0f);
    };
    milk.onEntry = [this] {
        markerAt({683, 391});
        gheeBowl->runAction(MoveTo::create(0.5f, gheeBowlHome() + Vec2{-cake::kOffStage, 0.0f}));
    };
    milk.bringIn = {slide(milkPacket, {265, 357})};
    milk.hintDelay = 1.0f;
    milk.nextDelay = 0.6f;

    StepRow& stir = dragRow(6, "Stir the mixture", mixingSpoon, {-81, -129}, 0.5f, arrowOver(mixingSpoon, kAbove30),
                            arrowOver(doughSprite));
    stir.tools[0].home = design(1115, 401);
    stir.onSuccess = [this](const StepDrop&) {
        // The list has to hold everything steps 1 to 5 put into the bowl. An ingredient left out
        // would not fade and would still show with the finished dough.
        stirInto(mixingSpoon, 4, {{775, 414}, {671, 399}, {740, 452}}, doughSprite,
                 {milkInBowl, gheeInBowl, milkPowderInBowl, bakingPowderInBowl, flourInBowl}, [this] {
                     completeStep(6);
                     burst(doughSprite, 6.0f);
                 });
    };
    stir.onEntry = [this] { markerAt({669, 390}); };
    stir.bringIn = {slide(mixingSpoon, {1115, 401})};
    stir.hintDelay = 0.5f;
    stir.nextDelay = 0.5f;
}

// --- 7-16: the syrup ----------------------------------------------------------------

void GulabJamunMaking::describeSyrupSteps() {
    // Unlike the helper of the same name in the bowl steps, the third argument here is the delay,
    // and the duration is fixed at 0.5 s.
    auto slide = [this](Node* node, Vec2 to, float delay = 0.0f) {
        return Arrival::slide(node, design(to.x, to.y), 0.5f, delay);
    };
    // The arrow is aimed at the tool's resting place, not at the sprite, which may still be
    // sliding in. `above` is added after the conversion, so it is not scaled with the design.
    auto aboveHome = [this](Vec2 home, float above) {
        return arrowAt(StagePoint::at(design(home.x, home.y) + Vec2{0.0f, above}));
    };

    StepRow& sugar = dragRow(7, "Add Sugar into Bowl", sugarSpoon, {-69, -58}, 0.5f, aboveHome({1158, 433}, kAbove30),
                             arrowOver(panFront));
    sugar.tools[0].home = design(1158, 433);
    sugar.onSuccess = [this](const StepDrop&) {
        sweets::spoonSugar(*this, sugarSpoon, sugarInSpoon, sugarInPan, kSugarPour, [this] { completeStep(7); });
    };
    sugar.onEntry = [this] { markerAt({673, 455}); };
    // The stage changes in three waves: bowl and dough go aside from 0 to 0.5 s, stove and pan
    // arrive from 0.6 to 1.1 s, the sugar from 1.1 to 1.6 s. The bowl stays in view because step
    // 19 needs the dough.
    sugar.bringIn = {slide(mixingBowlBack, kBowlAside),   slide(mixingBowlFront, kBowlAside),
                     slide(doughSprite, kDoughAside),     slide(gasStove, kStovePlace, 0.6f),
                     slide(panBack, kPanPlace, 0.6f),     slide(panFront, kPanPlace, 0.6f),
                     slide(sugarBowl, {1134, 312}, 1.1f), slide(sugarSpoon, {1158, 433}, 1.1f)};
    sugar.hintDelay = 1.5f;
    sugar.nextDelay = 1.5f;

    StepRow& water = dragRow(8, "Add Water", waterJug, {-100, 90}, 0.5f, aboveHome({1094, 320}, kAbove30),
                             arrowOver(panFront, 60.0f));
    water.onSuccess = [this](const StepDrop&) {
        sweets::pourWater(*this, waterJug, waterInPan, kJugPour, [this] { completeStep(8); });
    };
    water.onEntry = [this] {
        markerAt({673, 540});
        sugarBowl->runAction(MoveTo::create(0.5f, design(1134, 312) + Vec2{cake::kOffStage, 0.0f}));
    };
    water.bringIn = {slide(waterJug, {1094, 320}, 0.5f)};
    water.hintDelay = 1.1f;
    water.nextDelay = 1.5f;

    for (int step : {9, 10}) {
        const bool elachi = step == 9;
        StepRow& spice = dragRow(step, elachi ? "Add Elachi into Bowl" : "Add Kesar into Bowl", smallBowlBack,
                                 {-59, 28}, 0.5f, aboveHome({1121, 228}, kAbove30), arrowOver(panFront, 60.0f));
        // The bowl is two sprites so that its contents can sit between them. Only the back is
        // picked; the front has to follow it or the halves would come apart.
        spice.tools[0].followers = {{.node = smallBowlFront}};
        Sprite* inBowl = elachi ? elachiInSmallBowl : kesarInSmallBowl;
        Sprite* inPan = elachi ? elachiInPan : kesarInPan;
        spice.onSuccess = [this, inBowl, inPan, step](const StepDrop&) { tipIntoPan(inBowl, inPan, step); };
        spice.onEntry = [this, elachi] {
            markerAt({673, 480});
            if (!elachi) {
                // Upright and full again for the kesar.
                smallBowlBack->setRotation(0.0f);
                smallBowlFront->setRotation(0.0f);
                smallBowlBack->setOpacity(255);
                // The 0.5 s wait equals the bowl's slide, so the kesar appears once the bowl has
                // arrived.
                cake::after(kesarInSmallBowl, 0.5f, [this] { kesarInSmallBowl->setVisible(true); });
            }
        };
        spice.bringIn = {slide(smallBowlBack, {1121, 228}), slide(smallBowlFront, {1121, 228})};
        spice.hintDelay = 1.1f;
        spice.nextDelay = 1.5f;
    }

    StepRow& on = tapRow(11, "Switch on Stove", stoveKnob);
    on.onSuccess = [this](const StepDrop&) {
        hideHints();
        TapSound();
        play("P004_stove.mp3", true);
        showFlame(true);
        completeStep(11);
    };
    on.hintDelay = 1.0f;
    on.nextDelay = 0.5f;

    // No marker is placed here: it stays at (673, 480), where step 10 put it, since step 11 is a
    // tap. Moving the marker in step 10 moves this target too.
    StepRow& stir = dragRow(12, "Stir the Mixture", stirSpoon, {-81, -129}, 0.5f, aboveHome({1131, 318}, 80.0f),
                            arrowOver(panFront, 60.0f));
    stir.onSuccess = [this](const StepDrop&) {
        stirInto(stirSpoon, 6, {{800, 482}, {623, 481}, {727, 532}}, syrupInPan,
                 {sugarInPan, waterInPan, kesarInPan, elachiInPan}, [this] {
                     burstAt(design(684, 422), 0.2f);
                     completeStep(12);
                 });
    };
    stir.bringIn = {slide(stirSpoon, {1131, 318})};
    stir.hintDelay = 0.8f;
    stir.nextDelay = 0.5f;

    StepRow& off = tapRow(13, "Switch off stove", stoveKnob);
    off.onSuccess = [this](const StepDrop&) {
        hideHints();
        // The sounds are stopped before the tap sound is played; the other way round the tap would
        // be cut off as well.
        AudioEngine::instance().stopAllEffects();
        TapSound();
        showFlame(false);
        completeStep(13);
    };
    off.hintDelay = 1.0f;
    off.nextDelay = 0.5f;

    StepRow& rose = dragRow(14, "Add Drop of Rose water", roseWaterBottle, {0, 80}, 0.3f, aboveHome({1108, 305}, 80.0f),
                            arrowOver(panFront, 50.0f));
    rose.tools[0].home = design(1108, 305);
    rose.onSuccess = [this](const StepDrop&) {
        const Vec2 dropAt = roseWaterDrop->getPosition();
        roseWaterBottle->setOpacity(250);
        auto poured = [this] {
            play("spoonOilFall.mp3");
            // From the pour, the drop grows for 0.5 s, falls 50 plain units for 0.5 s and hides at
            // 1.0 s, just as the bottle's wait ends and it starts to leave.
            roseWaterDrop->runAction(Sequence::create(ScaleTo::create(0.5f, designScale),
                                                      MoveBy::create(0.5f, Vec2{0.0f, -50.0f}), Hide::create()));
            completeStep(14);
        };
        roseWaterBottle->runAction(Sequence::create(tiltOnto(0.5f, design(kRoseWaterPour.x, kRoseWaterPour.y), 70.0f),
                                                    CallFunc::create(poured), DelayTime::create(1.0f),
                                                    leave(dropAt, cake::kOffStage)));
    };
    rose.onEntry = [this] { dropMarker->setPosition(roseWaterDrop->getPosition() + Vec2{0.0f, 70.0f}); };
    rose.bringIn = {slide(roseWaterBottle, {1108, 305})};
    // Kept from step 13.
    rose.nextDelay = 0.5f;

    // Steps 15 and 16 share the spoon and alternate: 15, 16, 15, 16, and then on to 17 once
    // `syrupScoops` reaches `kSyrupScoops`.
    StepRow& scoop = dragRow(kScoopStep, "Take SugarSyrup into bowl", syrupSpoon, {-81, -100}, 0.3f,
                             aboveHome({1242, 285}, 0.0f), arrowOver(panFront, 100.0f));
    scoop.onSuccess = [this](const StepDrop&) { scoopSyrup(); };
    scoop.onEntry = [this] { markerAt({675, 426}); };
    scoop.bringIn = {slide(servingBowlBack, {1125, 318}), slide(servingBowlFront, {1125, 318}),
                     slide(syrupSpoon, {1242, 285})};
    scoop.hintDelay = 1.0f;

    // Reached only from the scoop; it speaks nothing and hints nothing, and
    // a spoon let go off the bowl stays where it is.
    StepRow& pour = dragRow(kPourStep, "Take SugarSyrup into bowl", syrupSpoon, {-81, -100}, 0.3f, StepHint::none(),
                            StepHint::none());
    pour.onSuccess = [this](const StepDrop&) { pourSyrup(); };
    pour.missStays = true;
    pour.missHint = ActivityOptions::MissHint::Never;
    pour.nextDelay = 1.0f;
}

// --- 17-25: frying, the clock and the end ------------------------------------------------

void GulabJamunMaking::describeFryingSteps() {
    auto slide = [this](Node* node, Vec2 to) { return Arrival::slide(node, design(to.x, to.y)); };
    auto aboveHome = [this](Vec2 home) { return arrowAt(StagePoint::at(design(home.x, home.y))); };

    StepRow& oil =
        dragRow(17, "Drop oil into bowl", oilBottle, {0, 58}, 0.5f, aboveHome({410, 347}), arrowOver(panFront, 100.0f));
    oil.onSuccess = [this](const StepDrop&) { pourOil(); };
    oil.missStays = true;
    oil.missHint = ActivityOptions::MissHint::Never;
    oil.onEntry = [this] { markerAt({610, 520}); };
    oil.bringIn = {slide(oilBottle, {410, 347})};
    oil.hintDelay = 0.5f;
    oil.nextDelay = 2.2f;

    StepRow& on = tapRow(18, "Switch on stove", stoveKnob);
    on.onSuccess = [this](const StepDrop&) {
        // Must come before the stove sound is started, or it would silence that too.
        AudioEngine::instance().stopAllEffects();
        play("P004_stove.mp3", true);
        hideHints();
        TapSound();
        showFlame(true);
        completeStep(18);
    };
    on.hintDelay = 0.2f;
    on.nextDelay = 0.5f;

    StepRow& balls = tapRow(19, "make balls from the dough", doughSprite);
    balls.onSuccess = [this](const StepDrop&) {
        TapSound();
        hideHints();
        // The dough is faded, not removed, so it still has a position, and step 20 uses it for its
        // press hint. The step completes only when the raw balls have faded in.
        doughSprite->runAction(FadeOut::create(0.5f));
        rawBalls->runAction(Sequence::create(FadeIn::create(0.5f), CallFunc::create([this] { completeStep(19); })));
    };
    balls.hintDelay = 0.5f;
    balls.nextDelay = 0.5f;

    // Picked, these balls themselves go into the pan.
    StepRow& fry =
        dragRow(20, "Fry the balls", rawBalls, {0, 0}, std::nullopt, pressOn(doughSprite), arrowOver(panFront, 100.0f));
    fry.onSuccess = [this](const StepDrop&) {
        hideHints();
        rawBalls->setLocalZOrder(7);
        rawBalls->runAction(
            Sequence::create(MoveTo::create(0.5f, design(kBallsInPan.x, kBallsInPan.y)), CallFunc::create([this] {
                                 // Both halves move by the same amount to stay together. The bowl
                                 // can go now, since the balls have just reached the pan.
                                 for (Sprite* half : {mixingBowlBack, mixingBowlFront}) {
                                     half->runAction(MoveBy::create(0.5f, Vec2{-cake::kOffStage, 0.0f}));
                                 }
                                 burstAt(design(kBallsInPan.x, kBallsInPan.y), 0.6f);
                                 completeStep(20);
                             })));
    };
    fry.onEntry = [this] { markerAt({672, 428}); };
    fry.hintDelay = 0.5f;
    fry.nextDelay = 0.7f;

    // With no scale given, the probe keeps the one from an earlier pick, and with no entry hook
    // the marker stays at step 20's (672, 428). The spoon must remain on stage afterwards, as step
    // 22 picks it again without bringing it in.
    StepRow& stir = dragRow(21, "Stir the balls", ballSpoon, {-156, 0}, std::nullopt, pressOn(ballSpoon),
                            arrowOver(panFront, 100.0f));
    stir.onSuccess = [this](const StepDrop&) { fryBalls(); };
    stir.bringIn = {slide(ballSpoon, {287, 264})};
    stir.hintDelay = 0.7f;
    stir.nextDelay = 0.5f;

    StepRow& serve = dragRow(22, "Put fried balls into sugar syrup", ballSpoon, {-140, 0}, 0.4f, pressOn(ballSpoon),
                             arrowOver(servingBowlBack, 100.0f));
    // Replaces the hook from `dragRow`, so the 0.4 is repeated here and both numbers should change
    // together. The balls move from pan to spoon at the pick, and a miss does not undo it; picking
    // again just sets the same state.
    serve.onPick = [this](const StepTool&) {
        tipProbe->setScale(0.4f);
        rawBalls->setVisible(false);
        friedBallsOnSpoon->setVisible(true);
    };
    serve.onSuccess = [this](const StepDrop&) { ballsIntoSyrup(); };
    serve.onEntry = [this] { markerAt({1127, 350}); };
    serve.bringIn = {slide(servingBowlBack, {1125, 318}), slide(servingBowlFront, {1125, 318})};
    serve.hintDelay = 0.8f;
    serve.nextDelay = 0.5f;

    StepRow& off = tapRow(23, "Switch off stove", stoveKnob);
    off.onSuccess = [this](const StepDrop&) {
        AudioEngine::instance().stopAllEffects();
        hideHints();
        TapSound();
        showFlame(false);
        completeStep(23);
    };
    off.hintDelay = 0.2f;
    off.nextDelay = 0.5f;

    // The clock runs by itself; its delay is kept from step 23.
    StepRow& clockStep = stepTable().add(24, "");
    // There is no tool to drag or tap, so the step has to be started from its entry hook.
    clockStep.gesture = StepRow::Gesture::Own;
    clockStep.onEntry = [this] { runClock(); };
    // From the hands' start to the end's `ShowNextTool`.
    clockStep.nextDelay = 2.8f;

    StepRow& end = stepTable().add(kLastStep, "Gulabjamun is ready");
    end.gesture = StepRow::Gesture::Own;
    end.onEntry = [this] {
        // The clock's sound too; the clock shrinks behind the popup.
        AudioEngine::instance().stopAllEffects();
        // Comes after the stop, so that a sound started by the level's end is not cut off. This is
        // the last row, and it ends the level here instead of completing a step.
        finishLevel(0.0f);
    };
}
