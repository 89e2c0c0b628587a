/*
 * Plays a sweet-making scene in which powders are stirred in a bowl, syrup is cooked and moved to
 * a serving bowl, balls are fried and soaked, and a clock closes the work. buildStage must come
 * first, because the other methods animate the sprites it creates. Each of these methods starts
 * timed actions on several sprites at once and returns; the step is reported through completeStep,
 * mostly from a callback inside one of those timelines. The syrup transfer is the exception: it
 * switches currentStep by hand between two steps and reports only after the last pour.
 */
#include "activities/sweets/GulabJamunMaking.h"

#include <string>

#include "activities/sweets/CakeStage.h"
#include "activities/sweets/SweetsMoves.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;
using cake::StageScale;
using sweets::kOffLeft;
using sweets::kOffRight;
using sweets::leave;
using sweets::play;
using sweets::tiltOnto;

namespace {

// Stops by no name or handle, so whatever other effect is playing ends along with the stirring
// sound.
void stopAllSounds() { AudioEngine::instance().stopAllEffects(); }

// One leg a second (or `leg`), the whole path `times` over.
FiniteTimeAction* stirPath(ActivityScene& dish, std::initializer_list<Vec2> points, float leg, unsigned times) {
    // The path lasts points x leg x times: four points at 0.9 s, twice over, take 7.2 s. The first
    // leg starts from wherever the spoon is, and the second round goes from the last point
    // straight back to the first. Callers time their endings by this sum, so adding a point means
    // moving those delays as well.
    std::vector<FiniteTimeAction*> legs;
    for (const Vec2& p : points) {
        legs.push_back(MoveTo::create(leg, dish.design(p.x, p.y)));
    }
    return Repeat::create(Sequence::create(legs), times);
}

}  // namespace

// Shares the driver, busy gate and drop test with cake::stepPartOptions but doesn't call it, since
// the init order, z-orders and miss hint differ here. A change made there doesn't reach this
// scene.
ActivityOptions GulabJamunMaking::frameOptions() {
    using Part = ActivityOptions::InitPart;
    ActivityOptions o;
    o.screenName = "GulabJamunMaking";
    o.backgroundPicture = "CakeMaking_Bg.png";
    o.writeRectAds = false;
    o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
    o.initOrder = {Part::Hint, Part::Panel, Part::Particle, Part::Screen};
    // Panel, particles and hint lie above the stage, whose z-orders in buildStage end at 15 with
    // the ball spoon; the panel is above the other two.
    o.panelZ = 100;
    o.particleZ = 99;
    o.hintZ = 99;
    o.driver = ActivityOptions::Driver::NextTool;
    o.firstNextToolDelay = 0.3f;
    o.busyGate = ActivityOptions::BusyGate::None;
    o.dropTest = ActivityOptions::DropTest::TouchMoved;
    // `tipProbe` also runs the delayed voice.
    o.timerIsProbe = true;
    // A pick leaves the hints up and shows where its tool goes.
    o.pickShowsHint = true;
    o.pickHides = ActivityOptions::PickHides::Nothing;
    // A miss: the tool goes back and the hint for picking it comes 0.6 s
    // later; no gate, no sound cut, the target's arrow stays meanwhile.
    o.missGateDelay = 0.0f;
    o.missStopsTimedSound = false;
    o.missHidesHints = false;
    o.missHint = ActivityOptions::MissHint::AfterDelay;
    o.missHintDelay = 0.6f;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

// The 20 units are taken off after scaling, so this home can't be written as a plain design point.
// At design scales of 1 it is (267, 308), at 2 it is (554, 616). Use this function wherever the
// bowl's home is needed, so that parking and homecoming agree.
Vec2 GulabJamunMaking::gheeBowlHome() const { return {287.0f * designScaleX - 20.0f, 308.0f * designScaleY}; }

Vec2 GulabJamunMaking::gheeSpoonHome() const { return {395.0f * designScaleX - 20.0f, 384.0f * designScaleY}; }

// The delay is sticky: a step whose row has none, or a step without a row, gets the value left in
// stepDelay by an earlier one. If one step sets 2 s and the next sets nothing, the next also
// answers 2 s. The result thus depends on the order of calls.
float GulabJamunMaking::hintDelayOfStep(int step) {
    if (const StepRow* row = stepRow(step); row != nullptr && row->hintDelay) {
        stepDelay = *row->hintDelay;
    }
    return stepDelay;
}

// --- Stage ---------------------------------------------------------------------

void GulabJamunMaking::buildStage() {
    auto add = [this](const std::string& file, float x, float y, int z, StageScale scale = StageScale::mean(),
                      float side = 0.0f, Node* parent = nullptr) {
        return cake::addStageSprite(*this, file, x, y, z, scale, side, parent);
    };
    const StageScale design = StageScale::design();
    // Scale 0 hides a sprite that will later grow into view with ScaleTo. Other sprites wait at
    // opacity 0 or switched invisible, and each needs its own way back: a fade does nothing for a
    // sprite of scale 0, nor a ScaleTo for one that is invisible.
    const StageScale none = StageScale::plain(0.0f);

    // The timer node is the probe: shown, far off until a tool is held.
    tipProbe->setPosition(stage::kParkPosition);
    tipProbe->setVisible(true);
    dropMarker->setPosition(this->design(1252, 121));
    dropMarker->setScale(0.5f);
    dropMarker->setLocalZOrder(-1);
    dropMarker->setVisible(true);

    // Vessels are split into a back and a front so that their contents can lie between them: here
    // 3 and 8 with the fillings at 4, for the pan 5 and 9 with its contents at 6 to 8. A new
    // filling needs a z-order inside that gap.
    mixingBowlBack = add("Gulabjamun_BowlBack.png", 675, 297, 3, design);
    mixingBowlFront = add("Gulabjamun_BowlFront.png", 675, 297, 8, design);
    milkPowderInBowl = add("Gulabjamun_Bowl_MilkPowder.png", 680, 283, 4, none);
    flourInBowl = add("Gulabjamun_Bowl_Flour.png", 680, 283, 4, none);
    bakingPowderInBowl = add("Gulabjamun_Bowl_Bakingpowder.png", 678, 302, 4, none);
    milkInBowl = add("Gulabjamun_BowlMilk.png", 672, 328, 4, none);
    doughSprite = add("Gulabjamun_Atta.png", 672, 325, 4);
    doughSprite->setOpacity(0);
    mixingSpoon = add("Gulabjamun_Spoon.png", 1115, 401, 4, StageScale::mean(), kOffRight);
    bakingPowderBox = add("Gulabjamun_Bakingpowder.png", 1116, 380, 4, StageScale::mean(), kOffRight);
    bakingPowderBox->setRotation(60.0f);
    bakingPowderStream = add("Gulabjamun_Milkpowderinspoon.png", 710, 439, 4);
    bakingPowderStream->setVisible(false);
    gheeInBowl = add("Gulabjamun_BowlGhee.png", 673, 311, 4, none);
    powderSpoon = add("Gulabjamun_Spoon.png", 1084, 441, 3, StageScale::mean(), kOffRight);
    // A child of the spoon, placed in the spoon's own coordinates. It follows the spoon's moves
    // without actions of its own, and its scale multiplies with the spoon's.
    powderInSpoon = add("Gulabjamun_Milkpowderinspoon.png", 25, 22, 0, StageScale::mean(), 0.0f, powderSpoon);
    powderInSpoon->setVisible(false);
    powderTin = add("Gulabjamun_PowderTin.png", 1044, 312, 4, StageScale::mean(), kOffRight);
    flourBag = add("Gulabjamun_FlourBag.png", 235, 349, 4, StageScale::mean(), kOffLeft);
    flourSpoon = add("Gulabjamun_SpoonFlour.png", 276, 507, 4, StageScale::mean(), kOffLeft);
    flourInSpoon = add("Gulabjamun_Flourinspoon.png", 42, 43, 0, StageScale::mean(), 0.0f, flourSpoon);
    flourInSpoon->setVisible(false);
    gheeBowl = add("Gulabjamun_GheeBowl.png", 0, 0, 4);
    // Parked by hand, because the home already is a window position and the helper's `side` starts
    // from a design point.
    gheeBowl->setPosition(gheeBowlHome() + Vec2{-cake::kOffStage, 0.0f});
    gheeSpoon = add("Gulabjamun_GheeSpoon.png", 0, 0, 4);
    gheeSpoon->setPosition(gheeSpoonHome() + Vec2{-cake::kOffStage, 0.0f});
    gheeInSpoon = add("Gulabjamun_Gheeinspoon.png", 45, 20, 0, StageScale::mean(), 0.0f, gheeSpoon);
    milkPacket = add("Gulabjamun_Milkpacket_1.png", 265, 357, 10, StageScale::mean(), kOffLeft);
    milkPacket->setRotation(-70.0f);
    milkStream = add("Gulabjamun_MilkDrop.png", 676, 368, 10);
    milkStream->setVisible(false);

    gasStove = add("PUM_GasStove.png", kStovePlace.x, kStovePlace.y, 3, StageScale::mean(), kOffRight);
    // The knob is the stove's tap area in every state; shown while it burns.
    stoveKnob = add("Cakemaking_Stove_Button.png", 797, 214, 5);
    stoveKnob->setVisible(false);
    stoveFlame = add("Cakemaking_StoveFlame.png", 666, 317, 4);
    stoveFlame->setVisible(false);
    panBack = add("Gulabjamun_StoveBowl_Back.png", kPanPlace.x, kPanPlace.y, 5, StageScale::mean(), kOffRight);
    panFront = add("Gulabjamun_StoveBowl_Front.png", kPanPlace.x, kPanPlace.y, 9, StageScale::mean(), kOffRight);
    sugarInPan = add("Gulabjamun_Sugar.png", 675, 411, 6, none);
    waterInPan = add("Gulabjamun_Water.png", 675, 425, 6, none);
    elachiInPan = add("Gulabjamun_Elachi.png", 670, 430, 6, none);
    kesarInPan = add("Gulabajamun_kesar.png", 670, 430, 6, none);
    // Plain 1: the syrup's scale is what the two scoops halve and fill.
    syrupInPan = add("Gulabjamun_BoiledWater.png", 670, 400, 6, StageScale::plain(1.0f));
    syrupInPan->setOpacity(0);
    sugarBowl = add("Gulabjamun_SugarBowl.png", 1134, 312, 7, StageScale::mean(), kOffRight);
    sugarSpoon = add("Gulabjamun_SugarSpoon.png", 1158, 433, 7, StageScale::mean(), kOffRight);
    sugarInSpoon = add("Gulabjamun_SugarinSpoon.png", 64, 54, 0, StageScale::mean(), 0.0f, sugarSpoon);
    waterJug = add("PUM_Jug1.png", 1094, 320, 7, StageScale::mean(), kOffRight);
    waterJug->setRotation(50.0f);
    smallBowlBack = add("Gulabjamun_vatko_Back.png", 1121, 228, 7, StageScale::mean(), kOffRight);
    smallBowlFront = add("Gulabjamun_vatko_Front.png", 1121, 228, 7, StageScale::mean(), kOffRight);
    // Both fillings hang on the front half, so they follow the small bowl as it tips. The second
    // starts hidden, which lets one bowl be used for two steps, with tipIntoPan told which filling
    // to empty.
    elachiInSmallBowl = add("Gulabjamun_Elachi.png", 60, 16, 0, StageScale::mean(), 0.0f, smallBowlFront);
    kesarInSmallBowl = add("Gulabajamun_kesar.png", 60, 30, 0, StageScale::mean(), 0.0f, smallBowlFront);
    kesarInSmallBowl->setVisible(false);
    stirSpoon = add("Gulabjamun_Spoon.png", 1131, 318, 6, StageScale::mean(), kOffRight);
    roseWaterBottle = add("Gulabjamun_RoseWater_Bottle.png", 1108, 305, 7, StageScale::mean(), kOffRight);
    roseWaterBottle->setRotation(140.0f);
    roseWaterDrop = add("Gulabjamun_RoseWater_BottleDrop.png", 678, 509, 7, none);
    servingBowlBack = add("Cakemaking_BowlBack.png", 1125, 318, 7, StageScale::mean(), kOffRight);
    syrupInServingBowl = add("Gulabjamun_SugarSyrup.png", 1135, 356, 9, none);
    friedBallsInBowl = add("Gulabjamun_Balls_fried.png", 1118, 341, 8);
    friedBallsInBowl->setOpacity(0);
    servingBowlFront = add("Cakemaking_BowlFront.png", 1125, 318, 9, StageScale::mean(), kOffRight);
    syrupSpoon = add("Gulabjamun_SyrupSpoon.png", 1242, 285, 9, StageScale::mean(), kOffRight);
    oilBottle = add("PUM_OilBottle1.png", 410, 347, 0, StageScale::mean(), kOffLeft);
    oilBottle->setRotation(280.0f);
    oilStream = add("PUM_OilAnim2.png", 675, 456, 6);
    oilStream->setPosition(oilStream->getPosition() + Vec2{0.0f, 10.0f});
    oilStream->setVisible(false);
    oilInPan = add("PUM_Oil.png", 666, 421, 8, none);
    rawBalls = add("Gulabjamun_Balls_nonfired.png", 194, 276, 6);
    rawBalls->setOpacity(0);
    ballSpoon = add("Gulabjamun_BallSpoon.png", 287, 264, 15, StageScale::mean(), kOffLeft);
    friedBallsOnSpoon = add("Gulabjamun_Balls_fried.png", 45, 32, 6, StageScale::mean(), 0.0f, ballSpoon);
    friedBallsOnSpoon->setVisible(false);
    clock.build(*this, 30);
}

// --- Helpers -----------------------------------------------------------------

void GulabJamunMaking::markerAt(Vec2 designPoint) { dropMarker->setPosition(design(designPoint.x, designPoint.y)); }

// Takes the node's position as a scene point, so `at` should sit directly on the scene. A child
// such as powderInSpoon would give its place within the spoon, (25, 22), and the burst would
// appear near the corner.
void GulabJamunMaking::burst(Node* at, float delay) { burstAt(at->getPosition(), delay); }

// Without a particle layer the burst is left out and the step goes on.
void GulabJamunMaking::burstAt(Vec2 scenePoint, float delay) {
    if (particleLayer != nullptr) {
        particleLayer->showParticle(scenePoint, false, delay);
    }
}

// --- The bowl ------------------------------------------------------------------

void GulabJamunMaking::spoonIntoBowl(Sprite* spoon, Sprite* inSpoon, Sprite* inBowl, Vec2 pourAt, int step) {
    play("add flour.mp3");
    hideHints();
    // Read before any action runs, since the spoon will have left this point by the time leave()
    // plays.
    const Vec2 droppedAt = spoon->getPosition();
    // Runs 1 s after the drop, once the 0.5 s move and the 0.5 s fade are over. The method has
    // returned by then, so the values are captured by copy. The step is reported as the filling
    // starts to grow, while the spoon still stands over the bowl for another 0.5 s.
    auto poured = [this, inSpoon, inBowl, step] {
        inSpoon->runAction(ScaleTo::create(0.5f, 0.0f));
        inBowl->runAction(ScaleTo::create(0.5f, 1.0f));
        burst(inBowl, 0.6f);
        completeStep(step);
    };
    spoon->runAction(
        Sequence::create({MoveTo::create(0.5f, design(pourAt.x, pourAt.y)), FadeTo::create(0.5f, 250),
                          CallFunc::create(poured), DelayTime::create(0.5f), leave(droppedAt, 2 * cake::kOffStage)}));
}

void GulabJamunMaking::stirInto(Sprite* spoon, int z, std::initializer_list<Vec2> path, Sprite* result,
                                std::initializer_list<Sprite*> stirredIn, std::function<void()> done) {
    hideHints();
    const Vec2 droppedAt = spoon->getPosition();
    spoon->setLocalZOrder(z);
    spoon->setOpacity(250);
    play("SpoonStir.mp3", true);
    // Two passes at 1 s a leg: a path of three points takes 6 s, in time with the fades below. The
    // exit runs as a separate action on the same spoon after 6.2 s, so a longer path would still
    // be moving the spoon when it should leave.
    spoon->runAction(stirPath(*this, path, 1.0f, 2));
    spoon->runAction(Sequence::create(DelayTime::create(6.2f), leave(droppedAt, 1.5f * cake::kOffStage)));
    result->runAction(FadeTo::create(6.0f, 255));
    // The last to fade ends the stir.
    Sprite* last = *(stirredIn.end() - 1);
    for (Sprite* gone : stirredIn) {
        if (gone != last) {
            gone->runAction(FadeTo::create(6.0f, 0));
        }
    }
    // `done` is called at 6 s, 0.2 s before the spoon sets off, so anything it starts overlaps the
    // spoon's exit.
    last->runAction(Sequence::create(FadeTo::create(6.0f, 0), CallFunc::create([done = std::move(done)] {
                                         // The stove's sound too.
                                         stopAllSounds();
                                         done();
                                     })));
}

// --- The syrup -----------------------------------------------------------------

void GulabJamunMaking::tipIntoPan(Sprite* inSmallBowl, Sprite* inPan, int step) {
    hideHints();
    cake::after(timerNode, 0.5f, [] { play("put.mp3"); });
    smallBowlBack->setOpacity(250);
    const Vec2 to = design(kSmallBowlPour.x, kSmallBowlPour.y);
    // Both halves get the same timeline so that the bowl stays in one piece: 0.5 s of tilting, 0.9
    // s of waiting and 0.5 s off to the right, 1.9 s in all. Only the back half carries the
    // callback; on both it would report the step twice.
    for (Sprite* layer : {smallBowlBack, smallBowlFront}) {
        std::vector<FiniteTimeAction*> tip{tiltOnto(0.5f, to, -60.0f)};
        if (layer == smallBowlBack) {
            tip.push_back(CallFunc::create([this, inSmallBowl, inPan, step] {
                inSmallBowl->runAction(FadeTo::create(0.5f, 0));
                inPan->runAction(ScaleTo::create(0.5f, designScale));
                completeStep(step);
            }));
        }
        tip.push_back(DelayTime::create(0.9f));
        tip.push_back(MoveBy::create(0.5f, Vec2{cake::kOffStage, 0.0f}));
        layer->runAction(Sequence::create(tip));
    }
}

void GulabJamunMaking::showFlame(bool on) {
    stoveFlame->setVisible(on);
    stoveKnob->setVisible(on);
}

// The first scoop halves the pan's syrup and sends the spoon on to the
// bowl at once, without the driver or a voice.
void GulabJamunMaking::scoopSyrup() {
    hideHints();
    if (hintLayer != nullptr) {
        hintLayer->ShowArrowHint(0.5f, servingBowlBack->getPosition() + Vec2{0.0f, 100.0f});
    }
    markerAt({1126, 352});
    syrupSpoon->setLocalZOrder(5);
    syrupSpoon->runAction(MoveTo::create(0.5f, design(kSyrupSpoonOverPan.x, kSyrupSpoonOverPan.y)));
    cake::after(timerNode, 0.5f, [] { play("spoonOilFall.mp3"); });
    // The target is worked out from the scale at this moment: 1 goes to 0.5 on the first scoop and
    // 0.5 to 0 on the second. A call while the syrup is still shrinking would start from a value
    // in between.
    const float scale = syrupInPan->getScaleX();
    syrupInPan->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, scale - 0.5f)));
    // Set at once, while the spoon is still on its way, so the next drop is already judged as a
    // pour. The marker was moved to the serving bowl above for the same reason.
    currentStep = kPourStep;
}

void GulabJamunMaking::pourSyrup() {
    hideHints();
    // Counted at the drop, 1 s before syrupRule reads it at the end of the bowl's filling.
    ++syrupScoops;
    syrupSpoon->runAction(MoveTo::create(0.5f, design(kSyrupSpoonRest.x, kSyrupSpoonRest.y)));
    const float scale = syrupInServingBowl->getScaleX();
    syrupInServingBowl->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, scale + 0.5f),
                                                   CallFunc::create([this] { syrupRule(); })));
    // Back over the pan for another scoop; this is done after the last pour too, where the marker
    // is no longer needed by this loop.
    markerAt({675, 426});
}

void GulabJamunMaking::syrupRule() {
    // Counted, not read from the bowl's scale: two passes fill it (0, 0.5,
    // 1), and no pass can leave it short of exactly 1 for ever.
    if (syrupScoops < kSyrupScoops) {
        // After the first of two pours the count is 1, so the loop returns to scooping by hand,
        // without completeStep. After the second it is 2 and the code below sends the spoon away
        // and reports the step.
        currentStep = kScoopStep;
        if (hintLayer != nullptr) {
            hintLayer->ShowArrowHint(0.5f, panFront->getPosition() + Vec2{0.0f, 100.0f});
        }
        return;
    }
    syrupSpoon->setOpacity(250);
    syrupSpoon->runAction(MoveBy::create(0.5f, Vec2{cake::kOffStage, 0.0f}));
    burst(servingBowlBack, 0.3f);
    completeStep(kPourStep);
}

// --- Frying --------------------------------------------------------------------

void GulabJamunMaking::pourOil() {
    hideHints();
    const Vec2 pourAt = design(kOilPour.x, kOilPour.y);
    auto pouring = [this] {
        play("spoonOilFall.mp3");
        // The one picture as two frames of 0.5 s, twice over.
        Animation* frames = Animation::create(0.5f, 2);
        frames->addSpriteFrameWithFile("PUM_OilAnim2.png");
        frames->addSpriteFrameWithFile("PUM_OilAnim2.png");
        // Two frames of 0.5 s, twice over, make 2 s. Show and Hide around them keep the stream
        // visible only while it pours, from 0.5 s to 2.5 s after the drop.
        oilStream->runAction(Sequence::create(Show::create(), Animate::create(frames), Hide::create()));
    };
    oilBottle->runAction(Sequence::create(tiltOnto(0.5f, pourAt, 0.0f), CallFunc::create(pouring),
                                          DelayTime::create(2.5f), leave(pourAt, -1.5f * cake::kOffStage)));
    // Starts 0.5 s after the stream and ends at 3 s, the moment the bottle leaves: 0.5 s of
    // tilting and 2.5 s of waiting.
    oilInPan->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(2.0f, designScale)));
    // Called straight away and not from a callback, so the pour is still running for about 3 s
    // when the step is reported.
    completeStep(17);
}

void GulabJamunMaking::fryBalls() {
    hideHints();
    // Brought down from 15 to lie between the pan's back (5) and front (9), so that the spoon dips
    // into the pan.
    ballSpoon->setLocalZOrder(6);
    play("SpoonStir.mp3", true);
    ballSpoon->runAction(stirPath(*this, {{865, 465}, {777, 449}, {736, 480}, {846, 473}}, 0.9f, 2));
    const Vec2 place = rawBalls->getPosition();
    // Swings between two fixed points 5 units either side of `place`, so rounds add up to no
    // drift. Four rounds of 2 s take 8 s, which means the balls keep swaying briefly after the
    // change of picture at 7.3 s and come to rest 5 units to the right.
    rawBalls->runAction(Repeat::create(Sequence::create(MoveTo::create(1.0f, place + Vec2{-5.0f, 0.0f}),
                                                        MoveTo::create(1.0f, place + Vec2{5.0f, 0.0f})),
                                       4));
    // Just after the spoon's path ends at 7.2 s. The picture changes on the same sprite, which
    // keeps its place and its running movement.
    cake::after(timerNode, 7.3f, [this] {
        stopAllSounds();
        rawBalls->setTexture("Gulabjamun_Balls_fried.png");
        burst(rawBalls, 0.2f);
        completeStep(21);
    });
}

void GulabJamunMaking::ballsIntoSyrup() {
    hideHints();
    const Vec2 droppedAt = ballSpoon->getPosition();
    // The spoon arrives at 0.5 s, its balls fade out until 1 s, and those in the bowl fade in
    // until 1.5 s. The spoon waits until 2 s, and the step is reported only after it has left.
    ballSpoon->runAction(
        Sequence::create({MoveTo::create(0.5f, design(kBallSpoonPour.x, kBallSpoonPour.y)), DelayTime::create(1.5f),
                          leave(droppedAt, cake::kOffStage), CallFunc::create([this] { completeStep(22); })}));
    friedBallsOnSpoon->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.5f)));
    friedBallsInBowl->runAction(Sequence::create(DelayTime::create(1.0f), FadeIn::create(0.5f)));
}

// --- The clock and the end -------------------------------------------------------------

void GulabJamunMaking::runClock() {
    const Vec2 panAway = design(kPanPlace.x, kPanPlace.y) + Vec2{-cake::kOffStage, 0.0f};
    const Vec2 stoveAway = design(kStovePlace.x, kStovePlace.y) + Vec2{-cake::kOffStage, 0.0f};
    for (Sprite* s : {gasStove, panFront, syrupInPan}) {
        s->runAction(
            Sequence::create(DelayTime::create(0.6f), MoveTo::create(0.5f, s == panFront ? panAway : stoveAway)));
    }
    oilStream->setVisible(false);
    // The pan's back takes the same 0.6 s and 0.5 s as the three sprites above, so its callback at
    // 1.1 s finds them gone too. Changing one of these times alone would bring the serving bowl in
    // too early or too late.
    panBack->runAction(
        Sequence::create(DelayTime::create(0.6f), MoveTo::create(0.5f, panAway), CallFunc::create([this] {
                             // Into the middle for the clock.
                             const Vec2 serving{683.0f * designScaleX, 281.0f * designScaleY + 20.0f};
                             // Back and front share one target, or the bowl would come apart; the
                             // balls and the syrup have targets of their own inside it.
                             servingBowlBack->runAction(MoveTo::create(0.5f, serving));
                             servingBowlFront->runAction(MoveTo::create(0.5f, serving));
                             friedBallsInBowl->runAction(
                                 MoveTo::create(0.5f, Vec2{669.0f * designScaleX, 279.0f * designScaleY + 35.0f}));
                             syrupInServingBowl->runAction(MoveTo::create(0.5f, design(676, 328)));
                             clock.run(
                                 *this, clockValues(),
                                 [this] {
                                     friedBallsInBowl->setPosition(friedBallsInBowl->getPosition() + Vec2{0.0f, 20.0f});
                                     friedBallsInBowl->setTexture("Gulabjamunmakin_Gulabjamun.png");
                                     completeStep(24);
                                 },
                                 nullptr);
                             // Counted from the start of the clock and not tied to its callback,
                             // so a clock of another length needs another delay here.
                             burst(clock.face, 5.4f);
                         })));
}

const kit::ClockValues& GulabJamunMaking::clockValues() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and is shared by all instances of the scene.
    static const kit::ClockValues values = sweets::shortClock(2.0f, true);
    return values;
}
