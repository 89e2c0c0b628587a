/*
 * Runs the frame loop and carries out scene changes. A replacement asked for while a scene runs
 * waits in next_ until applyPendingScene(), late in the frame, so the handlers, timers and actions
 * of that frame finish before the old scene is torn down. A fade is itself the running scene; once
 * it has finished, the loop queues its incoming scene and the same path completes the change.
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Check.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/RenderView.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

Director& Director::getInstance() {
    static Director director;
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (failIf(scene == nullptr, "Director", "runWithScene: no scene")) {
        return;
    }
    // With a scene already running this becomes a queued replacement; otherwise the scene is
    // entered at once, outside the frame loop.
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (failIf(scene == nullptr, "Director", "replaceScene: no scene") ||
        failIf(scene == running_.get(), "Director", "replaceScene: the scene is already running") ||
        failIf(scene->getParent() != nullptr, "Director", "replaceScene: the scene is a child of another node")) {
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Only recorded here, so a later call before the swap replaces this one.
    next_ = scene;
}

bool Director::isTransitionRunning() const { return dynamic_cast<TransitionScene*>(running_.get()) != nullptr; }

bool Director::applyPendingScene() {
    if (!next_) {
        return false;
    }
    // These handles keep both scenes alive through the callbacks below.
    RefPtr<Scene> old = running_;
    RefPtr<Scene> incoming = std::move(next_);
    next_.reset();
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    auto* newTransition = dynamic_cast<TransitionScene*>(incoming.get());

    // handOver() has to come before onExit() and cleanup(), which would otherwise take the
    // incoming scene down together with the fade.
    if (oldTransition != nullptr && oldTransition->isFinished() && incoming.get() == oldTransition->getInScene()) {
        // The fade is over: the new scene, already entered, takes the stage.
        oldTransition->handOver();
        running_ = incoming;
        oldTransition->onExit();
        oldTransition->cleanup();
        incoming->onEnterTransitionDidFinish();
        return true;
    }
    if (newTransition != nullptr) {
        running_ = incoming;
        newTransition->start(old.get());
        return false;  // the old scene plays in the fade until it ends
    }
    // A fade cut short by another request also leaves this way, and its onExit() takes out both of
    // its scenes.
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    return old != nullptr;
}

void Director::mainLoop(float dt) {
    // While this holds, queued input, posted work and autoreleased objects all wait for the next
    // full frame.
    if (ended_ || !animating_) {
        return;
    }
    ++frame_;
    totalTime_ += dt;
    scheduler_->beginFrame(frame_);
    actions_->beginFrame(frame_);

    // Posted work and input run before timers and actions, so what they change can show in this
    // frame's picture.
    MainThreadQueue::instance().drain();
    PngWriteQueue::instance().deliver(clock_ == FrameClock::Manual);
    events_->deliverQueued(running_.get(), isTransitionRunning());
    scheduler_->tick(dt, frame_);
    actions_->update(dt, frame_);
    // A scene requested during this frame has already filled next_ and wins over the fade's
    // incoming scene.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get()); t != nullptr && t->isFinished() && !next_) {
        next_ = t->getInScene();
    }
    const bool released = applyPendingScene();
    if (view_) {
        view_->renderFrame(running_.get());
    }
    // Drained after rendering, so objects autoreleased during the frame last until its picture is
    // done, and before the texture sweep, so their references are gone by then.
    AutoreleasePool::instance().drain();
    if (released) {
        // Pictures only the left scene showed; a scene that shows one again loads it again.
        TextureCache::instance().removeUnusedTextures();
    }
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy;  // exact fit: x and y stretch independently
    design_ = {width, height};
    designSet_ = true;
}

Size Director::getFrameSize() const { return view_ ? view_->getFrameSize() : design_; }

Vec2 Director::frameToDesign(Vec2 pixel) const {
    const Size frame = getFrameSize();
    if (frame.width <= 0.0f || frame.height <= 0.0f) {
        return {};
    }
    // Pixel y runs down and design y runs up, hence the flip. With a 1366 by 768 design in a 683
    // by 384 frame, pixel (0, 0) becomes (0, 768).
    return {pixel.x * design_.width / frame.width, (frame.height - pixel.y) * design_.height / frame.height};
}

void Director::setRenderView(RenderView* view) { view_ = view; }

void Director::reset() {
    // The old scene exits while the scheduler, the actions and the dispatcher it used still exist;
    // they are replaced further down.
    RefPtr<Scene> old = std::move(running_);
    running_.reset();
    next_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    old.reset();
    events_->clearQueue();
    events_->removeAllEventListeners();
    AutoreleasePool::instance().drain();
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    MainThreadQueue::instance().clear();
    PendingRenderWork::instance().clear();
    PngWriteQueue::instance().clear();
    view_.reset();
    design_ = {1366.0f, 768.0f};
    designSet_ = false;
    animating_ = true;
    displayStats_ = false;
    ended_ = false;
    interval_ = 1.0 / 60.0;
    clock_ = FrameClock::Manual;
    frame_ = 0;
    totalTime_ = 0.0;
    events_ = std::make_unique<EventDispatcher>();
}

}  // namespace engine
