/*
 * Checks which part of a sprite a progress timer shows, how it draws that part, and how actions
 * drive its percentage. The geometry tests turn the timer's vertices and indices into triangles in
 * a unit square, then compare area and sample points with hand-worked shapes. The drawing test
 * goes through a recording renderer, which shows the effect of anchor and position as well. The
 * action test puts the timer in a running scene, since there the percentage changes as the world
 * steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawableTestUtil.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;
using drawables_test::coverage;
using drawables_test::Tri;

namespace {

// Deliberately not square, so that mixing up width and height shows in the results.
constexpr float kW = 100, kH = 50;

class ProgressTimerTest : public ::testing::Test {
protected:
    // The picture is opaque white, four bytes per pixel. A failed ASSERT here keeps the test body
    // from running, so tests can use the timer without a null check.
    void SetUp() override {
        Image image(static_cast<int>(kW), static_cast<int>(kH),
                    std::vector<std::uint8_t>(static_cast<std::size_t>(kW * kH * 4), 255), true);
        texture = Texture2D::createWithImage(image);
        ASSERT_TRUE(texture);
        timer = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
        ASSERT_TRUE(timer);
    }
    // The visible triangles in the sprite's unit square.
    std::vector<Tri> unitTriangles() {
        // Dividing by the sprite's size maps positions to 0..1 with y up, so 12 o'clock is at y =
        // 1. Indices are read in threes; writing the bound as i + 2 avoids unsigned wrap-around
        // when the list is empty, as it is at 0 %.
        const auto& v = timer->getVertices();
        const auto& idx = timer->getIndices();
        std::vector<Tri> out;
        auto unit = [&](std::uint16_t i) { return Vec2{v[i].position.x / kW, v[i].position.y / kH}; };
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            out.push_back({unit(idx[i]), unit(idx[i + 1]), unit(idx[i + 2])});
        return out;
    }
    testing_support::World world;
    RefPtr<Texture2D> texture;
    // Most tests never add the timer to a scene, so this reference is what keeps it alive.
    RefPtr<ProgressTimer> timer;
};

}  // namespace

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    struct Case {
        float percentage;
        bool reverse;
        Vec2 point;  // in the unit square
        bool covered;
    };
    // Sample points sit close to the sweep's edges to catch small angle errors. At 62.5 % the
    // sweep is 225 degrees: {0.4, 0.05} lies at about 192 degrees from the centre and is covered,
    // {0.05, 0.4} at about 257 and is not.
    const Case cases[] = {
        // 25 %: the quadrant from 12 to 3 o'clock only.
        {25, false, {0.75f, 0.75f}, true},
        {25, false, {0.52f, 0.98f}, true},
        {25, false, {0.98f, 0.52f}, true},
        {25, false, {0.25f, 0.75f}, false},
        {25, false, {0.75f, 0.25f}, false},
        {25, false, {0.25f, 0.25f}, false},
        // 50 %: the right half.
        {50, false, {0.9f, 0.1f}, true},
        {50, false, {0.1f, 0.9f}, false},
        // 62.5 %: past 6 o'clock into the lower-left, up to 7:30.
        {62.5f, false, {0.4f, 0.05f}, true},
        {62.5f, false, {0.05f, 0.4f}, false},
        // Reversed, 25 %: from 12 to 9 o'clock.
        {25, true, {0.25f, 0.75f}, true},
        {25, true, {0.75f, 0.75f}, false},
        {100, false, {0.01f, 0.99f}, true},
        {0, false, {0.75f, 0.75f}, false},
    };
    timer->setType(ProgressTimer::Type::Radial);
    for (const Case& c : cases) {
        // One timer serves all cases, so the direction is set each time and not left over from the
        // case before.
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        EXPECT_EQ(coverage(unitTriangles(), c.point) > 0, c.covered)
            << c.percentage << "% reverse " << c.reverse << " at " << c.point.x << "," << c.point.y;
    }
    // Exactly a quarter of the area at 25 %, whatever the aspect of the picture.
    timer->setReverseDirection(false);
    timer->setPercentage(25);
    EXPECT_NEAR(drawables_test::area(unitTriangles()), 0.25f, 1e-4f);
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongTheChangeRate) {
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect visible;  // in the unit square
    };
    // On each axis the visible extent is 1 - rate * (1 - fraction), and it starts at midpoint * (1
    // - extent). For midpoint 1, rate 1 and 25 %, the extent is 0.25 and the start 0.75. A rate of
    // 0 leaves the axis at full length whatever the midpoint.
    const Case cases[] = {
        {{0, 1}, {1, 0}, 30, {0, 0, 0.3f, 1}},                   // from the left edge
        {{0, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},                   // from the bottom
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},              // from the right edge
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},  // from the centre, both ways
        {{0, 1}, {1, 0}, 100, {0, 0, 1, 1}},
    };
    timer->setType(ProgressTimer::Type::Bar);
    for (const Case& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        const auto tris = unitTriangles();
        // The area fixes how much is visible and the centre point checks where; either alone would
        // accept a wrong cut.
        EXPECT_NEAR(drawables_test::area(tris), c.visible.size.width * c.visible.size.height, 1e-5f);
        const Vec2 inside{c.visible.getMidX(), c.visible.getMidY()};
        EXPECT_GT(coverage(tris, inside), 0) << c.percentage;
        // Texture coordinates follow the cut: u runs with x, v from the top.
        for (const Vertex& v : timer->getVertices()) {
            EXPECT_NEAR(v.texCoord.u, v.position.x / kW, 1e-5f);
            // Positions run upwards and v runs downwards, so y = 50 maps to v = 0 and y = 0 to v =
            // 1.
            EXPECT_NEAR(v.texCoord.v, 1.0f - v.position.y / kH, 1e-5f);
        }
    }
    timer->setMidpoint({0, 1});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(0);
    EXPECT_TRUE(timer->getIndices().empty());
    // Values above 100 are clamped, not stored.
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
}

TEST_F(ProgressTimerTest, DrawsTheSpritePictureInWorldSpace) {
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 1});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(50);
    // Anchored at its lower right corner, the box spans x 400 to 500 and y 10 to 60. Half a bar
    // from the left fills x 400 to 450.
    timer->setAnchorPoint({1, 0});
    timer->setPosition(500, 10);
    EXPECT_EQ(timer->getContentSize(), (Size{kW, kH}));
    drawables_test::RecordingRenderer renderer;
    timer->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, texture.get());
    const auto tris = drawables_test::trianglesOf(renderer.calls[0]);
    EXPECT_GT(coverage(tris, {410, 30}), 0);  // left half of the box [400, 500]
    EXPECT_EQ(coverage(tris, {490, 30}), 0);
}

TEST_F(ProgressTimerTest, ProgressActionsReachTheirEndExactly) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    scene->addChild(timer.get());
    timer->setType(ProgressTimer::Type::Bar);
    // 0.1 to 0.7 over an odd frame size: the end value must still be exact.
    timer->runAction(ProgressFromTo::create(1.0f, 0.1f, 0.7f));
    world.step(1, 0.013f);
    EXPECT_GT(timer->getPercentage(), 0.1f);
    // One second is not a whole number of 0.013 s frames: the 77th ends at 1.001 s, so the last
    // step overshoots and must still land on 0.7. The limit of 200 frames ends the loop if the
    // action never finishes.
    for (int i = 0; i < 200 && timer->getNumberOfRunningActions() > 0; ++i)
        world.step(1, 0.013f);
    EXPECT_EQ(timer->getPercentage(), 0.7f);

    // Fills from where it is; half-way at half the time.
    timer->runAction(Sequence::create(DelayTime::create(0), ProgressTo::create(10.0f, 100.0f)));
    // The start value is the 0.7 left by the previous action, so half of the remaining 99.3 is
    // added, giving about 50.35.
    world.advance(5.0);
    EXPECT_NEAR(timer->getPercentage(), 0.7f + 99.3f * 0.5f, 0.5f);
    world.advance(5.1);
    EXPECT_EQ(timer->getPercentage(), 100.0f);

    // Reversing swaps the ends, so this runs from 80 down to 20.
    RefPtr<Action> back(ProgressFromTo::create(1.0f, 20.0f, 80.0f)->reverse());
    timer->runAction(back.get());
    world.advance(1.0);
    EXPECT_EQ(timer->getPercentage(), 20.0f);
}
