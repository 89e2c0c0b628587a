// The oven view of cake making: a full-screen layer opened by step 13, in
// which the child opens the oven, puts the mould in, closes the door,
// switches the oven on and off and takes the baked cake out. While it is
// open (scale exactly 1) the frame plays its rows 51..57, sub-step k being
// row 50 + k with text 50 + k; sub-step 7 closes it and step 14 follows.

#include "activities/sweets/CakeMakingView.h"
#include "activities/sweets/CakeStage.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/StageSpace.h"

using namespace engine;
using cake::StageScale;

namespace {

constexpr Vec2 kMouldOutside{382, 686};
constexpr Vec2 kMouldInside{712, 413};
// Where a tap opens the oven (design units): no sprite, a fixed rectangle.
constexpr Rect kOvenTapRect{539, 202, 338, 342};

}  // namespace

void CakeMakingView::buildOven() {
    const StageScale S = StageScale::mean();
    ovenLayer = Layer::create();
    ovenLayer->setScale(0.0f);
    addChild(ovenLayer, 30);
    auto add = [this](const char* file, float x, float y, int z, StageScale scale) {
        return cake::addStageSprite(*this, file, x, y, z, scale, 0.0f, ovenLayer);
    };
    ovenBackground = add("CakeMaking_OvenBg.png", 683, 384, 0, S);
    ovenDoor = add("CakeMaking_OvenDoorClose.png", 705, 385, 4, S);
    ovenMould =
        add("CakeMaking_Oven_CakeMixture_Mold.png", kMouldOutside.x, kMouldOutside.y, 7, StageScale::plain(0.5f));
    ovenDoorFlap = add("CakeMaking_OvenDoorOpen_1.png", 705, 385, 6, S);
    ovenRedLight = add("CakeMaking_Oven_RedLight.png", 654, 597, 0, S);
    ovenRedLight->setVisible(false);
}

void CakeMakingView::openOven() {
    ovenLayer->runAction(
        Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.5f, 1.0f), CallFunc::create([this] {
                             ovenStep = 1;
                             completeStep(13);
                         })));
}

void CakeMakingView::ovenDone(int k) {
    ovenStep = k + 1;
    completeStep(kOvenRows + k);
}

bool CakeMakingView::tapOven(const Vec2& point) {
    const Rect r{kOvenTapRect.origin.x * designScaleX, kOvenTapRect.origin.y * designScaleY,
                 kOvenTapRect.size.width * designScaleX, kOvenTapRect.size.height * designScaleY};
    if (isSucceededStepLatched() || !r.containsPoint(point)) {
        return false;
    }
    latchStep();
    TapSound();
    AudioEngine::instance().playEffect("OvenOpenSound.mp3");
    hideHints();
    ovenDoor->setTexture("CakeMaking_OvenDoorOpen_Black.png");
    ovenDone(1);
    return true;
}

void CakeMakingView::closeOven() {
    hideHints();
    mould->runAction(MoveTo::create(0.5f, Vec2{1002.0f * designScaleX + cake::kOffStage, mould->getPositionY()}));
    batterInMould->runAction(Sequence::create(
        DelayTime::create(0.5f),
        MoveTo::create(0.5f, Vec2{1000.0f * designScaleX + cake::kOffStage, batterInMould->getPositionY()})));
    ovenLayer->runAction(
        Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 0.0f), CallFunc::create([this] {
                             completeStep(kOvenRows + kOvenSubSteps);
                             // Step 14's text, now and again when its tools are in.
                             later(0.3f, [this] { playVocal(); });
                         })));
}

void CakeMakingView::describeOvenSteps() {
    StepTable& steps = stepTable();
    auto at = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };
    // Each sub-step hides the hints, hints at once and speaks 0.3 s later.
    auto subStep = [&steps](int k, const char* text) -> StepRow& {
        StepRow& row = steps.add(kOvenRows + k, text);
        row.hintDelay = 0.0f;
        row.vocalDelay = 0.3f;
        return row;
    };

    // The tap is tested against the oven's rectangle (`tapOven`).
    StepRow& open = subStep(1, "Tap on Oven");
    open.gesture = StepRow::Gesture::Own;
    open.hint = StepHint::round(StagePoint::of(ovenDoor), 0.2f);
    open.nextDelay = 0.5f;

    StepRow& in = subStep(2, "Put cake mould in oven");
    in.tools = {{.id = kOvenRows + 2,
                 .node = ovenMould,
                 .home = design(kMouldOutside.x, kMouldOutside.y),
                 .markedUsed = false}};
    in.target = DropTarget::box(dropMarker);
    in.plan = SuccessPlan::own();
    in.onSuccess = [this](const StepDrop&) {
        putSound();
        ovenMould->runAction(MoveTo::create(0.5f, design(kMouldInside.x, kMouldInside.y)));
        ovenDone(2);
    };
    in.onEntry = [this] { putMarker(707, 418); };
    in.hint = StepHint::oneWay(at(kMouldOutside), at(kMouldInside), 0.3f);
    in.nextDelay = 0.3f;

    // The marker still has opacity 255 here, and it is not tested.
    StepRow& door = subStep(3, "Tap on oven door");
    door.gesture = StepRow::Gesture::Tap;
    door.tools = {{.id = kOvenRows + 3, .node = dropMarker, .needsLive = false, .markedUsed = false}};
    door.plan = SuccessPlan::own();
    door.onSuccess = [this](const StepDrop&) {
        // Between the door (4) and its flap (6).
        ovenMould->setLocalZOrder(5);
        ovenDoor->setTexture("CakeMaking_OvenDoorClose.png");
        ovenDone(3);
    };
    door.onEntry = [this] { putMarker(717, 202); };
    door.hint = StepHint::round(StagePoint::of(dropMarker), 0.2f);
    door.nextDelay = 0.5f;

    // The switch is the marker: used (250) while it bakes, live again after.
    StepRow& on = subStep(4, "Switch on Oven");
    on.gesture = StepRow::Gesture::Tap;
    on.tools = {{.id = kOvenRows + 4, .node = dropMarker}};
    on.plan = SuccessPlan::own();
    on.onSuccess = [this](const StepDrop&) {
        ovenRedLight->setVisible(true);
        later(1.5f, [this] {
            dropMarker->setOpacity(255);
            ovenMould->setTexture("CakeMaking_Oven_BakeCake_Mold.png");
            ovenDone(4);
        });
    };
    on.onEntry = [this] { putMarker(601, 578); };
    on.hint = StepHint::round(StagePoint::of(dropMarker), 0.2f);
    on.nextDelay = 0.3f;

    // Switched off, the marker stays used: it cannot reopen the oven.
    StepRow& off = subStep(5, "Switch off oven");
    off.gesture = StepRow::Gesture::Tap;
    off.tools = {{.id = kOvenRows + 5, .node = dropMarker}};
    off.plan = SuccessPlan::own();
    off.onSuccess = [this](const StepDrop&) {
        ovenRedLight->setVisible(false);
        later(0.5f, [this] {
            ovenDoor->setTexture("CakeMaking_OvenDoorOpen_Black.png");
            ovenDone(5);
        });
    };
    off.onEntry = [this] { putMarker(601, 578); };
    off.hint = StepHint::round(StagePoint::of(dropMarker), 0.2f);
    off.nextDelay = 0.3f;

    StepRow& out = subStep(6, "Take out baked cake");
    out.tools = {{.id = kOvenRows + 6,
                  .node = ovenMould,
                  .home = design(kMouldInside.x, kMouldInside.y),
                  .heldZ = 7,
                  .markedUsed = false}};
    out.target = DropTarget::box(dropMarker);
    out.plan = SuccessPlan::own();
    out.onSuccess = [this](const StepDrop&) {
        putSound();
        ovenMould->runAction(MoveTo::create(0.5f, design(kMouldOutside.x, kMouldOutside.y)));
        ovenDone(6);
    };
    out.onEntry = [this] {
        ovenMould->setOpacity(255);
        putMarker(kMouldOutside.x, kMouldOutside.y);
    };
    out.hint = StepHint::oneWay(at(kMouldInside), at(kMouldOutside), 0.3f);
    out.nextDelay = 0.7f;

    // No touch, no hint, no text: the view closes and step 14 begins.
    StepRow& close = subStep(kOvenSubSteps, "");
    close.gesture = StepRow::Gesture::Own;
    close.hintAtStart = false;
    close.onEntry = [this] { closeOven(); };
    close.next = 14;
    close.nextDelay = 0.3f;
}
