#pragma once
// The director owns the running scene, the frame and the shared engine parts.
//
// One frame, in this order:
//   1. drain the main-thread queue (HTTP answers, finished downloads), then
//      hand back the picture files written since (their save callbacks);
//   2. deliver queued input (touches and keys are dropped while a transition runs);
//   3. run the scheduler (updates, then timers), then the actions;
//   4. apply a pending scene change;
//   5. render through the view, if there is one;
//   6. drain the autorelease pool; when a scene was released this frame,
//      drop the cached textures nothing holds any more.

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class RenderView;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ExactFit };

// Who sizes the frames. On the manual clock (tests, the headless runner, the
// monkey) work done off the engine thread is waited for at the point of the
// frame where its result is taken, so that a seeded run replays exactly; on
// real time a result is taken by the first frame that finds it ready.
enum class FrameClock { Manual, RealTime };

class Director {
public:
    static Director& getInstance();

    // --- Scenes ---
    // Runs the first scene at once, without a transition.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the scene step of this frame; a later
    // request in the same frame wins. `scene` may be a transition.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    bool hasPendingScene() const { return static_cast<bool>(next_); }
    bool isTransitionRunning() const;

    // --- Frame ---
    void mainLoop(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // Asks the host loop to end the app.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    std::uint64_t getFrameCount() const { return frame_; }
    void setFrameClock(FrameClock clock) { clock_ = clock; }
    FrameClock getFrameClock() const { return clock_; }
    // Engine time: the sum of the frame sizes so far.
    double getTotalTime() const { return totalTime_; }

    // --- Sizes ---
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The window size in design points.
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // The drawable size in pixels (the design size without a view).
    Size getFrameSize() const;
    // A window pixel (origin top left) to design points (origin lower left).
    Vec2 frameToDesign(Vec2 pixel) const;

    void setRenderView(RenderView* view);
    RenderView* getRenderView() const { return view_.get(); }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    EventDispatcher& getEventDispatcher() { return *events_; }

    // A fresh world: scenes released, every timer, action and listener gone,
    // the frame count and time back to zero, the manual clock.
    void reset();

private:
    Director();
    ~Director();
    // True when the replacement released a scene.
    bool applyPendingScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<RenderView> view_;
    Size design_{1366.0f, 768.0f};
    bool designSet_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ended_ = false;
    double interval_ = 1.0 / 60.0;
    FrameClock clock_ = FrameClock::Manual;
    std::uint64_t frame_ = 0;
    double totalTime_ = 0.0;
};

}  // namespace engine
