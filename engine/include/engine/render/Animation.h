#pragma once
// Frame animations: a list of pictures, each shown for its share of time,
// played on a sprite by the Animate action.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite;

struct AnimationFrame {
    RefPtr<Texture2D> texture;
    // In texture pixels, origin top left; no size: the whole texture.
    Rect rect;
    // Shown for delayUnits * the animation's delay per unit.
    float delayUnits = 1.0f;
    // The picture's file name, when it came from one.
    std::string fileName;
};

class Animation : public Ref {
public:
    static Animation* create(float delayPerUnit = 0.0f, unsigned loops = 1);
    bool init(float delayPerUnit, unsigned loops);

    // A whole picture file through the texture cache; a missing one shows
    // the sprite placeholder with its name (one warning per file).
    void addSpriteFrameWithFile(const std::string& file);
    // A rectangle of a texture (no size: the whole texture).
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect = {});
    void addFrame(const AnimationFrame& frame);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // When true the sprite gets its picture back when the animation ends or
    // stops; when false it keeps the last frame shown.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    Animation* clone() const;

private:
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite (any other target is left alone) over
// loops * the animation's duration, calling setTexture for each frame.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Action* reverse() const override;
    std::string getDescription() const override { return "Animate"; }
    Animation* getAnimation() const { return animation_.get(); }
    // The frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return current_; }

private:
    void show(std::size_t index);

    RefPtr<Animation> animation_;
    std::vector<float> starts_;  // in delay units, one per frame
    Sprite* sprite_ = nullptr;
    RefPtr<Texture2D> originalTexture_;
    Rect originalRect_;
    int current_ = -1;
};

}  // namespace engine
