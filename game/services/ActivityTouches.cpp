// The touch side of the activity frame: popup guard, finger tracking, busy
// gate, tap, pick, drag, drop and miss. Every hit and drop test runs in the
// scene layer's space, so tools inside panels, rooms and moved layers work.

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
#include "services/StageSpace.h"

using namespace engine;

namespace {

// The node that is tested for touches may differ from the one that is dragged, which stays
// tool.node.
Node* hitNodeOf(const StepTool& tool) { return tool.hitNode != nullptr ? tool.hitNode : tool.node; }

// The action that carries a missed tool home; a pick stops it.
constexpr int kMissReturnTag = 0x5E7B;

// Shrinks to 0.8 of the given scale and ends on exactly that scale, whatever the node had before.
// For these 0.2 seconds the node has a running action, which the TappedNode gate counts as busy.
void pulse(Node* node, float sx, float sy) {
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * sx, 0.8f * sy), ScaleTo::create(0.1f, sx, sy)));
}

}  // namespace

// The modal flags are pointers to the scene's own booleans, read afresh at each touch; null
// entries are skipped.
bool ActivityScene::guarded() const {
    return isExitShow || isLvlComplete ||
           std::any_of(options_.modalFlags.begin(), options_.modalFlags.end(),
                       [](const bool* flag) { return flag != nullptr && *flag; });
}

// Moves and lifts are held back only under the AllTouches setting. The start of a touch asks
// guarded() directly, whatever the setting.
bool ActivityScene::guardedAfterBegan() const {
    return options_.popupGuard == ActivityOptions::PopupGuard::AllTouches && guarded();
}

// While a finger is tracked only that finger counts, and an event without it gives nullptr, so a
// second finger cannot move or drop the tool. With none tracked, the first touch stands for the
// event.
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

// Refuses the whole touch, before any tool is looked at. Under the two ExactlyOne settings one
// running background action blocks and two do not. PerPick and TappedNode are judged later, per
// tool, in gateRefusesPick().
bool ActivityScene::gateRefusesTouch() const {
    const std::size_t running = backgroundSprite->getNumberOfRunningActions();
    switch (options_.busyGate) {
        case ActivityOptions::BusyGate::ExactlyOne:
        case ActivityOptions::BusyGate::ExactlyOneAndIdlePick: return running == 1;
        case ActivityOptions::BusyGate::AnyAction: return running > 0;
        default: return false;
    }
}

// Asked once the finger is known to be on the tool. ExactlyOneAndIdlePick appears in both gates:
// the touch may pass with two actions running and a tool with waitsForIdle is still refused here.
bool ActivityScene::gateRefusesPick(const StepTool& tool) const {
    switch (options_.busyGate) {
        case ActivityOptions::BusyGate::PerPick: return backgroundSprite->getNumberOfRunningActions() > 0;
        case ActivityOptions::BusyGate::ExactlyOneAndIdlePick:
            return tool.waitsForIdle && backgroundSprite->getNumberOfRunningActions() > 0;
        case ActivityOptions::BusyGate::TappedNode: return hitNodeOf(tool)->getNumberOfRunningActions() > 0;
        default: return false;
    }
}

// The row decides first, then the scene's options, then the step hook. PerStep from the row or the
// hook turns into TouchMoved, so callers never get PerStep back.
ActivityOptions::DropTest ActivityScene::dropTestNow() {
    if (const StepRow* row = stepRow(currentStep); row != nullptr && row->drop) {
        return *row->drop == ActivityOptions::DropTest::PerStep ? ActivityOptions::DropTest::TouchMoved : *row->drop;
    }
    if (options_.dropTest != ActivityOptions::DropTest::PerStep) {
        return options_.dropTest;
    }
    const ActivityOptions::DropTest test = dropTestOfStep(currentStep);
    return test == ActivityOptions::DropTest::PerStep ? ActivityOptions::DropTest::TouchMoved : test;
}

// --- Touch began ---------------------------------------------------------------

void ActivityScene::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    touchesInEvent_ = touches.size();
    if (touches.empty()) {
        return;
    }
    {
        // When every finger down is new, a gesture before them lost its last
        // lift (input held back during a transition) and is over.
        const std::size_t down = Director::getInstance().getEventDispatcher().activeTouchCount();
        multiFingerGesture_ = down >= 2 || (multiFingerGesture_ && down > touches.size());
    }
    if (trackedTouch_ >= 0) {
        // Another finger while the dragging one is down: ignored. When every
        // finger that is down is new, the dragging finger's end was lost
        // (input held back during a transition): its drag ends as a miss.
        const std::size_t down = Director::getInstance().getEventDispatcher().activeTouchCount();
        // One tracked finger and one new one give 2 down against 1 in the event: ignored. With 1
        // against 1 the tracked finger is gone, so its drag is settled and the new touch goes on
        // as a fresh one.
        if (down > touches.size()) {
            return;
        }
        trackedTouch_ = -1;
        endLostDrag();
    }
    Touch* touch = touches.front();
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    // Checked only after a lost drag has been settled, so a tool left in the air goes home even
    // when a popup or the busy gate refuses the new touch.
    if (guarded() || gateRefusesTouch()) {
        return;
    }
    // Kept before the hooks run, since they may move on to another step. A later miss is judged by
    // the step the finger went down in.
    const int stepAtBegan = currentStep;
    // A hook that returns true has used up the touch: no tap or pick follows and the finger is not
    // tracked.
    if (onStepTouchBegan(point)) {
        return;
    }
    if (const StepRow* row = stepRow(currentStep); row != nullptr && row->gesture == StepRow::Gesture::Tap) {
        const bool wasDragging = isDragging;
        tapRow(*row, point);
        // A tap whose success holds the finger: its release is the tap's
        // step's, whatever step is current by then.
        if (!wasDragging && isDragging && !held_) {
            trackedTouch_ = touch->getId();
            fingerStep_ = stepAtBegan;
        }
        return;
    }
    // The scene's own drag is asked only when no tool was picked. Either way the finger becomes
    // the tracked one, and other fingers are ignored until it lifts.
    if (tryPick(point) || onStepDragBegan(point)) {
        trackedTouch_ = touch->getId();
        fingerStep_ = stepAtBegan;
    }
}

// 0 stands for no remembered step, in which case the current one applies.
int ActivityScene::fingerStep() const { return fingerStep_ > 0 ? fingerStep_ : currentStep; }

bool ActivityScene::touches(const StepTool& tool, const Vec2& point) const {
    const Node* hit = hitNodeOf(tool);
    if (hit == nullptr || !stage::hits(hit, this, point)) {
        return false;
    }
    if (tool.needsVisible && !hit->isVisible()) {
        return false;
    }
    // Under usedToolsByOpacity, anything but full opacity makes a needsLive tool untouchable. That
    // includes the 250 given to used tools, a difference hardly seen on screen.
    return !(options_.usedToolsByOpacity && tool.needsLive && hit->getOpacity() != 255);
}

void ActivityScene::pickFeedback(const StepTool& tool) {
    switch (tool.hidesHints ? options_.pickHides : ActivityOptions::PickHides::Nothing) {
        case ActivityOptions::PickHides::AllHints: hideHints(); break;
        case ActivityOptions::PickHides::Hand:
            if (hintLayer != nullptr) {
                hintLayer->HideHandHint();
            }
            break;
        case ActivityOptions::PickHides::Nothing: break;
    }
    // Three cases: no pickSound set plays the common tap sound, a set but empty one keeps the pick
    // silent, and otherwise the named effect is played.
    if (!tool.pickSound) {
        TapSound();
    } else if (!tool.pickSound->empty()) {
        AudioEngine::instance().playEffect(*tool.pickSound);
    }
    if (tool.pulse) {
        pulse(hitNodeOf(tool), designScaleX, designScaleY);
    }
}

void ActivityScene::tapRow(const StepRow& row, const Vec2& point) {
    if (isSucceededStepLatched()) {
        return;
    }
    for (const StepTool& tool : row.tools) {
        Node* hit = hitNodeOf(tool);
        if (!touches(tool, point)) {
            continue;
        }
        // The first tool under the finger decides. If its gate refuses, the tap ends here and no
        // tool further down the list gets a try.
        if (gateRefusesPick(tool)) {
            return;
        }
        if (options_.usedToolsByOpacity && tool.markedUsed) {
            hit->setOpacity(250);
        }
        pickFeedback(tool);
        const int step = currentStep;
        // The row's tool stays untouched; the copy gets the tapped node as the one the plan moves.
        // With landOn defaulting to that same node, a plan with a motion plays it on the spot.
        StepTool tapped = tool;
        tapped.node = hit;
        tapped.landOn = tapped.landOn.value_or(StagePoint::of(hit));
        // Success may already have changed currentStep, so the step saved before the call is the
        // one latched. Unfinished placements return false and leave the step open for more taps.
        if (runRowSuccess(row, tapped, DropTarget::box(hit))) {
            latchedStep_ = step;
        }
        return;
    }
}

bool ActivityScene::tryPick(const Vec2& point) {
    if (isSucceededStepLatched()) {
        return false;
    }
    for (StepTool& tool : toolsOfStep(currentStep)) {
        Node* hit = hitNodeOf(tool);
        if (tool.node == nullptr || !touches(tool, point)) {
            continue;
        }
        if (gateRefusesPick(tool)) {
            return false;
        }
        pickFeedback(tool);
        isDragging = true;
        pickedTool = tool.id;
        // After the drag is set: a row's hint may point where the held tool goes.
        if (options_.pickShowsHint) {
            hintStep(currentStep);
        }
        // Home for a copy is where its source stands, because the copy itself may be parked
        // elsewhere. Both miss() and the HideAndReturn ending read this position.
        toolStartPos = tool.copy ? hit->getPosition() : tool.node->getPosition();
        // Taken again on its way home: the way home ends, and home stays
        // where the tool goes back to.
        if (auto going = returnHomes_.find(tool.node); going != returnHomes_.end()) {
            // A tool caught on its way home stands somewhere between. With home at (100, 100) and
            // the catch at (160, 100), the start must be (100, 100), or each catch would shift its
            // home.
            if (!tool.copy && tool.node->getActionByTag(kMissReturnTag) != nullptr) {
                tool.node->stopActionByTag(kMissReturnTag);
                toolStartPos = going->second;
            }
            returnHomes_.erase(going);
        }
        if (tool.copy) {
            const DragCopy& copy = *tool.copy;
            // Whatever the copy was still doing, such as gliding back and parking after a miss,
            // would otherwise go on and pull it away from the finger.
            copy.proxy->stopAllActions();
            copy.proxy->setVisible(true);
            copy.proxy->setOpacity(255);
            if (!copy.picture.empty()) {
                copy.proxy->setTexture(copy.picture);
            }
            if (copy.scale) {
                copy.proxy->setScale(copy.scale->x, copy.scale->y);
            }
            if (copy.hiddenWhileOut != nullptr) {
                copy.hiddenWhileOut->setVisible(false);
            }
            if (copy.atFingerOnPick) {
                stage::placeAt(copy.proxy, this, point);
            }
        }
        // Cleared for each pick, so miss() cannot put an earlier tool's picture on this one. It is
        // filled only for a sprite that really changes its picture.
        heldOwnPicture_.clear();
        if (!tool.heldPicture.empty()) {
            if (auto* sprite = dynamic_cast<Sprite*>(tool.node)) {
                heldOwnPicture_ = sprite->getPictureName();
                sprite->setTexture(tool.heldPicture);
            }
        }
        heldOwnZ_.reset();
        if (tool.heldZ) {
            heldOwnZ_ = tool.node->getLocalZOrder();
            tool.node->setLocalZOrder(*tool.heldZ);
        }
        for (Node* ghost : tool.ghosts) {
            if (ghost != nullptr) {
                ghost->setOpacity(150);
            }
        }
        followerStarts_.clear();
        // Null followers get an entry too, because miss() looks the starts up by the follower's
        // index.
        for (const DragFollower& f : tool.followers) {
            followerStarts_.push_back(f.node != nullptr ? f.node->getPosition() : Vec2{});
        }
        if (tool.useProbe) {
            stage::placeAt(tool.probe != nullptr ? tool.probe : tipProbe, this, point + tool.probeOffset);
        }
        // From here the tool lives in held_ and the local one is moved from, so the callbacks
        // below must be given *held_.
        held_ = std::move(tool);
        if (const StepRow* row = stepRow(currentStep); row != nullptr && row->onPick) {
            row->onPick(*held_);
        }
        onPicked(currentStep, *held_);
        return true;
    }
    return false;
}

// --- Touch moved ---------------------------------------------------------------

void ActivityScene::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    touchesInEvent_ = touches.size();
    if (touches.size() >= 2) {
        multiFingerGesture_ = true;
    }
    // Two-finger handling gets the whole event and does not replace the single-finger path, which
    // still runs below.
    if (options_.twoFingers && touches.size() >= 2 && !guardedAfterBegan()) {
        onFingersMoved(touches);
    }
    Touch* touch = touchOfInterest(touches);
    if (touch == nullptr) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (guardedAfterBegan()) {
        return;
    }
    // Runs on moves without a drag as well, and before the drag check, so the hook may start or
    // end a drag for this very move.
    onStepTouchMoved(point);
    if (!isDragging) {
        // The drag that took the finger is over; one the scene starts
        // later belongs to the step current then.
        fingerStep_ = 0;
        return;
    }
    // Dragging without a held tool is the scene's own drag: there is nothing to place or
    // drop-test, so only the row's callback hears of it.
    if (!held_) {
        if (const StepRow* row = stepRow(currentStep); row != nullptr && row->onDrag) {
            row->onDrag(point);
        }
        return;
    }
    // The tool is placed first so the hooks see it at the finger. Either hook may end the drag,
    // hence the repeated checks of held_ before it is used again.
    dragTo(point);
    onDragged(currentStep, point);
    if (!isDragging || !held_) {
        return;
    }
    if (const StepRow* row = stepRow(currentStep); row != nullptr && row->onDrag) {
        row->onDrag(point);
        if (!isDragging || !held_) {
            return;
        }
    }
    if (const StepRow* row = stepRow(currentStep); row != nullptr && row->gesture == StepRow::Gesture::Rub) {
        rubRow(*row);
        return;
    }
    if (dropTestNow() == ActivityOptions::DropTest::TouchMoved) {
        testDrop();
    }
}

// Needs a held tool. Positions come from the finger, not from the last step moved, so no error
// builds up: finger (200, 100) with offset (0, 30) puts the tool at (200, 130).
void ActivityScene::dragTo(const Vec2& point) {
    stage::placeAt(held_->node, this, point + held_->dragOffset);
    // Set again on each move, so a z order changed elsewhere during the drag does not last.
    if (held_->heldZ) {
        held_->node->setLocalZOrder(*held_->heldZ);
    }
    for (const DragFollower& f : held_->followers) {
        stage::placeAt(f.node, this, point + f.offset);
    }
    if (held_->useProbe) {
        stage::placeAt(held_->probe != nullptr ? held_->probe : tipProbe, this, point + held_->probeOffset);
    }
}

void ActivityScene::rubRow(const StepRow& row) {
    // Only moves made while the tool's drop box meets the rubbed node reach rubUntil(). Moving
    // beside it does not count.
    if (row.rubCount == nullptr || !stage::boxesMeet(dropBoxNode(*held_), row.rubOver, this)) {
        return;
    }
    if (!rubUntil(*row.rubCount, row.rubMoves)) {
        return;
    }
    // The tool is copied out and held_ emptied before the success runs, since that may complete
    // the step, and further moves must not rub for this row again.
    const StepTool tool = *held_;
    held_.reset();
    pickedTool = 0;
    fingerStep_ = 0;
    runRowSuccess(row, tool, DropTarget::box(row.rubOver));
}

// Lets go of the tool where it is, with no way home, miss effects or hint. The finger stays
// tracked until it lifts.
void ActivityScene::endDrag(bool latch) {
    held_.reset();
    isDragging = false;
    pickedTool = 0;
    fingerStep_ = 0;
    if (latch) {
        latchStep();
    }
}

// --- Touch ended -----------------------------------------------------------------

void ActivityScene::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    // Handled before the flag is cleared, so the hooks still see the gesture as multi-finger. With
    // two fingers down and one lifting, 2 is more than 1 and the flag stays; the last lift clears
    // it.
    endTouches(touches);
    // The fingers of this event are still counted as down while it is handled.
    if (Director::getInstance().getEventDispatcher().activeTouchCount() <= touches.size()) {
        multiFingerGesture_ = false;
    }
}

void ActivityScene::endTouches(const std::vector<Touch*>& touches) {
    touchesInEvent_ = touches.size();
    Touch* touch = touchOfInterest(touches);
    if (touch == nullptr) {
        return;
    }
    // Tracking ends before any of the returns below, otherwise the next touch would be taken for a
    // second finger.
    const bool wasTracked = touch->getId() == trackedTouch_;
    if (wasTracked) {
        trackedTouch_ = -1;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (guardedAfterBegan()) {
        if (options_.countEndsUnderPopups) {
            ++touchEndCount;
        }
        // A drag whose finger lifts under a popup goes home rather than
        // hanging in the air.
        if (wasTracked) {
            endLostDrag();
        }
        return;
    }
    ++touchEndCount;
    onStepTouchEnded(point);
    if (!isDragging) {
        fingerStep_ = 0;
        return;
    }
    if (!held_) {
        if (ownDragMisses()) {
            missOwnDrag();
        }
        return;
    }
    // Under TouchMoved a meeting tool has already been dropped by a move, so a lift with the tool
    // still held goes straight to miss().
    if (dropTestNow() == ActivityOptions::DropTest::TouchEnded) {
        // A copy is let go where the finger lifts.
        if (held_->copy) {
            stage::placeAt(held_->node, this, point + held_->dragOffset);
        }
        if (testDrop()) {
            return;
        }
    }
    miss();
}

// --- Drop --------------------------------------------------------------------------

Node* ActivityScene::dropBoxNode(const StepTool& tool) const {
    // The probe comes first, then a separate drop node, then the tool itself. Rubbing uses the
    // same choice.
    if (tool.useProbe) {
        return tool.probe != nullptr ? tool.probe : tipProbe;
    }
    return tool.dropNode != nullptr ? tool.dropNode : tool.node;
}

bool ActivityScene::dropHits(const StepTool& tool, const DropTarget& target) const {
    if (target.isEmpty()) {
        return false;
    }
    const Rect box = stage::boxIn(dropBoxNode(tool), this);
    const Rect goal = targetBox(target);
    // Both boxes must have area, so a missing or empty one never counts as hit.
    return stage::hasArea(box) && stage::hasArea(goal) && box.intersectsRect(goal);
}

bool ActivityScene::testDrop() {
    const int step = currentStep;
    // Needs a held tool. Its own targets are tried in list order and the first that is open and
    // met wins; the step's target is asked for only when it has none.
    std::vector<DropTarget> candidates = held_->targets;
    if (candidates.empty()) {
        candidates.push_back(targetOfStep(step, held_->id));
    }
    auto met = std::find_if(candidates.begin(), candidates.end(),
                            [this](const DropTarget& t) { return targetOpen(t) && dropHits(*held_, t); });
    if (met == candidates.end()) {
        return false;
    }
    const DropTarget target = *met;
    // The tool is kept in droppedTool_ for the success hook. A moved-from optional still counts as
    // filled, so only the reset below makes held_ empty for the checks elsewhere.
    droppedTool_ = std::move(held_);
    held_.reset();
    isDragging = false;
    fingerStep_ = 0;
    // A copy is left unmarked, as its source is what counts as used; runPlan() dims that through
    // usedOpacity.
    if (options_.usedToolsByOpacity && droppedTool_->markedUsed && !droppedTool_->copy) {
        droppedTool_->node->setOpacity(250);
    }
    // Marked before the success runs, so a hint started from there already finds this target
    // closed where its rule looks at the mark. A target with a mark needs a node.
    switch (target.mark) {
        case DropTarget::Mark::Tag: target.node->setTag(1); break;
        case DropTarget::Mark::Used: target.node->setOpacity(250); break;
        case DropTarget::Mark::None: break;
    }
    // The hook receives only numbers; the tool and the target reach it through droppedTool_ and
    // metTarget_, which is why the tool is cleared only after the call.
    metTarget_ = target;
    if (onDropSucceeded(step, droppedTool_->id)) {
        latchedStep_ = step;
    }
    droppedTool_.reset();
    pickedTool = 0;
    return true;
}

// The result tells testDrop() whether to latch the step. Called outside a drop there is no tool,
// and the answer is false.
bool ActivityScene::onDropSucceeded(int step, int toolId) {
    if (!droppedTool_) {
        return false;
    }
    if (const StepRow* row = stepRow(step)) {
        return runRowSuccess(*row, *droppedTool_, metTarget_);
    }
    // No row: the common success onto the target.
    StepDrop drop;
    drop.step = step;
    drop.toolId = toolId;
    drop.tool = droppedTool_->node;
    drop.target = metTarget_.node;
    drop.at = targetPoint(metTarget_);
    // The default plan is played, and the true below makes a step without a row finished by a
    // single drop.
    runPlan(SuccessPlan{}, drop, &*droppedTool_);
    return true;
}

// --- Miss --------------------------------------------------------------------------

void ActivityScene::endLostDrag() {
    if (!isDragging) {
        return;
    }
    if (held_) {
        miss();
        return;
    }
    // The hook may finish the drag itself, so isDragging is read again before the drag is treated
    // as a miss.
    onStepDragLost();
    if (isDragging && ownDragMisses()) {
        missOwnDrag();
    }
}

bool ActivityScene::ownDragMisses() const {
    const StepRow* row = stepRow(fingerStep());
    return row != nullptr && row->ownDragMisses;
}

void ActivityScene::missEffects() {
    isDragging = false;
    if (options_.missGateDelay > 0.0f) {
        holdGate(options_.missGateDelay);
    }
    if (options_.missStopsTimedSound) {
        resetSnd();
    }
    if (options_.missHidesHints) {
        hideHints();
    }
}

ActivityOptions::MissHint ActivityScene::missHintOf(int step) const {
    const StepRow* row = stepRow(step);
    return row != nullptr && row->missHint ? *row->missHint : options_.missHint;
}

void ActivityScene::rehintAfterMiss() {
    // The hint of N scenes is the step's hint alone; the voice is its own.
    if (options_.driver == ActivityOptions::Driver::NextTool) {
        hintStep(currentStep);
    } else {
        showHint();
    }
}

void ActivityScene::scheduleMissHint(const std::function<void()>& rehint) {
    // Under its own key the entry of the next step leaves it pending.
    const char* key = options_.entryCancelsMissHint ? "showHint" : "missHint";
    // Dropping the pending entry restarts the wait: with a delay of 2 seconds, misses at 0 and 1
    // bring one hint, at 3.
    unschedule(key);
    scheduleOnce([rehint](float) { rehint(); }, options_.missHintDelay, key);
}

void ActivityScene::missOwnDrag() {
    // Read before it is cleared, so the effects, hint and callbacks all follow the step the finger
    // belonged to.
    const int step = fingerStep();
    fingerStep_ = 0;
    missEffects();
    const StepRow* row = stepRow(step);
    // missEffects() has just ended the drag; a row that keeps it held needs the flag set again.
    if (row != nullptr && row->ownDragStaysHeld) {
        isDragging = true;
    }
    switch (missHintOf(step)) {
        // Nothing travels home in a scene's own drag, so OnArrival has no arrival to wait for and
        // acts like AtOnce.
        case ActivityOptions::MissHint::OnArrival:
        case ActivityOptions::MissHint::AtOnce: rehintAfterMiss(); break;
        case ActivityOptions::MissHint::AfterDelay: scheduleMissHint([this] { rehintAfterMiss(); }); break;
        case ActivityOptions::MissHint::Never: break;
    }
    onMiss(step, 0);
    if (row != nullptr && row->onMiss) {
        StepDrop drop;
        drop.step = step;
        row->onMiss(drop);
    }
}

void ActivityScene::miss() {
    // A copy, because held_ may be emptied just below while the tool is needed to the end.
    const StepTool tool = *held_;
    // The rule of the step that picked the tool.
    const int step = fingerStep();
    // A release that keeps the drag only sends the tool home.
    const bool endsDrag = options_.releaseEndsDrag;
    if (endsDrag) {
        held_.reset();
        missEffects();
    }
    auto rehint = [this] { rehintAfterMiss(); };
    const bool onArrival = endsDrag && missHintOf(step) == ActivityOptions::MissHint::OnArrival;
    const StepRow* row = stepRow(step);
    const bool stays = row != nullptr && row->missStays;
    if (tool.copy) {
        // Back over its source, then parked there (or left over it).
        Node* source = hitNodeOf(tool);
        // Source and copy may have different parents, so the source's place goes through scene
        // space into the copy's parent space.
        const Vec2 over = stage::toParentOf(tool.node, this, stage::positionIn(source, this));
        std::vector<FiniteTimeAction*> back{MoveTo::create(options_.missReturnTime, over)};
        if (tool.copy->parkAfterMiss) {
            back.push_back(Place::create(stage::kParkPosition));
        }
        if (onArrival) {
            back.push_back(CallFunc::create(rehint));
        }
        tool.node->runAction(Sequence::create(back));
        if (tool.copy->hiddenWhileOut != nullptr) {
            // Waits as long as the copy's way back, so the source appears when the copy reaches
            // it.
            tool.copy->hiddenWhileOut->runAction(
                Sequence::create(DelayTime::create(options_.missReturnTime), Show::create()));
        }
    } else if (!stays) {
        const Vec2 home = tool.home.value_or(toolStartPos);
        FiniteTimeAction* back = MoveTo::create(options_.missReturnTime, home);
        if (onArrival) {
            back = Sequence::create(back, CallFunc::create(rehint));
        }
        // Tagged after the wrapping, so the tag sits on the action that is run. Stopping it in
        // tryPick() then cancels the hint on arrival as well.
        back->setTag(kMissReturnTag);
        // Remembered for a pick in mid-flight, when the tool's own position no longer tells where
        // home is.
        returnHomes_[tool.node] = home;
        tool.node->runAction(back);
    } else if (onArrival) {
        // A tool that stays where it was let go never travels, so its arrival hint comes at once.
        rehint();
    }
    if (!heldOwnPicture_.empty()) {
        if (auto* sprite = dynamic_cast<Sprite*>(tool.node)) {
            sprite->setTexture(heldOwnPicture_);
        }
    }
    if (tool.zAfterMiss) {
        tool.node->setLocalZOrder(*tool.zAfterMiss);
    }
    for (Node* ghost : tool.ghosts) {
        if (ghost != nullptr) {
            ghost->setOpacity(0);
        }
    }
    for (std::size_t i = 0; i < tool.followers.size() && !stays; ++i) {
        const DragFollower& f = tool.followers[i];
        if (f.node != nullptr) {
            // Falls back to the follower's present position when no start was noted, which makes
            // the move a standstill. A home set on the follower goes before either.
            const Vec2 start = i < followerStarts_.size() ? followerStarts_[i] : f.node->getPosition();
            f.node->runAction(MoveTo::create(options_.missReturnTime, f.home.value_or(start)));
        }
    }
    // The delayed hint needs a drag that really ended; AtOnce shows its hint even when the release
    // keeps the tool held.
    if (endsDrag && missHintOf(step) == ActivityOptions::MissHint::AfterDelay) {
        scheduleMissHint(rehint);
    } else if (missHintOf(step) == ActivityOptions::MissHint::AtOnce) {
        rehint();
    }
    onMiss(step, tool.id);
    if (row != nullptr && row->onMiss) {
        StepDrop drop;
        drop.step = step;
        drop.toolId = tool.id;
        drop.tool = tool.node;
        row->onMiss(drop);
    }
    // When the release keeps the drag, held_, pickedTool and fingerStep_ all stay as they are, so
    // they still describe the same tool.
    if (endsDrag) {
        pickedTool = 0;
        fingerStep_ = 0;
    }
}
