// The step-table side of the activity frame: what the default hooks read of
// the current row (tools, targets, bring-in, hint, delays) and the success
// plan every row's drop runs.

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;

// --- Defaults read from the row --------------------------------------------

std::vector<StepTool> ActivityScene::toolsOfStep(int step) {
    // Own and Tap rows offer nothing to lift, so with this default tryPick() finds no tool on
    // them. tapRow() and openToolOf() read row.tools themselves and still see the tools.
    const StepRow* row = stepRow(step);
    if (row == nullptr || row->gesture == StepRow::Gesture::Own || row->gesture == StepRow::Gesture::Tap) {
        return {};
    }
    // The list goes out by value: tryPick() moves the picked tool out of it into held_, and the
    // row must keep its own.
    return row->tools;
}

// testDrop() asks this only when the held tool lists no targets of its own. Without a row the
// result is an empty target, which targetOpen() refuses, so the drop counts as not met.
DropTarget ActivityScene::targetOfStep(int step, int toolId) {
    (void)toolId;
    const StepRow* row = stepRow(step);
    return row != nullptr ? row->target : DropTarget{};
}

void ActivityScene::bringToolsIn(int step) {
    if (const StepRow* row = stepRow(step)) {
        arrive(*row);
    }
}

// Starts the arrivals in list order and does not wait for them. The delay and seconds of an entry
// matter to Slide alone; ScaleIn and Vanish set the scale at once.
void ActivityScene::arrive(const StepRow& row) {
    for (const Arrival& a : row.bringIn) {
        if (a.node == nullptr) {
            continue;
        }
        if (a.makeLive) {
            a.node->setOpacity(255);
        }
        switch (a.kind) {
            case Arrival::Kind::Slide:
                if (a.delay > 0.0f) {
                    a.node->runAction(Sequence::create(DelayTime::create(a.delay), MoveTo::create(a.seconds, a.to)));
                } else {
                    a.node->runAction(MoveTo::create(a.seconds, a.to));
                }
                break;
            case Arrival::Kind::ScaleIn: a.node->setScale(designScaleX, designScaleY); break;
            case Arrival::Kind::Vanish: a.node->setScale(0.0f); break;
        }
    }
    // Runs when the arrivals have been started, not finished: a sliding node is still on its way
    // here, so its position is not yet its final one.
    if (row.onEntry) {
        row.onEntry();
    }
}

void ActivityScene::showStepHint(int step) {
    if (const StepRow* row = stepRow(step)) {
        showRowHint(*row);
    }
}

// The fallback of 0.6 covers both a missing row and a row that sets no delay. A row that sets 0
// keeps 0, because value_or() tests presence, not the number.
float ActivityScene::hintDelayOfStep(int step) {
    const StepRow* row = stepRow(step);
    return row != nullptr ? row->hintDelay.value_or(0.6f) : 0.6f;
}

float ActivityScene::nextToolDelayAfter(int step) {
    const StepRow* row = stepRow(step);
    return row != nullptr ? row->nextDelay.value_or(0.5f) : 0.5f;
}

// A step that has had no successful drop or tap has no entry and counts as 0. runRowSuccess() does
// the counting.
int ActivityScene::placementsOf(int step) const {
    auto it = placements_.find(step);
    return it != placements_.end() ? it->second : 0;
}

// --- Where things are ----------------------------------------------------------

bool ActivityScene::targetOpen(const DropTarget& target) const {
    if (target.isEmpty()) {
        return false;
    }
    const Node* n = target.node;
    // Always ignores the node, so a plain rectangle can be open without one; the other rules need
    // a node. The marks of testDrop() work against these rules: tag 1 closes an Untagged target,
    // and opacity 250 closes a Live one.
    switch (target.open) {
        case DropTarget::OpenWhile::Always: return true;
        case DropTarget::OpenWhile::Transparent: return n != nullptr && n->getOpacity() == 0;
        case DropTarget::OpenWhile::Invisible: return n != nullptr && !n->isVisible();
        case DropTarget::OpenWhile::Untagged: return n != nullptr && n->getTag() != 1;
        case DropTarget::OpenWhile::Live: return n != nullptr && n->getOpacity() == 255;
    }
    return false;
}

// Gives the target's area in the scene layer's space, the same space dropHits() uses for the
// tool's box, so the two can be compared directly.
Rect ActivityScene::targetBox(const DropTarget& target) const {
    switch (target.kind) {
        case DropTarget::Kind::Box: return stage::boxIn(target.node, this);
        case DropTarget::Kind::Spot: {
            // The point the node stands on: a tool covering it reaches it.
            const Vec2 p = stage::positionIn(target.node, this);
            // A box one design unit wide and high, centred on the point. With both scales at 2 and
            // the node at (100, 50) it runs from (99, 49) to (101, 51). It needs some size because
            // dropHits() refuses boxes without area.
            return Rect{p.x - 0.5f * designScaleX, p.y - 0.5f * designScaleY, designScaleX, designScaleY};
        }
        case DropTarget::Kind::Rect: {
            // Origin and size are both scaled from design units: at scale 2, a rectangle at (10,
            // 20) sized 30 by 40 becomes one at (20, 40) sized 60 by 80.
            const Rect& r = target.designRect;
            return Rect{r.origin.x * designScaleX, r.origin.y * designScaleY, r.size.width * designScaleX,
                        r.size.height * designScaleY};
        }
        case DropTarget::Kind::None: break;
    }
    return Rect{};
}

Vec2 ActivityScene::targetPoint(const DropTarget& target) const {
    // A node target lands the tool on the node's position, which need not be the middle of its
    // box. A rectangle has no node, so its middle is used: origin (20, 40) with size 60 by 80
    // gives (50, 80).
    if (target.kind == DropTarget::Kind::Box || target.kind == DropTarget::Kind::Spot) {
        return stage::positionIn(target.node, this);
    }
    const Rect box = targetBox(target);
    return Vec2{box.getMidX(), box.getMidY()};
}

DropTarget ActivityScene::openTargetOf(int step, const StepTool& tool) const {
    // A tool's own list replaces the row's target. When none of its own targets is open the answer
    // is empty, even if the row's target is open. The first open one in list order wins.
    if (!tool.targets.empty()) {
        for (const DropTarget& t : tool.targets) {
            if (targetOpen(t)) {
                return t;
            }
        }
        return {};
    }
    const StepRow* row = stepRow(step);
    return row != nullptr && targetOpen(row->target) ? row->target : DropTarget{};
}

// Finds the tool a hint should point at: the first in row order that could be taken now and has
// somewhere to go. The pointer leads into the row's own list, so it holds only while that list is
// left alone.
const StepTool* ActivityScene::openToolOf(int step) const {
    const StepRow* row = stepRow(step);
    if (row == nullptr) {
        return nullptr;
    }
    for (const StepTool& tool : row->tools) {
        const Node* hit = tool.hitNode != nullptr ? tool.hitNode : tool.node;
        if (hit == nullptr || !stage::hasArea(stage::boxIn(hit, this))) {
            continue;
        }
        // The same test as in touches(): a tool marked used has opacity 250, not 255, and is
        // passed over, so hint and pick agree on what is left.
        if (options_.usedToolsByOpacity && tool.needsLive && hit->getOpacity() != 255) {
            continue;
        }
        if (tool.needsVisible && !hit->isVisible()) {
            continue;
        }
        // A tool is refused for want of an open target only when it or the row names one. Tools
        // that are just tapped have none and still qualify.
        const bool hasTarget = !tool.targets.empty() || !row->target.isEmpty();
        if (hasTarget && openTargetOf(step, tool).isEmpty()) {
            continue;
        }
        return &tool;
    }
    return nullptr;
}

// Fixes now which node a point belongs to and where it stands in its parent. pointOf() applies the
// parent's place later, so the point follows a moving panel but not the node's own movement, such
// as a pulse.
std::optional<ActivityScene::HeldPoint> ActivityScene::holdPoint(const StagePoint& point, int step) const {
    const auto onNode = [&point](Node* node) { return HeldPoint{node, node->getPosition(), point.offset}; };
    switch (point.from) {
        case StagePoint::From::Scene: return HeldPoint{nullptr, {}, point.offset};
        case StagePoint::From::Node:
            if (point.node == nullptr) {
                return std::nullopt;
            }
            return onNode(point.node);
        case StagePoint::From::Tool:
        case StagePoint::From::Target: {
            const StepTool* tool = openToolOf(step);
            if (tool == nullptr) {
                return std::nullopt;
            }
            if (point.from == StagePoint::From::Tool) {
                return onNode(tool->hitNode != nullptr ? tool->hitNode : tool->node);
            }
            const DropTarget target = openTargetOf(step, *tool);
            if (target.isEmpty()) {
                return std::nullopt;
            }
            if (target.kind == DropTarget::Kind::Box || target.kind == DropTarget::Kind::Spot) {
                return onNode(target.node);
            }
            // No node to follow here, so the finished scene point, offset included, travels in the
            // offset field, and pointOf() returns it as it is.
            return HeldPoint{nullptr, {}, targetPoint(target) + point.offset};
        }
    }
    return std::nullopt;
}

Vec2 ActivityScene::pointOf(const HeldPoint& held) const {
    if (held.node == nullptr) {
        return held.offset;
    }
    return stage::fromParentOf(held.node.get(), this, held.own) + held.offset;
}

std::optional<Vec2> ActivityScene::tryResolve(const StagePoint& point, int step) const {
    const std::optional<HeldPoint> held = holdPoint(point, step);
    if (!held) {
        return std::nullopt;
    }
    return pointOf(*held);
}

// When the point cannot be found, for example because no tool of the step is open, the bare offset
// is taken as a scene point. Callers that must tell this case apart use tryResolve().
Vec2 ActivityScene::resolve(const StagePoint& point, int step) const {
    return tryResolve(point, step).value_or(point.offset);
}

// --- Hint --------------------------------------------------------------------------

void ActivityScene::showRowHint(const StepRow& row) {
    // Comes before the layer check, so the row's own hint runs even in a scene that has no hint
    // layer.
    if (row.onHint) {
        row.onHint();
    }
    if (hintLayer == nullptr) {
        return;
    }
    // hintNow, when set, replaces the fixed hint and is asked again each time the hint is shown,
    // so it can depend on the state of play.
    const StepHint hint = row.hintNow ? row.hintNow() : row.hint;
    // The hand shows after the hint's delay: its points are read then.
    const auto late = [this](const HeldPoint& held) { return [this, held] { return pointOf(held); }; };
    const std::optional<HeldPoint> from = holdPoint(hint.from, row.step);
    switch (hint.kind) {
        case StepHint::Kind::OneWay:
            // Both ends are needed. If either has no open tool or target left, no hand is shown,
            // though the arrows below may still be.
            if (const std::optional<HeldPoint> to = holdPoint(hint.to, row.step); from && to) {
                hintLayer->OneWayHint(hint.delay, late(*from), late(*to));
            }
            break;
        case StepHint::Kind::Press:
            if (from) {
                hintLayer->pressHint(hint.delay, late(*from));
            }
            break;
        case StepHint::Kind::Round:
            if (from) {
                hintLayer->ShowRoundHint(hint.delay, late(*from));
            }
            break;
        case StepHint::Kind::None: break;
    }
    // Arrows take no delay, so their points are resolved at once, and one that cannot be found is
    // left out.
    for (const StepHint::Arrow& arrow : hint.arrows) {
        if (const std::optional<Vec2> at = tryResolve(arrow.at, row.step)) {
            hintLayer->ShowMultiArrowHint(arrow.index, *at);
        }
    }
}

// --- Success -------------------------------------------------------------------------

bool ActivityScene::runRowSuccess(const StepRow& row, const StepTool& tool, const DropTarget& target) {
    // Counts this placement before anything else, so the plan and callbacks see the new number.
    // With placements at 3, the first two calls return false and the third returns true.
    int& placed = placements_[row.step];
    ++placed;
    const bool completes = placed >= row.placements;
    StepDrop drop;
    drop.step = row.step;
    drop.toolId = tool.id;
    drop.tool = tool.node;
    drop.target = target.node;
    drop.placed = placed;
    drop.completesStep = completes;
    drop.at = tool.landOn ? resolve(*tool.landOn, row.step) : targetPoint(target);

    // Works on a copy because the advance is rewritten. An unfinished step must not advance at
    // all, and AtDrop is carried out below, after onSuccess, so runPlan() has to leave both alone.
    SuccessPlan plan = row.plan;
    const SuccessPlan::Advance advance = plan.advance;
    if (!completes || advance == SuccessPlan::Advance::AtDrop) {
        plan.advance = SuccessPlan::Advance::ByScene;
    }
    runPlan(plan, drop, &tool);
    if (row.onSuccess) {
        row.onSuccess(drop);
    }
    // Comes after onSuccess, so the row's callback still runs before the step is completed. An
    // AfterMotion advance is already queued in runPlan() by then.
    if (completes && advance == SuccessPlan::Advance::AtDrop) {
        completeStep(row.step);
    }
    if (!completes && row.rehintAfterPlacement) {
        scheduleHint(*row.rehintAfterPlacement);
    }
    return completes;
}

namespace {

// Wraps each way of revealing as an action, so that after() can run it at once or behind a delay.
// Only ScaleIn uses sx and sy; anything but ScaleIn and Opaque ends as a plain Show.
FiniteTimeAction* revealAction(SuccessPlan::Reveal how, Node* node, float sx, float sy) {
    switch (how) {
        case SuccessPlan::Reveal::ScaleIn: return ScaleTo::create(0.0f, sx, sy);
        case SuccessPlan::Reveal::Opaque: return CallFunc::create([node] { node->setOpacity(255); });
        case SuccessPlan::Reveal::Show: break;
    }
    return Show::create();
}

void after(Node* node, float delay, FiniteTimeAction* action) {
    if (delay > 0.0f) {
        node->runAction(Sequence::create(DelayTime::create(delay), action));
    } else {
        node->runAction(action);
    }
}

}  // namespace

// Starts the whole success at once: gate, sounds and burst, then one sequence for motion, ending
// and advance, and beside it the reveals. The latter are timed separately, so revealDelay has to
// match the motion if they are to meet.
void ActivityScene::runPlan(const SuccessPlan& plan, const StepDrop& drop, const StepTool* tool) {
    const int step = drop.step;
    if (plan.holdGate > 0.0f) {
        holdGate(plan.holdGate);
    }
    if (plan.sound) {
        playTimedLoop(plan.sound->file, plan.sound->loop, plan.sound->seconds);
    }
    // Tested for presence, so a delay of 0 still plays the sound; only an unset one leaves it out.
    if (plan.putSoundDelay) {
        timerNode->runAction(
            Sequence::create(DelayTime::create(*plan.putSoundDelay), CallFunc::create([this] { putSound(); })));
    }
    if (plan.burst && particleLayer != nullptr) {
        particleLayer->showParticle(plan.burstAt ? resolve(*plan.burstAt, step) : drop.at, false, plan.burstDelay);
    }

    // The tool carries its motion and the advance; without one the timer
    // node carries the advance (it never holds the gate).
    Node* carrier = drop.tool != nullptr ? drop.tool : timerNode;
    std::vector<FiniteTimeAction*> steps;
    if (drop.tool != nullptr) {
        // drop.at is in scene space, while MoveTo and JumpTo work in the space of the tool's
        // parent. Without this a tool inside a moved panel would land beside its target.
        const Vec2 onto = stage::toParentOf(drop.tool, this, drop.at);
        switch (plan.motion) {
            case SuccessPlan::Motion::Move: steps.push_back(MoveTo::create(plan.motionTime, onto)); break;
            case SuccessPlan::Motion::Jump:
                steps.push_back(JumpTo::create(plan.motionTime, onto, plan.jumpHeight, 1));
                break;
            case SuccessPlan::Motion::None: break;
        }
        // Appended behind the motion in the same sequence, so the tool vanishes or parks only on
        // landing. With Motion::None there is nothing to wait for and it happens straight away.
        switch (plan.then) {
            case SuccessPlan::Then::Shrink: steps.push_back(ScaleTo::create(0.0f, 0.0f)); break;
            case SuccessPlan::Then::Hide: steps.push_back(Hide::create()); break;
            case SuccessPlan::Then::Park: steps.push_back(Place::create(stage::kParkPosition)); break;
            case SuccessPlan::Then::HideAndPark:
                steps.push_back(Hide::create());
                steps.push_back(Place::create(stage::kParkPosition));
                break;
            case SuccessPlan::Then::HideAndShrink:
                steps.push_back(Hide::create());
                steps.push_back(ScaleTo::create(0.0f, 0.0f));
                break;
            case SuccessPlan::Then::HideAndReturn:
                steps.push_back(Hide::create());
                steps.push_back(Place::create(toolStartPos));
                break;
            case SuccessPlan::Then::Stay: break;
        }
    }
    // The advance is the last link of the carrier's sequence: a motion of 0.3 and a completeDelay
    // of 0.5 complete the step after 0.8 seconds. Stopping the carrier's actions earlier also
    // drops the advance.
    if (plan.advance == SuccessPlan::Advance::AfterMotion) {
        if (plan.completeDelay > 0.0f) {
            steps.push_back(DelayTime::create(plan.completeDelay));
        }
        steps.push_back(CallFunc::create([this, step] { completeStep(step); }));
    }
    if (!steps.empty()) {
        carrier->runAction(Sequence::create(steps));
    }

    // Unless the plan says otherwise, reveals wait for the tool to land: a motionTime of 0.3 gives
    // a delay of 0.3, and Motion::None gives 0.
    const float revealDelay =
        plan.revealDelay.value_or(plan.motion == SuccessPlan::Motion::None ? 0.0f : plan.motionTime);
    std::vector<Node*> shown = plan.reveals;
    if (tool != nullptr) {
        shown.insert(shown.end(), tool->reveals.begin(), tool->reveals.end());
    }
    if (plan.revealTarget && drop.target != nullptr) {
        shown.push_back(drop.target);
    }
    for (Node* node : shown) {
        if (node != nullptr) {
            after(node, revealDelay, revealAction(plan.reveal, node, designScaleX, designScaleY));
        }
    }
    if (tool == nullptr) {
        return;
    }
    // The ghosts were dimmed to 150 by tryPick(). On success they turn fully opaque as the tool
    // lands; on a miss they go to 0 instead.
    for (Node* ghost : tool->ghosts) {
        if (ghost != nullptr) {
            after(ghost, revealDelay, revealAction(SuccessPlan::Reveal::Opaque, ghost, designScaleX, designScaleY));
        }
    }
    // Brings back the source that tryPick() hid. Its used opacity is set while it is still hidden,
    // so it reappears already looking used.
    if (tool->copy && tool->copy->hiddenWhileOut != nullptr) {
        Node* source = tool->copy->hiddenWhileOut;
        if (tool->copy->usedOpacity) {
            source->setOpacity(*tool->copy->usedOpacity);
        }
        after(source, revealDelay, Show::create());
    }
}
