#pragma once
// A vertical scroll view: a clipped window onto an inner container that the
// finger drags up and down. Children added to the view go into the inner
// container. A touch that starts on a child button and moves more than
// kDragThreshold design points becomes a scroll: the button gets a cancel
// and no click; a short tap clicks the button.
//
// The inner container is at least as big as the view. Its y runs from
// view height - inner height (top of the content at the top of the view) to
// 0 (bottom of the content at the bottom). With bounce on, a drag can pull
// past an edge (at half speed) and the content springs back when released.

#include <deque>
#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { Vertical };
    enum class EventType { Scrolling, BounceTop, BounceBottom, AutoscrollEnded };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kDragThreshold = 10.0f;
    // Seconds the content takes to spring back to an edge.
    static constexpr float kBounceBackTime = 0.25f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_.get(); }
    // Grown to the view's size where smaller; the content's top stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Vec2 getInnerContainerPosition() const;
    // The view's size; the inner container is kept at least this big.
    void setContentSize(const Size& size) override;

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    void jumpToTop();
    void jumpToBottom();
    // Glides there over `seconds` (easing out); 0 jumps.
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);

    // The finger moves the content now.
    bool isDragging() const { return dragging_; }
    // Dragging, gliding, springing back or scrolling to an edge.
    bool isScrolling() const;
    // Lowest and highest y of the inner container.
    float getMinInnerY() const;
    float getMaxInnerY() const { return 0.0f; }

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool interceptsChildTouches() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    void handleTouch(TouchEventType type, Widget* sender, Touch* touch);
    void release();
    void moveInnerTo(float y);
    void startAutoscroll(float target, float seconds, bool attenuated);
    void stopMotion();
    void emit(EventType type);
    float clampY(float y) const;

    // Also held here so no tree change can free it under the view.
    RefPtr<Layout> inner_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    EventCallback eventCallback_;

    // Finger.
    int touchId_ = -1;
    bool dragging_ = false;
    struct Sample {
        double time;
        float y;
    };
    std::deque<Sample> samples_;

    // Motion after release.
    bool gliding_ = false;
    float velocity_ = 0.0f;
    bool autoscrolling_ = false;
    float autoFrom_ = 0.0f, autoTo_ = 0.0f, autoTime_ = 0.0f;
    double autoElapsed_ = 0.0;
    bool autoAttenuated_ = true;
};

}  // namespace engine::ui
