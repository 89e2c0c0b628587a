/*
 * Carries out the moves that tool steps share: testing a box against drops, shifting opacities and
 * closing a step. endWork() ends the drag, clears up sound and water, sends the tool off and
 * queues completeStep() behind a delay. The pick and miss hooks switch `showerWater`, which may be
 * null.
 */
#include "activities/grooming/GroomingScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;

Rect GroomingScene::probeBox() const { return stage::boxIn(timerNode, this); }

// Returning at the first match limits a call to one drop. With a different `to`, that drop no
// longer matches `from`, so the next call moves on to another.
int GroomingScene::turnFirst(std::span<Sprite* const> drops, const Rect& box, std::uint8_t from, std::uint8_t to) {
    for (std::size_t i = 0; i < drops.size(); ++i) {
        Sprite* drop = drops[i];
        if (drop->getOpacity() == from && box.intersectsRect(drop->getBoundingBox())) {
            drop->setOpacity(to);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GroomingScene::changeOpacity(std::span<Sprite* const> nodes, int delta) {
    for (Sprite* node : nodes) {
        // The sum is not clamped here: 250 with a delta of 10 passes 260 on.
        node->setOpacity(node->getOpacity() + delta);
    }
}

void GroomingScene::setOpacity(std::span<Sprite* const> nodes, int opacity) {
    for (Sprite* node : nodes) {
        node->setOpacity(opacity);
    }
}

void GroomingScene::leaveRight(Node* node, float x) {
    if (node != nullptr) {
        node->runAction(MoveBy::create(0.5f, Vec2{x * designScaleX, 0.0f}));
    }
}

void GroomingScene::endWork(const WorkEnd& end) {
    // Kept now, so that the delayed call completes the step that ended, whatever `currentStep` is
    // by then.
    const int step = currentStep;
    endDrag();
    if (end.stopsSound) {
        resetSnd();
    }
    if (end.hidesShowerWater && showerWater != nullptr) {
        showerWater->setVisible(false);
    }
    if (end.burstAt && particleLayer != nullptr) {
        particleLayer->showParticle(*end.burstAt, false, 0.0f);
    }
    leaveRight(end.tool, end.leaveX);
    // `beforeNext` is copied because `end` is a reference that may be gone when the delay is over.
    auto next = CallFunc::create([this, step, before = end.beforeNext] {
        if (before) {
            before();
        }
        completeStep(step);
    });
    // On this path `nextAfter` is ignored and `gate` alone times the next step.
    if (end.nextOnGate) {
        backgroundSprite->runAction(Sequence::create(DelayTime::create(end.gate), next));
        return;
    }
    if (end.gate > 0.0f) {
        holdGate(end.gate);
    }
    timerNode->runAction(Sequence::create(DelayTime::create(end.nextAfter), next));
}

StagePoint GroomingScene::lifted(Node* node) const {
    return StagePoint::of(node, {40.0f * designScaleX, -30.0f * designScaleY});
}

StepHint GroomingScene::dragHint(Node* from, Node* to) const { return StepHint::oneWay(lifted(from), lifted(to)); }

Vec2 GroomingScene::firstEntry(const Node* tool) const {
    return tool->getPosition() + Vec2{-1000.0f * designScaleX, 0.0f};
}

void GroomingScene::tapAway(StepRow& row, Sprite* node) {
    row.gesture = StepRow::Gesture::Tap;
    // The tool's id comes from `row.step`, so the row needs its step set before this call.
    row.tools = {{.id = row.step, .node = node, .landOn = StagePoint::of(node, {1500.0f * designScaleX, 0.0f})}};
    SuccessPlan plan;
    plan.motion = SuccessPlan::Motion::Move;
    plan.motionTime = 0.5f;
    plan.then = SuccessPlan::Then::Stay;
    plan.putSoundDelay.reset();
    plan.burst = false;
    row.plan = plan;
    row.ownDragMisses = true;
    row.onSuccess = [this](const StepDrop&) { isDragging = true; };
}

void GroomingScene::onPicked(int step, const StepTool& tool) {
    (void)step;
    if (tool.node != nullptr && tool.node == showerTool && showerWater != nullptr) {
        showerWater->setVisible(true);
    }
}

void GroomingScene::onMiss(int step, int toolId) {
    (void)step;
    (void)toolId;
    if (showerWater != nullptr) {
        showerWater->setVisible(false);
    }
}
