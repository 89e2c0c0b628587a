#pragma once
// Scene transitions. While one runs, both scenes are in the tree: the old one
// keeps running until the switch completes, the new one has entered.

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    // Called by the director when the transition takes the stage.
    void start(Scene* outgoing);
    void update(float dt) override;
    void onExit() override;
    void cleanup() override;
    // Done: the director is asked to put the new scene in place.
    bool isFinished() const { return finished_; }
    // The director has handed the stage to the new scene.
    void handOver();

protected:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool finished_ = false;
    bool handedOver_ = false;
};

// Out to a colour (black by default) over the first half, in over the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::BLACK);
    bool init(float duration, Scene* scene, Color3B color);
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               const Color3B& parentColor) override;
    // Opacity of the colour over the scene now (0 to 1).
    float overlayAlpha() const;
    // The scene shown now: the old one in the first half, the new one after.
    Scene* shownScene() const;
    Color3B getColor() const { return color_; }

private:
    Color3B color_;
};

}  // namespace engine
