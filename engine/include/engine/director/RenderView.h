#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Scene;

// Where frames go: a window, an off-screen surface, or nothing in tests.
class RenderView : public Ref {
public:
    // The drawable size in pixels.
    virtual Size getFrameSize() const = 0;
    // Called once per frame at the render step; a headless view may draw only
    // when something needs pixels.
    virtual void renderFrame(Scene* runningScene) = 0;
};

}  // namespace engine
