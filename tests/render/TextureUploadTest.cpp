// Partial uploads: after the first upload only the marked row band reaches
// the GPU, bands merge, and 16-bit rows of odd width keep their layout.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace render_test {
namespace {

using namespace engine;
using Format = Texture2D::PixelFormat;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr float kTexel = 10.0f;  // each texel drawn 10 points wide
// A probe half a point off a texel's centre mixes in 5 % of its neighbour.
constexpr int kTolerance = 16;
constexpr Vec2 kOrigin{100.0f, 100.0f};

class TextureUploadTest : public RenderTest {
protected:
    // Draws `texture` with its top-left texel at kOrigin (y up), kTexel points per texel.
    void show(Texture2D* texture) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0.0f, 1.0f});
        sprite->setPosition(kOrigin);
        sprite->setScale(kTexel);
        scene()->addChild(sprite);
    }
    // The drawn colour of texel (column, row), row 0 at the top.
    static Pixel texel(const Image& image, int column, int row) {
        return at(image, kOrigin.x + (static_cast<float>(column) + 0.5f) * kTexel,
                  kOrigin.y - (static_cast<float>(row) + 0.5f) * kTexel);
    }
    static void paintRows(Texture2D* texture, int first, int count, Pixel p) {
        std::span<std::uint8_t> bytes = texture->pixelsForWriting();
        const auto rowBytes = static_cast<std::size_t>(texture->getPixelsWide()) * 4;
        for (std::size_t i = static_cast<std::size_t>(first) * rowBytes;
             i < static_cast<std::size_t>(first + count) * rowBytes; i += 4) {
            const std::uint8_t unit[4] = {p.r, p.g, p.b, p.a};
            std::memcpy(&bytes[i], unit, 4);
        }
    }
};

TEST_F(TextureUploadTest, OnlyTheMarkedRowBandReachesTheGpu) {
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 8 * 8; ++i) {
        red.insert(red.end(), {255, 0, 0, 255});
    }
    Texture2D* texture = Texture2D::createWithData(red.data(), red.size(), Format::RGBA8888, 8, 8);
    ASSERT_NE(texture, nullptr);
    show(texture);
    EXPECT_TRUE(near(texel(shot(), 0, 0), kRed, kTolerance));
    EXPECT_FALSE(texture->isDirty());

    // Rows 0 and 1 change on the CPU but are not marked; rows 4 and 5 are.
    paintRows(texture, 0, 2, kGreen);
    paintRows(texture, 4, 2, kBlue);
    EXPECT_FALSE(texture->isDirty());
    texture->markRowsDirty(4, 2);
    EXPECT_TRUE(texture->isDirty());
    Image image = shot();
    EXPECT_TRUE(near(texel(image, 3, 0), kRed, kTolerance)) << "unmarked rows must not be sent";
    EXPECT_TRUE(near(texel(image, 3, 3), kRed, kTolerance));
    EXPECT_TRUE(near(texel(image, 3, 4), kBlue, kTolerance));
    EXPECT_TRUE(near(texel(image, 7, 5), kBlue, kTolerance));
    EXPECT_TRUE(near(texel(image, 3, 6), kRed, kTolerance));

    // Two bands merge into the band that covers both (rows 0 to 1 here).
    texture->markRowsDirty(1, 1);
    texture->markRowsDirty(0, 1);
    image = shot();
    EXPECT_TRUE(near(texel(image, 0, 0), kGreen, kTolerance));
    EXPECT_TRUE(near(texel(image, 0, 1), kGreen, kTolerance));

    // Bands outside the picture are cut to it; empty ones mark nothing.
    texture->markRowsDirty(-3, 2);
    texture->markRowsDirty(8, 5);
    texture->markRowsDirty(2, 0);
    EXPECT_FALSE(texture->isDirty());
    texture->markRowsDirty(7, 100);
    EXPECT_TRUE(texture->isDirty());
}

TEST_F(TextureUploadTest, SixteenBitRowsOfOddWidthKeepTheirLayoutInABandUpdate) {
    struct Case {
        const char* what;
        Format format;
        std::uint16_t base, changed;
        Pixel baseColour, changedColour;
    };
    const Case cases[] = {
        {"RGB565", Format::RGB565, 0xF800, 0x001F, kRed, kBlue},
        {"RGBA4444", Format::RGBA4444, 0xF00F, 0x0F0F, kRed, kGreen},
        {"RGB5A1", Format::RGB5A1, 0xF801, 0x003F, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        const int w = 3, h = 4;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(w * h * 2));
        for (int i = 0; i < w * h; ++i) {
            std::memcpy(&data[static_cast<std::size_t>(i * 2)], &c.base, 2);
        }
        Texture2D* texture = Texture2D::createWithData(data.data(), data.size(), c.format, w, h);
        ASSERT_NE(texture, nullptr);
        show(texture);
        shot();
        std::vector<std::uint8_t> band(static_cast<std::size_t>(w * 2 * 2));
        for (int i = 0; i < w * 2; ++i) {
            std::memcpy(&band[static_cast<std::size_t>(i * 2)], &c.changed, 2);
        }
        ASSERT_TRUE(texture->updateWithData(band.data(), 0, 1, w, 2));
        const Image image = shot();
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                const Pixel expected = row == 1 || row == 2 ? c.changedColour : c.baseColour;
                EXPECT_TRUE(near(texel(image, column, row), expected, kTolerance)) << "texel " << column << ", " << row;
            }
        }
    }
}

TEST_F(TextureUploadTest, ABufferHandedOverIsKeptWithoutACopy) {
    std::vector<std::uint8_t> pixels(4 * 2 * 2, 255);
    const std::uint8_t* where = pixels.data();
    auto* texture = new Texture2D();
    texture->autorelease();
    ASSERT_TRUE(texture->initWithData(std::move(pixels), Format::RGBA8888, 2, 2, true));
    EXPECT_EQ(texture->getPixels().data(), where);

    std::vector<std::uint8_t> tooShort(4 * 3, 0);
    EXPECT_FALSE(texture->initWithData(std::move(tooShort), Format::RGBA8888, 2, 2, true));
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_EQ(texture->getPixels().data(), where) << "a refused buffer changes nothing";
}

}  // namespace
}  // namespace render_test
