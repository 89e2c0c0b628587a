/*
 * Keeps the scene tree: a parent holds one reference to each child, and transforms, opacity,
 * colour and life cycle calls pass from parent to child. Adding goes through canAdopt and then
 * insertChild; removing goes through detachChild. Both make the child enter or exit only while the
 * parent is running. Actions, callbacks and listeners sit in the director's managers under the
 * node's pointer: they wait paused until onEnter and are dropped by cleanup or the destructor.
 * Drawing follows z, with ties settled by arrival numbers.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Check.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// Numbers start at 1 and never repeat, so two nodes of equal z always have a definite order.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Nodes live on the engine thread only.
std::size_t gLiveNodes = 0;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr const char* kTag = "Node";

// The negated comparison also catches NaN: NaN >= 0 is false, so NaN counts as bad, while seconds
// < 0 would let it through. Zero is allowed.
bool isBadTime(float seconds) { return !(seconds >= 0.0f); }

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }
EventDispatcher& events() { return Director::getInstance().getEventDispatcher(); }

}  // namespace

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() : arrival_(nextArrival()) { ++gLiveNodes; }

std::size_t Node::getLiveCount() { return gLiveNodes; }

// The managers know this node by its raw pointer, so everything kept under it must go before the
// memory does. Children held elsewhere live on as roots, which is why their parent_ is cleared
// before the release.
Node::~Node() {
    --gLiveNodes;
    // What it was given never ran: it was dropped without joining a tree.
    failIf(!adopted_ && (actions().getNumberOfRunningActionsInTarget(this) > 0 || scheduler().hasCallbacksFor(this)),
           kTag, [this] {
               // Built from name_ and not from getDescription: during this destructor typeid sees
               // a plain Node, so the derived class name is already lost.
               return "a node" + (name_.empty() ? std::string() : " named '" + name_ + "'") +
                      " was dropped with actions or callbacks it never ran: it never joined a tree";
           });
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    scheduler().unscheduleAll(this);
    // Takes the pointer out of the scheduler's paused set, which unscheduleAll leaves alone.
    // Otherwise a later node at the same address would start out paused.
    scheduler().resumeTarget(this);
    actions().forgetTarget(this);
    events().removeEventListenersForTarget(this);
}

// --- Tree -----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(child)) {
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) {
        return;
    }
    // Set after canAdopt, so a refused child keeps its old tag, and before insertChild, so
    // onChildAdded and onEnter already see the new one.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) {
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

// The null check must come first, since the later checks read through child. A refusal leaves both
// nodes untouched.
bool Node::canAdopt(const Node* child) const {
    if (failIf(child == nullptr, kTag, [this] { return "addChild on " + getDescription() + ": no child"; }) ||
        failIf(child == this, kTag, [this] { return "addChild: " + getDescription() + " added to itself"; }) ||
        failIf(child->parent_ != nullptr, kTag, [this, child] {
            return "addChild: " + child->getDescription() + " already has the parent " +
                   child->parent_->getDescription() + "; not added to " + getDescription();
        })) {
        return false;
    }
    if (failIf(cleanedUp_, kTag, [this, child] {
            return "addChild: " + child->getDescription() + " added to " + getDescription() +
                   ", which was removed with cleanup: it would never run";
        })) {
        return false;
    }
    // Adding an ancestor would close a ring, and walks such as getScene or visit would never end.
    // The child has no parent at this point, so only the root of this tree can match.
    for (const Node* up = parent_; up != nullptr; up = up->parent_) {
        if (failIf(up == child, kTag, [this, child] {
                return "addChild: " + child->getDescription() + " is an ancestor of " + getDescription();
            })) {
            return false;
        }
    }
    return true;
}

// cleanup marks a whole subtree, so the mark must be lifted from the whole subtree too, or its
// nodes would go on refusing actions and callbacks. What cleanup dropped does not come back.
void Node::reviveTree() {
    cleanedUp_ = false;
    for (Node* child : children_) {
        child->reviveTree();
    }
}

// Expects a child that passed canAdopt. The reference taken here is the parent's own, given back
// by detachChild or by the destructor.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->reviveTree();
    child->adopted_ = true;
    child->localZ_ = z;
    // A fresh number puts the child after siblings of the same z, even if it was created before
    // them.
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(child);
    // Sorting waits until the order is needed, so adding a hundred children in a row costs one
    // sort, not a hundred.
    childrenDirty_ = true;
    onChildAdded(child);
    // Under a parent that is not running the child stays idle, and the parent's own onEnter will
    // enter it later. The links are complete by now, so onEnter can use getScene and its siblings.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The parent may hold the last reference, so this node can be gone when the call returns. Does
// nothing without a parent.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

// Compares pointers only, so a null or foreign child is reported without being read, and the tree
// stays as it is.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (failIf(it == children_.end(), kTag, [this, child] {
            return "removeChild: " + (child != nullptr ? child->getDescription() : std::string("no node")) +
                   " is not a child of " + getDescription();
        })) {
        return;
    }
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

// The exit calls and cleanup run while the child is still linked, so they can still reach the
// parent and the scene. The release comes last because it may destroy the child.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Looked up again: onExit may have changed the list.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
    child->parent_ = nullptr;
    child->release();
}

// Removes one child per call: with several of the same tag, the others stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (failIf(child == nullptr, kTag, [this, tag] {
            return "removeChildByTag: " + getDescription() + " has no child of tag " + std::to_string(tag);
        })) {
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (failIf(child == nullptr, kTag, [this, &name] {
            return "removeChildByName: " + getDescription() + " has no child named '" + name + "'";
        })) {
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Tests the list afresh on each turn, so children added by an exit call are removed as well.
    // Working from the back spares moving the remaining entries.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

// Searches the list as it stands, without sorting it. With duplicate tags, the answer can
// therefore change once a sort has run.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// Gives out the live list, not a copy. A loop that calls code which may add or remove children
// must copy it first, as onEnter does.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) {
        return;
    }
    // Lower z first, then earlier arrival. Pairs of z and arrival (0, 5), (-1, 9), (0, 3) come out
    // as (-1, 9), (0, 3), (0, 5), whatever order they were in before.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_)
            return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The root decides: the result is null when the topmost node is not a Scene, as in a tree not yet
// put on one. Called on a Scene that is the root, it returns that scene.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Setting the z it already has also renews the arrival, so the node moves behind its equals in the
// list and is drawn over them.
void Node::setLocalZOrder(int z) {
    localZ_ = z;
    // A changed z puts the node after its siblings of the same z.
    arrival_ = nextArrival();
    if (parent_ != nullptr) {
        parent_->childrenDirty_ = true;
    }
}

// --- Geometry ---------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    const float rad = rotation_ * kDegToRad;
    const float cr = std::cos(rad);
    const float sr = std::sin(rad);
    const float kx = std::tan(skewX_ * kDegToRad);
    const float ky = std::tan(skewY_ * kDegToRad);
    // Rotation turns clockwise on screen (y up): x' = x cos + y sin, y' = -x sin + y cos.
    // Local linear part: rotation * skew * scale.
    const float m00 = (cr + sr * ky) * scaleX_;
    const float m10 = (-sr + cr * ky) * scaleX_;
    const float m01 = (cr * kx + sr) * scaleY_;
    const float m11 = (-sr * kx + cr) * scaleY_;
    // Check by numbers: 90 degrees, no skew and scale 1 give 0, -1, 1, 0, so local (1, 0) lands on
    // (0, -1), a clockwise turn with y up.
    AffineTransform t{m00, m10, m01, m11, 0.0f, 0.0f};
    // p -> position (+ anchor for layers) + M * (p - anchor)
    const Vec2 pivot = ignoreAnchor_ ? position_ + anchor : position_;
    // The translation is still zero here, so this is M * anchor alone. With scale 2, anchor (50,
    // 25) and position (200, 100), moved is (100, 50) and the translation becomes (100, 50): the
    // anchor lands exactly on the position.
    const Vec2 moved = t.apply(anchor);
    t.tx = pivot.x - moved.x;
    t.ty = pivot.y - moved.y;
    return t;
}

// Applies the node's own transform first and the root's last. Nothing is cached, so each call
// costs one matrix per level of depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = p->getNodeToParentTransform().after(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
// Measured from the anchor instead of the local origin: a world point lying on the anchor gives
// (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch != nullptr ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

// In the parent's space, from this node's own size only: children that stick out are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0.0f, 0.0f, size_.width, size_.height});
}

// --- Actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // An action with a target is already running somewhere, and one action serves one node at a
    // time. Callers must expect null after a refusal.
    if (failIf(action == nullptr, kTag, [this] { return "runAction on " + getDescription() + ": no action"; }) ||
        failIf(action->getTarget() != nullptr, kTag,
               [this, action] {
                   return "runAction on " + getDescription() + ": the " + action->getDescription() +
                          " already runs on " + action->getTarget()->getDescription();
               }) ||
        failIf(cleanedUp_, kTag, [this, action] {
            return "runAction on " + getDescription() + ", which was removed with cleanup: the " +
                   action->getDescription() + " would never run";
        })) {
        return nullptr;
    }
    // On a node outside a running tree the action is added paused, and the resume in onEnter
    // starts it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// --- Scheduler --------------------------------------------------------------

void Node::scheduleUpdate() {
    if (failIf(cleanedUp_, kTag, [this] {
            return "scheduleUpdate on " + getDescription() + ", which was removed with cleanup: it would never run";
        })) {
        return;
    }
    scheduler().scheduleUpdate(this);
    // Pausing works on the whole target, not on one callback. A running node is left alone here,
    // so one paused by hand stays paused.
    if (!running_) {
        scheduler().pauseTarget(this);
    }
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
bool Node::isUpdateScheduled() const { return scheduler().isUpdateScheduled(this); }

// Repeat 0 means no firing after the first. The first one waits for the delay, so the interval of
// 0 never comes into play.
void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

// repeat counts the firings after the first, so 2 gives three in all. The key must not be empty,
// as it is what unschedule and isScheduled search by.
void Node::schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    if (failIf(!callback, kTag,
               [this, &key] { return "schedule '" + key + "' on " + getDescription() + ": no callback"; }) ||
        failIf(key.empty(), kTag, [this] { return "schedule on " + getDescription() + ": no key to find it by"; }) ||
        failIf(isBadTime(interval) || isBadTime(delay), kTag,
               [this, &key, interval, delay] {
                   return "schedule '" + key + "' on " + getDescription() + ": interval " + std::to_string(interval) +
                          " and delay " + std::to_string(delay) + " must be seconds from 0 up";
               }) ||
        failIf(cleanedUp_, kTag, [this, &key] {
            return "schedule '" + key + "' on " + getDescription() +
                   ", which was removed with cleanup: it would never run";
        })) {
        return;
    }
    scheduler().schedule(this, std::move(callback), interval, repeat, delay, key);
    if (!running_) {
        scheduler().pauseTarget(this);
    }
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

// Affects this node alone: its children keep running unless they are paused too.
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    events().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    events().resumeEventListenersForTarget(this);
}

void Node::cleanup() {
    // Marked first, so anything that tries to start an action or callback on this node during the
    // teardown is already refused.
    cleanedUp_ = true;
    stopAllActions();
    unscheduleAllCallbacks();
    events().removeEventListenersForTarget(this);
    for (Node* child : getChildren()) {
        child->cleanup();
    }
}

// --- Life cycle -------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added from inside one of their onEnter calls is
    // entered at once by insertChild.
    running_ = true;
    adopted_ = true;
    // Copies: a child's onEnter may change the list.
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        // An earlier sibling's onEnter may have removed this child, or removed and added it again,
        // in which case it has already entered. The RefPtr keeps it alive for the check.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    // Last, so this node's actions, callbacks and listeners wake only after its children have
    // entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

// Stops the node before its children, the reverse of onEnter. Actions and callbacks are only
// paused, so a node removed without cleanup carries on when it enters again.
void Node::onExit() {
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// --- Drawing ----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Hides the whole subtree, since the children are visited only from here. The displayed
    // opacity and colour keep their values from the last visible visit.
    if (!visible_) {
        return;
    }
    // The product is computed as int, so it cannot overflow a byte: 128 under 128 gives 16384 /
    // 255 = 64, rounded down.
    displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = {static_cast<std::uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<std::uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<std::uint8_t>(color_.b * parentColor.b / 255)};
    const AffineTransform world = parentToWorld.after(getNodeToParentTransform());
    // Without cascading the children start again from full opacity, free of this node's value and
    // of its ancestors' too.
    const std::uint8_t passOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    const Color3B passColor = cascadeColor_ ? displayedColor_ : Color3B::WHITE;

    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Relies on the sort just done: all negative z come first. Children of z -1, 0 and 2 are drawn
    // as -1, this node, 0, 2.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        children_[i]->visit(renderer, world, passOpacity, passColor);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world, passOpacity, passColor);
    }
}

std::string Node::getDescription() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns memory from malloc, so it has to be freed with std::free, not delete.
    // If it fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only the class name, without its namespaces.
    if (auto pos = name.rfind("::"); pos != std::string::npos) {
        // Cuts after the last separator: "engine::Layer" becomes "Layer".
        name = name.substr(pos + 2);
    }
    return name;
}

}  // namespace engine
