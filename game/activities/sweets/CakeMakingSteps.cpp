// The seventeen main steps of cake making as rows: what each step brings
// in and when its hint and voice come (from `ShowNextTool`), what is picked
// or tapped, where it is dropped, its completion timeline and its release.

#include <string>

#include "activities/sweets/CakeMakingView.h"
#include "activities/sweets/CakeStage.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace {

using Gesture = StepRow::Gesture;

// 125 moves bring a spread to 250, the 126th finishes it.
constexpr int kSpreadMoves = 126;

// Both moves run at once, so the whole tilt lasts `seconds`, not twice that. The rows use it
// wherever a vessel has to swing over and tip in one motion.
FiniteTimeAction* tiltTo(float seconds, Vec2 to, float degrees) {
    return Spawn::create(MoveTo::create(seconds, to), RotateTo::create(seconds, degrees));
}

// Poured out of a bowl: tilted onto the pouring point, back upright and
// away, 1000 units beside `leaveFrom`.
FiniteTimeAction* pourAndLeave(Vec2 pourAt, float degrees, Vec2 leaveFrom, float side) {
    // Four parts of 0.5 s make 2.0 s in all, with the vessel held tilted from 0.5 s to 1.0 s.
    // `side` is 1 for leaving to the right and -1 for leaving to the left. `leaveFrom` is taken by
    // value, so the way out is fixed when the action is built and not when it gets there.
    return Sequence::create(tiltTo(0.5f, pourAt, degrees), DelayTime::create(0.5f), RotateTo::create(0.5f, 0.0f),
                            MoveTo::create(0.5f, leaveFrom + Vec2{side * cake::kOffStage, 0.0f}));
}

// The file name is copied into the callback, because the caller's string may be gone by the time
// the delay has run out.
void playLater(Node* timer, float seconds, const std::string& file, bool loop = false) {
    cake::after(timer, seconds, [file, loop] { AudioEngine::instance().playEffect(file, loop); });
}

}  // namespace

// The rows take the sprite members and the design scale as they are now, so `buildStage` must have
// made the sprites before this runs. Rows 1 to 17 follow each other except at 13, which names the
// first of the oven's rows as its next one.
void CakeMakingView::describeSteps() {
    describeButterSteps();
    describeBatterSteps();
    describeFinishingSteps();
    describeOvenSteps();
}

// --- 1-4: the butter melted and poured into the small bowl ------------------

void CakeMakingView::describeButterSteps() {
    StepTable& steps = stepTable();
    auto at = [this](float x, float y) { return StagePoint::at(design(x, y)); };
    auto slideIn = [this](Node* node, float x, float y, float delay = 0.1f) {
        return Arrival::slide(node, design(x, y), 0.5f, delay);
    };

    StepRow& panOn = steps.add(1, "Put Pan On GasStove");
    // The pan goes from the right side to the stove and is the tool of step 4 again, so this row
    // does not mark it as used.
    panOn.tools = {{.id = 1, .node = pan, .home = design(1144, 303), .markedUsed = false, .landOn = at(784, 391)}};
    panOn.target = DropTarget::box(dropMarker);
    panOn.plan.motionTime = 0.5f;
    panOn.plan.then = SuccessPlan::Then::Stay;
    // The put sound is played at once in `onSuccess`, so the plan's own delayed one is switched
    // off here.
    panOn.plan.putSoundDelay.reset();
    panOn.plan.burstAt = at(784, 391);
    // The pan needs 0.5 s to settle, so the burst comes 0.2 s after it stands on the stove.
    panOn.plan.burstDelay = 0.7f;
    panOn.onSuccess = [this](const StepDrop&) {
        putSound();
        // 254 looks like 255 but fails a test for full opacity such as the one in `tapSieve`. The
        // entry of step 4 sets the pan back to 255 before it has to be picked again.
        pan->setOpacity(254);
    };
    panOn.onEntry = [this] { putMarker(700, 350); };
    panOn.bringIn = {slideIn(pan, 1144, 303)};
    panOn.hintDelay = 0.6f;
    panOn.hint = StepHint::oneWay(at(1144, 303), at(784, 391), 0.2f);
    panOn.nextDelay = 0.2f;

    StepRow& butter = steps.add(2, "Put Butter in pan");
    // The plate is what is dragged and the butter follows it. The piece has a home of its own, 7
    // units higher, so after a miss it lies on the plate again and not in its middle.
    butter.tools = {{.id = 2,
                     .node = butterPlate,
                     .home = design(246, 286),
                     .followers = {{.node = butterPiece, .home = design(246, 293)}}}};
    butter.target = DropTarget::box(dropMarker);
    // With a plan of its own a row gets no ready-made ending: `onSuccess` must run the motion and
    // call `completeStep` itself, or the game would stay on this step.
    butter.plan = SuccessPlan::own();
    butter.onSuccess = [this](const StepDrop&) {
        putSound();
        butterPlate->runAction(MoveTo::create(0.5f, design(837, 549)));
        // The piece rides on the plate for 0.5 s, rests 0.5 s and slides into the pan in another
        // 0.5 s, shrinking to 0.7. Only then, 1.5 s after the drop, does the plate leave and the
        // step complete.
        butterPiece->runAction(
            Sequence::create(MoveTo::create(0.5f, design(837, 552)), DelayTime::create(0.5f),
                             Spawn::create(MoveTo::create(0.5f, design(709, 377)), ScaleTo::create(0.5f, 0.7f)),
                             CallFunc::create([this] {
                                 butterPlate->runAction(cake::goOff(1.0f));
                                 burst(design(709, 377), 0.1f);
                                 completeStep(2);
                             })));
    };
    butter.onEntry = [this] { putMarker(837, 549); };
    butter.bringIn = {slideIn(butterPiece, 246, 293), slideIn(butterPlate, 246, 286)};
    butter.hintDelay = 0.6f;
    butter.hint = StepHint::oneWay(at(246, 286), at(837, 549), 0.2f);
    butter.nextDelay = 0.5f;

    // The knob is invisible until it is switched on, but its box is live.
    StepRow& stoveOn = steps.add(3, "Switch on the stove");
    stoveOn.gesture = Gesture::Tap;
    stoveOn.tools = {{.id = 3, .node = stoveKnob, .pickSound = std::string{}}};
    stoveOn.plan = SuccessPlan::own();
    stoveOn.onSuccess = [this](const StepDrop&) {
        stoveKnob->setVisible(true);
        // The stove sound loops through the rest of this step and is ended by `stopAllEffects`
        // when the pan is dropped in step 4.
        AudioEngine::instance().playEffect("P004_stove.mp3", true);
        // The melted butter was built at scale 0 and grows over the same 2 s in which the solid
        // piece shrinks to nothing, so one seems to turn into the other. The piece's action also
        // carries the completion.
        meltedButterInPan->runAction(ScaleTo::create(2.0f, 1.0f));
        butterPiece->runAction(Sequence::create(ScaleTo::create(2.0f, 0.0f), CallFunc::create([this] {
                                                    burst(pan->getPosition(), 0.1f);
                                                    completeStep(3);
                                                })));
    };
    stoveOn.hint.arrows = {{.index = Hint::kArrowCount, .at = StagePoint::of(stoveKnob)}};
    stoveOn.hintDelay = 0.0f;
    stoveOn.nextDelay = 0.2f;

    StepRow& pour = steps.add(4, "Take Melted butter into bowl");
    // Home is the spot on the stove where step 1 left the pan, so a missed drop puts it back over
    // the flame. The melted butter is a child of the pan and needs no follower entry.
    pour.tools = {{.id = 4,
                   .node = pan,
                   .dragOffset = {-224, -108},
                   .useProbe = true,
                   .probeOffset = {-274, -158},
                   .home = design(784, 391),
                   .markedUsed = false}};
    pour.target = DropTarget::box(dropMarker);
    pour.onPick = [this](const StepTool&) {
        // The stove goes out.
        stoveKnob->setOpacity(0);
        stoveFlame->setOpacity(0);
        // The pan rises from 7 to 10 to pass in front of the small bowl, whose parts lie at 6 and
        // 8. The drip at 11 still shows above it.
        pan->setLocalZOrder(10);
        meltedButterInPan->setLocalZOrder(10);
    };
    pour.plan = SuccessPlan::own();
    pour.onSuccess = [this](const StepDrop&) {
        // This ends the stove's loop. It has to come before the pouring sound, which starts 0.2 s
        // later and would otherwise be cut off as well.
        AudioEngine::instance().stopAllEffects();
        playLater(tipProbe, 0.2f, "PourLiquid.mp3", true);
        // The fade to 250 takes the pan off full opacity during the pour. The callback comes after
        // 0.1 + 0.5 + 0.2 = 0.8 s, when the pan is tipped over the bowl.
        pan->runAction(Sequence::create(FadeTo::create(0.1f, 250), tiltTo(0.5f, design(1245, 547), -55.0f),
                                        DelayTime::create(0.2f), CallFunc::create([this] {
                                            butterDrip->runAction(Sequence::create(FadeTo::create(0.1f, 255),
                                                                                   DelayTime::create(0.5f),
                                                                                   FadeTo::create(2.5f, 0)));
                                            meltedButterInBowl->runAction(ScaleTo::create(2.5f, 1.0f));
                                            meltedButterInPan->runAction(ScaleTo::create(2.5f, 0.0f));
                                            burst(butterBowlBack->getPosition(), 2.6f);
                                            // The step is completed as the pouring begins, not
                                            // when it ends; the row's `nextDelay` covers the rest.
                                            completeStep(4);
                                        })));
    };
    pour.onEntry = [this] {
        putMarker(1142, 394);
        pan->setOpacity(255);
    };
    // Only the two bowl halves slide in. The melted butter for this bowl already stands in place
    // at scale 0 and shows once it is poured.
    pour.bringIn = {slideIn(butterBowlBack, 1144, 283), slideIn(butterBowlFront, 1144, 283)};
    pour.hintDelay = 0.6f;
    pour.hint = StepHint::oneWay(at(962, 480), at(1144, 283), 0.2f);
    // Long enough for the 2.5 s of pouring and the burst at 2.6 s. A shorter delay would let step
    // 5 send the pan and the bowl away while the butter is still flowing.
    pour.nextDelay = 2.9f;
}

// --- 5-12: the batter made, ground and poured into the mould ----------------

void CakeMakingView::func_FlourToolEntry() {
    // Called by the entry of step 5 once the butter things have had time to leave. The flour, its
    // spoon, the bowl and the stainer arrive together in 0.5 s, and the progress bar follows them.
    flourBag->runAction(MoveTo::create(0.5f, design(188, 326)));
    flourSpoon->runAction(MoveTo::create(0.5f, design(148, 537)));
    mixingBowl->runAction(MoveTo::create(0.5f, design(709, 324)));
    stainer->runAction(Sequence::create(MoveTo::create(0.5f, design(678, 465)), CallFunc::create([this] {
                                            // The marker is placed from the stainer's live
                                            // position, so this must wait until the stainer has
                                            // arrived; read earlier, the point would still be off
                                            // stage. The 50 units lift the marker towards the
                                            // stainer's rim.
                                            dropMarker->setPosition(stainer->getPosition() + Vec2{0.0f, 50.0f});
                                            progressBack->runAction(MoveTo::create(0.5f, design(1096, 480)));
                                        })));
}

void CakeMakingView::describeBatterSteps() {
    StepTable& steps = stepTable();
    auto at = [this](float x, float y) { return StagePoint::at(design(x, y)); };
    auto slideIn = [this](Node* node, float x, float y, float delay = 0.1f) {
        return Arrival::slide(node, design(x, y), 0.5f, delay);
    };
    // The design point is scaled first and the off-stage distance is added unscaled, so the
    // distance travelled is the same on any screen width.
    auto offRight = [this](float x, float y) {
        return MoveTo::create(0.5f, Vec2{x * designScaleX + cake::kOffStage, y * designScaleY});
    };

    StepRow& flour = steps.add(5, "Stain the Flour");
    flour.tools = {{.id = 5,
                    .node = flourSpoon,
                    .dragOffset = {0, -104},
                    .useProbe = true,
                    .probeOffset = {30, -208},
                    .home = design(148, 537),
                    .pickSound = std::string{}}};
    flour.target = DropTarget::box(dropMarker);
    // The flour shows only from the pick on. The probe is halved, which makes the box carried at
    // the spoon smaller for this tool.
    flour.onPick = [this](const StepTool&) {
        flourInSpoon->setVisible(true);
        tipProbe->setScale(0.5f);
    };
    flour.plan = SuccessPlan::own();
    flour.onSuccess = [this](const StepDrop&) {
        playLater(tipProbe, 0.5f, "add flour.mp3");
        // The spoon travels 0.5 s, tips 0.5 s, waits 2.4 s and returns in 0.5 s, so the step
        // completes 3.9 s after the drop. The 104 taken off the height is the same as in the row's
        // `dragOffset`.
        flourSpoon->runAction(
            Sequence::create(MoveTo::create(0.5f, Vec2{647.0f * designScaleX, 724.0f * designScaleY - 104.0f}),
                             RotateTo::create(0.5f, 10.0f), DelayTime::create(2.4f),
                             MoveTo::create(0.5f, design(148, 537)), CallFunc::create([this] {
                                 burst(stainer->getPosition(), 0.3f);
                                 completeStep(5);
                             })));
        // The 1.0 s wait is the spoon's travel and tip together. From then until 2.5 s the flour
        // shrinks on the spoon while it grows in the stainer.
        flourInSpoon->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(1.5f, 0.0f)));
        flourInStainer->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(1.5f, designScale)));
    };
    // After a miss the flour stays on the spoon for 0.5 s and is then hidden; the next pick shows
    // it again.
    flour.onMiss = [this](const StepDrop&) {
        flourInSpoon->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
    };
    flour.onEntry = [this, offRight] {
        // The pouring sound ends; the stove and the butter leave.
        AudioEngine::instance().stopAllEffects();
        // `tapSieve` takes 1 as the first tap and 2 as the second, so the count has to be set
        // before step 6 begins.
        stainerTapCount = 1;
        auto waitThen = [](FiniteTimeAction* move) { return Sequence::create(DelayTime::create(0.1f), move); };
        pan->runAction(
            waitThen(MoveTo::create(0.5f, Vec2{pan->getPositionX() + cake::kOffStage, stove->getPositionY()})));
        // The two halves and the butter are separate sprites, so each gets its own move to the
        // same point. They are only parked off stage, since step 9 brings them back.
        butterBowlBack->runAction(waitThen(offRight(1144, 283)));
        butterBowlFront->runAction(waitThen(offRight(1144, 283)));
        meltedButterInBowl->runAction(waitThen(offRight(1144, 283)));
        stove->runAction(waitThen(cake::goOff(-1.0f)));
        // The pan and the bowl are away after 0.1 + 0.5 = 0.6 s, so the flour things come onto a
        // free table.
        later(0.9f, [this] { func_FlourToolEntry(); });
    };
    // 0.9 s until the flour tools start and 0.5 s of sliding make 1.4 s. The hint points at the
    // live places of the spoon and the stainer, so it must not come sooner.
    flour.hintDelay = 1.4f;
    flour.hint = StepHint::oneWay(StagePoint::of(flourSpoon), StagePoint::of(stainer), 0.2f);
    flour.nextDelay = 0.5f;

    // The two counted taps are the scene's own (`tapSieve`).
    StepRow& sieve = steps.add(6, "Tap on Stainer");
    sieve.gesture = Gesture::Own;
    sieve.hintDelay = 0.0f;
    sieve.hint = StepHint::round(StagePoint::of(stainer), 0.5f);
    // The flour tools need 0.5 s to leave after `tapSieve` completes the step, so the table is
    // free before the sugar arrives.
    sieve.nextDelay = 0.9f;

    StepRow& sugar = steps.add(7, "Add Sugar into bowl");
    sugar.tools = {{.id = 7,
                    .node = sugarSpoon,
                    .dragOffset = {-118, -82},
                    .useProbe = true,
                    .probeOffset = {-236, -164},
                    .home = design(1185, 540)}};
    sugar.target = DropTarget::box(dropMarker);
    sugar.onPick = [this](const StepTool&) {
        sugarInSpoon->setVisible(true);
        tipProbe->setScale(0.5f);
    };
    sugar.plan = SuccessPlan::own();
    sugar.onSuccess = [this](const StepDrop&) {
        // The drop point is read before any action moves the spoon, because the way out at the end
        // is measured from it.
        const Vec2 dropped = sugarSpoon->getPosition();
        cake::after(tipProbe, 0.5f, [this] {
            AudioEngine::instance().playEffect("add flour.mp3");
            burst(design(700, 380), 1.3f);
        });
        // The parts add up to 5.1 s: the spoon is over the bowl at 0.5 s, tipped at 1.0 s, upright
        // at 3.9 s, home at 4.4 s and off stage at 5.1 s, where the step completes. The pack
        // starts to leave at 4.2 s, so both go at nearly the same time.
        sugarSpoon->runAction(Sequence::create({MoveTo::create(0.5f, design(796, 506)), RotateTo::create(0.5f, -30.0f),
                                                DelayTime::create(2.4f), RotateTo::create(0.5f, 0.0f),
                                                MoveTo::create(0.5f, design(1185, 540)), DelayTime::create(0.2f),
                                                MoveTo::create(0.5f, dropped + Vec2{cake::kOffStage, 0.0f}),
                                                CallFunc::create([this] { completeStep(7); })}));
        sugarPack->runAction(Sequence::create(DelayTime::create(4.2f), cake::goOff(1.0f)));
        sugarInSpoon->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(1.5f, 0.0f)));
        sugarInBowl->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(1.5f, designScale)));
    };
    sugar.onMiss = [this](const StepDrop&) {
        sugarInSpoon->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
    };
    // The marker is set after 0.5 s, when the pack and the spoon, which slide without delay, have
    // arrived. The hint comes at that moment too.
    sugar.onEntry = [this] { later(0.5f, [this] { putMarker(710, 437); }); };
    sugar.bringIn = {slideIn(sugarPack, 1113, 343, 0.0f), slideIn(sugarSpoon, 1185, 540, 0.0f)};
    sugar.hintDelay = 0.5f;
    sugar.hint = StepHint::oneWay(StagePoint::of(sugarSpoon), at(710, 437), 0.3f);
    sugar.nextDelay = 0.5f;

    StepRow& chocolate = steps.add(8, "Add Chocolate syrup into bowl");
    // The back half is the tool, and the front half and the syrup follow it. They have no homes
    // given, so the way back after a miss is left to `onMiss`.
    chocolate.tools = {
        {.id = 8, .node = chocolateBowlBack, .followers = {{.node = chocolateBowlFront}, {.node = chocolateSyrup}}}};
    chocolate.target = DropTarget::box(dropMarker);
    chocolate.missStays = true;
    chocolate.onMiss = [this](const StepDrop&) {
        // With `missStays` the bowl is left where it was released, so all three parts must be sent
        // back here. Leaving one out would pull the bowl apart.
        for (Sprite* part : {chocolateBowlBack, chocolateBowlFront, chocolateSyrup}) {
            part->runAction(Sequence::create(RotateTo::create(0.5f, 0.0f), MoveTo::create(0.5f, design(232, 307))));
        }
    };
    chocolate.plan = SuccessPlan::own();
    chocolate.onSuccess = [this](const StepDrop&) {
        const Vec2 dropped = chocolateBowlBack->getPosition();
        cake::after(tipProbe, 0.5f, [this] { putSound(); });
        // Both halves run the same pour from the same `dropped` point, which keeps them together.
        // An action is built for each, and the front one's callback completes the step after 2.0
        // s.
        chocolateBowlBack->runAction(pourAndLeave(design(407, 480), 40.0f, dropped, -1.0f));
        chocolateBowlFront->runAction(
            Sequence::create(pourAndLeave(design(407, 480), 40.0f, dropped, -1.0f), CallFunc::create([this] {
                                 burst(mixingBowl->getPosition(), 0.1f);
                                 completeStep(8);
                             })));
        // The syrup tips with the bowl for 0.5 s, waits 0.2 s, rises 70 units over the rim in 0.2
        // s and drops into the mixing bowl in 0.5 s. It lands at 1.4 s, before the bowl has gone.
        chocolateSyrup->runAction(Sequence::create(
            tiltTo(0.5f, design(407, 480), 40.0f), DelayTime::create(0.2f), MoveBy::create(0.2f, Vec2{0.0f, 70.0f}),
            Spawn::create(MoveTo::create(0.5f, design(690, 353)), RotateTo::create(0.5f, 0.0f),
                          ScaleTo::create(0.5f, 0.7f))));
    };
    chocolate.onEntry = [this] { putMarker(407, 480); };
    chocolate.bringIn = {slideIn(chocolateBowlBack, 232, 307, 0.0f), slideIn(chocolateBowlFront, 232, 307, 0.0f),
                         slideIn(chocolateSyrup, 232, 307, 0.0f)};
    chocolate.hintDelay = 0.5f;
    chocolate.hint = StepHint::oneWay(at(232, 307), at(407, 480), 0.5f);
    chocolate.nextDelay = 0.5f;

    StepRow& butter = steps.add(9, "Add melted butter into bowl");
    butter.tools = {{.id = 9,
                     .node = butterBowlBack,
                     .followers = {{.node = butterBowlFront}, {.node = meltedButterInBowl}},
                     .pickSound = std::string{}}};
    butter.target = DropTarget::box(dropMarker);
    butter.onPick = [this](const StepTool&) {
        // All parts are lifted above the mixing bowl at 7, with the front half one higher than the
        // others so that the butter still seems to lie inside.
        butterBowlBack->setLocalZOrder(9);
        meltedButterInBowl->setLocalZOrder(9);
        butterBowlFront->setLocalZOrder(10);
    };
    butter.missStays = true;
    butter.onMiss = [this](const StepDrop&) {
        for (Sprite* part : {butterBowlBack, butterBowlFront, meltedButterInBowl}) {
            part->runAction(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.5f, design(1144, 283))));
        }
    };
    butter.plan = SuccessPlan::own();
    butter.onSuccess = [this](const StepDrop&) {
        cake::after(tipProbe, 0.5f, [this] { putSound(); });
        // Each half measures its way out from its own position. The positions are read while the
        // actions are being built, before either half moves.
        butterBowlBack->runAction(pourAndLeave(design(954, 482), -50.0f, butterBowlBack->getPosition(), 1.0f));
        butterBowlFront->runAction(Sequence::create(
            pourAndLeave(design(954, 482), -50.0f, butterBowlFront->getPosition(), 1.0f), CallFunc::create([this] {
                burst(mixingBowl->getPosition(), 0.1f);
                completeStep(9);
            })));
        // This follows the syrup's timing in step 8, with a higher rise of 110 units, and ends at
        // 1.4 s. The bowl's pour takes 2.0 s and completes the step.
        meltedButterInBowl->runAction(Sequence::create(
            tiltTo(0.5f, design(962, 473), -50.0f), DelayTime::create(0.2f), MoveBy::create(0.2f, Vec2{0.0f, 110.0f}),
            Spawn::create(MoveTo::create(0.5f, design(690, 343)), RotateTo::create(0.5f, 0.0f),
                          ScaleTo::create(0.5f, 0.7f))));
    };
    butter.onEntry = [this] { putMarker(851, 458); };
    butter.bringIn = {slideIn(butterBowlBack, 1144, 283), slideIn(butterBowlFront, 1144, 283),
                      slideIn(meltedButterInBowl, 1144, 283)};
    butter.hintDelay = 0.6f;
    butter.hint = StepHint::oneWay(at(1144, 283), at(851, 458), 0.5f);
    butter.nextDelay = 0.5f;

    StepRow& grind = steps.add(10, "Grind the mixture");
    // The marker lies in the bowl, 163 units below the grinder's landing point, and the probe
    // offset of -173 reaches down to about that height. The drop is thus judged near the lower end
    // and not at the middle of the grinder.
    grind.tools = {{.id = 10, .node = grinder, .useProbe = true, .probeOffset = {0, -173}, .landOn = at(700, 509)}};
    grind.target = DropTarget::box(dropMarker);
    grind.missStays = true;
    grind.onMiss = [this](const StepDrop&) {
        grinder->runAction(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.5f, design(1194, 377))));
    };
    grind.plan.motionTime = 0.5f;
    grind.plan.then = SuccessPlan::Then::Stay;
    grind.plan.putSoundDelay = 0.1f;
    grind.plan.burstAt = at(700, 509);
    grind.plan.burstDelay = 0.7f;
    grind.onEntry = [this] { putMarker(695, 346); };
    grind.bringIn = {slideIn(grinder, 1194, 377, 0.2f)};
    grind.hintDelay = 0.7f;
    grind.hint = StepHint::oneWay(at(1194, 377), at(700, 509), 0.2f);
    grind.nextDelay = 0.5f;

    // The probe is the grinder's button.
    StepRow& grinding = steps.add(11, "Tap on the Grinder");
    grinding.gesture = Gesture::Tap;
    grinding.tools = {{.id = 11, .node = tipProbe, .markedUsed = false, .pickSound = std::string{}}};
    grinding.plan = SuccessPlan::own();
    grinding.onSuccess = [this](const StepDrop&) {
        loopSoundId = AudioEngine::instance().playEffect("GrinderSnd.mp3", true);
        tipProbe->setOpacity(254);
        // Two pictures of 0.5 s each, shown ten times, give 10 s, the same as the fades below.
        // Changing one of these times means changing the others too.
        Animation* frames = Animation::create(0.5f, 10);
        frames->addSpriteFrameWithFile("Cakemaking_Grinder1.png");
        frames->addSpriteFrameWithFile("Cakemaking_Grinder2.png");
        grinder->runAction(Animate::create(frames));
        for (Sprite* ingredient : {chocolateSyrup, meltedButterInBowl, sugarInBowl, flourInBowl}) {
            ingredient->runAction(FadeTo::create(10.0f, 0));
        }
        // The batter fades in while the four ingredients fade out, and its end is the end of the
        // step. Stopping all effects ends the looping grinder sound, and stopping the grinder's
        // actions keeps no leftover animation running when step 12 moves it away.
        batterInBowl->runAction(Sequence::create(FadeTo::create(10.0f, 255), CallFunc::create([this] {
                                                     burst(grinder->getPosition(), 0.3f);
                                                     AudioEngine::instance().stopAllEffects();
                                                     grinder->stopAllActions();
                                                     completeStep(11);
                                                 })));
    };
    grinding.onEntry = [this] {
        grinder->setOpacity(255);
        // The button is at the top of the grinder, 107 units above the point where step 10 set it
        // down. The tap is tested on the probe, so it must be moved here first.
        tipProbe->setPosition(design(702, 616));
    };
    grinding.hintDelay = 0.0f;
    grinding.nextDelay = 0.3f;

    StepRow& pourBatter = steps.add(12, "Trasnfer mixture into mould");
    pourBatter.tools = {{.id = 12, .node = mixingBowl, .heldZ = 10}};
    pourBatter.target = DropTarget::box(dropMarker);
    // There is no `onMiss` here, so a bowl that is let go beside the mould stays where it is.
    pourBatter.missStays = true;
    pourBatter.plan = SuccessPlan::own();
    pourBatter.onSuccess = [this](const StepDrop&) {
        const Vec2 dropped = mixingBowl->getPosition();
        // While held the bowl was at 10. Back at 7 it pours from behind the mould, the batter and
        // the drip, which are all at 10.
        mixingBowl->setLocalZOrder(7);
        playLater(tipProbe, 0.5f, "PourLiquid.mp3");
        // The bowl is tipped at 0.5 s, waits 3.5 s and leaves at 4.0 s. The drip fades in, holds
        // and fades out in 0.5 + 0.5 + 2.5 = 3.5 s, so it is gone just as the bowl starts to move.
        mixingBowl->runAction(Sequence::create(
            tiltTo(0.5f, design(1240, 549), -50.0f), CallFunc::create([this] {
                batterDrip->runAction(
                    Sequence::create(FadeTo::create(0.5f, 255), DelayTime::create(0.5f), FadeTo::create(2.5f, 0)));
                batterInMould->runAction(ScaleTo::create(3.0f, 1.0f));
                // The mould fills in the same 3 s, so this callback completes the step when it is
                // full, 3.5 s after the drop.
                batterInBowl->runAction(Sequence::create(ScaleTo::create(3.0f, 1.0f), CallFunc::create([this] {
                                                             burst(batterInMould->getPosition(), 0.5f);
                                                             completeStep(12);
                                                         })));
            }),
            DelayTime::create(3.5f), MoveTo::create(0.5f, dropped + Vec2{cake::kOffStage, 0.0f})));
    };
    pourBatter.onEntry = [this] {
        putMarker(1182, 547);
        grinder->runAction(cake::goOff(1.0f));
        mixingBowl->runAction(Sequence::create(MoveTo::create(1.0f, Vec2{190.0f * designScaleX, 283.0f * designScaleY}),
                                               CallFunc::create([this] {
                                                   // The mould waits until the mixing bowl has reached
                                                   // the left side after 1 s. Its batter is a separate
                                                   // sprite at scale 0 and must travel too, or the pour
                                                   // would fill an empty spot off stage.
                                                   mould->runAction(MoveTo::create(0.5f, design(1002, 322)));
                                                   batterInMould->runAction(MoveTo::create(0.5f, design(1000, 355)));
                                               })));
    };
    pourBatter.hintDelay = 1.0f;
    pourBatter.hint = StepHint::oneWay(at(190, 283), at(1182, 547), 0.5f);
    pourBatter.nextDelay = 0.2f;
}

// --- 13-17: baked, turned out and covered -----------------------------------

void CakeMakingView::describeFinishingSteps() {
    StepTable& steps = stepTable();
    auto at = [this](float x, float y) { return StagePoint::at(design(x, y)); };
    auto slideIn = [this](Node* node, float x, float y, float delay = 0.1f) {
        return Arrival::slide(node, design(x, y), 0.5f, delay);
    };

    // The marker is the oven: it answers one tap (the latch of a tap row).
    StepRow& oven = steps.add(13, "Open the Oven");
    oven.gesture = Gesture::Tap;
    oven.tools = {{.id = 13, .node = dropMarker, .markedUsed = false}};
    oven.plan = SuccessPlan::own();
    oven.onSuccess = [this](const StepDrop&) { openOven(); };
    oven.onEntry = [this] { putMarker(671, 535); };
    oven.hintDelay = 0.0f;
    oven.hint = StepHint::round(StagePoint::of(dropMarker), 0.5f);
    // The oven's own rows are numbered above `kOvenRows`, so this leads into them and not to step
    // 14. `onStepTouchBegan` tells the two ranges apart by the same limit.
    oven.next = kOvenRows + 1;
    oven.nextDelay = 0.5f;

    StepRow& turnOut = steps.add(14, "Put Cake on the Cake Stand");
    turnOut.tools = {{.id = 14, .node = bakedMould, .markedUsed = false}};
    turnOut.target = DropTarget::box(dropMarker);
    turnOut.missStays = true;
    turnOut.plan = SuccessPlan::own();
    turnOut.onSuccess = [this](const StepDrop&) {
        const Vec2 dropped = bakedMould->getPosition();
        // At 0.5 s the mould's picture turns empty in the same callback that shows the cake, so
        // the cake seems to fall out. The mould waits another 0.5 s and is gone at 1.5 s, a little
        // after the next step has begun.
        bakedMould->runAction(Sequence::create(MoveTo::create(0.5f, design(282, 580)), CallFunc::create([this] {
                                                   putSound();
                                                   bakedMould->setTexture("Cakemaking_EmptyMold.png");
                                                   bakedCake->setVisible(true);
                                                   burst(bakedCake->getPosition(), 0.3f);
                                                   completeStep(14);
                                               }),
                                               DelayTime::create(0.5f),
                                               MoveTo::create(0.5f, dropped - Vec2{cake::kOffStage, 0.0f})));
    };
    turnOut.onEntry = [this] { putMarker(263, 521); };
    turnOut.bringIn = {slideIn(cakeStand, 258, 286), slideIn(bakedMould, 1012, 307)};
    turnOut.hintDelay = 0.6f;
    turnOut.hint = StepHint::oneWay(at(1012, 307), at(263, 521), 0.2f);
    // 1.1 s after the drop.
    turnOut.nextDelay = 0.6f;

    // The spreads are rubs counted in the layer's opacity (`onDragged`):
    // 126 moves of the probe over it. The knife's hint comes when it has
    // arrived, 1.2 s after the voice.
    StepRow& cream = steps.add(15, "Apply Cake Cream on cake");
    cream.gesture = Gesture::Rub;
    cream.rubOver = creamOnCake;
    // This count must agree with the opacity counter in `spread`, which adds 2 a move; changing
    // the unit or the limit there means changing it too.
    cream.rubMoves = kSpreadMoves;
    cream.tools = {{.id = 15,
                    .node = knife,
                    .dragOffset = {-115, -115},
                    .useProbe = true,
                    .probeOffset = {-215, -206},
                    .home = design(1094, 434),
                    .heldPicture = "Cakemaking_KnifeWithCream.png"}};
    // `spread` tests the probe's box against the layer, so the smaller probe asks the player to
    // bring the blade right over the cake.
    cream.onPick = [this](const StepTool&) { tipProbe->setScale(0.4f); };
    // The knife starts 0.5 s after the bowl and its cream and is in place at 1.1 s, before the
    // hint at 0.6 + 1.2 = 1.8 s.
    cream.bringIn = {slideIn(creamBowl, 1048, 317), slideIn(knife, 1094, 434, 0.6f), slideIn(pinkCream, 1036, 353)};
    cream.hintDelay = 0.6f;
    cream.hint = StepHint::oneWay(at(1094, 434), StagePoint::of(creamOnCake), 1.2f);
    cream.nextDelay = 0.2f;

    StepRow& jelly = steps.add(16, "Apply Cake Jelly on cake");
    jelly.gesture = Gesture::Rub;
    jelly.rubOver = jellyOnCake;
    jelly.rubMoves = kSpreadMoves;
    jelly.tools = {{.id = 16,
                    .node = knife,
                    .dragOffset = {-115, -115},
                    .useProbe = true,
                    .probeOffset = {-215, -206},
                    .home = design(1094, 434)}};
    // The cream picture is set by hand at each pick, and `endSpread` puts the clean knife back
    // when the layer is full.
    jelly.onPick = [this](const StepTool&) {
        knife->setTexture("Cakemaking_KnifeWithCream.png");
        tipProbe->setScale(0.4f);
    };
    // Let go, the knife stays where it is with its cream.
    jelly.missStays = true;
    Arrival knifeBack = slideIn(knife, 1094, 434, 0.6f);
    // The cream step left the knife at opacity 250, so unlike its first arrival this one has to
    // make it live again.
    knifeBack.makeLive = true;
    jelly.bringIn = {knifeBack, slideIn(jellyBowl, 1048, 317), slideIn(jellyInBowl, 1036, 353)};
    jelly.hintDelay = 0.6f;
    jelly.hint = StepHint::oneWay(at(1094, 434), StagePoint::of(creamOnCake), 1.2f);
    jelly.nextDelay = 0.2f;

    // The last drop leaves the counter at 17: only the arrow is left.
    StepRow& gemsRow = steps.add(17, "Put Gems on cake");
    gemsRow.tools = {{.id = 17, .node = gems, .home = design(1053, 360)}};
    gemsRow.target = DropTarget::box(dropMarker);
    gemsRow.plan = SuccessPlan::own();
    // There is no `completeStep` call. The arrow comes after 0.5 s, when both bowl halves have
    // left.
    gemsRow.onSuccess = [this](const StepDrop&) {
        gemsOnCake->setVisible(true);
        putSound();
        gems->setVisible(false);
        // A hidden sprite still has a box that can be hit, as with the stove knob, so the gems are
        // moved far off as well.
        gems->setPosition(Vec2{2000.0f, 2000.0f});
        const Vec2 away{1048.0f * designScaleX + cake::kOffStage, 331.0f * designScaleY};
        gemsBowl->runAction(MoveTo::create(0.5f, away));
        gemsBowlFront->runAction(MoveTo::create(0.5f, away));
        later(0.5f, [this] { Func_ShowNextbtn(); });
    };
    gemsRow.onEntry = [this] { putMarker(248, 401); };
    gemsRow.bringIn = {slideIn(gemsBowl, 1048, 331, 0.0f), slideIn(gemsBowlFront, 1048, 331, 0.0f),
                       slideIn(gems, 1053, 360, 0.0f)};
    gemsRow.hintDelay = 0.5f;
    gemsRow.hint = StepHint::oneWay(at(1048, 331), StagePoint::of(gemsOnCake), 0.5f);
}
