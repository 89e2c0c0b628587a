/*
 * Builds the stage for a pinata cake, lets the player pick its shape and runs the two spreading
 * steps, 1 and 10. buildStage puts up shape 1's pictures and a popup; while the popup is open,
 * touches the next arrow does not take go to tapShape, and shapeChosen then swaps in the chosen
 * pictures and starts step 1. From there onDragged passes drag moves to spreadChocolate or
 * spreadCream. Both keep their progress in the opacity of the sprites themselves. When the sprites
 * are full they end the drag, slide the tool off the stage and complete the step only after that
 * slide.
 */
#include "activities/sweets/PinataCakeMaking.h"

#include <string>
#include <utility>

#include "activities/sweets/CakeStage.h"
#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/OpacityProgress.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"

using namespace engine;
using cake::StageScale;

namespace {

// The shape's own count: +2 a counted move, the move that finds it at 253
// or more ends the step.
constexpr OpacityCounter kChocolate{
    .unit = 2, .limit = 253, .end = OpacityCounter::End::OnFinding, .past = OpacityCounter::Past::Stop};
constexpr float kSpreadSoundTime = 0.52f;

}  // namespace

ActivityOptions PinataCakeMaking::frameOptions() {
    ActivityOptions o = cake::stepPartOptions("PinataCakeMaking", "PinataCake_Bg.png");
    // The shape choice comes first; it starts step 1.
    o.stepAtInit = 0;
    o.firstStep = ActivityOptions::FirstStep::None;
    return o;
}

// The layer's scale is the popup's whole state. The test is for exactly 1, so the popup counts as
// closed from the first frame of the shrink that shapeChosen starts, not just once it has gone.
bool PinataCakeMaking::isShapePopupOpen() const {
    return shapePopupLayer != nullptr && shapePopupLayer->getScaleX() == 1.0f && shapePopupLayer->getScaleY() == 1.0f;
}

// --- Init --------------------------------------------------------------------

void PinataCakeMaking::addOwnOverlays() {
    cake::showSkip(settingPanel);
    whichCakePart = 2;
    // Reached by a rewarded skip, the part shows no ad of its own.
    if (!isSkipLvl) {
        GameApplication::ShowInterstitial();
    }
}

void PinataCakeMaking::buildStage() {
    const StageScale S = StageScale::mean();
    auto add = [this](const std::string& file, float x, float y, int z, StageScale scale, float side = 0.0f,
                      Node* parent = nullptr) {
        return cake::addStageSprite(*this, file, x, y, z, scale, side, parent);
    };

    tipProbe->setPosition(stage::kParkPosition);
    dropMarker->setLocalZOrder(-1);
    dropMarker->setScale(0.5f);
    dropMarker->setPosition(design(1252, 121));
    nextArrow = cake::addNextArrow(*this);

    shapePopupLayer = Layer::create();
    addChild(shapePopupLayer, 30);
    shapePopup = add("Pinatacake_Select_popup.png", 683, 384, 0, S, 0.0f, shapePopupLayer);
    // Shapes count from 1 here, in the picture names and in shapeIndex, so k can be used for all
    // three.
    for (int k = 1; k <= kShapes; ++k) {
        Sprite* button = add(cake::numbered("PiantaCake_ShapeSelect_%d.png", k), 210, k <= 2 ? 389 : 391, 0, S, 0.0f,
                             shapePopupLayer);
        // The 325 between the buttons is not scaled.
        button->setPositionX(button->getPositionX() + 325.0f * static_cast<float>(k - 1));
        shapeButtons[k] = button;
    }

    // The mould, the shape and both shells start with the pictures of shape 1. shapeChosen
    // replaces all four, so a new sprite that depends on the shape must be added there too.
    pinataMould = add("PinataCake_Mold_1.png", 700, 403, 8, S, 1.0f);
    pinataShape = add("PinataCake_Shape_1.png", 700, 403, 10, S);
    pinataShape->setOpacity(0);
    // Slot 0 is a filler, here and in the tables below, so that the index matches the number in
    // the picture's name. The layers are children of the shape and move with it.
    const Vec2 layerAt[5] = {{}, {201, 204}, {220, 97}, {220, 310}, {208, 204}};
    for (int k = 1; k <= 4; ++k) {
        chocolateLayers[k] =
            add(cake::numbered("PinataCake_Choclate_%d.png", k), layerAt[k].x, layerAt[k].y, 1, S, 0.0f, pinataShape);
        chocolateLayers[k]->setOpacity(0);
    }
    // These four share z 0, so the order of adding decides what covers what: the syrup lies
    // between the back and front of the bowl, and the spoon is over them all.
    syrupBowl = add("CakeMaking_GreenBowl.png", 263, 317, 0, S, -1.0f);
    syrupInBowl = add("PinataCake_ChocolateSyrup.png", 258, 362, 0, S, -1.0f);
    syrupBowlFront = add("CakeMaking_GreenBowl_Front.png", 263, 317, 0, S, -1.0f);
    syrupSpoon = add("PinataCake_Spoon.png", 344, 451, 0, S, -1.0f);
    syrupInSpoon = Sprite::create("PinataCake_Chocloate_InSpoon.png");
    // A point in the spoon's own space, not a design point; as a child of the spoon the syrup
    // follows it through the drag.
    syrupInSpoon->setPosition(Vec2{30, 31});
    syrupInSpoon->setScale(designScale);
    syrupInSpoon->setVisible(false);
    syrupSpoon->addChild(syrupInSpoon);
    const Vec2 freezerAt[4] = {{}, {938, 442}, {938, 439}, {856, 437}};
    for (int k = 1; k <= 3; ++k) {
        freezerParts[k] =
            add(cake::numbered("PinataCake_Freeze_%d.png", k), freezerAt[k].x, freezerAt[k].y, 2, S, 1.0f);
    }
    // Part 2 is the open door, part 3 the closed one, over the mould.
    freezerParts[2]->setVisible(false);
    freezerParts[3]->setLocalZOrder(11);
    shellInMould = add("Pinatacake_FinalCover_1_2.png", 700, 403, 10, S);
    shellInMould->setVisible(false);
    cakeStand = add("Cakemaking_CakeStand.png", 390, 271, 0, S, -1.0f);
    pinataInsideBox = add("PinataCake_InsideBox.png", 383, 310, 2, S, -1.0f);
    momTag = add("PinataCake_Tag.png", 986, 334, 10, S, 1.0f);
    pinataShell = add("Pinatacake_FinalCover_1_1.png", 383, 330, 3, S);
    pinataShell->setVisible(false);
    const Vec2 dotAt[3] = {{}, {272, 279}, {503, 276}};
    for (int k = 1; k <= 2; ++k) {
        creamDots[k] = add("Piantacake_Cream.png", dotAt[k].x, dotAt[k].y, 4, S);
        creamDots[k]->setOpacity(0);
    }
    creamDots[1]->setFlippedX(true);
    candles = add("Cake_Candles.png", 1026, 307, 10, S, 1.0f);
    creamCone = add("PinataCake_Decorate_Corn.png", 1036, 365, 10, S, 1.0f);
    clock.build(*this, 30);
}

void PinataCakeMaking::afterFrameInit() {
    // No step yet: the popup asks for a shape.
    cake::after(shapePopupLayer, 0.1f,
                [] { TextToSpeechController::text_To_Speech("Select your favourite shape", strVocalLang); });
}

// --- The shape ---------------------------------------------------------------

bool PinataCakeMaking::onStepTouchBegan(const Vec2& point) {
    if (cake::nextArrowTakesTap(*this, nextArrow, point, 2)) {
        return true;
    }
    // With the popup open every touch is reported as taken, even one that misses the buttons, so
    // tapShape's result is not needed here.
    if (isShapePopupOpen()) {
        tapShape(point);
        return true;
    }
    return false;
}

bool PinataCakeMaking::tapShape(const Vec2& point) {
    bool tapped = false;
    for (int k = 1; k <= kShapes; ++k) {
        Sprite* button = shapeButtons[k];
        if (button->getOpacity() != 255 || !stage::hits(button, this, point)) {
            continue;
        }
        tapped = true;
        TapSound();
        // Stored at the tap but read by shapeChosen 1.7 s later, after the button has grown,
        // shrunk and rested (0.5 + 0.5 + 0.7).
        shapeIndex = k;
        // It ends at scale 1, not the design scale.
        button->runAction(Sequence::create(ScaleTo::create(0.5f, 1.1f * designScale), ScaleTo::create(0.5f, 1.0f),
                                           DelayTime::create(0.7f), CallFunc::create([this] { shapeChosen(); })));
    }
    return tapped;
}

void PinataCakeMaking::shapeChosen() {
    pinataShell->setTexture(cake::numbered("Pinatacake_FinalCover_%d_1.png", shapeIndex));
    pinataMould->setTexture(cake::numbered("PinataCake_Mold_%d.png", shapeIndex));
    pinataShape->setTexture(cake::numbered("PinataCake_Shape_%d.png", shapeIndex));
    shellInMould->setTexture(cake::numbered("Pinatacake_FinalCover_%d_2.png", shapeIndex));
    shapePopupLayer->runAction(Sequence::create(DelayTime::create(0.1f), ScaleTo::create(0.5f, 0.0f)));
    var_Pintacaketype = shapeIndex;
    // The step is set at once, the tool comes later: the popup is gone after 0.6 s (0.1 + 0.5),
    // and ShowNextTool follows at 0.9 s.
    currentStep = 1;
    later(0.9f, [this] { ShowNextTool(); });
}

// --- Spreading -------------------------------------------------------------------

void PinataCakeMaking::onDragged(int step, const Vec2& point) {
    (void)point;
    if (step == 1) {
        spreadChocolate();
    } else if (step == 10) {
        spreadCream();
    }
}

void PinataCakeMaking::spreadChocolate() {
    // A shape at 255 is finished, so a late move can neither restart the sound nor run the ending
    // twice.
    if (pinataShape->getOpacity() == 255 || !stage::boxesMeet(tipProbe, pinataShape, this)) {
        return;
    }
    playTimedLoop("creamput.mp3", true, kSpreadSoundTime);
    for (int k = 1; k <= 4; ++k) {
        Sprite* layer = chocolateLayers[k];
        // The layers climb by the same rule as kChocolate. From 0, 127 moves bring a layer to 254;
        // the 128th finds it at 253 or more and sets 255, since another 2 would pass the top of
        // the range. Changing the unit or limit there means changing it here.
        layer->setOpacity(layer->getOpacity() >= 253 ? 255 : layer->getOpacity() + 2);
    }
    if (!opacityProgress(pinataShape, stage::boxIn(tipProbe, this), kChocolate)) {
        return;
    }
    pinataShape->setOpacity(255);
    endDrag();
    syrupSpoon->setOpacity(250);
    burst(pinataShape->getPosition(), 0.2f);
    // A relative move, so the spoon travels the same distance from wherever the drag left it. Step
    // 1 completes when it has finished, and the bowl's parts leave after that.
    syrupSpoon->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2{-2.0f * cake::kOffStage, 0.0f}), CallFunc::create([this] {
                             completeStep(1);
                             auto away = [this](Sprite* s, float x, float y) {
                                 s->runAction(Sequence::create(
                                     DelayTime::create(0.1f),
                                     MoveTo::create(0.5f, Vec2{x * designScaleX - cake::kOffStage, y * designScaleY})));
                             };
                             // The same design points as in buildStage; the three parts must keep
                             // matching them to leave together.
                             away(syrupBowl, 263, 317);
                             away(syrupBowlFront, 263, 317);
                             away(syrupInBowl, 258, 362);
                         })));
}

void PinataCakeMaking::spreadCream() {
    // The dots fill independently, and one move can feed both if the probe meets both. A full dot
    // is skipped, so it adds no sound or burst.
    for (int k = 1; k <= 2; ++k) {
        Sprite* dot = creamDots[k];
        if (dot->getOpacity() == 255 || !stage::boxesMeet(tipProbe, dot, this)) {
            continue;
        }
        playTimedLoop("creamput.mp3", true, kSpreadSoundTime);
        // From 0, 50 moves of 5 reach 250, and the 51st finds more than 249 and sets 255. The
        // burst and the hiding of arrow k therefore happen once for each dot.
        if (dot->getOpacity() > 249) {
            burst(dot->getPosition(), 0.1f);
            if (hintLayer != nullptr) {
                hintLayer->HideMultiArrowHint(k);
            }
            dot->setOpacity(255);
        } else {
            dot->setOpacity(dot->getOpacity() + 5);
        }
    }
    if (creamDots[1]->getOpacity() != 255 || creamDots[2]->getOpacity() != 255) {
        return;
    }
    // Needed before the cone slides away: with both dots at 255, another call would pass the check
    // above and start this ending again.
    endDrag();
    creamCone->setOpacity(250);
    creamCone->runAction(Sequence::create(MoveBy::create(0.5f, Vec2{2.0f * cake::kOffStage, 0.0f}),
                                          CallFunc::create([this] { completeStep(10); })));
}

// --- Helpers -----------------------------------------------------------------------

void PinataCakeMaking::showStepHint(int step) {
    // Clears the hints still on show before the new step's hint is put up.
    hideHints();
    ActivityScene::showStepHint(step);
}

// Keeps exactly one of the two door pictures visible; part 1 is left as it is.
void PinataCakeMaking::setFreezerOpen(bool open) {
    freezerParts[2]->setVisible(open);
    freezerParts[3]->setVisible(!open);
}

void PinataCakeMaking::putMarker(float x, float y) { cake::putMarker(*this, x, y); }

void PinataCakeMaking::burst(Vec2 at, float delay) { cake::burst(*this, at, delay); }

void PinataCakeMaking::later(float seconds, std::function<void()> fn) { cake::after(this, seconds, std::move(fn)); }
