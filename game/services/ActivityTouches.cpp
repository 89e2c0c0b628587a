// The touch side of the activity frame: popup guard, finger tracking, busy
// gate, pick, drag, drop and miss.

#include <algorithm>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace {

// A node at scale 0 has a box of no size; it is never hit, not even on its
// own position.
bool hasArea(const Rect& box) { return box.size.width > 0.0f && box.size.height > 0.0f; }

}  // namespace

bool ActivityScene::guarded() const { return isExitShow || isLvlComplete; }

Touch* ActivityScene::touchOfInterest(const std::vector<Touch*>& touches) const {
    if (touches.empty()) {
        return nullptr;
    }
    if (trackedTouch_ < 0) {
        return touches.front();
    }
    auto it =
        std::find_if(touches.begin(), touches.end(), [this](const Touch* t) { return t->getId() == trackedTouch_; });
    return it != touches.end() ? *it : nullptr;
}

bool ActivityScene::gateRefusesTouch() const {
    const std::size_t running = backgroundSprite->getNumberOfRunningActions();
    switch (options_.busyGate) {
        case ActivityOptions::BusyGate::ExactlyOne: return running == 1;
        case ActivityOptions::BusyGate::AnyAction: return running > 0;
        default: return false;
    }
}

bool ActivityScene::gateRefusesPick(const StepTool& tool) const {
    switch (options_.busyGate) {
        case ActivityOptions::BusyGate::PerPick: return backgroundSprite->getNumberOfRunningActions() > 0;
        case ActivityOptions::BusyGate::TappedNode: return tool.node->getNumberOfRunningActions() > 0;
        default: return false;
    }
}

ActivityOptions::DropTest ActivityScene::dropTestNow() {
    if (options_.dropTest != ActivityOptions::DropTest::PerStep) {
        return options_.dropTest;
    }
    const ActivityOptions::DropTest test = dropTestOfStep(currentStep);
    return test == ActivityOptions::DropTest::PerStep ? ActivityOptions::DropTest::TouchMoved : test;
}

void ActivityScene::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty()) {
        return;
    }
    if (trackedTouch_ >= 0) {
        // Another finger while the dragging one is down: ignored. When every
        // finger that is down is new, the dragging finger's end was lost
        // (input held back during a transition): its drag ends as a miss.
        const std::size_t down = Director::getInstance().getEventDispatcher().activeTouchCount();
        if (down > touches.size()) {
            return;
        }
        trackedTouch_ = -1;
        endLostDrag();
    }
    Touch* touch = touches.front();
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (guarded() || gateRefusesTouch()) {
        return;
    }
    if (onStepTouchBegan(point)) {
        return;
    }
    if (tryPick(point) || onStepDragBegan(point)) {
        trackedTouch_ = touch->getId();
    }
}

bool ActivityScene::tryPick(const Vec2& point) {
    if (isSucceededStepLatched()) {
        return false;
    }
    for (StepTool& tool : toolsOfStep(currentStep)) {
        if (tool.node == nullptr) {
            continue;
        }
        const Rect box = tool.node->getBoundingBox();
        if (!hasArea(box) || !box.containsPoint(point)) {
            continue;
        }
        if (options_.usedToolsByOpacity && tool.node->getOpacity() != 255) {
            continue;
        }
        if (gateRefusesPick(tool)) {
            return false;
        }
        if (options_.pickShowsHint) {
            hideHints();
            showStepHint(currentStep);
        } else {
            hideHints();
        }
        TapSound();
        isDragging = true;
        pickedTool = tool.id;
        toolStartPos = tool.node->getPosition();
        followerStarts_.clear();
        for (const DragFollower& f : tool.followers) {
            followerStarts_.push_back(f.node != nullptr ? f.node->getPosition() : Vec2{});
        }
        if (tool.useProbe) {
            tipProbe->setPosition(point + tool.probeOffset);
        }
        held_ = std::move(tool);
        return true;
    }
    return false;
}

void ActivityScene::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    Touch* touch = touchOfInterest(touches);
    if (touch == nullptr) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (guarded()) {
        return;
    }
    onStepTouchMoved(point);
    if (!isDragging || !held_) {
        return;
    }
    dragTo(point);
    if (dropTestNow() == ActivityOptions::DropTest::TouchMoved) {
        testDrop();
    }
}

void ActivityScene::dragTo(const Vec2& point) {
    held_->node->setPosition(point + held_->dragOffset);
    for (const DragFollower& f : held_->followers) {
        if (f.node != nullptr) {
            f.node->setPosition(point + f.offset);
        }
    }
    if (held_->useProbe) {
        tipProbe->setPosition(point + held_->probeOffset);
    }
}

void ActivityScene::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    Touch* touch = touchOfInterest(touches);
    if (touch == nullptr) {
        return;
    }
    const bool wasTracked = touch->getId() == trackedTouch_;
    if (wasTracked) {
        trackedTouch_ = -1;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (guarded()) {
        // A drag whose finger lifts under a popup goes home rather than
        // hanging in the air.
        if (wasTracked) {
            endLostDrag();
        }
        return;
    }
    ++touchEndCount;
    onStepTouchEnded(point);
    if (!isDragging || !held_) {
        return;
    }
    if (dropTestNow() == ActivityOptions::DropTest::TouchEnded && testDrop()) {
        return;
    }
    miss();
}

Rect ActivityScene::targetRect(const DropTarget& target) const {
    if (target.designRect) {
        const Rect& r = *target.designRect;
        return Rect{r.origin.x * designScaleX, r.origin.y * designScaleY, r.size.width * designScaleX,
                    r.size.height * designScaleY};
    }
    return target.node != nullptr ? target.node->getBoundingBox() : Rect{};
}

bool ActivityScene::dropHits(const StepTool& tool, const DropTarget& target) const {
    if (target.node == nullptr && !target.designRect) {
        return false;
    }
    const Rect box = tool.useProbe ? tipProbe->getBoundingBox() : tool.node->getBoundingBox();
    const Rect goal = targetRect(target);
    return hasArea(box) && hasArea(goal) && box.intersectsRect(goal);
}

bool ActivityScene::testDrop() {
    const int step = currentStep;
    if (!dropHits(*held_, targetOfStep(step, held_->id))) {
        return false;
    }
    const StepTool tool = *held_;
    held_.reset();
    isDragging = false;
    if (options_.usedToolsByOpacity) {
        tool.node->setOpacity(250);
    }
    if (onDropSucceeded(step, tool.id)) {
        latchedStep_ = step;
    }
    pickedTool = 0;
    return true;
}

void ActivityScene::endLostDrag() {
    if (!isDragging) {
        return;
    }
    if (held_) {
        miss();
    } else {
        onStepDragLost();
    }
}

void ActivityScene::miss() {
    const StepTool tool = *held_;
    held_.reset();
    isDragging = false;
    holdGate(options_.missGateDelay);
    isLoopSoundPlaying = false;
    AudioEngine::instance().stopEffect(loopSoundId);
    unschedule("resetSnd");
    hideHints();

    // The hint of N scenes is the step's hint alone; the voice is its own.
    auto rehint = [this] {
        if (options_.driver == ActivityOptions::Driver::NextTool) {
            showStepHint(currentStep);
        } else {
            showHint();
        }
    };
    auto* back = MoveTo::create(options_.missReturnTime, tool.home.value_or(toolStartPos));
    if (options_.missHint == ActivityOptions::MissHint::OnArrival) {
        tool.node->runAction(Sequence::create(back, CallFunc::create(rehint)));
    } else {
        tool.node->runAction(back);
    }
    for (std::size_t i = 0; i < tool.followers.size(); ++i) {
        const DragFollower& f = tool.followers[i];
        if (f.node != nullptr) {
            const Vec2 start = i < followerStarts_.size() ? followerStarts_[i] : f.node->getPosition();
            f.node->runAction(MoveTo::create(options_.missReturnTime, f.home.value_or(start)));
        }
    }
    if (options_.missHint == ActivityOptions::MissHint::AfterDelay) {
        unschedule("showHint");
        scheduleOnce([rehint](float) { rehint(); }, options_.missHintDelay, "showHint");
    }
    onMiss(currentStep, tool.id);
    pickedTool = 0;
}

// --- Success -------------------------------------------------------------------

SuccessPlan ActivityScene::successPlanOf(int step, int toolId) {
    SuccessPlan plan;
    for (const StepTool& tool : toolsOfStep(step)) {
        if (tool.id == toolId) {
            plan.tool = tool.node;
        }
    }
    const DropTarget target = targetOfStep(step, toolId);
    const Rect goal = targetRect(target);
    plan.onto = target.node != nullptr ? target.node->getPosition() : Vec2{goal.getMidX(), goal.getMidY()};
    plan.burstAt = plan.onto;
    return plan;
}

bool ActivityScene::onDropSucceeded(int step, int toolId) {
    runSuccess(successPlanOf(step, toolId), step);
    return true;
}

void ActivityScene::runSuccess(const SuccessPlan& plan, int step) {
    FiniteTimeAction* motion =
        plan.jump ? static_cast<FiniteTimeAction*>(JumpTo::create(plan.motionTime, plan.onto, plan.jumpHeight, 1))
                  : static_cast<FiniteTimeAction*>(MoveTo::create(plan.motionTime, plan.onto));
    FiniteTimeAction* vanish = plan.shrink ? static_cast<FiniteTimeAction*>(ScaleTo::create(0.0f, 0.0f))
                                           : static_cast<FiniteTimeAction*>(Hide::create());
    auto* done = CallFunc::create([this, step] { completeStep(step); });
    Node* carrier = plan.tool != nullptr ? plan.tool : backgroundSprite;
    if (plan.tool != nullptr) {
        carrier->runAction(Sequence::create(motion, vanish, DelayTime::create(plan.completeDelay), done));
    } else {
        carrier->runAction(Sequence::create(DelayTime::create(plan.motionTime + plan.completeDelay), done));
    }
    if (plan.placedItem != nullptr) {
        plan.placedItem->runAction(Sequence::create(DelayTime::create(plan.motionTime), Show::create()));
    }
    timerNode->runAction(
        Sequence::create(DelayTime::create(plan.putSoundDelay), CallFunc::create([this] { putSound(); })));
    if (plan.burstAt && particleLayer != nullptr) {
        particleLayer->showParticle(*plan.burstAt, false, plan.burstDelay);
    }
}
