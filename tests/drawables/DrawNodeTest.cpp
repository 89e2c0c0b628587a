/*
 * Draws shapes into a DrawNode and checks the resulting triangles by geometry rather than by their
 * number or order. trisOf copies the node's triangles into the helper's type; coverage then counts
 * how many of them hold a test point, and area sums their sizes. Together these show where a shape
 * is filled and where it stops. Two tests also hand the node to a recording renderer and look at
 * what it submits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawableTestUtil.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;
using drawables_test::coverage;
using drawables_test::Tri;

namespace {

std::vector<Tri> trisOf(const DrawNode& node) {
    std::vector<Tri> out;
    for (const auto& t : node.getTriangles()) {
        out.push_back({t.a, t.b, t.c});
    }
    return out;
}

class DrawNodeTest : public ::testing::Test {
protected:
    testing_support::World world;
    RefPtr<DrawNode> node{DrawNode::create()};
};

}  // namespace

TEST_F(DrawNodeTest, SegmentHasRoundEndsCoveringItsEndPoints) {
    const Vec2 from{10, 20}, to{110, 70};
    const float r = 8;
    node->drawSegment(from, to, r, Color4F{1, 0, 0, 0.5f});
    const auto tris = trisOf(*node);
    const Vec2 dir = (to - from) / (to - from).length();
    const Vec2 side{-dir.y, dir.x};

    // A translucent segment must cover each inner point exactly once (points
    // picked off the fan's edges).
    const Vec2 nearFrom = from + dir * 0.31f + side * (r * 0.37f);
    const Vec2 nearTo = to - dir * 0.29f - side * (r * 0.41f);
    // With an overlap the translucent colour would blend twice at that spot. The points lie near
    // both ends, along the middle and, at 0.9 r, close to the long edges.
    for (Vec2 p : {nearFrom, nearTo, from + dir * 40.3f + side * (r * 0.9f), to - dir * 0.5f - side * (r * 0.9f)}) {
        EXPECT_EQ(coverage(tris, p), 1) << p.x << "," << p.y;
    }
    // Round caps reach r past each end along the line...
    EXPECT_EQ(coverage(tris, to + dir * (r * 0.95f)), 1);
    EXPECT_EQ(coverage(tris, from - dir * (r * 0.95f)), 1);
    EXPECT_EQ(coverage(tris, to + dir * (r * 1.1f)), 0);
    // ...but not into the corners a square end would fill.
    EXPECT_EQ(coverage(tris, to + dir * (r * 0.8f) + side * (r * 0.8f)), 0);
    // 0.8 r along and 0.8 r across is about 1.13 r from the end point, outside the round cap but
    // inside a square end.
    EXPECT_EQ(coverage(tris, from - dir * (r * 0.8f) - side * (r * 0.8f)), 0);
    // Close to a capsule's area.
    const float expected = (to - from).length() * 2 * r + 3.14159265f * r * r;
    // About 1789 for the strip, 111.8 long and 16 wide, plus 201 for the two half discs; 1 %
    // leaves room for arcs built from straight edges.
    EXPECT_NEAR(drawables_test::area(tris), expected, expected * 0.01f);
}

TEST_F(DrawNodeTest, DotIsADiscOfItsRadius) {
    node->drawDot({50, 50}, 10, Color4F{0, 1, 0, 1});
    const auto tris = trisOf(*node);
    EXPECT_EQ(coverage(tris, {50, 50}) > 0, true);
    EXPECT_GT(coverage(tris, {59.5f, 50}), 0);
    EXPECT_EQ(coverage(tris, {50, 60.5f}), 0);
    EXPECT_EQ(coverage(tris, {57.5f, 57.5f}), 0);  // outside the circle, inside its square
    EXPECT_NEAR(drawables_test::area(tris), 3.14159265f * 100, 3.14f);
}

TEST_F(DrawNodeTest, ConcavePolygonLeavesItsNotchEmpty) {
    // An L shape, clockwise, to check the winding does not matter.
    const std::vector<Vec2> ell{{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}};
    node->drawPolygon(ell, Color4F{0, 0, 1, 1}, 0, Color4F{});
    const auto tris = trisOf(*node);
    // The sum counts overlaps twice, so 500 together with the empty notch below shows that the L
    // is filled without overlap.
    EXPECT_NEAR(drawables_test::area(tris), 30 * 10 + 10 * 20, 0.01f);
    EXPECT_EQ(coverage(tris, {20, 20}), 0);
    EXPECT_GT(coverage(tris, {5, 25}), 0);
    EXPECT_GT(coverage(tris, {25, 5}), 0);
}

TEST_F(DrawNodeTest, PolygonBorderAndRectOutlineFollowTheEdges) {
    node->drawRect({0, 0}, {40, 20}, Color4F{1, 1, 1, 1});
    auto tris = trisOf(*node);
    EXPECT_GT(coverage(tris, {20, 0}), 0);
    EXPECT_GT(coverage(tris, {40, 10}), 0);
    EXPECT_EQ(coverage(tris, {20, 10}), 0);  // the inside stays open

    // Shapes add up in the node; without this the outline's triangles would mix into the next
    // checks.
    node->clear();
    EXPECT_TRUE(node->getTriangles().empty());
    node->drawPolygon({{0, 0}, {40, 0}, {20, 30}}, Color4F{1, 0, 0, 1}, 4, Color4F{0, 0, 0, 1});
    tris = trisOf(*node);
    EXPECT_GT(coverage(tris, {20, -1.5f}), 0);  // half the border lies outside
    EXPECT_EQ(coverage(tris, {20, -2.5f}), 0);
}

TEST_F(DrawNodeTest, DrawsEverythingInOneCallInWorldSpacePremultiplied) {
    // The rectangle goes first because the colour check below reads the vertex of the first index
    // and expects this shape's colour.
    node->drawSolidRect({0, 0}, {10, 10}, Color4F{1, 0.5f, 0, 0.5f});
    node->drawDot({30, 30}, 5, Color4F{0, 0, 1, 1});
    node->setPosition(100, 200);
    node->setOpacity(128);
    drawables_test::RecordingRenderer renderer;
    node->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.texture, nullptr);
    EXPECT_EQ(call.blend, BlendFunc{});  // premultiplied
    EXPECT_EQ(call.indices.size(), node->getTriangles().size() * 3);
    const auto tris = drawables_test::trianglesOf(call);
    EXPECT_GT(coverage(tris, {105, 205}), 0);
    EXPECT_EQ(coverage(tris, {5, 5}), 0);
    // Alpha 0.5 at opacity 128: about a quarter; colour premultiplied by it.
    const Color4B c = call.vertices[call.indices[0]].color;
    // 0.5 * 128 / 255 is 0.251, which is 64 of 255; red at 1 gives 64 and green at 0.5 gives 32.
    EXPECT_NEAR(c.a, 64, 1);
    EXPECT_NEAR(c.r, 64, 1);
    EXPECT_NEAR(c.g, 32, 1);
    EXPECT_EQ(c.b, 0);
}

TEST_F(DrawNodeTest, DegenerateShapesAddNothingOrADot) {
    node->drawDot({0, 0}, 0, Color4F{});
    node->drawSegment({0, 0}, {10, 0}, -1, Color4F{});
    node->drawPolygon({{1, 1}}, Color4F{}, 1, Color4F{});
    EXPECT_TRUE(node->getTriangles().empty());
    // Such a segment has no direction to lay a strip along; it must still leave a disc of radius
    // 3, which reaches the point 2.5 to the right.
    node->drawSegment({5, 5}, {5, 5}, 3, Color4F{});
    EXPECT_GT(coverage(trisOf(*node), {7.5f, 5}), 0);
    // Collinear points do not hang the triangulation.
    node->drawPolygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}}, Color4F{1, 1, 1, 1}, 0, Color4F{});
    drawables_test::RecordingRenderer renderer;
    node->draw(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.calls.size(), 1u);
}
