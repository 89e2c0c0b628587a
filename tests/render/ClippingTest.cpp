// Clipping nodes keep their children's ink inside the stencil's shape.

#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "TestTextures.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace render_test {
namespace {

using namespace engine;

// Also the expected colour where nothing is drawn.
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// 100 x 100: the left half opaque white, the right half transparent.
Texture2D* halfOpaque() {
    std::vector<std::uint8_t> data;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Colour and alpha are equal, so transparent pixels carry no colour and the data is
            // valid as premultiplied alpha. Four bytes a pixel make 40000 in all.
            const std::uint8_t v = x < 50 ? 255 : 0;
            data.insert(data.end(), {v, v, v, v});
        }
    }
    return Texture2D::createWithData(data.data(), data.size(), Texture2D::PixelFormat::RGBA8888, 100, 100);
}

// A clipping node whose stencil is the half-opaque square centred on
// (300, 300), over a blue layer covering the whole window.
ClippingNode* clipOverBlue(Node* parent, float threshold, bool inverted) {
    // The square spans 250 to 350 on both axes: opaque for x from 250 to 300, transparent from 300
    // to 350. The coordinates probed in the tests rely on this.
    Sprite* stencil = Sprite::createWithTexture(halfOpaque());
    stencil->setPosition(300, 300);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(threshold);
    clip->setInverted(inverted);
    // Larger than the stencil, so any edge seen in the blue comes from the clipping.
    clip->addChild(LayerColor::create({0, 0, 255, 255}));
    parent->addChild(clip);
    return clip;
}

using ClippingTest = RenderTest;

TEST_F(ClippingTest, ChildrenShowOnlyWhereTheStencilCounts) {
    struct Case {
        const char* what;
        float threshold;
        bool inverted;
        Pixel opaqueHalf, clearHalf, outside;
    };
    const Case cases[] = {
        {"alpha threshold 0: transparent stencil pixels do not clip in", 0.0f, false, kBlue, kBlack, kBlack},
        {"threshold 1: the stencil's whole quad clips in", 1.0f, false, kBlue, kBlue, kBlack},
        {"inverted: children show outside the shape", 0.0f, true, kBlack, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's node, whose blue would otherwise remain in the picture.
        scene()->removeAllChildren();
        clipOverBlue(scene(), c.threshold, c.inverted);
        const Image image = shot();
        // x = 270 lies in the opaque half, 330 in the transparent half, and (600, 600) outside the
        // quad.
        EXPECT_TRUE(near(at(image, 270, 300), c.opaqueHalf));
        EXPECT_TRUE(near(at(image, 330, 300), c.clearHalf));
        EXPECT_TRUE(near(at(image, 600, 600), c.outside));
    }
}

TEST_F(ClippingTest, DrawingAfterTheClippingNodeIsNotClipped) {
    clipOverBlue(scene(), 0.0f, false);
    Sprite* after = Sprite::createWithTexture(solidTexture(20, 20, {0, 255, 0, 255}));
    // Far outside the stencil, so the sprite would vanish if the clipping were still in force
    // after its node.
    after->setPosition(700, 700);
    scene()->addChild(after);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 700, 700), {0, 255, 0, 255}));
}

TEST_F(ClippingTest, NestedClippingIntersects) {
    ClippingNode* outer = clipOverBlue(scene(), 0.0f, false);
    // Inner stencil: a square from 240 to 280 in x, clipping a red layer.
    Sprite* innerStencil = Sprite::createWithTexture(solidTexture(40, 200, {255, 255, 255, 255}));
    // Covers x 240 to 280 and y 200 to 400, so it reaches past the outer shape on the left, above
    // and below.
    innerStencil->setPosition(260, 300);
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->addChild(LayerColor::create({255, 0, 0, 255}));
    // Added after the blue layer, so red is drawn over blue where both shapes allow it.
    outer->addChild(inner);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 260, 300), {255, 0, 0, 255}));  // inside both
    EXPECT_TRUE(near(at(image, 290, 300), kBlue));             // outer only
    // y = 380 is within the inner stencil, so without the outer clip this pixel would be red.
    EXPECT_TRUE(near(at(image, 260, 380), kBlack));            // inner only: the outer shape ends at 350
}

TEST_F(ClippingTest, ClipsInsideARenderTargetWithStencil) {
    Sprite* stencil = Sprite::createWithTexture(halfOpaque());
    // Centred in the 100 x 100 target, so the opaque half covers x from 0 to 50.
    stencil->setPosition(50, 50);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.0f);
    clip->addChild(LayerColor::create({0, 0, 255, 255}));
    scene()->addChild(clip);
    auto* target = RenderTexture::create(100, 100, Texture2D::PixelFormat::RGBA8888, true);
    // White differs from both the blue layer and the black window, so an unclipped or undrawn area
    // can be told apart.
    target->beginWithClear(1, 1, 1, 1);
    // Has to stand between beginWithClear() and end(), which mark the drawing that goes into the
    // target.
    target->visitNode(clip);
    target->end();
    const Image image = target->newImage();
    EXPECT_TRUE(near(image.at(20, 50), kBlue));
    // x = 80 is in the transparent half, so the clear colour remains.
    EXPECT_TRUE(near(image.at(80, 50), {255, 255, 255, 255}));
}

}  // namespace
}  // namespace render_test
