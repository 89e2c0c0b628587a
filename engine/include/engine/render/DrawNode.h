#pragma once
// Shapes built on the CPU into one triangle list in the node's space and
// drawn with one call. Colours are straight alpha; they are premultiplied,
// and multiplied by the node's displayed colour and opacity, when drawn.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(const Vec2& center, float radius, const Color4F& color);
    // A thick line with round ends; `radius` is half its width.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A simple polygon (convex or not, either winding); a border of
    // `borderWidth` (half on each side of the outline) when above 0.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The outline of a rectangle, one point wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // What was built, in node space, colours as given (straight alpha).
    struct Triangle {
        Vec2 a, b, c;
        Color4F color;
    };
    const std::vector<Triangle>& getTriangles() const { return triangles_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void addFan(const std::vector<Vec2>& outline, Vec2 center, const Color4F& color);

    std::vector<Triangle> triangles_;
    BlendFunc blend_;
    // Reused between frames.
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace engine
