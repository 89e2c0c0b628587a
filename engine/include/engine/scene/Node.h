#pragma once
// The scene-graph node: transform state, children ordered by z, and the
// node's share of the director's scheduler, actions and event listeners.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    using Callback = std::function<void(float)>;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }
    // Nodes made and not yet destroyed, in or out of a tree (leak checks).
    static std::size_t getLiveCount();

    // --- Tree -------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (z, then arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in (nullptr when not under a scene).
    Scene* getScene() const;
    bool isRunning() const { return running_; }
    // Removed with cleanup and not added again: actions and callbacks it
    // is given would never run, so they are refused loudly.
    bool isCleanedUp() const { return cleanedUp_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }

    // --- State ------------------------------------------------------------
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    const Size& getContentSize() const { return size_; }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    // A uniform read returns the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setSkewX(float degrees) { skewX_ = degrees; }
    void setSkewY(float degrees) { skewY_ = degrees; }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Opacity is 8 bits: a written int keeps its low 8 bits.
    virtual void setOpacity(int opacity) { opacity_ = static_cast<std::uint8_t>(opacity & 0xff); }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    // With cascading on, this node's opacity and colour multiply into its children's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour as last drawn, after cascading from the parent.
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }

    // A layer-style node is placed by its lower-left corner whatever its
    // anchor; scale, rotation and skew still pivot about the anchor.
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Mirrors the node's picture (sprites draw it; other nodes keep the flag).
    virtual void setFlippedX(bool on) { flipX_ = on; }
    virtual void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // --- Geometry ---------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle through the local transform, as an axis-aligned
    // box in the parent's space (children not included).
    Rect getBoundingBox() const;

    // --- Actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Top-level actions only (a sequence counts once).
    std::size_t getNumberOfRunningActions() const;

    // --- Scheduler --------------------------------------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt) { (void)dt; }
    // Once after `delay` seconds (0: the next frame).
    void scheduleOnce(Callback callback, float delay, const std::string& key);
    // Every `interval` seconds, first after `delay`, `repeat` more times
    // after the first (REPEAT_FOREVER for no end).
    void schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(Callback callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
    }
    void unschedule(const std::string& key);
    // Timers and the update; actions keep running.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses and resumes this node's actions, timers, update and listeners.
    virtual void pause();
    virtual void resume();
    // Stops actions and callbacks of this node and its children.
    virtual void cleanup();

    // --- Life cycle (called by the tree) -----------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();

    // --- Drawing ----------------------------------------------------------
    // Draws this node and its children: negative z first, then the node,
    // then the rest. Hidden nodes draw nothing, children included.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                       const Color3B& parentColor);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
        (void)renderer;
        (void)nodeToWorld;
    }
    // The class name, for dumps and scene checks.
    virtual std::string getDescription() const;
    // The picture a node shows, for dumps (empty when none).
    virtual std::string getPictureName() const { return {}; }

    void sortChildrenIfNeeded() const;

protected:
    virtual void onChildAdded(Node* child) { (void)child; }

private:
    // Whether `child` may be added here; a misuse warning where not.
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int z);
    void reviveTree();
    void detachChild(std::size_t index, bool cleanup);

    mutable std::vector<Node*> children_;
    Node* parent_ = nullptr;
    mutable bool childrenDirty_ = false;
    int localZ_ = 0;
    std::uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    std::uint8_t displayedOpacity_ = 255;
    Color3B displayedColor_;
    bool running_ = false;
    bool cleanedUp_ = false;
    bool adopted_ = false;  // has been in a tree or run as a scene
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
