/*
 * Checks the box and coordinate maths of nodes, layers and rects against figures worked out by
 * hand. Each node case builds a node, sets its transform, then reads the box in the parent's space
 * or sends a point through a conversion. Expected values use a y axis that points up. Nearly all
 * rotated and inverted results are compared with a tolerance, while sums that floats hold exactly
 * are compared for equality.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;

namespace {

class Geometry : public ::testing::Test {
protected:
    testing_support::World world;
};

void expectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.getMinX(), x, eps);
    EXPECT_NEAR(r.getMinY(), y, eps);
    EXPECT_NEAR(r.size.width, w, eps);
    EXPECT_NEAR(r.size.height, h, eps);
}

}  // namespace

// With anchor (0.5, 0.5) the box is centred on the position. Scaled by (2, 0.5) the sides are 200
// and 25, so the corner is (200 - 100, 100 - 12.5) = (100, 87.5). At 45 degrees each half side is
// (50 + 25) * 0.7071 = 53.033.
TEST_F(Geometry, BoundingBoxUnderTransforms) {
    struct Case {
        const char* what;
        float scaleX, scaleY, rotation;
        float x, y, w, h;
    };
    // A 100 x 50 node at (200, 100), anchor at its centre.
    const Case cases[] = {
        {"plain", 1, 1, 0, 150, 75, 100, 50},
        {"scaled", 2, 0.5f, 0, 100, 87.5f, 200, 25},
        {"negative scale mirrors in place", -1, 1, 0, 150, 75, 100, 50},
        {"rotated 90 swaps the sides", 1, 1, 90, 175, 50, 50, 100},
        {"rotated 45 grows", 1, 1, 45, 200 - 53.033f, 100 - 53.033f, 106.066f, 106.066f},
        {"scale zero is a point at the position", 0, 0, 0, 200, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(200, 100);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.x, c.y, c.w, c.h);
    }
}

TEST_F(Geometry, RotationTurnsClockwiseOnScreen) {
    Node* n = Node::create();
    n->setRotation(90);
    // The local +x axis points down the screen after a clockwise quarter turn.
    const Vec2 p = n->convertToWorldSpace({10, 0});
    // The node has no parent and sits at the origin, so rotation alone moves the point. Down the
    // screen is negative y.
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, -10.0f, 1e-4f);
}

TEST_F(Geometry, HugePositionsKeepBoxesAndConversions) {
    Node* n = Node::create();
    n->setContentSize({10, 10});
    // Neighbouring floats are 1024 apart at this size, so adding a width of 10 rounds back to the
    // same number. The box may lose its width here, which is why only a finite width is asked for.
    n->setPosition(12345678848.0f, 0.0f);
    const Rect box = n->getBoundingBox();
    EXPECT_EQ(box.getMinX(), 12345678848.0f);
    EXPECT_TRUE(std::isfinite(box.size.width));
    EXPECT_FALSE(box.containsPoint({683, 384}));
    const Vec2 local = n->convertToNodeSpace({12345678848.0f, 5.0f});
    EXPECT_TRUE(std::isfinite(local.x));
    EXPECT_NEAR(local.y, 5.0f, 1e-3f);
}

TEST_F(Geometry, EdgesAreInclusive) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // The two rects share just the corner (10, 10), which counts as meeting.
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.01f, 0, 5, 5)));
    // A box of no size still meets what it touches.
    EXPECT_TRUE(r.intersectsRect(Rect(5, 5, 0, 0)));
}

TEST_F(Geometry, LayerIsPlacedByItsCornerButScalesAboutItsAnchor) {
    Layer* layer = Layer::create();  // 1366 x 768, anchor at the centre
    layer->setPosition(100, 50);
    // Were the position that of the centre anchor, the corner would land at (100 - 683, 50 - 384).
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(100, 50));

    // A banner-style squeeze: scaled in y about an anchor at the top edge.
    Layer* squeezed = Layer::create();
    squeezed->setAnchorPoint({0.5f, 1.0f});
    squeezed->setScaleY(0.9f);
    const Vec2 top = squeezed->convertToWorldSpace({683, 768});
    EXPECT_NEAR(top.y, 768.0f, 1e-3f);
    const Vec2 bottom = squeezed->convertToWorldSpace({683, 0});
    // The anchor holds y = 768 still and the height shrinks to 691.2, so the bottom edge rises to
    // 76.8.
    EXPECT_NEAR(bottom.y, 768.0f * 0.1f, 1e-3f);
    // Touches convert back through the full inverse.
    const Vec2 local = squeezed->convertToNodeSpace({683, 768.0f * 0.1f});
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_NEAR(local.x, 683.0f, 1e-3f);
}

TEST_F(Geometry, ConversionsChainThroughParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child);
    // The parent's scale applies to the child's position too: 100 + 2 * 10 = 120 on both axes.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(120, 120));
    const Vec2 back = child->convertToNodeSpace({120, 120});
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
    // The box stays in the parent's space and leaves children out.
    parent->setContentSize({5, 5});
    // The width is 5 * 2 = 10, with the parent's own scale included.
    EXPECT_FLOAT_EQ(parent->getBoundingBox().size.width, 10.0f);
}
