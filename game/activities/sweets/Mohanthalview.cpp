/*
 * Builds the sprites of the stage and plays what follows each accepted drop, tap or stir. The step
 * rows call the pours, stirs and cuts here, which queue timed actions on several sprites at once
 * and end the step through completeStep, so the durations in one method have to add up across its
 * sequences. Much of the state lives in the sprites themselves: opacity 255 or 254 tells whether a
 * tool may be picked, `kFinishedPhaseTag` closes a stir, and scale 0 or opacity 0 keeps a layer
 * ready but unseen. `tipProbe` serves both as the touching point of held tools and as a timer.
 * buildStage has to run before anything else touches the sprites.
 */
#include "activities/sweets/Mohanthalview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "activities/sweets/CakeStage.h"
#include "activities/sweets/SweetsMoves.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;
using cake::StageScale;
using sweets::kOffLeft;
using sweets::kOffRight;
using sweets::leave;
using sweets::play;
using sweets::tiltOnto;

ActivityOptions Mohanthalview::frameOptions() {
    ActivityOptions o;
    o.screenName = "Mohanthalview";
    o.backgroundPicture = "PuriMaking_Bg.png";
    o.overlayOrder = ActivityOptions::OverlayOrder::OverlaysFirst;
    // The hint at 90 and the panel and particles at 100 lie well above the stage, where the
    // highest z given to a held tool is 15.
    o.panelZ = 100;
    o.particleZ = 100;
    o.hintZ = 90;
    o.driver = ActivityOptions::Driver::ToolEntry;
    // Some rows move the marker or clear a tag in onHint, so this delay also decides when those
    // changes take effect.
    o.hintAfterEntry = 1.0f;
    // `tipProbe` also runs the delayed voice and most step ends.
    o.timerIsProbe = true;
    o.busyGate = ActivityOptions::BusyGate::ExactlyOneAndIdlePick;
    o.dropTest = ActivityOptions::DropTest::TouchMoved;
    // A drag held when a popup opens goes on.
    o.popupGuard = ActivityOptions::PopupGuard::BeganOnly;
    // A release without a hit: the gate held 0.5 s, the timed sound cut, the
    // hints hidden, the tool back, and no hint after.
    o.missGateDelay = 0.5f;
    o.missStopsTimedSound = true;
    o.missHidesHints = true;
    o.missHint = ActivityOptions::MissHint::Never;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

// The 30 is added after scaling, so it stays the same on every stage size. Bowl and spoon share
// it, which keeps their distance to each other purely scaled.
Vec2 Mohanthalview::sugarBowlHome() const { return {1134.0f * designScaleX + 30.0f, 312.0f * designScaleY}; }

Vec2 Mohanthalview::sugarSpoonHome() const { return {1158.0f * designScaleX + 30.0f, 433.0f * designScaleY}; }

// The resting place of the dish while the pan is in use. It serves as goal, home and hint point in
// several rows, so it is computed in one place.
Vec2 Mohanthalview::dishAside() const { return design(kDishHome.x, kDishHome.y) + Vec2{-450.0f, 0.0f}; }

// Built on the first call and kept until the program ends, so the returned reference stays valid
// while the clock runs.
const kit::ClockValues& Mohanthalview::clockValues() {
    static const kit::ClockValues values = [] {
        kit::ClockValues v;
        v.loopSounds = {"Timeclock.mp3"};
        return v;
    }();
    return values;
}

// --- Stage ---------------------------------------------------------------------

void Mohanthalview::buildStage() {
    // Positions are given in design units. A nonzero `side` puts the sprite off stage, where the
    // slide of a later step picks it up.
    auto add = [this](const std::string& file, Vec2 at, int z, StageScale scale, float side = 0.0f,
                      Node* parent = nullptr) {
        return cake::addStageSprite(*this, file, at.x, at.y, z, scale, side, parent);
    };
    const StageScale s = StageScale::design();
    const StageScale one = StageScale::plain(1.0f);
    const StageScale none = StageScale::plain(0.0f);
    const StageScale mean = StageScale::mean();

    // The probe and the marker are working points: their negative z puts them beneath the sprites
    // built below, while their boxes are what hits are tested with. Their scale therefore sets how
    // exact a drop must be.
    tipProbe->setLocalZOrder(-5);
    tipProbe->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    tipProbe->setPosition(stage::kParkPosition);
    tipProbe->setColor(Color3B::BLACK);
    tipProbe->setVisible(true);
    dropMarker = add("dummydot.png", {712, 352}, -50, s);
    dropMarker->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    dropMarker->setColor(Color3B::RED);

    flourBowl = add("MT_besanFlourBowl1.png", {265, 320}, 0, one);
    flourSpoon = add("MT_besanFlourSpoon.png", kSpoonHome, 6, one);
    // The bowl is two sprites with the food between them: back at 0, flour, milk and oil at 3,
    // batter at 4, front at 5. Step 5 repeats this order at higher values when the bowl is lifted.
    mixingBowlBack = add("VDH_WhiteBowl1.png", {702, 310}, 0, s);
    mixingBowlFront = add("VDH_WhiteBowl2.png", {702, 310}, 5, s);
    flourInBowl = add("MT_besanFlour.png", {699, 311}, 3, none);
    milkInBowl = add("MT_Milkinbowl.png", {695, 340}, 3, none);
    oilInBowl = add("MT_oilBowl.png", {695, 345}, 3, none);
    oilStream = add("PUM_OilAnim1.png", {669, 477}, 0, s);
    oilStream->setVisible(false);
    batterInBowl = add("MT_besanFlourBowl.png", {699, 310}, 4, s);
    batterInBowl->setOpacity(0);
    milkJug = add("MT_Milkjug1.png", kMilkJugHome, 6, one, 1.5f);
    // As a child of the jug the drop travels with it, so pourMilk only has to show and hide it.
    milkDrop = add("MT_Milkdrop.png", {3, 65}, 6, one, 0.0f, milkJug);
    milkDrop->setPosition(Vec2{3.0f, 65.0f});
    milkDrop->setVisible(false);
    oilBottle = add("PUM_OilBottle2.png", kOilBottleHome, 0, s, kOffLeft);
    oilBottle->setRotation(-78.0f);
    whisk = add("MT_Whisk.png", kOilBottleHome, 0, s, kOffLeft);
    dish = add("MT_Dish.png", kDishHome, 0, s, kOffRight);
    dishContent = add("MT_besanFlourBowl.png", {681, 301}, 0, s);
    dishContent->setOpacity(0);
    stainer = add("MT_Stainer.png", kStainerHome, 0, s, kOffRight);
    stainerContent = add("MT_besanFlourBowl.png", {683, 475}, 0, none);
    gasStove = add("PUM_GasStove.png", kStoveHome, 0, s, kOffRight);
    stoveSwitch = add("PUM_Switch.png", {809, 223}, 0, s);
    stoveSwitch->setVisible(false);
    pan = add("VDH_Pan.png", kPanFirstHome, 0, s, kOffRight);
    gheeBowl = add("VDH_GheeBowl.png", kGheeBowlHome, 0, s, kOffRight);
    gheeSpoon = add("VDH_GheeSpoon.png", kGheeSpoonHome, 0, s, kOffRight);
    gheeInPan = add("MT_ghee.png", {678, 380}, 0, s);
    gheeInPan->setOpacity(0);
    panMixture = add("MT_besanFlourBowl.png", {675, 401}, 0, s);
    panMixture->setOpacity(0);
    panSpoon = add("MT_PanSpoon1.png", kPanSpoonHome, 0, s);
    milkInPan = add("MT_PanMilk.png", {675, 388}, 0, none);
    sugarBowl = add("Gulabjamun_SugarBowl.png", {}, 7, mean);
    sugarBowl->setPosition(sugarBowlHome() + Vec2{cake::kOffStage, 0.0f});
    sugarSpoon = add("Gulabjamun_SugarSpoon.png", {}, 7, mean);
    sugarSpoon->setPosition(sugarSpoonHome() + Vec2{cake::kOffStage, 0.0f});
    sugarInSpoon = add("Gulabjamun_SugarinSpoon.png", {64, 54}, 0, mean, 0.0f, sugarSpoon);
    sugarInPan = add("Gulabjamun_Sugar.png", {698, 344}, 7, none);
    waterJug = add("PUM_Jug1.png", kWaterJugHome, 7, mean, kOffRight);
    waterJug->setRotation(50.0f);
    waterInPan = add("MT_water.png", {698, 344}, 7, none);
    // Full size but transparent, since the syrup stir brings it up by opacity. Sugar and water
    // start at scale 0 instead, because their pours make them grow.
    syrupInPan = add("MT_WaterYellow.png", {698, 355}, 7, one);
    syrupInPan->setOpacity(0);
    foodColourBottle = add("MT_FoodColorbtl.png", kFoodColourHome, 0, one, kOffRight);
    foodColourBottle->setRotation(73.0f);
    foodColourDrop = add("MT_FoodColordrop.png", {736, 500}, 8, one);
    foodColourDrop->setVisible(false);
    tray = add("MT_Tray.png", kTrayHome, 8, one, kOffLeft);
    trayMixture = add("MT_Besanintray1.png", kTrayMixturePos, 8, one);
    trayMixture->setOpacity(0);
    cutter = add("MT_cutter.png", kCutterHome, 8, one, kOffRight);
    // The picture names count from 1 and the array from 0, hence the k - 1.
    for (int k = 1; k <= kLongCuts; ++k) {
        Sprite* line = add("MT_DottedLines" + std::to_string(k) + "_1.png", {238, 317}, 9, one);
        line->setVisible(false);
        cutLines[static_cast<std::size_t>(k - 1)] = line;
    }
    for (int k = 1; k <= kCrossCuts; ++k) {
        Sprite* line = add("MT_DottedLines_h_" + std::to_string(k) + "_1.png", {238, 317}, 9, one);
        line->setVisible(false);
        crossCutLines[static_cast<std::size_t>(k - 1)] = line;
    }
    const Vec2 piecesAt[kPieces] = {{633, 283}, {710, 283}, {670, 318}};
    // Scale 0 hides the pieces until serve() grows them to 1. readyPiece reads both values, so
    // opacity marks whose turn it is and scale marks what has been served.
    for (int k = 0; k < kPieces; ++k) {
        Sprite* piece = add("MT_Mohanthal_piece.png", piecesAt[k], 11, none);
        // Only the first is ready to be served.
        piece->setOpacity(k == 0 ? 255 : 254);
        pieces[static_cast<std::size_t>(k)] = piece;
    }
    pieceOnSpoon = add("MT_Mohanthal_piece.png", {86, 27}, 0, one, 0.0f, panSpoon);
    pieceOnSpoon->setVisible(false);
    wholeMohanthal = add("MT_Mohanthal_whole.png", {684, 338}, 12, one);
    wholeMohanthal->setVisible(false);
    clock.build(*this, 30);

    // The points come in pairs of start and end, in the order cut() visits them. The first three
    // pairs run from left to right, such as (72, 475) to (396, 476). The other nine run from top
    // to bottom, such as (109, 495) to (83, 378). Moving one point shifts the meaning of all that
    // follow.
    const Vec2 points[kCutPoints] = {{72, 475},  {396, 476}, {62, 449},  {404, 444}, {53, 414},  {423, 416},
                                     {109, 495}, {83, 378},  {139, 495}, {112, 378}, {171, 497}, {141, 376},
                                     {199, 497}, {171, 376}, {229, 496}, {205, 373}, {259, 497}, {233, 375},
                                     {293, 498}, {276, 379}, {327, 497}, {316, 383}, {359, 496}, {369, 379}};
    for (int k = 0; k < kCutPoints; ++k) {
        cutPoints[static_cast<std::size_t>(k)] = design(points[k].x, points[k].y);
    }
}

// --- Helpers -----------------------------------------------------------------

void Mohanthalview::markerAt(Vec2 designPoint) { dropMarker->setPosition(design(designPoint.x, designPoint.y)); }

// The position is read at the call and not when the delay has passed, so the node should already
// stand where the burst is wanted.
void Mohanthalview::burst(Node* at, float delay) {
    if (particleLayer != nullptr) {
        particleLayer->showParticle(at->getPosition(), false, delay);
    }
}

void Mohanthalview::stopLoop() {
    isLoopSoundPlaying = false;
    AudioEngine::instance().stopEffect(loopSoundId);
}

// Returning true ends the touch here. That covers touches the clock refuses and, in a switch step,
// taps that switchTakesTap does not take; false lets the step go on with its tool.
bool Mohanthalview::onStepTouchBegan(const Vec2& point) {
    if (clock.refusesTouch()) {
        return true;
    }
    // A switch step takes only the tap that changes the stove's state.
    if (const auto way = switchWays_.find(currentStep); way != switchWays_.end()) {
        return !kit::switchTakesTap(stoveSwitch, point, way->second ? kit::SwitchWay::On : kit::SwitchWay::Off);
    }
    return false;
}

// --- Pours -------------------------------------------------------------------

void Mohanthalview::pourMilk(Sprite* into, Vec2 pourAt, int step) {
    // Read before any action moves the jug, because the jug later leaves relative to the place of
    // the drop.
    const Vec2 droppedAt = milkJug->getPosition();
    sweets::playAfter(dropMarker, 0.5f, "pour_milk.mp3");
    into->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 1.0f)));
    milkJug->setTexture("MT_Milkjug2.png");
    milkDrop->runAction(
        Sequence::create({DelayTime::create(0.5f), Show::create(), DelayTime::create(1.0f), Hide::create()}));
    // The step completes at 0.5 s, when the jug arrives, although the drop shows and the jug pours
    // until 1.5 s. The next step thus overlaps the pour. The gate held below covers just the jug's
    // way there.
    milkJug->runAction(Sequence::create({MoveTo::create(0.5f, pourAt), CallFunc::create([this, into, step] {
                                             if (step != 2) {
                                                 into->setTexture("MT_PanMilk.png");
                                             }
                                             burst(mixingBowlBack, 0.2f);
                                             completeStep(step);
                                         }),
                                         DelayTime::create(1.0f), leave(droppedAt, 1.5f * cake::kOffStage)}));
    holdGate(0.5f);
}

// The dish tipped over the pan: its content runs in, the pan's mixture
// comes up.
void Mohanthalview::pourDish(const char* sound, float soundAfterSeconds, const char* mixturePicture, int step) {
    // The parts run on one clock. Dish and content reach the pan at 0.2 + 0.5 = 0.7 s. The content
    // sets off at 0.9, lies in the pan at 1.4 and has faded by 1.9, while the mixture fades in
    // over that same half second. The dish waits until 2.7 s, leaves, and only then completes the
    // step.
    const Vec2 droppedAt = dish->getPosition();
    const Vec2 pourAt = design(kDishPourPos.x, kDishPourPos.y);
    // Refuses a second pick of the dish while it pours. The change from 255 cannot be seen.
    dish->setOpacity(254);
    sweets::playAfter(dropMarker, soundAfterSeconds, sound);
    dish->runAction(
        Sequence::create({DelayTime::create(0.2f), MoveTo::create(0.5f, pourAt), DelayTime::create(2.0f),
                          leave(droppedAt, 1800.0f), CallFunc::create([this, step] { completeStep(step); })}));
    dishContent->runAction(
        Sequence::create({DelayTime::create(0.2f), MoveTo::create(0.5f, pourAt), DelayTime::create(0.2f),
                          MoveTo::create(0.5f, panMixture->getPosition()), FadeOut::create(0.5f)}));
    std::vector<FiniteTimeAction*> comesUp{DelayTime::create(1.4f)};
    if (mixturePicture != nullptr) {
        // Copied into a string because the callback runs 1.4 s later and must not depend on the
        // caller's pointer.
        const std::string picture = mixturePicture;
        comesUp.push_back(CallFunc::create([this, picture] { panMixture->setTexture(picture); }));
    }
    comesUp.push_back(FadeIn::create(0.5f));
    panMixture->runAction(Sequence::create(comesUp));
    burst(panMixture, 1.9f);
}

// The pan poured out over `kPanPourPos`: the mixture slides onto the dish
// (or the tray) and the pan goes to `panGoesTo`.
void Mohanthalview::pourPan(const char* sound, float soundAfterSeconds, Vec2 panGoesTo, Vec2 mixtureTo, int step) {
    // The pan tilts from 0.1 to 0.6 s. At 1.0 s it changes to the other picture just as the
    // mixture becomes visible and starts its slide. The mixture lands at 1.5 s, and the pan is
    // level again at 2.0 s.
    pan->setLocalZOrder(6);
    pan->setOpacity(254);
    sweets::playAfter(dropMarker, soundAfterSeconds, sound);
    cake::after(tipProbe, 1.0f, [this] { pan->setTexture("VDH_Pan.png"); });
    pan->runAction(
        Sequence::create({DelayTime::create(0.1f), tiltOnto(0.5f, design(kPanPourPos.x, kPanPourPos.y), 5.0f),
                          DelayTime::create(0.9f), tiltOnto(0.5f, panGoesTo, 0.0f)}));
    std::vector<FiniteTimeAction*> slides{DelayTime::create(1.0f), Show::create(), MoveTo::create(0.5f, mixtureTo)};
    // For the dish, the mixture vanishes at 1.5 s and the spread grows from 1.6 to 2.1 s, which
    // completes step 14. For the tray, the mixture stays, and the step completes at 1.0 + 0.5 +
    // 0.254 = 1.754 s.
    if (step == 14) {
        // Gone at once onto the dish, where the spread takes its place.
        slides.push_back(FadeOut::create(0.0f));
        dishContent->runAction(Sequence::create({DelayTime::create(1.6f), Show::create(), ScaleTo::create(0.5f, 1.0f),
                                                 CallFunc::create([this] { completeStep(14); })}));
        burst(dishContent, 2.1f);
    } else {
        // Ending at 254 suits spreadMove, which takes off 2 per move and so arrives at exactly 0.
        slides.push_back(FadeTo::create(0.254f, 254));
        slides.push_back(CallFunc::create([this, step] { completeStep(step); }));
        burst(trayMixture, 2.1f);
    }
    panMixture->runAction(Sequence::create(slides));
}

// --- The batter ------------------------------------------------------------------

void Mohanthalview::tiltBowl() {
    // Both halves and the batter turn and move together until 1.3 s. The batter leaves the bowl at
    // 1.6 s and lands in the stainer at 2.1 s, where the stainer's content grows until 2.6 s and
    // then completes the step.
    sweets::playAfter(dropMarker, 2.0f, "add flour.mp3");
    mixingBowlBack->setOpacity(254);
    const Vec2 droppedAt = mixingBowlBack->getPosition();
    for (Sprite* half : {mixingBowlBack, mixingBowlFront}) {
        half->runAction(Sequence::create({DelayTime::create(0.3f), RotateTo::create(0.5f, 30.0f),
                                          MoveTo::create(0.5f, design(kBowlTiltPos.x, kBowlTiltPos.y)),
                                          DelayTime::create(0.5f), leave(droppedAt, -cake::kOffStage)}));
    }
    // The jump has no distance of its own. Run beside the move, it only adds an arc 100 high on
    // the way to the stainer.
    batterInBowl->runAction(Sequence::create(
        {DelayTime::create(0.3f), RotateTo::create(0.5f, 30.0f),
         MoveTo::create(0.5f, design(kBatterTiltPos.x, kBatterTiltPos.y)), DelayTime::create(0.3f),
         Spawn::create(JumpBy::create(0.5f, Vec2{}, 100.0f, 1), MoveTo::create(0.5f, stainerContent->getPosition())),
         FadeOut::create(0.5f)}));
    stainerContent->runAction(
        Sequence::create({DelayTime::create(2.1f), ScaleTo::create(0.5f, 1.0f), CallFunc::create([this] {
                              burst(stainerContent, 0.3f);
                              completeStep(5);
                          })}));
}

// The 254 refuses another tap, which would start the shaking again. Each shake lasts 1.1 s and
// returns to its start, so two take 2.2 s. The batter fades from the stainer and appears on the
// dish between 0.3 and 2.3 s, and the dish's sequence completes the step.
void Mohanthalview::strain() {
    play("add flour.mp3");
    stainer->setOpacity(254);
    stainer->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.5f, Vec2{-20.0f, 0.0f}),
                                        MoveBy::create(0.5f, Vec2{20.0f, 0.0f})),
                       2));
    stainerContent->runAction(Sequence::create(DelayTime::create(0.3f), FadeOut::create(2.0f)));
    dishContent->runAction(Sequence::create({DelayTime::create(0.3f), FadeIn::create(2.0f), CallFunc::create([this] {
                                                 burst(dish, 0.2f);
                                                 completeStep(6);
                                             })}));
}

void Mohanthalview::pourGhee() {
    playTimedLoop("PourLiquid.mp3", true, 3.3f);
    gheeSpoon->runAction(Sequence::create(
        {MoveTo::create(0.3f, design(802, 425)), DelayTime::create(2.0f), MoveTo::create(0.5f, design(1187, 377)),
         MoveTo::create(0.5f, Vec2{1187.0f * designScaleX + cake::kOffStage, 377.0f * designScaleY})}));
    gheeInPan->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(2.0f)));
    gheeBowl->runAction(
        Sequence::create({DelayTime::create(2.8f),
                          MoveTo::create(0.5f, Vec2{1080.0f * designScaleX + cake::kOffStage, 303.0f * designScaleY}),
                          CallFunc::create([this] {
                              stopLoop();
                              completeStep(7);
                          })}));
    holdGate(2.8f);
    burst(gheeInPan, 2.3f);
}

void Mohanthalview::switchStove(bool on, int step) {
    if (on) {
        play("P004_stove.mp3", true);
    } else {
        // Stops everything because the stove loop and the stirring sound left by steps 12 and 21
        // both end here. The tap sound has to come afterwards, or it would be cut too.
        AudioEngine::instance().stopAllEffects();
        TapSound();
    }
    stoveSwitch->setVisible(on);
    // The step's end is queued as an action instead of being called directly from the success
    // handler.
    tipProbe->runAction(Sequence::create(CallFunc::create([this, step] { completeStep(step); })));
    burst(stoveSwitch, 0.0f);
}

// --- Stirs -------------------------------------------------------------------

namespace {

// Swayed to and fro while it runs nothing else.
void sway(Node* node, float by) {
    // The stirs call this on every move, so without the test the sways would pile up. The two
    // halves cancel out, and after 10 s the node is back where it began.
    if (node->getNumberOfRunningActions() == 0) {
        node->runAction(Sequence::create(MoveBy::create(5.0f, Vec2{-by, 0.0f}), MoveBy::create(5.0f, Vec2{by, 0.0f})));
    }
}

// Nothing is limited here. The callers test the end value before each step, which keeps the result
// between 0 and 255.
void addOpacity(Node* node, int delta) { node->setOpacity(node->getOpacity() + delta); }

}  // namespace

// Unlike the pan stirs, the sound starts before the boxes are tested, so it plays even while the
// whisk is beside the bowl.
void Mohanthalview::whiskMove() {
    playTimedLoop("drink_stir02.mp3", true, 2.0f);
    if (batterInBowl->getTag() == kFinishedPhaseTag || !stage::boxesMeet(tipProbe, oilInBowl, this) ||
        batterInBowl->getOpacity() == 255) {
        return;
    }
    // From 0, the batter reaches 250 after 250 counted moves while the three ingredients fall by
    // the same amount, from 255 to 5. The 251st move skips this branch and sets the end values
    // below.
    if (batterInBowl->getOpacity() <= 249) {
        addOpacity(batterInBowl, 1);
        for (Sprite* gone : {oilInBowl, flourInBowl, milkInBowl}) {
            addOpacity(gone, -1);
        }
        return;
    }
    batterInBowl->setOpacity(255);
    batterInBowl->setTag(kFinishedPhaseTag);
    for (Sprite* gone : {oilInBowl, flourInBowl, milkInBowl}) {
        gone->setOpacity(0);
    }
    stopLoop();
    burst(mixingBowlBack, 0.0f);
    // The gate is held for a second, longer than the half second the whisk needs to leave and
    // complete the step.
    holdGate(1.0f);
    endDrag();
    whisk->runAction(Sequence::create(MoveBy::create(0.5f, Vec2{cake::kOffStage, 0.0f}),
                                      CallFunc::create([this] { completeStep(4); })));
}

// Progress is a plain count of moves over the mixture. The thresholds are tested from the highest
// down, so only one applies. Counting from 0, moves 25 to 50 show the first picture, 51 to 150 the
// second and 151 to 250 the third, and move 251 ends the roast.
void Mohanthalview::roastMove() {
    if (!stage::boxesMeet(tipProbe, panMixture, this) || panMixture->getTag() == kFinishedPhaseTag) {
        return;
    }
    playTimedLoop("SpoonStir.mp3", true, 24.0f);
    ++stirCount;
    sway(panMixture, 15.0f);
    if (stirCount >= 251) {
        panMixture->setTag(kFinishedPhaseTag);
        endPanStir(pan, true, true, 10);
    } else if (stirCount >= 151) {
        panMixture->setTexture("MT_PanMohanthal_anim3.png");
    } else if (stirCount >= 51) {
        panMixture->setTexture("MT_PanMohanthal_anim2.png");
    } else if (stirCount >= 25) {
        panMixture->setTexture("MT_PanMohanthal_anim1.png");
    }
}

// Milk and ghee fade together, one unit a move. From 255 that takes 255 moves, and the 256th finds
// the milk at 0 and ends the step. It works only once the tag left by the roast has been cleared,
// which the hint pass of step 12 does.
void Mohanthalview::milkStirMove() {
    if (!stage::boxesMeet(tipProbe, panMixture, this) || panMixture->getTag() == kFinishedPhaseTag) {
        return;
    }
    playTimedLoop("SpoonStir.mp3", true, 24.0f);
    sway(panMixture, 15.0f);
    if (milkInPan->getOpacity() != 0) {
        addOpacity(milkInPan, -1);
        addOpacity(gheeInPan, -1);
        return;
    }
    panMixture->setTexture("MT_BackedBesan1.png");
    panMixture->setTag(kFinishedPhaseTag);
    gheeInPan->setOpacity(0);
    // The stirring sound plays on until the stove goes off.
    endPanStir(pan, true, false, 12);
}

// Sugar and water go down from 255 while the syrup rises from 0, so the sum stays the same and the
// layers blend into each other. The 256th counted move finishes.
void Mohanthalview::syrupStirMove() {
    if (!stage::boxesMeet(tipProbe, sugarInPan, this) || sugarInPan->getTag() == kFinishedPhaseTag) {
        return;
    }
    playTimedLoop("SpoonStir.mp3", true, 24.0f);
    // The sugar's idleness decides for all three layers, so they begin each sway together and stay
    // aligned.
    if (sugarInPan->getNumberOfRunningActions() == 0) {
        for (Sprite* layer : {sugarInPan, waterInPan, syrupInPan}) {
            sway(layer, 10.0f);
        }
    }
    if (sugarInPan->getOpacity() != 0) {
        addOpacity(sugarInPan, -1);
        addOpacity(waterInPan, -1);
        addOpacity(syrupInPan, 1);
        return;
    }
    sugarInPan->setOpacity(0);
    waterInPan->setOpacity(0);
    syrupInPan->setOpacity(255);
    sugarInPan->setTag(kFinishedPhaseTag);
    endPanStir(syrupInPan, true, true, 17);
}

// The touch is tested on `panMixture` but the end on `syrupInPan`, because the mixture still
// carries the finished tag from step 12. Testing that one would refuse every move here.
void Mohanthalview::mixStirMove() {
    if (!stage::boxesMeet(tipProbe, panMixture, this) || syrupInPan->getTag() == kFinishedPhaseTag) {
        return;
    }
    playTimedLoop("SpoonStir.mp3", true, 24.0f);
    if (syrupInPan->getOpacity() != 0) {
        addOpacity(syrupInPan, -1);
        return;
    }
    syrupInPan->setTag(kFinishedPhaseTag);
    // The stirring sound plays on until the stove goes off.
    endPanStir(syrupInPan, true, false, 21);
}

// Starting at the 254 left by pourPan, the pan's mixture needs 127 moves of 2 to reach 0 while the
// tray's rises to 254. The next move closes the step and sets the tray to 255.
void Mohanthalview::spreadMove() {
    if (!stage::boxesMeet(tipProbe, panMixture, this) || trayMixture->getTag() == kFinishedPhaseTag) {
        return;
    }
    playTimedLoop("SpoonStir.mp3", true, 24.0f);
    if (panMixture->getOpacity() > 1) {
        addOpacity(panMixture, -2);
        addOpacity(trayMixture, 2);
        return;
    }
    trayMixture->setTag(kFinishedPhaseTag);
    trayMixture->setOpacity(255);
    panMixture->setOpacity(0);
    panMixture->setTag(kFinishedPhaseTag);
    endPanStir(trayMixture, false, true, 24);
}

// The drag ends first, so no further move can restart the sound or pull the spatula back. At 254
// the spatula refuses a pick until a later entry sets 255. It travels for 0.5 s and the step
// completes at 0.7 s, so it has arrived before the next step begins.
void Mohanthalview::endPanStir(Node* at, bool toHome, bool cutsSound, int step) {
    endDrag();
    burst(at, 0.2f);
    panSpoon->setOpacity(254);
    // The cast to the common base gives both branches of the conditional the same type.
    panSpoon->runAction(
        toHome ? static_cast<FiniteTimeAction*>(MoveTo::create(0.5f, design(kPanSpoonHome.x, kPanSpoonHome.y)))
               : MoveBy::create(0.5f, Vec2{2 * cake::kOffStage, 0.0f}));
    cake::after(tipProbe, 0.7f, [this, cutsSound, step] {
        if (cutsSound) {
            stopLoop();
        }
        completeStep(step);
    });
}

// --- The syrup, the clock, the cut and the serving ---------------------------------------

void Mohanthalview::colourSyrup() {
    // The bottle is tilted over the pan at 0.8 s, when the separate drop sprite appears and falls
    // 100 units until 1.8 s. The syrup turns red at 2.6 s, then the bottle leaves and completes
    // the step. Moving the pour point would also require moving the drop.
    sweets::playAfter(dropMarker, 1.0f, "5.drop.mp3");
    const Vec2 droppedAt = foodColourBottle->getPosition();
    foodColourBottle->setOpacity(254);
    foodColourBottle->runAction(Sequence::create(
        {DelayTime::create(0.3f), tiltOnto(0.5f, design(kFoodColourPourPos.x, kFoodColourPourPos.y), 0.0f),
         DelayTime::create(1.8f), CallFunc::create([this] {
             syrupInPan->setTexture("MT_WaterRed.png");
             burst(waterInPan, 0.2f);
         }),
         leave(droppedAt, cake::kOffStage), CallFunc::create([this] { completeStep(19); })}));
    foodColourDrop->runAction(Sequence::create(
        {DelayTime::create(0.8f), Show::create(), MoveBy::create(1.0f, Vec2{0.0f, -100.0f}), Hide::create()}));
}

// The stove is cleared away while the clock runs. Of the two callbacks, the first changes the
// tray's picture after a further 3 s and the second completes the step. Touches meanwhile go
// through the clock's test in onStepTouchBegan.
void Mohanthalview::runClock() {
    gasStove->runAction(Sequence::create(
        DelayTime::create(0.7f),
        MoveTo::create(0.5f, design(kStoveHome.x, kStoveHome.y) + Vec2{1.5f * cake::kOffStage, 0.0f})));
    stoveSwitch->setOpacity(0);
    stoveSwitch->setScale(0.0f);
    clock.run(
        *this, clockValues(),
        [this] { cake::after(trayMixture, 3.0f, [this] { trayMixture->setTexture("MT_Besanintray2.png"); }); },
        [this] { completeStep(25); });
}

void Mohanthalview::cut() {
    // From the hit the cutter runs by itself; the latched step refuses it.
    const Vec2 hitAt = cutter->getPosition();
    auto cutSound = [] { return CallFunc::create([] { play("garden_knife_cut.mp3"); }); };
    // The sprite and the file name are captured by value, as the action runs long after this
    // function has returned.
    auto cutDone = [](Sprite* line, const std::string& picture) {
        return CallFunc::create([line, picture] { line->setTexture(picture); });
    };
    // The whole cut is one sequence. With the three long and nine crossing cuts that the 24 points
    // provide, it lasts 1 s of waiting, 4 s for the long cuts and 17 s for the others, 22 s in all
    // before the step completes.
    std::vector<FiniteTimeAction*> path{DelayTime::create(1.0f)};
    for (int k = 1; k <= kLongCuts; ++k) {
        if (k == 1) {
            // The cutter jumps to the first start and glides to the later ones. Long cut k runs
            // from point 2k - 1 to 2k, so the second goes from 3 to 4.
            path.push_back(Place::create(cutPoint(1)));
        } else {
            path.push_back(MoveTo::create(0.5f, cutPoint(2 * k - 1)));
        }
        path.push_back(cutSound());
        path.push_back(MoveTo::create(1.0f, cutPoint(2 * k)));
        path.push_back(
            cutDone(cutLines[static_cast<std::size_t>(k - 1)], "MT_DottedLines" + std::to_string(k) + "_2.png"));
    }
    path.push_back(CallFunc::create([this] {
        for (Sprite* line : crossCutLines) {
            line->setVisible(true);
        }
    }));
    for (int k = 1; k <= kCrossCuts; ++k) {
        if (k == 1) {
            // The crossing cuts follow the six points of the long ones, so cut k runs from 2k + 5
            // to 2k + 6: the first from 7 to 8, the ninth from 23 to 24. This start and both
            // offsets depend on there being three long cuts.
            path.push_back(Place::create(cutPoint(7)));
        } else {
            path.push_back(MoveTo::create(1.0f, cutPoint(2 * k + 5)));
        }
        path.push_back(cutSound());
        path.push_back(MoveTo::create(1.0f, cutPoint(2 * k + 6)));
        path.push_back(cutDone(crossCutLines[static_cast<std::size_t>(k - 1)],
                               "MT_DottedLines_h_" + std::to_string(k) + "_2.png"));
    }
    path.push_back(CallFunc::create([this] {
        burst(tray, 0.2f);
        AudioEngine::instance().stopAllEffects();
        completeStep(kCutStep);
    }));
    path.push_back(leave(hitAt, 1.5f * cake::kOffStage));
    cutter->runAction(Sequence::create(path));
}

// A piece is ready when it has opacity 255 and has not yet grown to full size. After the first
// serving, `pieces[0]` has scale 1 and `pieces[1]` is still at 254, so the result is null until
// the next pick raises it.
Sprite* Mohanthalview::readyPiece() const {
    for (Sprite* piece : pieces) {
        if (piece->getScaleX() != 1.0f && piece->getOpacity() == 255) {
            return piece;
        }
    }
    return nullptr;
}

// An empty target leaves the spatula nothing to hit while no piece is ready. Other cases use the
// row's own target.
DropTarget Mohanthalview::targetOfStep(int step, int toolId) {
    if (step == kServeStep && readyPiece() == nullptr) {
        return {};
    }
    return ActivityScene::targetOfStep(step, toolId);
}

void Mohanthalview::serve() {
    // The served piece takes 0.51 s to reach scale 1 and would count as ready until then, so the
    // gate is held slightly longer.
    holdGate(0.55f);
    // Raised at once, so that the next pick already sees the new count. The first serving makes it
    // 1 and grows `pieces[0]`; the third makes it 3 and is the last.
    cutCount = std::min(cutCount + 1, kPieces);
    panSpoon->runAction(
        Sequence::create(DelayTime::create(0.53f), MoveTo::create(0.5f, design(kServeHome.x, kServeHome.y))));
    pieceOnSpoon->runAction(Sequence::create(DelayTime::create(0.01f), Hide::create()));
    Sprite* piece = pieces[static_cast<std::size_t>(cutCount - 1)];
    const bool last = cutCount == kPieces;
    piece->runAction(
        Sequence::create({DelayTime::create(0.01f), ScaleTo::create(0.5f, 1.0f), CallFunc::create([this, last] {
                              // Earlier servings leave the step open for the next piece. The last
                              // one replaces the single pieces with the whole picture, removes the
                              // cut lines and completes the step.
                              if (!last) {
                                  return;
                              }
                              for (Sprite* p : pieces) {
                                  p->setVisible(false);
                              }
                              wholeMohanthal->setVisible(true);
                              for (Sprite* line : cutLines) {
                                  line->setVisible(false);
                              }
                              for (Sprite* line : crossCutLines) {
                                  line->setVisible(false);
                              }
                              completeStep(kServeStep);
                          })}));
}

// Undoes what the pick changed after the half second for which a miss holds the gate. `cutCount`
// did not move, so it still selects the right picture: with one piece served, the pick showed the
// third and this returns to the second. The third piece also needs the tray made visible again.
// Opacity 255 keeps the piece ready for another try.
void Mohanthalview::putPieceBack() {
    cake::after(panSpoon, 0.5f, [this] {
        switch (cutCount) {
            case 0: trayMixture->setTexture("MT_tray_Mohanthal_1.png"); break;
            case 1:
                trayMixture->setTexture("MT_tray_Mohanthal_2.png");
                pieces[1]->setOpacity(255);
                break;
            default:
                trayMixture->setTexture("MT_tray_Mohanthal_3.png");
                trayMixture->setVisible(true);
                pieces[2]->setOpacity(255);
                break;
        }
        pieceOnSpoon->setVisible(false);
    });
}
