// Points to pixels: the bounds of pixelAt and setPixelAt, the dirty mark and
// row band, and fill and copy over the content size.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "imaging/PixelBuffer.h"

namespace {

using namespace imaging;
using engine::Size;
using engine::Vec2;

// A w x h RGBA8888 picture whose pixel (x, y) is (x, y, 7, 255).
struct Picture {
    // The bytes are sized in the initialiser list, before the body fills them and hands them to
    // the buffer. Storing x and y in the pixel lets a test tell from a colour which pixel was
    // read, as long as both stay below 256.
    Picture(int w, int h, Size content) : bytes(static_cast<std::size_t>(w * h * 4)) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &bytes[static_cast<std::size_t>((y * w + x) * 4)];
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 7;
                p[3] = 255;
            }
        }
        buffer = PixelBuffer(bytes, w, h, content, PixelFormat::RGBA8888);
    }
    // The buffer works on these bytes directly, so tests can look here for what a write, a fill or
    // a refused call did.
    std::vector<std::uint8_t> bytes;
    PixelBuffer buffer;
};

TEST(PixelBufferTest, BoundsTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Size content;
        Vec2 point;
        bool inside;
        int x, y;  // the pixel read when inside
    };
    // Points must be at least 0 and below both the content size and the pixel size. Turning -0.5
    // into an int gives 0, so the sign has to be checked before truncating. NaN compares false
    // with everything, so a test for being outside would let it through. In the 20-wide content,
    // point (12, 1) would be index 1 * 10 + 12 = 22, which is really pixel (2, 2).
    const Case cases[] = {
        {"origin", {10, 4}, {0, 0}, true, 0, 0},
        {"left of the picture", {10, 4}, {-0.5f, 3}, false, 0, 0},
        {"above it", {10, 4}, {2, -0.01f}, false, 0, 0},
        {"x at the width", {10, 4}, {10, 0}, false, 0, 0},
        {"y at the height", {10, 4}, {0, 4}, false, 0, 0},
        {"last pixel of row 0 from half a pixel in", {10, 4}, {9.5f, 0}, true, 9, 0},
        {"fractions truncate", {10, 4}, {3.99f, 2.5f}, true, 3, 2},
        {"last pixel", {10, 4}, {9.999f, 3.999f}, true, 9, 3},
        {"NaN is refused", {10, 4}, {nan, 1}, false, 0, 0},
        {"content narrower than the pixels bounds the points", {5, 4}, {6, 1}, false, 0, 0},
        {"content wider than the pixels never reaches past them", {20, 4}, {12, 1}, false, 0, 0},
        {"content taller than the pixels", {10, 40}, {1, 5}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture(10, 4, c.content);
        const Rgba expected =
            c.inside ? Rgba{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y), 7, 255} : Rgba{0, 0, 0, 0};
        EXPECT_EQ(picture.buffer.pixelAt(c.point), expected);
        // A copy of all the bytes, so that a refused write can be shown to have changed nothing
        // anywhere, not just at its own point.
        const std::vector<std::uint8_t> before = picture.bytes;
        EXPECT_EQ(picture.buffer.setPixelAt(c.point, {200, 201, 202, 203}), c.inside);
        EXPECT_EQ(picture.buffer.isDirty(), c.inside);
        if (c.inside) {
            EXPECT_EQ(picture.buffer.pixelAt(c.point), (Rgba{200, 201, 202, 203}));
            // Row bands leave out their end, so one write in row 3 marks {3, 4}.
            EXPECT_EQ(picture.buffer.dirtyRows(), (RowBand{c.y, c.y + 1}));
        } else {
            EXPECT_EQ(picture.bytes, before);
        }
    }
}

TEST(PixelBufferTest, ABufferShorterThanItsPixelsHoldsNone) {
    // One byte short of the 160 that 10 x 4 pixels need. The buffer then counts as having no
    // pixels at all, and even (0, 0), whose four bytes exist, is refused.
    std::vector<std::uint8_t> bytes(10 * 4 * 4 - 1);
    PixelBuffer buffer(bytes, 10, 4, {10, 4}, PixelFormat::RGBA8888);
    EXPECT_FALSE(buffer.hasPixels());
    EXPECT_EQ(buffer.pixelAt({0, 0}), (Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(buffer.setPixelAt({0, 0}, {1, 1, 1, 1}));
    EXPECT_FALSE(PixelBuffer().setPixelAt({0, 0}, {1, 1, 1, 1}));
}

TEST(PixelBufferTest, DirtyMarkFollowsWritesAndAnUnsupportedFormatClearsIt) {
    Picture picture(4, 4, {4, 4});
    EXPECT_FALSE(picture.buffer.isDirty());
    picture.buffer.setPixelAt({1, 1}, {1, 1, 1, 1});
    picture.buffer.setPixelAt({1, 3}, {1, 1, 1, 1});
    // The band is one range that grows to take in both writes, so rows 1 and 3 give {1, 4} and row
    // 2 is included though nothing wrote to it.
    EXPECT_EQ(picture.buffer.dirtyRows(), (RowBand{1, 4}));
    // A refused point leaves the mark as it was.
    EXPECT_FALSE(picture.buffer.setPixelAt({9, 9}, {1, 1, 1, 1}));
    EXPECT_TRUE(picture.buffer.isDirty());
    picture.buffer.clearDirty();
    EXPECT_FALSE(picture.buffer.isDirty());
    EXPECT_TRUE(picture.buffer.dirtyRows().empty());

    std::vector<std::uint8_t> rgb888(4 * 4 * 3, 5);
    PixelBuffer unsupported(rgb888, 4, 4, {4, 4}, PixelFormat::Unsupported);
    // The mark is set directly, because no write can succeed in this format.
    unsupported.markRowsChanged({0, 1});
    ASSERT_TRUE(unsupported.isDirty());
    EXPECT_FALSE(unsupported.setPixelAt({1, 1}, {1, 2, 3, 4}));
    // A write refused for its format clears the mark, unlike one refused for its point, which
    // leaves it as it was.
    EXPECT_FALSE(unsupported.isDirty());
    EXPECT_EQ(unsupported.pixelAt({1, 1}), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(rgb888, std::vector<std::uint8_t>(4 * 4 * 3, 5));
}

TEST(PixelBufferTest, FillCoversTheContentSizeOnly) {
    // A fractional width still covers the column it cuts through: the fill takes each x below 2.5,
    // so three columns, and two rows.
    Picture picture(4, 3, {2.5f, 2});
    picture.buffer.fill({9, 9, 9, 9});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x < 3 && y < 2;  // x = 0, 1, 2 are below 2.5
            const Rgba expected =
                inside ? Rgba{9, 9, 9, 9} : Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
            // Reads the bytes themselves, since pixelAt would refuse the points outside the
            // content size that this loop must also check.
            const std::uint8_t* p = &picture.bytes[static_cast<std::size_t>((y * 4 + x) * 4)];
            EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), expected) << x << ", " << y;
        }
    }
}

TEST(PixelBufferTest, CopyWritesTheSourceAtAnOffsetAndSkipsWhatFallsOutside) {
    Picture source(3, 3, {3, 3});
    Picture target(4, 4, {4, 4});
    target.buffer.copyFrom(source.buffer, {2, 1});
    // Target (x + 2, y + 1) takes source (x, y) for every (x, y) of the target's content.
    EXPECT_EQ(target.buffer.pixelAt({2, 1}), (Rgba{0, 0, 7, 255}));
    // Target (3, 3) takes source (3 - 2, 3 - 1) = (1, 2).
    EXPECT_EQ(target.buffer.pixelAt({3, 3}), (Rgba{1, 2, 7, 255}));
    // Beyond the source's picture the source reads (0, 0, 0, 0).
    EXPECT_EQ(target.buffer.pixelAt({3, 0}), (Rgba{3, 0, 7, 255})) << "row 0 is left alone";
    EXPECT_EQ(target.buffer.pixelAt({0, 1}), (Rgba{0, 1, 7, 255})) << "columns 0 and 1 are left alone";
    // The three source rows land on target rows 1 to 3. Row 0 is not touched, so the band starts
    // at 1.
    EXPECT_EQ(target.buffer.dirtyRows(), (RowBand{1, 4}));

    Picture shifted(4, 4, {4, 4});
    shifted.buffer.copyFrom(source.buffer, {-1, 0});
    // With an offset of -1, source column 0 would land at x = -1 and is dropped, so target column
    // 0 takes source column 1.
    EXPECT_EQ(shifted.buffer.pixelAt({0, 0}), (Rgba{1, 0, 7, 255}));
    // The transparent colour read outside the source is written like any other, replacing the (2,
    // 2, 7, 255) that was there.
    EXPECT_EQ(shifted.buffer.pixelAt({2, 2}), (Rgba{0, 0, 0, 0})) << "source (3, 2) lies outside it";
}

}  // namespace
