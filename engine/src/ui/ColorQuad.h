#pragma once
// Untextured quads with a colour per corner, for backgrounds and the
// colour picker's gradients.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

struct CornerColors {
    // Straight alpha: bottom left, bottom right, top left, top right.
    Color4F bl, br, tl, tr;
};

// `rect` in node space; colours are faded by `opacity` and premultiplied.
void drawColorQuad(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const CornerColors& colors,
                   std::uint8_t opacity);
void drawColorQuad(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const Color4F& color,
                   std::uint8_t opacity);

}  // namespace engine::ui
