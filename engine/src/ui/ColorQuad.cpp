/*
 * Turns a node-space rectangle and its corner colours into one quad for the renderer. Corners are
 * transformed to world space here, and colours are faded and premultiplied to match the blend mode
 * passed along.
 */
#include "ui/ColorQuad.h"

#include "engine/render/Renderer.h"
#include "render/drawables/VertexColor.h"

namespace engine::ui {

void drawColorQuad(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const CornerColors& colors,
                   std::uint8_t opacity) {
    // Empty or negative rectangles draw nothing, so callers needn't check sizes.
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f) {
        return;
    }
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMinX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMaxY()}};
    // Positions, colours and texture coordinates share one index order: bottom left, bottom right,
    // top left, top right. Changing one array alone would swap corners.
    const Color4F* c[4] = {&colors.bl, &colors.br, &colors.tl, &colors.tr};
    const Tex2F uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {nodeToWorld.apply(corners[i]), drawables::premultiplied(*c[i], Color3B::WHITE, opacity), uv[i]};
    }
    renderer.drawQuad(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, quad);
}

void drawColorQuad(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const Color4F& color,
                   std::uint8_t opacity) {
    drawColorQuad(renderer, nodeToWorld, rect, CornerColors{color, color, color, color}, opacity);
}

}  // namespace engine::ui
