/*
 * Turns dots, segments, polygons and rectangles into coloured triangles kept in node space. The
 * shape methods append to triangles_, which stays until clear(), so later shapes lie on top of
 * earlier ones. draw() goes through the list each time it runs, applying the current transform,
 * tint and opacity to fresh vertices, and leaves the stored triangles unchanged.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Ref.h"
#include "render/drawables/PolygonTriangulation.h"
#include "render/drawables/VertexColor.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// uint16 indices: at most this many vertices per call.
constexpr std::size_t kMaxVerticesPerCall = 65535 / 3 * 3;

// Enough edges that a curve looks round at its size, without waste.
int arcSegments(float radius, float sweepRadians) {
    // One edge per two units of arc length, within 8 to 128. A full circle of radius 10 is about
    // 62.8 long and gets 32 edges; radius 1 would need 4 and gets 8.
    const float perimeter = std::abs(radius * sweepRadians);
    return std::clamp(static_cast<int>(std::ceil(perimeter / 2.0f)), 8, 128);
}

// Points of an arc around `center`, both ends included.
void appendArc(std::vector<Vec2>& out, Vec2 center, float radius, float from, float sweep) {
    const int n = arcSegments(radius, sweep);
    for (int i = 0; i <= n; ++i) {
        const float a = from + sweep * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

}  // namespace

DrawNode* DrawNode::create() { return makeAutoreleased<DrawNode>(); }

// Makes one triangle per outline edge, and the modulo joins the last point to the first. Each
// outline point must be visible from the center, or triangles would overlap.
void DrawNode::addFan(const std::vector<Vec2>& outline, Vec2 center, const Color4F& color) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        triangles_.push_back({center, outline[i], outline[(i + 1) % outline.size()], color});
    }
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (!(radius > 0.0f)) {
        return;
    }
    std::vector<Vec2> outline;
    appendArc(outline, center, radius, 0.0f, 2.0f * kPi);
    outline.pop_back();  // the last point repeats the first
    addFan(outline, center, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0.0f)) {
        return;
    }
    // Equal end points give no direction to build the caps from, so the segment becomes a dot.
    if (from.distance(to) <= 0.0f) {
        drawDot(from, radius, color);
        return;
    }
    // A capsule is convex: one fan from its middle covers it without overlap,
    // so a translucent segment blends evenly.
    const Vec2 d = to - from;
    // Each half circle starts at right angles to the heading, and the fan closes the straight
    // sides. From (0,0) to (10,0) with radius 2, the first arc runs from (10,-2) to (10,2) and the
    // second from (0,2) to (0,-2).
    const float heading = std::atan2(d.y, d.x);
    std::vector<Vec2> outline;
    appendArc(outline, to, radius, heading - kPi / 2.0f, kPi);
    appendArc(outline, from, radius, heading + kPi / 2.0f, kPi);
    addFan(outline, (from + to) * 0.5f, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (points.size() < 2) {
        return;
    }
    // The fill goes in before the border so that the border is drawn over it.
    if (points.size() >= 3 && fill.a > 0.0f) {
        for (const auto& t : drawables::triangulatePolygon(points)) {
            triangles_.push_back({points[t[0]], points[t[1]], points[t[2]], fill});
        }
    }
    if (borderWidth > 0.0f && borderColor.a > 0.0f) {
        // Two points have a single edge; closing the loop would draw it twice and darken a
        // translucent border.
        const std::size_t edges = points.size() == 2 ? 1 : points.size();
        for (std::size_t i = 0; i < edges; ++i) {
            drawSegment(points[i], points[(i + 1) % points.size()], borderWidth * 0.5f, borderColor);
        }
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 a = origin;
    const Vec2 b{destination.x, origin.y};
    const Vec2 c = destination;
    const Vec2 d{origin.x, destination.y};
    triangles_.push_back({a, b, c, color});
    triangles_.push_back({a, c, d, color});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The fill has alpha 0, so drawPolygon adds just the border, one unit wide and centered on the
    // edges.
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}},
                Color4F{0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, color);
}

void DrawNode::clear() { triangles_.clear(); }

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (triangles_.empty()) {
        return;
    }
    const Color3B tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    // The step is a multiple of 3, so no triangle is split between calls. With 22000 triangles
    // (66000 vertices) the first call takes 65535 vertices and the second 465.
    for (std::size_t first = 0; first < triangles_.size() * 3; first += kMaxVerticesPerCall) {
        const std::size_t count = std::min(kMaxVerticesPerCall, triangles_.size() * 3 - first);
        // Indices count from 0 within each call, so the vertices must restart with them; the
        // highest index is then 65534 and fits 16 bits.
        vertices_.clear();
        indices_.clear();
        for (std::size_t v = first; v < first + count; v += 3) {
            const Triangle& t = triangles_[v / 3];
            const Color4B c = drawables::premultiplied(t.color, tint, opacity);
            for (Vec2 p : {t.a, t.b, t.c}) {
                indices_.push_back(static_cast<std::uint16_t>(vertices_.size()));
                vertices_.push_back({nodeToWorld.apply(p), c, {}});
            }
        }
        renderer.drawTriangles(nullptr, blend_, nullptr, vertices_, indices_);
    }
}

}  // namespace engine
