/*
 * Scrolls an inner container vertically inside a clipped view. Children are handed to that
 * container, and scrolling is nothing but a change of its y position. Touches, whether on the view
 * itself or passed up by child widgets through interceptTouchEvent(), meet in handleTouch(), which
 * drags the content and measures its speed. On lifting the finger, release() starts a glide or a
 * return to the nearest edge, and update() advances that motion each frame. At most one of gliding
 * and autoscrolling runs at a time, and a new touch stops both.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/events/Touch.h"

namespace engine::ui {
namespace {

// Velocity is read from the finger's last tenth of a second.
constexpr double kVelocityWindow = 0.1;
// Serves twice: a slower release starts no glide, and a glide that decays below it ends.
constexpr float kMinGlideSpeed = 10.0f;
constexpr float kMaxGlideSpeed = 4000.0f;
// Per-second decay rates of the glide, in range and past an edge.
constexpr float kGlideDecay = 4.0f;
constexpr float kOvershootDecay = 30.0f;
// Past an edge the content follows the finger at this rate.
constexpr float kPullResistance = 0.5f;

double now() { return Director::getInstance().getTotalTime(); }

}  // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    Layout::init();
    setTouchEnabled(true);
    setClippingEnabled(true);
    inner_ = Layout::create();
    // Must be the base version, as this class's addChild() would add the container to itself.
    Layout::addChild(inner_.get(), 0);
    return true;
}

// The position at which the content's top meets the view's top. A view 300 high with content 1000
// high gives -700; raising y from there shows what lies further down.
float ScrollView::getMinInnerY() const { return getContentSize().height - inner_->getContentSize().height; }

// std::clamp needs its lower bound not to exceed the upper. The two size setters help keep this so
// by never leaving the container smaller than the view.
float ScrollView::clampY(float y) const { return std::clamp(y, getMinInnerY(), getMaxInnerY()); }

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    // Distance from the view's top to the content's top, kept across the change.
    const float topGap = view.height - (inner_->getPositionY() + old.height);
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    inner_->setContentSize(grown);
    // Content 1000 high at y = -700 in a view of 300 has a top gap of 0; grown to 1200 it moves to
    // -900 and still shows its top. The position is set directly, so no Scrolling event is sent.
    inner_->setPosition(0.0f, clampY(view.height - grown.height - topGap));
}

void ScrollView::setContentSize(const Size& size) {
    const Size view = getContentSize();
    // Measured before the base class takes the new size. inner_ can still be null here, because
    // init() runs the base setup before making the container.
    const float topGap = view.height - (inner_ ? inner_->getPositionY() + inner_->getContentSize().height : 0.0f);
    Layout::setContentSize(size);
    if (inner_) {
        const Size old = inner_->getContentSize();
        // The container grows with the view when needed but doesn't shrink with it.
        const Size grown(std::max(old.width, size.width), std::max(old.height, size.height));
        inner_->setContentSize(grown);
        inner_->setPosition(0.0f, clampY(size.height - grown.height - topGap));
    }
}

void ScrollView::jumpToTop() {
    stopMotion();
    moveInnerTo(getMinInnerY());
}

void ScrollView::jumpToBottom() {
    stopMotion();
    moveInnerTo(getMaxInnerY());
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    if (seconds <= 0.0f) {
        jumpToTop();
    } else {
        startAutoscroll(getMinInnerY(), seconds, attenuated);
    }
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    if (seconds <= 0.0f) {
        jumpToBottom();
    } else {
        startAutoscroll(getMaxInnerY(), seconds, attenuated);
    }
}

bool ScrollView::isScrolling() const { return dragging_ || gliding_ || autoscrolling_; }

void ScrollView::addChild(Node* child) { addChild(child, child != nullptr ? child->getLocalZOrder() : 0); }

void ScrollView::addChild(Node* child, int localZOrder) {
    if (inner_) {
        inner_->addChild(child, localZOrder);
    } else {
        Layout::addChild(child, localZOrder);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (inner_) {
        inner_->addChild(child, localZOrder, tag);
    } else {
        Layout::addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (inner_) {
        inner_->addChild(child, localZOrder, name);
    } else {
        Layout::addChild(child, localZOrder, name);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The inner container can't be removed this way, since nearly every method here relies on it.
    if (child == nullptr || child == inner_.get()) {
        return;
    }
    if (child->getParent() == inner_.get()) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

// Empties the inner container but keeps the container itself.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_) {
        inner_->removeAllChildrenWithCleanup(cleanup);
    }
}

void ScrollView::onExit() {
    // Forgets the finger, as its end may not be reported once the view has left the scene; a stale
    // id would block other fingers.
    touchId_ = -1;
    dragging_ = false;
    samples_.clear();
    Layout::onExit();
}

void ScrollView::onEnter() {
    Layout::onEnter();
    if (!isUpdateScheduled()) {
        scheduleUpdate();
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    handleTouch(TouchEventType::Began, this, touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleTouch(TouchEventType::Moved, this, touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleTouch(TouchEventType::Ended, this, touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleTouch(TouchEventType::Canceled, this, touch);
}

// Handles touches that began on a child widget. The sender is then the child, which lets
// handleTouch() take the touch away from it when a drag starts.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (isEnabled() && isTouchEnabled()) {
        handleTouch(type, sender, touch);
    }
}

void ScrollView::handleTouch(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began:
            // One finger scrolls at a time. The same id again means the old
            // touch ended unseen (its widget left the tree).
            if (touchId_ >= 0 && touchId_ != touch->getId()) {
                return;
            }
            touchId_ = touch->getId();
            dragging_ = false;
            samples_.clear();
            // Touching moving content catches it where it is.
            stopMotion();
            return;
        case TouchEventType::Moved: {
            if (touch->getId() != touchId_) {
                return;
            }
            if (!dragging_) {
                // Until the finger has gone beyond the threshold the touch still belongs to the
                // sender, so a slightly shaky tap on a child isn't turned into a scroll.
                if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold) {
                    return;
                }
                dragging_ = true;
                if (sender != this) {
                    sender->cancelTouchForParent();
                }
            }
            // Both points are converted to node space, so the content keeps up with the finger
            // even if the view is scaled.
            const float dy =
                convertToNodeSpace(touch->getLocation()).y - convertToNodeSpace(touch->getPreviousLocation()).y;
            const float y = inner_->getPositionY();
            const float lo = getMinInnerY(), hi = getMaxInnerY();
            float next = y + dy;
            if (!bounce_) {
                next = std::clamp(next, lo, hi);
            } else if (next > hi && dy > 0.0f) {
                // Only the part beyond the edge is slowed. With hi = 0, a move of 30 from y = -10
                // ends at 10, and another 30 from there ends at 25. Moving back towards the range
                // runs at full rate.
                next = y >= hi ? y + dy * kPullResistance : hi + (next - hi) * kPullResistance;
            } else if (next < lo && dy < 0.0f) {
                next = y <= lo ? y + dy * kPullResistance : lo + (next - lo) * kPullResistance;
            }
            moveInnerTo(next);
            const double t = now();
            samples_.push_back({t, next});
            // Old samples are dropped, but two are kept so that a speed can still be worked out.
            while (samples_.size() > 2 && samples_.front().time < t - kVelocityWindow) {
                samples_.pop_front();
            }
            return;
        }
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            if (touch->getId() != touchId_) {
                return;
            }
            touchId_ = -1;
            const bool wasDragging = dragging_;
            dragging_ = false;
            velocity_ = 0.0f;
            if (wasDragging && samples_.size() >= 2) {
                const Sample& first = samples_.front();
                const Sample& last = samples_.back();
                const double span = last.time - first.time;
                // A finger that rested before lifting has an old last sample and gives no speed.
                // Otherwise 40 units in 0.08 seconds make 500 units per second.
                if (span > 0.0 && last.time >= now() - kVelocityWindow) {
                    velocity_ = static_cast<float>((last.y - first.y) / span);
                }
            }
            samples_.clear();
            release();
            return;
    }
}

// Beyond an edge the content is sent back there and the measured speed is ignored; within range it
// glides if inertia is on and the speed is high enough.
void ScrollView::release() {
    const float y = inner_->getPositionY();
    const float lo = getMinInnerY(), hi = getMaxInnerY();
    if (y < lo || y > hi) {
        gliding_ = false;
        startAutoscroll(y < lo ? lo : hi, kBounceBackTime, true);
        emit(y < lo ? EventType::BounceTop : EventType::BounceBottom);
        return;
    }
    if (inertia_ && std::fabs(velocity_) > kMinGlideSpeed) {
        velocity_ = std::clamp(velocity_, -kMaxGlideSpeed, kMaxGlideSpeed);
        gliding_ = true;
    }
}

void ScrollView::update(float dt) {
    if (gliding_) {
        const float lo = getMinInnerY(), hi = getMaxInnerY();
        float y = inner_->getPositionY() + velocity_ * dt;
        const bool outside = y < lo || y > hi;
        if (outside && !bounce_) {
            y = std::clamp(y, lo, hi);
            gliding_ = false;
        } else {
            // Exponential decay makes the slowdown independent of the frame rate. Over 0.1 seconds
            // about 67% of the speed remains in range, but only 5% past an edge.
            velocity_ *= std::exp(-(outside ? kOvershootDecay : kGlideDecay) * dt);
            if (std::fabs(velocity_) < kMinGlideSpeed) {
                gliding_ = false;
            }
        }
        moveInnerTo(y);
        if (!gliding_) {
            velocity_ = 0.0f;
            if (outside && bounce_) {
                // AutoscrollEnded isn't sent yet; it follows when the return to the edge has
                // finished.
                release();
            } else {
                emit(EventType::AutoscrollEnded);
            }
        }
    } else if (autoscrolling_) {
        autoElapsed_ += dt;
        const float t = autoTime_ > 0.0f ? std::min(1.0f, static_cast<float>(autoElapsed_ / autoTime_)) : 1.0f;
        // Attenuated motion is a cubic ease-out: halfway through the time, 87.5% of the distance
        // is covered.
        const float eased = autoAttenuated_ ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
        if (t >= 1.0f) {
            // Cleared before any event goes out, so a scroll started from the callback isn't
            // cancelled afterwards. Moving to autoTo_ itself lands exactly on the target.
            autoscrolling_ = false;
            moveInnerTo(autoTo_);
            emit(EventType::AutoscrollEnded);
        } else {
            moveInnerTo(autoFrom_ + (autoTo_ - autoFrom_) * eased);
        }
    }
}

void ScrollView::startAutoscroll(float target, float seconds, bool attenuated) {
    gliding_ = false;
    autoscrolling_ = true;
    autoFrom_ = inner_->getPositionY();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0.0;
    autoAttenuated_ = attenuated;
}

void ScrollView::stopMotion() {
    gliding_ = false;
    autoscrolling_ = false;
    velocity_ = 0.0f;
}

// Sends Scrolling only when the position really changes, and holds x at 0.
void ScrollView::moveInnerTo(float y) {
    if (inner_->getPositionY() != y) {
        inner_->setPosition(0.0f, y);
        emit(EventType::Scrolling);
    }
}

void ScrollView::emit(EventType type) {
    if (eventCallback_) {
        // Calls a copy, so the callback may replace or clear eventCallback_ while it runs.
        auto callback = eventCallback_;
        callback(this, type);
    }
}

}  // namespace engine::ui
