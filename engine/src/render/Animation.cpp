/*
 * Animation is a list of frames with delays in units, and Animate plays it on a Sprite.
 * Animate::init turns the delays into start positions, startWithTarget remembers how the sprite
 * looked, update maps progress from 0 to 1 onto a frame, and stop puts the old look back if the
 * animation asks for it. Delays stay in units throughout; the seconds per unit matter only for the
 * total duration and the rounding slack.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
constexpr const char* kTag = "Animation";
// Float frame sizes: 30 frames of 1/60 s must reach a frame that starts at 0.5 s.
constexpr double kSlackSeconds = 1e-5;
}  // namespace

Animation* Animation::create(float delayPerUnit, unsigned loops) {
    return makeAutoreleased<Animation>(delayPerUnit, loops);
}

bool Animation::init(float delayPerUnit, unsigned loops) {
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (texture == nullptr) {
        const std::string message = "animation frame '" + file + "' not found";
        // Separates a file that does not exist from one that is there but gave no texture.
        if (FileUtils::instance().fullPathForFilename(file).empty()) {
            log::missingAsset(kTag, "frame:" + file, message);
        } else {
            log::warningOnce(kTag, "frame:" + file, message);
        }
        // The placeholder keeps the frame in the list, so the timing of the others does not shift.
        texture = Sprite::placeholderTexture(file);
    }
    addFrame({texture, Rect(), 1.0f, file});
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture != nullptr) {
        addFrame({texture, rect, 1.0f, {}});
    }
}

// Frames without a texture are left out, so the list holds none that show() could not display.
void Animation::addFrame(const AnimationFrame& frame) {
    if (frame.texture) {
        frames_.push_back(frame);
    }
}

float Animation::getTotalDelayUnits() const {
    float units = 0.0f;
    for (const auto& f : frames_) {
        // Negative delays count as zero, as in Animate::init; the two must agree for update to
        // find the right frame.
        units += std::max(0.0f, f.delayUnits);
    }
    return units;
}

// The copy has its own frame list, but the textures are shared.
Animation* Animation::clone() const {
    Animation* copy = create(delayPerUnit_, loops_);
    copy->frames_ = frames_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

Animate* Animate::create(Animation* animation) { return makeAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (animation == nullptr) {
        return false;
    }
    animation_ = animation;
    float at = 0.0f;
    // Delays of 1, 2 and 1 give starts of 0, 1 and 3. They are computed once, so the animation's
    // frames should not change while this action uses it.
    for (const auto& f : animation->getFrames()) {
        starts_.push_back(at);
        at += std::max(0.0f, f.delayUnits);
    }
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A target that is not a Sprite leaves this null, and update and stop then leave the target
    // alone.
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update is sure to show one.
    current_ = -1;
    if (sprite_ != nullptr) {
        originalTexture_ = sprite_->getTexture();
        originalRect_ = sprite_->getTextureRect();
    }
}

void Animate::show(std::size_t index) {
    const AnimationFrame& frame = animation_->getFrames()[index];
    sprite_->setTexture(frame.texture.get());
    // A rect without a positive size names no region, and no texture rect is set for it.
    if (frame.rect.size.width > 0.0f && frame.rect.size.height > 0.0f) {
        sprite_->setTextureRect(frame.rect);
    }
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (sprite_ == nullptr || frames.empty()) {
        return;
    }
    const unsigned loops = std::max(1u, animation_->getLoops());
    const double units = animation_->getTotalDelayUnits();
    // The last frame stands when t has reached 1 or when all delays are zero.
    std::size_t index = frames.size() - 1;
    if (t < 1.0f && units > 0.0) {
        // The lower bound keeps the division below from dividing by zero.
        const double delay = std::max(1e-9, static_cast<double>(animation_->getDelayPerUnit()));
        const double slack = kSlackSeconds / delay;
        // With delays 1, 2, 1 and two loops, t = 0.625 gives position 5 of 8. That is loop 1 with
        // 1 unit gone, the first start beyond it is 3, and the frame before that one, index 1, is
        // shown.
        const double position = static_cast<double>(t) * loops * units;
        const int loop =
            std::min(static_cast<int>(std::floor((position + slack) / units)), static_cast<int>(loops) - 1);
        const double within = position - loop * units + slack;
        // upper_bound finds the first frame that starts later. Where a zero delay makes two frames
        // share a start, the later one is chosen.
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), within);
        index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (after - starts_.begin()) - 1));
    }
    // The sprite is touched only when the frame changes, not on each update.
    if (static_cast<int>(index) != current_) {
        show(index);
        current_ = static_cast<int>(index);
    }
}

void Animate::stop() {
    if (sprite_ != nullptr && animation_->getRestoreOriginalFrame() && originalTexture_) {
        sprite_->setTexture(originalTexture_.get());
        sprite_->setTextureRect(originalRect_);
    }
    // Cleared so that a further stop or update does not touch the sprite; startWithTarget sets it
    // again.
    sprite_ = nullptr;
    originalTexture_.reset();
    ActionInterval::stop();
}

// Copies the animation as well, so later changes to the original do not reach the clone.
Animate* Animate::clone() const { return create(animation_->clone()); }

// Builds a new animation with the frames in opposite order. Each frame keeps its own delay, so A
// for 1 unit then B for 2 becomes B for 2 then A for 1, and init computes new starts of 0 and 2.
Action* Animate::reverse() const {
    Animation* source = animation_.get();
    Animation* fresh = Animation::create(source->getDelayPerUnit(), source->getLoops());
    fresh->setRestoreOriginalFrame(source->getRestoreOriginalFrame());
    for (auto it = source->getFrames().rbegin(); it != source->getFrames().rend(); ++it) {
        fresh->addFrame(*it);
    }
    return create(fresh);
}

}  // namespace engine
