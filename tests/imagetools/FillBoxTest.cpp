// Taps to page pixels: the sprite's box, its edges, its scale, and the
// points that land nowhere.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "imaging/FillBox.h"

namespace {

using namespace imaging;

// The box is worked out in screen points, where y grows upward, while page rows count downward
// from the top edge. So a point on the top edge, y 330, is row 0, and one at y 310 is row 330 -
// 310 = 20.
TEST(FillBoxTest, BoundsTable) {
    // A 100 x 60 page at (200, 300), scale 1: box 150..250 x 270..330.
    struct Case {
        const char* what;
        engine::Vec2 point;
        float scaleX, scaleY;
        std::optional<PagePixel> pixel;
    };
    // The edges belong to the box, so the right edge gives 250 - 150 = 100, which is held to the
    // last column, 99. With scale 2, (150, 330) is (-50, 30) from the centre, halved to (-25, 15),
    // which is column 50 - 25 = 25 and row 30 - 15 = 15.
    const Case cases[] = {
        {"centre", {200, 300}, 1, 1, PagePixel{50, 30}},
        {"top-left corner", {150, 330}, 1, 1, PagePixel{0, 0}},
        {"left edge maps to column 0", {150, 310}, 1, 1, PagePixel{0, 20}},
        {"right edge maps to the last column", {250, 310}, 1, 1, PagePixel{99, 20}},
        {"bottom edge maps to the last row", {160, 270}, 1, 1, PagePixel{10, 59}},
        {"top edge maps to row 0", {160, 330}, 1, 1, PagePixel{10, 0}},
        {"bottom-right corner", {250, 270}, 1, 1, PagePixel{99, 59}},
        {"fractions inside a pixel", {150.9f, 329.1f}, 1, 1, PagePixel{0, 0}},
        {"just left of the box", {149.9f, 300}, 1, 1, std::nullopt},
        {"just above the box", {200, 330.1f}, 1, 1, std::nullopt},
        {"just below the box", {200, 269.9f}, 1, 1, std::nullopt},
        {"scale 2 halves the distance", {150, 330}, 2, 2, PagePixel{25, 15}},
        {"scale 2, far corner", {299, 241}, 2, 2, PagePixel{99, 59}},
        {"scale 2, outside the doubled box", {301, 300}, 2, 2, std::nullopt},
        {"scale 0 has no box", {200, 300}, 0, 1, std::nullopt},
        {"a mirrored sprite has no box", {200, 300}, -1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pagePixelOf(c.point, {200, 300}, {100, 60}, c.scaleX, c.scaleY, 100, 60), c.pixel);
    }
}

TEST(FillBoxTest, OddSizesHalveDownward) {
    // 7 x 5 at (10, 10): w / 2 = 3, h / 2 = 2, so the box is 7..13 x 8..12.
    const std::optional<FillBox> box = fillBoxOf({10, 10}, {7, 5}, 1, 1);
    // Stops the test here when there is no box, since the lines below dereference the optional.
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, 7);
    EXPECT_EQ(box->right, 13);
    EXPECT_EQ(box->bottom, 8);
    EXPECT_EQ(box->top, 12);
    // The right and bottom edges of an odd-sized box already give the last pixel: 13 - 7 = 6 and
    // 12 - 8 = 4.
    EXPECT_EQ(pagePixelOf({13, 8}, {10, 10}, {7, 5}, 1, 1, 7, 5), (PagePixel{6, 4}));
}

TEST(FillBoxTest, ASpriteParkedFarAwayHasNoBox) {
    // Too large for a 32-bit int, and floats this big lie 1024 apart, so adding or subtracting
    // half of a 100-wide page gives the same number back.
    const float park = 12345678848.0f;
    EXPECT_FALSE(fillBoxOf({park, park}, {100, 60}, 1, 1));
    // The point is exactly on the sprite's centre, so the refusal comes from the position and not
    // from a miss.
    EXPECT_FALSE(pagePixelOf({park, park}, {park, park}, {100, 60}, 1, 1, 100, 60));
    EXPECT_FALSE(fillBoxOf({std::numeric_limits<float>::infinity(), 0}, {100, 60}, 1, 1));
}

}  // namespace
