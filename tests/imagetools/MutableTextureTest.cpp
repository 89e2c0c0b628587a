// The mutable texture over the engine's texture: one CPU copy, writes that
// reach the screen after apply (and not before), the formats it refuses,
// copies and kept data.

#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/Sprite.h"
#include "imaging/MutableTexture.h"

namespace {

using namespace imaging;
using EngineFormat = engine::Texture2D::PixelFormat;

// Builds w * h pixels of four bytes each in R, G, B, A order, so the result fits RGBA8888 textures
// only.
std::vector<std::uint8_t> solid(int w, int h, Rgba c) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < w * h; ++i) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    return bytes;
}

using MutableTextureTest = render_test::RenderTest;

TEST_F(MutableTextureTest, TakesTheBufferAndShowsWritesOnlyAfterApply) {
    std::vector<std::uint8_t> bytes = solid(20, 20, {255, 255, 255, 255});
    // Taken before the move below. Moving a vector hands over its storage without changing its
    // address, so finding the same address in the texture shows that the pixels were not copied.
    const std::uint8_t* where = bytes.data();
    MutableTexture* texture = MutableTexture::create(std::move(bytes), EngineFormat::RGBA8888, 20, 20, {20, 20});
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTexData(), where) << "no copy";
    EXPECT_EQ(texture->getTexDataLength(), 20 * 20 * 4);
    EXPECT_EQ(texture->getBytesPerPixel(), 4);

    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    // With the anchor in the bottom-left corner, the 20 x 20 sprite covers 100 to 120 on both
    // screen axes, and texture row 0 lies just under y 120.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    shot();
    for (float y = 0; y < 10; y += 1) {
        for (float x = 0; x < 20; x += 1) {
            // Each write changes the CPU copy and sets the dirty mark, but the screen keeps its
            // old picture until apply.
            ASSERT_TRUE(texture->setPixelAt({x, y}, {255, 0, 0, 255}));
        }
    }
    EXPECT_TRUE(texture->isDirty());
    // Rows 0 to 9 of the texture are its top half: y 110 to 120 on screen.
    EXPECT_TRUE(render_test::near(at(shot(), 110, 115), {255, 255, 255, 255})) << "not sent before apply";
    // Sends the changed rows to the texture on screen and then clears the dirty mark, so the next
    // shot has the red half.
    texture->apply();
    EXPECT_FALSE(texture->isDirty());
    const engine::Image image = shot();
    EXPECT_TRUE(render_test::near(at(image, 110, 115), {255, 0, 0, 255}));
    // y 105 falls in the lower half, rows 10 to 19, which were never written and must stay white
    // after the upload.
    EXPECT_TRUE(render_test::near(at(image, 110, 105), {255, 255, 255, 255}));
}

// A row here is 3 * 2 = 6 bytes, which is not a multiple of 4. GL by default expects each row to
// start on a 4-byte boundary, so an upload that kept that default would step 8 bytes a row and
// shift the later rows.
TEST_F(MutableTextureTest, SixteenBitTexturesOfOddWidthUploadTheirRows) {
    // Two 0xFF bytes make 0xFFFF, which is white in RGB565.
    std::vector<std::uint8_t> bytes(3 * 3 * 2, 0xFF);
    MutableTexture* texture = MutableTexture::create(std::move(bytes), EngineFormat::RGB565, 3, 3, {3, 3});
    ASSERT_NE(texture, nullptr);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    // Each texture pixel becomes a 10 x 10 square on screen, so the x values 105, 115 and 125 used
    // below are the middles of the three columns.
    sprite->setScale(10);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    shot();
    for (float x = 0; x < 3; x += 1) {
        texture->setPixelAt({x, 2}, {0, 0, 255, 255});
    }
    texture->apply();
    const engine::Image image = shot();
    // Texture row 2 is the bottom row on screen (y 100 to 110).
    for (float x : {105.0f, 115.0f, 125.0f}) {
        // The tolerance of 16 leaves room for the five bits that RGB565 keeps of blue, whose steps
        // are about 8 apart.
        EXPECT_TRUE(render_test::near(at(image, x, 105), {0, 0, 255, 255}, 16)) << x;
        // y 125 is the middle of texture row 0, which stays white if the upload put the blue in
        // its own row only.
        EXPECT_TRUE(render_test::near(at(image, x, 125), {255, 255, 255, 255}, 16)) << x;
    }
}

TEST_F(MutableTextureTest, UnsupportedFormatsAndMissingBuffersChangeNothing) {
    std::vector<std::uint8_t> rgb(4 * 4 * 3, 7);
    // The engine can hold RGB888, so create succeeds, but the pixel calls have no code for that
    // format: they report 0 bytes a pixel, read (0, 0, 0, 0) and refuse writes.
    MutableTexture* texture = MutableTexture::create(std::move(rgb), EngineFormat::RGB888, 4, 4, {4, 4});
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getBytesPerPixel(), 0);
    EXPECT_EQ(texture->pixelAt({1, 1}), (Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(texture->setPixelAt({1, 1}, {1, 2, 3, 4}));
    EXPECT_FALSE(texture->isDirty());

    // Refused data leaves no texture; an uninitialised one has no buffer.
    EXPECT_EQ(MutableTexture::create(std::vector<std::uint8_t>(10), EngineFormat::RGBA8888, 4, 4, {4, 4}), nullptr);
    MutableTexture empty;
    EXPECT_EQ(empty.getTexData(), nullptr);
    // Marking and applying have no result to check. The point is that both can be called on a
    // texture without a buffer and the test carries on.
    empty.markChanged({0, 1});
    empty.apply();
    EXPECT_FALSE(empty.setPixelAt({0, 0}, {1, 1, 1, 1}));
}

TEST_F(MutableTextureTest, ApplyWithoutABufferLeavesTheDirtyMark) {
    MutableTexture texture;
    // Nothing can be written, so only a direct mark makes it dirty: none here.
    texture.apply();
    EXPECT_FALSE(texture.isDirty());
    std::vector<std::uint8_t> bytes = solid(2, 2, {1, 2, 3, 255});
    // The same object can still be initialised after an apply that had nothing to send, and it
    // takes writes from then on.
    ASSERT_TRUE(texture.initWithData(std::move(bytes), EngineFormat::RGBA8888, 2, 2, {2, 2}));
    texture.setPixelAt({0, 0}, {9, 9, 9, 9});
    EXPECT_TRUE(texture.isDirty());
}

TEST_F(MutableTextureTest, CopiesOwnTheirPixels) {
    MutableTexture* texture =
        MutableTexture::create(solid(3, 2, {10, 20, 30, 255}), EngineFormat::RGBA8888, 3, 2, {3, 2});
    ASSERT_NE(texture, nullptr);
    MutableTexture* copy = texture->copy();
    ASSERT_NE(copy, nullptr);
    // Different addresses show that the copy has its own buffer. The write below then changes the
    // copy and leaves the original's pixel alone.
    EXPECT_NE(copy->getTexData(), texture->getTexData());
    copy->setPixelAt({0, 0}, {1, 1, 1, 1});
    EXPECT_EQ(texture->pixelAt({0, 0}), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(copy->pointSize(), (engine::Size{3, 2}));

    // Passing false asks for a plain engine texture, so the cast back to MutableTexture must fail
    // while the pixels stay equal. The 24 bytes compared are 3 * 2 pixels of 4 bytes.
    engine::Texture2D* plain = texture->copyMutable(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<MutableTexture*>(plain), nullptr);
    EXPECT_EQ(plain->getPixels(), std::vector<std::uint8_t>(texture->getTexData(), texture->getTexData() + 24));

    MutableTexture* target = MutableTexture::create(solid(3, 2, {0, 0, 0, 0}), EngineFormat::RGBA8888, 3, 2, {3, 2});
    // Writes into an existing texture at an offset of one column. Target (1, 0) takes the copy's
    // (0, 0), which was set to ones above, and target (2, 1) takes its (1, 1). Column 0 gets
    // nothing.
    target->copy(*copy, {1, 0});
    EXPECT_EQ(target->pixelAt({1, 0}), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(target->pixelAt({2, 1}), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(target->pixelAt({0, 0}), (Rgba{0, 0, 0, 0}));
}

TEST_F(MutableTextureTest, KeptDataIsACopyAndANewBufferReplacesTheOld) {
    const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
    // Keeps the first 4 of the 5 bytes, so the length argument decides the size. A null pointer
    // gives an empty vector even with a length of 4.
    const std::vector<std::uint8_t> kept = MutableTexture::keepData(bytes, 4);
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(MutableTexture::keepData(nullptr, 4).empty());

    MutableTexture* texture = MutableTexture::create(solid(2, 2, {1, 1, 1, 1}), EngineFormat::RGBA8888, 2, 2, {2, 2});
    ASSERT_NE(texture, nullptr);
    // 2 * 2 pixels need 16 bytes, so 15 are refused and the old buffer stays in use, as the next
    // line reads back.
    EXPECT_FALSE(texture->setTexData(std::vector<std::uint8_t>(15, 0))) << "shorter than the pixels";
    EXPECT_EQ(texture->pixelAt({0, 0}), (Rgba{1, 1, 1, 1}));
    ASSERT_TRUE(texture->setTexData(solid(2, 2, {7, 7, 7, 7})));
    // The new buffer is readable at once, without an apply.
    EXPECT_EQ(texture->pixelAt({1, 1}), (Rgba{7, 7, 7, 7}));
}

}  // namespace
