#pragma once
// The base of the touchable controls. A widget claims a touch that begins on
// it through a one-by-one listener and swallows it, so layers below do not
// see it. A scroll view above it in the tree may take a claimed touch over
// (the finger started a drag): the widget then gets a cancel and no click.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // A disabled widget claims no touch (it passes to what lies below).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Bright off shows the disabled look (where a widget has one).
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // On while a claimed touch is down on the widget.
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // A touch that began on the widget and ended on it.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Whether a touch at `world` (design points) lands on this widget: the
    // widget and its ancestors visible, no clipping ancestor cutting the
    // point away, and the point in the widget's hit area.
    bool isTouchable(const Vec2& world) const;
    // The hit area alone: by default the bounding box in the parent's space
    // (a box of no size, such as at scale 0, is never hit).
    virtual bool hitTest(const Vec2& world) const;
    // Layouts that clip their children cut touches away outside their
    // rectangle; a clipping node ancestor, outside its stencil's box.
    virtual bool isClippingEnabled() const { return false; }

    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    void onEnter() override;
    void onExit() override;

    // An intercepting ancestor ends this widget's part in a touch it claimed:
    // the widget reports a cancel and will not click on that touch.
    void cancelTouchForParent();

protected:
    // Touch handling; subclasses extend these and call the base.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A claimed touch that ended on the widget.
    virtual void onClick();
    // The pressed look changed.
    virtual void onHighlightChanged() {}

    // A scroll view says yes: it sees every touch its descendants claim.
    virtual bool interceptsChildTouches() const { return false; }
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void setHighlighted(bool on);
    void emitTouch(TouchEventType type);
    bool isTrackingTouch() const { return trackedTouch_ >= 0; }
    // True once an ancestor took the tracked touch over.
    bool isTouchTakenOver() const { return takenOver_; }

private:
    void propagate(TouchEventType type, Touch* touch);
    Widget* interceptingAncestor() const;
    void installListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    int trackedTouch_ = -1;
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool takenOver_ = false;
};

}  // namespace engine::ui
