#pragma once
// Clips drawing to a node's rectangle with the GL scissor test while alive.
// Scissor rectangles are axis-aligned: a rotated node clips to its bounding
// box. Nested scopes clip to the overlap. Does nothing without a GL context
// or when drawing through another renderer.

#include "engine/base/Geometry.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class ScissorClip {
public:
    ScissorClip(Renderer& renderer, const AffineTransform& nodeToWorld, const Size& size);
    ~ScissorClip();
    ScissorClip(const ScissorClip&) = delete;
    ScissorClip& operator=(const ScissorClip&) = delete;

private:
    Renderer* renderer_ = nullptr;  // set while a scissor is pushed
};

}  // namespace engine::ui
