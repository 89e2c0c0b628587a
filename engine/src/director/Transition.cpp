/*
 * Plays a change of scenes as a scene of its own. start() enters the incoming scene beside the
 * outgoing one, and update() adds up time until the duration is reached. onExit() takes out the
 * outgoing scene, and the incoming one too unless handOver() was called first.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/render/FadeOverlay.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (incoming == nullptr || !Scene::init()) {
        return false;
    }
    duration_ = std::max(0.0f, duration);
    in_ = incoming;
    return true;
}

void TransitionScene::start(Scene* outgoing) {
    out_ = outgoing;
    onEnter();
    if (out_) {
        out_->onExitTransitionDidStart();
    }
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    elapsed_ += dt;
    // The small allowance keeps rounding in the summed steps from costing an extra frame.
    if (elapsed_ + 1e-6 >= duration_) {
        finished_ = true;
        unscheduleUpdate();
    }
}

void TransitionScene::handOver() { handedOver_ = true; }

void TransitionScene::onExit() {
    Scene::onExit();
    // The running check keeps a scene that has already left from exiting twice.
    if (out_ && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
    out_.reset();
    if (!handedOver_ && in_ && in_->isRunning()) {
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (!handedOver_ && in_) {
        in_->cleanup();
    }
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return makeAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, Color3B color) {
    color_ = color;
    return initWithDuration(duration, scene);
}

float TransitionFade::overlayAlpha() const {
    if (duration_ <= 0.0f) {
        return 0.0f;
    }
    const double half = duration_ / 2.0;
    // Rises to 1 at the midpoint and falls again: with a duration of 2, the times 0.5, 1 and 1.5
    // give 0.5, 1 and 0.5.
    const double t = elapsed_ < half ? elapsed_ / half : 1.0 - (elapsed_ - half) / half;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

// The scenes change places at the midpoint, where the overlay's alpha is 1 and covers the switch.
Scene* TransitionFade::shownScene() const { return elapsed_ < duration_ / 2.0 ? out_.get() : in_.get(); }

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                           const Color3B& parentColor) {
    if (Scene* shown = shownScene()) {
        shown->visit(renderer, parentToWorld, parentOpacity, parentColor);
    }
    drawFadeOverlay(renderer, color_, overlayAlpha());
}

}  // namespace engine
