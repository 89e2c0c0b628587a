/*
 * Gives a scene node touch handling: while in the tree it has a listener that claims one touch at
 * a time and turns it into highlight changes, touch callbacks and a click. trackedTouch_ is the
 * claimed touch's id, negative when there is none. Before its own callback each stage goes to the
 * nearest ancestor that intercepts child touches. That ancestor can take the touch over with
 * cancelTouchForParent(), after which moves and the end are still passed up to it but no longer
 * reported by the widget.
 */
#include "engine/ui/Widget.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/ClippingNode.h"

namespace engine::ui {
namespace {

EventDispatcher& events() { return Director::getInstance().getEventDispatcher(); }

}  // namespace

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare `this`, so it must not stay with the dispatcher after the
    // widget is gone.
    if (listener_) {
        events().removeEventListener(listener_.get());
    }
}

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A touch already claimed stays tracked; onTouchEnded() checks enabled_ again and leaves out
    // the click.
    if (!enabled && highlighted_) {
        setHighlighted(false);
    }
}

void Widget::setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

void Widget::setBright(bool bright) {
    if (bright_ != bright) {
        bright_ = bright;
        onHighlightChanged();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    // Outside the tree there is no listener; installListener() applies the stored value on the
    // next entry.
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Widget::isTouchable(const Vec2& world) const {
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    // Starts at the parent, as a widget's own clipping limits its children and not itself.
    for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
        const auto* clipper = dynamic_cast<const Widget*>(n);
        if (clipper != nullptr && clipper->isClippingEnabled()) {
            const Size s = clipper->getContentSize();
            if (!Rect(0.0f, 0.0f, s.width, s.height).containsPoint(clipper->convertToNodeSpace(world))) {
                return false;
            }
        }
        // A clipping node shows its children inside its stencil; its box stands in for the shape.
        const auto* clipNode = dynamic_cast<const ClippingNode*>(n);
        if (clipNode != nullptr && !clipNode->isInverted()) {
            const Node* stencil = clipNode->getStencil();
            if (stencil == nullptr || !stencil->isVisible() ||
                !stencil->getBoundingBox().containsPoint(clipNode->convertToNodeSpace(world))) {
                return false;
            }
        }
    }
    return hitTest(world);
}

bool Widget::hitTest(const Vec2& world) const {
    const Rect box = getBoundingBox();
    if (!(box.size.width > 0.0f) || !(box.size.height > 0.0f)) {
        return false;
    }
    // The bounding box is in the parent's space, so the point is brought there and not into the
    // widget's own space.
    const Vec2 p = getParent() != nullptr ? getParent()->convertToNodeSpace(world) : world;
    return box.containsPoint(p);
}

void Widget::onEnter() {
    Node::onEnter();
    installListener();
}

void Widget::onExit() {
    if (listener_) {
        events().removeEventListener(listener_.get());
        listener_.reset();
    }
    // With the listener gone no end will arrive for this touch, so its state is cleared here. The
    // touch callback gets no Canceled event.
    if (trackedTouch_ >= 0) {
        trackedTouch_ = -1;
        takenOver_ = false;
        setHighlighted(false);
    }
    Node::onExit();
}

// A fresh listener per entry, so no claim survives a trip out of the tree.
void Widget::installListener() {
    if (listener_) {
        events().removeEventListener(listener_.get());
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) {
        if (t->getId() == trackedTouch_)
            onTouchMoved(t, e);
    };
    listener_->onTouchEnded = [this](Touch* t, Event* e) {
        if (t->getId() == trackedTouch_)
            onTouchEnded(t, e);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) {
        if (t->getId() == trackedTouch_)
            onTouchCancelled(t, e);
    };
    events().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is tracked.
    if (!enabled_ || !touchEnabled_ || trackedTouch_ >= 0 || !isTouchable(touch->getLocation())) {
        return false;
    }
    // Interceptors and callbacks may release the widget, so the touch handlers keep a reference
    // until they return.
    RefPtr<Widget> keep(this);
    trackedTouch_ = touch->getId();
    takenOver_ = false;
    touchBegan_ = touch->getLocation();
    setHighlighted(true);
    propagate(TouchEventType::Began, touch);
    emitTouch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    propagate(TouchEventType::Moved, touch);
    // Checked after propagate(), since the ancestor may have taken the touch over during that very
    // call.
    if (takenOver_) {
        return;
    }
    // Sliding off the widget removes the highlight and sliding back restores it, without ending
    // the touch.
    setHighlighted(isTouchable(touchMoved_));
    emitTouch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    // Cleared before the ancestor hears of the end, so a cancelTouchForParent() made from there
    // does nothing.
    trackedTouch_ = -1;
    propagate(TouchEventType::Ended, touch);
    if (takenOver_) {
        takenOver_ = false;
        return;
    }
    // Read before the callbacks, because the Ended callback may move or hide the widget. enabled_
    // is read after them, so a callback that disables the widget also prevents the click.
    const bool inside = isTouchable(touchEnded_);
    setHighlighted(false);
    emitTouch(TouchEventType::Ended);
    if (inside && enabled_) {
        onClick();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    trackedTouch_ = -1;
    propagate(TouchEventType::Canceled, touch);
    if (takenOver_) {
        takenOver_ = false;
        return;
    }
    setHighlighted(false);
    emitTouch(TouchEventType::Canceled);
}

void Widget::onClick() {
    if (clickCallback_) {
        auto callback = clickCallback_;
        callback(this);
    }
}

void Widget::cancelTouchForParent() {
    if (trackedTouch_ < 0 || takenOver_) {
        return;
    }
    // Set before the callbacks, so a nested call returns at the guard. trackedTouch_ is left
    // alone, which lets later events of this touch still reach the ancestor.
    takenOver_ = true;
    setHighlighted(false);
    emitTouch(TouchEventType::Canceled);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::setHighlighted(bool on) {
    if (highlighted_ != on) {
        // Stored before the notice, so onHighlightChanged() sees the new state; setting the same
        // value again notifies no one.
        highlighted_ = on;
        onHighlightChanged();
    }
}

void Widget::emitTouch(TouchEventType type) {
    if (touchCallback_) {
        auto callback = touchCallback_;
        callback(this, type);
    }
}

Widget* Widget::interceptingAncestor() const {
    for (Node* n = getParent(); n != nullptr; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        // The search stops at the nearest interceptor; one further out is not told.
        if (w != nullptr && w->interceptsChildTouches()) {
            return w;
        }
    }
    return nullptr;
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (Widget* ancestor = interceptingAncestor()) {
        RefPtr<Widget> keep(ancestor);
        ancestor->interceptTouchEvent(type, this, touch);
    }
}

}  // namespace engine::ui
