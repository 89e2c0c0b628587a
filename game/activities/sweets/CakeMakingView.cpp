/*
 * Builds all sprites of the cake-making scene, answers the touches that the step rows leave to it,
 * and offers the small helpers the rows call. `buildStage` makes everything at the start, much of
 * it parked beside the stage, and later steps only move, fade or scale it. A touch passes the next
 * arrow and the oven's gate before it reaches the stainer, the oven or the rows. Drag moves of
 * steps 15 and 16 go to `spread`, which keeps its count in the layer's own opacity and hands a
 * full layer to `endSpread`, where the step completes.
 */
#include "activities/sweets/CakeMakingView.h"

#include <utility>

#include "activities/sweets/CakeStage.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"

using namespace engine;
using cake::StageScale;

namespace {

// A spread grows by 2 a counted move; the move that finds it past 249 ends it.
constexpr OpacityCounter kSpread{
    .unit = 2, .limit = 250, .end = OpacityCounter::End::OnFinding, .past = OpacityCounter::Past::Stop};
constexpr float kSpreadSoundTime = 0.52f;

}  // namespace

ActivityOptions CakeMakingView::frameOptions() {
    // Starts from the options shared by the step parts and changes two of them. As a release does
    // not end a drag here, `spread` has to call `endDrag` itself when a layer is full.
    ActivityOptions o = cake::stepPartOptions("CakeMakingView", "CakeMaking_Bg.png");
    o.firstNextToolDelay = 0.3f;
    // Its own rule: a release only sends the tool home, the drag goes on.
    o.releaseEndsDrag = false;
    return o;
}

bool CakeMakingView::isOvenOpen() const {
    // A layer that is still growing or shrinking has a scale other than 1 on some axis and counts
    // as not open, as does one that does not exist yet.
    return ovenLayer != nullptr && ovenLayer->getScaleX() == 1.0f && ovenLayer->getScaleY() == 1.0f;
}

void CakeMakingView::Func_ShowNextbtn() { cake::showNextArrow(nextArrow); }

// --- Init --------------------------------------------------------------------

void CakeMakingView::beforeFrameInit() { whichCakePart = 1; }

void CakeMakingView::addOwnOverlays() { cake::showSkip(settingPanel); }

namespace {

// A child at a point of its parent's own picture (window units).
Sprite* addChildAt(Node* parent, const std::string& file, float x, float y, int z, float scale) {
    // As a child the sprite moves, tilts and scales with its parent, so flour on a spoon or batter
    // in a bowl needs no action of its own to follow. The given scale is multiplied by the
    // parent's.
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(Vec2{x, y});
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

void CakeMakingView::buildStage() {
    const StageScale D = StageScale::design();
    const StageScale S = StageScale::mean();
    const float s = designScale;
    // The point is the place on stage. A side of 1 or -1 parks the sprite to the right or left of
    // it until a step slides it in, and 0 puts it there at once.
    auto add = [this](const char* file, float x, float y, int z, StageScale scale, float side = 0.0f) {
        return cake::addStageSprite(*this, file, x, y, z, scale, side);
    };

    nextArrow = cake::addNextArrow(*this);
    // `tipProbe` (also the timer of the voice) is drawn behind the background, far off.
    tipProbe->setPosition(stage::kParkPosition);
    // The marker is a box for the rows to test against, not a picture to be seen, so it lies below
    // the sprites built here, and `putMarker` moves it from step to step.
    dropMarker->setLocalZOrder(-1);
    dropMarker->setScale(0.5f);
    dropMarker->setPosition(design(1252, 121));

    stove = add("Cakemaking_Stove.png", 710, 274, 0, D);
    stoveKnob = add("Cakemaking_Stove_Button.png", 838, 219, 0, D);
    stoveKnob->setVisible(false);
    stoveFlame = add("Cakemaking_StoveFlame.png", 702, 326, 0, D);
    pan = add("Cakemaking_StovePan_1.png", 1144, 303, 7, D, 1.0f);
    meltedButterInPan =
        cake::addStageSprite(*this, "Cakemaking_Butter_Melt.png", 135, 88, 7, StageScale::plain(0.0f), 0.0f, pan);
    butterPlate = add("Cakemaking_ButterPlate.png", 246, 286, 7, D, -1.0f);
    butterPiece = add("Cakemaking_butter_pan.png", 246, 293, 7, D, -1.0f);
    // The bowl is made of two sprites so that the butter can lie between them: the back at 6, then
    // the butter and the front at 8, with the front added last.
    butterBowlBack = add("Cakemaking_BowlBack.png", 1144, 283, 6, S, 1.0f);
    meltedButterInBowl = add("Cakemaking_Butter_Melt.png", 1142, 305, 8, StageScale::plain(0.0f));
    butterDrip = add("Cakemaking_MeltButter_Drop.png", 1125, 384, 11, S);
    butterDrip->setOpacity(0);
    butterBowlFront = add("Cakemaking_BowlFront.png", 1144, 283, 8, S, 1.0f);
    progressBack = add("Cakemaking_prgsBack.png", 1096, 480, 0, D);
    // The bar waits to the right of its place. With a `designScaleX` of 1 it stands at 2096, which
    // is 1000 beyond the 1096 that `func_FlourToolEntry` slides it to.
    progressBack->setPosition(Vec2{1000.0f * designScaleX + 1096.0f, 480.0f * designScaleY});
    progressBar = ProgressTimer::create(Sprite::create("Cakemaking_prgsFront.png"));
    progressBar->setType(ProgressTimer::Type::Bar);
    // With the midpoint at the bottom and change on the vertical axis only, the bar keeps its full
    // width and fills upwards.
    progressBar->setMidpoint(Vec2{0.0f, 0.0f});
    progressBar->setBarChangeRate(Vec2{0.0f, 1.0f});
    progressBar->setPercentage(0.0f);
    progressBar->setScale(s);
    const Size back = progressBack->getContentSize();
    progressBar->setPosition(Vec2{back.width / 2.0f, back.height / 2.0f});
    progressBack->addChild(progressBar, 1);
    flourBag = add("Cakemaking_Flour.png", 188, 326, 8, S, -1.0f);
    flourSpoon = add("Cakemaking_Flour_Spoon.png", 148, 537, 8, S, -1.0f);
    flourInSpoon = addChildAt(flourSpoon, "Cakemaking_FlourinSpoon.png", 85, 56, 8, s);
    flourInSpoon->setVisible(false);
    mixingBowl = add("Cakemaking_Common_Bowl.png", 709, 324, 7, S, 1.0f);
    mixingBowl->setRotation(0.0f);
    // Starts at scale 0 and grows to 0.5 and then 1 with the two taps of `tapSieve`.
    flourInBowl = addChildAt(mixingBowl, "Cakemaking_Flourinbowl.png", 177, 170, 7, 0.0f);
    stainer = add("CakeMaking_Stainer.png", 678, 465, 7, S, 1.0f);
    flourInStainer = addChildAt(stainer, "Cakemaking_Flourinbowl.png", 144, 106, 7, 0.0f);
    sugarPack = add("Cakemaking_Sugar.png", 1113, 343, 8, S, 1.0f);
    sugarSpoon = add("Cakemaking_SugarSpoon.png", 1185, 540, 8, S, 1.0f);
    sugarInSpoon = addChildAt(sugarSpoon, "Cakemaking_SugarinSpoon.png", 54, 36, 8, 1.0f);
    sugarInSpoon->setVisible(false);
    sugarInBowl = addChildAt(mixingBowl, "Cakemaking_SugarinBowl.png", 177, 170, 7, 0.0f);
    chocolateBowlBack = add("Cakemaking_Choclate_BowlBack.png", 232, 307, 8, S, -1.0f);
    chocolateSyrup = add("Cakemaking_chocklete.png", 232, 307, 9, S, -1.0f);
    chocolateBowlFront = add("Cakemaking__Choclate_BowlFront.png", 232, 307, 9, S, -1.0f);
    // It waits beside the chocolate bowl's home and comes in from the left.
    grinder = add("Cakemaking_Grinder1.png", 232, 307, 8, S, -1.0f);
    batterInBowl = addChildAt(mixingBowl, "Cakemaking_yellowCream.png", 175, 194, 10, s);
    batterInBowl->setOpacity(0);
    mould = add("CakeMaking_Mold.png", 1002, 322, 10, S, 1.0f);
    batterInMould = add("CakeMaking_MoldCream.png", 1000, 355, 10, StageScale::plain(0.0f), 1.0f);
    batterDrip = add("Cakemaking_CreamDrop.png", 1089, 413, 10, S);
    batterDrip->setOpacity(0);
    bakedMould = add("CakeMaking_Oven_BakeCake_Mold.png", 1012, 307, 10, S, 1.0f);
    cakeStand = add("Cakemaking_CakeStand.png", 258, 286, 10, S, -1.0f);
    bakedCake = add("Cakemaking_RoundBakeCake.png", 248, 343, 10, S);
    bakedCake->setVisible(false);
    creamBowl = add("Cakemaking_Common_Bowl.png", 1048, 317, 0, StageScale::mean(0.7f), 1.0f);
    pinkCream = add("Cakemaking_PinkCream_inBowl.png", 1036, 353, 0, S, 1.0f);
    jellyBowl = add("Cakemaking_Common_Bowl.png", 1048, 317, 0, S, 1.0f);
    jellyInBowl = add("Cakemaking_JellyInBowl.png", 1036, 353, 0, S, 1.0f);
    knife = add("Cakemaking_Knife.png", 1094, 434, 11, S, 1.0f);
    creamOnCake = add("Cakemaking_Cream_onCake.png", 246, 343, 10, S);
    // The opacity doubles as the move count of the spread, so it must start at 0; the jelly layer
    // works the same way.
    creamOnCake->setOpacity(0);
    jellyOnCake = add("Cakemaking_jelly_onCake.png", 248, 365, 10, S);
    jellyOnCake->setOpacity(0);
    // Bowl, gems and bowl front share one z, so they are added from back to front to keep the gems
    // inside.
    gemsBowl = add("CakeMaking_GreenBowl.png", 1048, 331, 10, S, 1.0f);
    gems = add("Cakemaking_Gems.png", 1053, 360, 10, S, 1.0f);
    gemsBowlFront = add("CakeMaking_GreenBowl_Front.png", 1048, 331, 10, S, 1.0f);
    gemsOnCake = add("Cakemaking_Gems.png", 244, 413, 10, S);
    gemsOnCake->setVisible(false);
    buildOven();
}

// --- Touches -------------------------------------------------------------------

bool CakeMakingView::onStepTouchBegan(const Vec2& point) {
    if (cake::nextArrowTakesTap(*this, nextArrow, point, 1)) {
        return true;
    }
    // While the oven view opens or closes the main step rules, and its
    // marker has answered already.
    if (currentStep > kOvenRows && !isOvenOpen()) {
        return true;
    }
    // True means the touch is used up here. False leaves it to the rows, and a tap that misses the
    // stainer ends that way too.
    switch (currentStep) {
        case 6: return tapSieve(point);
        case kOvenRows + 1: return tapOven(point);
        default: return false;
    }
}

// The finger's point is not needed, because `spread` tests the probe carried by the knife.
void CakeMakingView::onDragged(int step, const Vec2& point) {
    (void)point;
    if (step == 15) {
        spread(creamOnCake);
    } else if (step == 16) {
        spread(jellyOnCake);
    }
}

bool CakeMakingView::tapSieve(const Vec2& point) {
    // A shake runs for 2 x (0.5 + 0.5) = 2 s, so the test for running actions keeps a quick second
    // tap from counting before the first has played out.
    if (isSucceededStepLatched() || stainer->getOpacity() != 255 || stainer->getNumberOfRunningActions() > 0 ||
        !stage::hits(stainer, this, point)) {
        return false;
    }
    AudioEngine::instance().playEffect("add flour.mp3");
    const Vec2 at = stainer->getPosition();
    stainer->runAction(Repeat::create(Sequence::create(MoveTo::create(0.5f, Vec2{at.x - 10.0f, at.y}),
                                                       MoveTo::create(0.5f, Vec2{at.x + 10.0f, at.y})),
                                      2));
    // The first tap moves half of the flour: the bar goes from 0 to 50 and the step stays open for
    // the second tap.
    if (stainerTapCount == 1) {
        flourInStainer->runAction(FadeTo::create(1.0f, 130));
        flourInBowl->runAction(ScaleTo::create(1.0f, 0.5f));
        progressBar->runAction(ProgressFromTo::create(2.0f, 0.0f, 50.0f));
        stainerTapCount = 2;
        return true;
    }
    // The second tap finishes the step: later taps are refused.
    latchStep();
    hideHints();
    flourInStainer->runAction(FadeTo::create(1.0f, 0));
    flourInBowl->runAction(ScaleTo::create(1.0f, 1.0f));
    progressBar->runAction(Sequence::create(
        ProgressFromTo::create(2.0f, 50.0f, 100.0f), CallFunc::create([this] {
            burst(design(700, 380), 0.3f);
            flourBag->runAction(MoveTo::create(0.5f, design(188, 326) - Vec2{cake::kOffStage, 0}));
            flourSpoon->runAction(MoveTo::create(0.5f, design(148, 537) - Vec2{cake::kOffStage, 0}));
            stainer->runAction(MoveTo::create(0.5f, design(678, 465) - Vec2{cake::kOffStage, 0}));
            progressBack->runAction(MoveTo::create(0.5f, Vec2{2000.0f * designScaleX, progressBack->getPositionY()}));
            // Completed only when the bar is full, 2 s after the second tap; the latch holds off
            // other taps until then.
            completeStep(6);
        })));
    return true;
}

// --- Spreading -------------------------------------------------------------------

void CakeMakingView::spread(Sprite* layer) {
    // A full layer is at 255 and takes no more moves. Moves whose probe box does not touch the
    // layer are not counted either.
    if (layer->getOpacity() == 255 || !stage::boxesMeet(tipProbe, layer, this)) {
        return;
    }
    playTimedLoop("creamput.mp3", true, kSpreadSoundTime);
    if (!opacityProgress(layer, stage::boxIn(tipProbe, this), kSpread)) {
        return;
    }
    // The counter stops at 250, so this makes the layer fully opaque and also closes it to the
    // test at the top.
    layer->setOpacity(255);
    endDrag();
    if (layer == creamOnCake) {
        endSpread(layer, creamBowl, pinkCream);
    } else {
        endSpread(layer, jellyBowl, jellyInBowl);
    }
}

void CakeMakingView::endSpread(Sprite* layer, Sprite* bowl, Sprite* inBowl) {
    (void)layer;
    // The step number is kept in a copy, because `completeStep` runs 1 s later from a callback.
    const int step = currentStep;
    burst(jellyOnCake->getPosition(), 0.3f);
    // Below full opacity the knife is out of use while it leaves. It returns to its place, gets
    // its clean picture and then goes off to the right.
    knife->setOpacity(250);
    knife->runAction(Sequence::create(MoveTo::create(0.5f, design(1094, 434)),
                                      CallFunc::create([this] { knife->setTexture("Cakemaking_Knife.png"); }),
                                      cake::goOff(1.0f)));
    // The bowl waits 0.5 s while the knife moves back, then leaves in 0.5 s and completes the
    // step.
    bowl->runAction(
        Sequence::create(DelayTime::create(0.5f),
                         MoveTo::create(0.5f, Vec2{1048.0f * designScaleX + cake::kOffStage, 317.0f * designScaleY}),
                         CallFunc::create([this, step] { completeStep(step); })));
    inBowl->runAction(
        Sequence::create(DelayTime::create(0.5f),
                         MoveTo::create(0.5f, Vec2{1036.0f * designScaleX + cake::kOffStage, 317.0f * designScaleY})));
}

// --- Hints and helpers -------------------------------------------------------------

void CakeMakingView::showStepHint(int step) {
    // Old hints must be cleared before the base class shows the new one, or that would be hidden
    // too. Step 8 only stops the layer's pending actions, and steps 1 and 2 clear nothing.
    if (hintLayer != nullptr) {
        if (step == 8) {
            hintLayer->stopAllActions();
        } else if (step >= 3) {
            hintLayer->HideAllHints();
        }
    }
    ActivityScene::showStepHint(step);
}

// The delay runs on the scene's own node, while the rows' sounds use `tipProbe` as their timer.
void CakeMakingView::later(float seconds, std::function<void()> fn) { cake::after(this, seconds, std::move(fn)); }

void CakeMakingView::putMarker(float x, float y) { cake::putMarker(*this, x, y); }

void CakeMakingView::burst(Vec2 at, float delay) { cake::burst(*this, at, delay); }
