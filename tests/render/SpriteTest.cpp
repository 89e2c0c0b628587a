// Sprites on screen: colour, edges, transforms, draw order and visibility.

#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace render_test {
namespace {

using namespace engine;

// Builds small solid or banded textures, puts them on the scene as sprites or colour layers, takes
// a picture with shot() and compares single points of it through near(at(...)). Points count from
// the lower-left corner with y upwards, while texture rows run from the top down. An image is a
// snapshot, so a test that changes a node afterwards has to call shot() again. The last test calls
// shot() just to get a frame drawn and counts how often its sprite was told of a colour change.
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Appends the same four bytes once per pixel, in the R, G, B, A order of RGBA8888, so 40 x 20
// gives 3200 bytes.
Texture2D* solid(int w, int h, Pixel p) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < w * h; ++i) {
        data.insert(data.end(), {p.r, p.g, p.b, p.a});
    }
    return Texture2D::createWithData(data.data(), data.size(), Texture2D::PixelFormat::RGBA8888, w, h);
}

// Left half red, right half blue, in picture rows top first: top quarter rows green.
Texture2D* quartered(int w, int h) {
    std::vector<std::uint8_t> data;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Green is tested first so that its band spans the full width. At 40 x 40 rows 0 to 9
            // are green; below them columns 0 to 19 are red and 20 to 39 blue.
            const Pixel p = y < h / 4 ? kGreen : (x < w / 2 ? kRed : kBlue);
            data.insert(data.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return Texture2D::createWithData(data.data(), data.size(), Texture2D::PixelFormat::RGBA8888, w, h);
}

using SpriteRenderTest = RenderTest;

TEST_F(SpriteRenderTest, SpriteCoversItsBoxAroundTheAnchor) {
    Sprite* sprite = Sprite::createWithTexture(solid(40, 20, kRed));
    sprite->setPosition(100, 100);  // box 80..120 x 90..110
    scene()->addChild(sprite);
    const Image image = shot();
    // The probes below rely on this size: with one pixel per point, 80.5 is the middle of pixel
    // column 80.
    ASSERT_EQ(image.width(), 1366);
    ASSERT_EQ(image.height(), 768);
    EXPECT_TRUE(near(at(image, 100, 100), kRed));
    // Half a point inside the lower-left corner, then the same at the upper-right one. The four
    // black probes after them lie 1.5 points outside each edge.
    EXPECT_TRUE(near(at(image, 80.5f, 90.5f), kRed));
    EXPECT_TRUE(near(at(image, 119.5f, 109.5f), kRed));
    EXPECT_TRUE(near(at(image, 78.5f, 100), kBlack));
    EXPECT_TRUE(near(at(image, 121.5f, 100), kBlack));
    EXPECT_TRUE(near(at(image, 100, 111.5f), kBlack));
    EXPECT_TRUE(near(at(image, 100, 88.5f), kBlack));
}

TEST_F(SpriteRenderTest, ScaleAndAnchorMoveTheEdges) {
    Sprite* sprite = Sprite::createWithTexture(solid(10, 10, kWhite));
    // With the anchor in the lower-left corner scaling grows only right and up: 10 x 3 = 30 wide
    // and 10 x 2 = 20 high from 200, 300. Around the centre the box would be 185..215 x 290..310.
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setScale(3.0f, 2.0f);
    sprite->setPosition(200, 300);  // box 200..230 x 300..320
    scene()->addChild(sprite);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 229.5f, 319.5f), kWhite));
    EXPECT_TRUE(near(at(image, 231.5f, 310), kBlack));
    EXPECT_TRUE(near(at(image, 215, 321.5f), kBlack));
    EXPECT_TRUE(near(at(image, 199.5f, 310), kBlack));
}

TEST_F(SpriteRenderTest, TintMultipliesAndOpacityFades) {
    Sprite* tinted = Sprite::createWithTexture(solid(20, 20, kWhite));
    tinted->setPosition(50, 50);
    tinted->setColor({0, 255, 0});
    Sprite* faded = Sprite::createWithTexture(solid(20, 20, kWhite));
    faded->setPosition(150, 50);
    faded->setOpacity(128);
    scene()->addChild(tinted);
    scene()->addChild(faded);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 50, 50), kGreen));
    // White at opacity 128 over the black background gives 255 x 128 / 255 = 128 in each colour
    // channel.
    EXPECT_TRUE(near(at(image, 150, 50), {128, 128, 128, 255}));
}

TEST_F(SpriteRenderTest, RotationTurnsClockwise) {
    // 40 x 40: the green top band, red bottom-left, blue bottom-right.
    Sprite* sprite = Sprite::createWithTexture(quartered(40, 40));
    sprite->setPosition(300, 300);
    sprite->setRotation(90.0f);
    scene()->addChild(sprite);
    const Image image = shot();
    // A clockwise quarter turn takes the top band to the right side and the
    // left half to the top.
    EXPECT_TRUE(near(at(image, 317, 300), kGreen));
    // The box is 280..320 both ways. After the turn green fills x 310..320, and the rest is red
    // above y 300 and blue below it. A counter-clockwise turn would swap these two colours.
    EXPECT_TRUE(near(at(image, 295, 310), kRed));
    EXPECT_TRUE(near(at(image, 295, 290), kBlue));
}

TEST_F(SpriteRenderTest, FlipsMirrorThePicture) {
    struct Case {
        bool flipX, flipY;
        // Expected at 290,300, at 310,300 and at 290,317. The third point lies in the left half,
        // so it turns red once flipY has taken the green band down; flipX alone leaves it green,
        // as the band spans the full width.
        Pixel left, right, top;
    };
    const Case cases[] = {
        {false, false, kRed, kBlue, kGreen},
        {true, false, kBlue, kRed, kGreen},
        {false, true, kRed, kBlue, kRed},  // the green band goes to the bottom
    };
    for (const Case& c : cases) {
        // The sprites share one spot, so the previous one is taken away to let the shot show this
        // case alone.
        scene()->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(quartered(40, 40));
        sprite->setPosition(300, 300);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene()->addChild(sprite);
        const Image image = shot();
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        EXPECT_TRUE(near(at(image, 290, 300), c.left));
        EXPECT_TRUE(near(at(image, 310, 300), c.right));
        EXPECT_TRUE(near(at(image, 290, 317), c.top));
    }
}

TEST_F(SpriteRenderTest, HigherZDrawsOnTopWhateverTheOrderOfAdding) {
    Sprite* top = Sprite::createWithTexture(solid(20, 20, kRed));
    Sprite* bottom = Sprite::createWithTexture(solid(20, 20, kBlue));
    top->setPosition(100, 100);
    bottom->setPosition(110, 100);
    scene()->addChild(top, 5);
    scene()->addChild(bottom, 1);
    Image image = shot();
    // Red covers x 90..110 and blue 100..120, so 105 lies in the overlap and 118 on blue alone.
    // Red was added first and would be underneath if the order of adding decided.
    EXPECT_TRUE(near(at(image, 105, 100), kRed));
    EXPECT_TRUE(near(at(image, 118, 100), kBlue));

    // Red drops below blue's 1 without being added again, so the change of z alone has to reorder
    // the next frame.
    top->setLocalZOrder(0);
    image = shot();
    EXPECT_TRUE(near(at(image, 105, 100), kBlue));
}

TEST_F(SpriteRenderTest, NegativeZChildDrawsBehindItsParent) {
    Sprite* parent = Sprite::createWithTexture(solid(20, 20, kRed));
    parent->setPosition(100, 100);
    Sprite* behind = Sprite::createWithTexture(solid(20, 20, kBlue));
    behind->setPosition(10, 10);  // centred on the parent
    Sprite* front = Sprite::createWithTexture(solid(4, 4, kGreen));
    front->setPosition(10, 10);
    parent->addChild(behind, -1);
    parent->addChild(front, 1);
    scene()->addChild(parent);
    const Image image = shot();
    // The blue child covers exactly the parent's square, so red shows here only if z -1 is drawn
    // before the parent. The green child spans 98..102 and leaves this point free.
    EXPECT_TRUE(near(at(image, 95, 95), kRed));
    EXPECT_TRUE(near(at(image, 100, 100), kGreen));
}

TEST_F(SpriteRenderTest, HiddenParentHidesItsChildren) {
    Sprite* parent = Sprite::createWithTexture(solid(20, 20, kRed));
    parent->setPosition(100, 100);
    Sprite* child = Sprite::createWithTexture(solid(20, 20, kBlue));
    child->setPosition(60, 10);  // beside the parent, at 150, 100
    parent->addChild(child);
    scene()->addChild(parent);
    // The child's own flag stays on, so its point goes black only through the parent. The second
    // half checks that hiding the child does not hide the parent.
    parent->setVisible(false);
    Image image = shot();
    EXPECT_TRUE(near(at(image, 100, 100), kBlack));
    EXPECT_TRUE(near(at(image, 150, 100), kBlack));
    parent->setVisible(true);
    child->setVisible(false);
    image = shot();
    EXPECT_TRUE(near(at(image, 100, 100), kRed));
    EXPECT_TRUE(near(at(image, 150, 100), kBlack));
}

TEST_F(SpriteRenderTest, TextureRectShowsPartOfThePicture) {
    // The rectangle counts from the picture's top-left corner: it skips the 20 red columns and the
    // 10 green rows. Counted from the bottom it would take in the green band, and the probe at
    // 309,314 would fail.
    Sprite* sprite = Sprite::createWithTexture(quartered(40, 40), Rect(20, 10, 20, 30));  // blue part only
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
    sprite->setPosition(300, 300);
    scene()->addChild(sprite);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 291, 286), kBlue));
    EXPECT_TRUE(near(at(image, 309, 314), kBlue));
}

TEST_F(SpriteRenderTest, SetTextureTakesTheNewSizeAndKeepsChildren) {
    Sprite* sprite = Sprite::createWithTexture(solid(10, 10, kRed));
    sprite->addChild(Node::create());
    sprite->setTexture(solid(30, 16, kBlue));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 16));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 30, 16));
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    const Image image = shot();
    // The new box is 85..115 wide, so 86 lies outside the 95..105 that the old 10 x 10 size would
    // have covered.
    EXPECT_TRUE(near(at(image, 86, 100), kBlue));
}

TEST_F(SpriteRenderTest, LayerColorFillsItsRectangleAtItsOpacity) {
    LayerColor* layer = LayerColor::create({255, 0, 0, 255}, 100, 50);
    layer->setPosition(10, 20);
    scene()->addChild(layer);
    LayerColor* half = LayerColor::create({0, 0, 255, 128}, 100, 50);
    half->setPosition(200, 20);
    scene()->addChild(half);
    EXPECT_EQ(half->getOpacity(), 128);
    const Image image = shot();
    // A layer's position is its lower-left corner, unlike a sprite's default centre: the box is
    // 10..110 x 20..70, probed one point inside two opposite corners.
    EXPECT_TRUE(near(at(image, 11, 21), kRed));
    EXPECT_TRUE(near(at(image, 109, 69), kRed));
    EXPECT_TRUE(near(at(image, 111, 40), kBlack));
    EXPECT_TRUE(near(at(image, 250, 40), {0, 0, 128, 255}));
}

TEST_F(SpriteRenderTest, FullWindowLayerColorCoversTheDesignArea) {
    scene()->addChild(LayerColor::create({0, 255, 0, 255}));
    const Image image = shot();
    // Created without a size, the layer has to reach both opposite corner pixels of the 1366 x 768
    // picture.
    EXPECT_TRUE(near(at(image, 0, 0), kGreen));
    EXPECT_TRUE(near(at(image, 1365, 767), kGreen));
}

TEST_F(SpriteRenderTest, UpdateColorRunsWhenTheDisplayedColourChanges) {
    struct Counting : Sprite {
        int updates = 0;
        std::uint8_t seenOpacity = 0;
        void updateColor() override {
            ++updates;
            // Records the opacity at the moment of the call, which shows that the displayed value
            // is already the new one when the hook runs.
            seenOpacity = getDisplayedOpacity();
        }
    };
    RefPtr<Counting> sprite(new Counting());
    // The object starts with one reference of its own and RefPtr adds another; giving up the first
    // leaves RefPtr as the holder.
    sprite->release();
    ASSERT_TRUE(sprite->initWithTexture(solid(4, 4, kWhite)));
    scene()->addChild(sprite.get());
    shot();
    EXPECT_EQ(sprite->updates, 1);
    // A second frame with nothing changed must not call the hook again.
    shot();
    EXPECT_EQ(sprite->updates, 1);
    sprite->setOpacity(128);
    shot();
    EXPECT_EQ(sprite->updates, 2);
    EXPECT_EQ(sprite->seenOpacity, 128);
}

}  // namespace
}  // namespace render_test
