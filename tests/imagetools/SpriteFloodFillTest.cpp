// The paint bucket as the coloring book uses it: taps in the parent's space
// on pages drawn as text, the outline and dark-colour rules, the page sizes
// it refuses, and what reaches the GPU after a tap.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PageArt.h"
#include "RenderFixture.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "imaging/SpriteFloodFill.h"

namespace {

using namespace imaging;
using imagetools_test::artOf;
using imagetools_test::pageFromArt;
using Art = std::vector<std::string>;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 100, 255};

// Each test draws its page as text, taps it through the sprite and compares the text read back.
// pageSprite() replaces page_ and layer_, so they belong to the sprite made last.
class SpriteFloodFillTest : public render_test::RenderTest {
protected:
    // The page's sprite on a layer, placed so that its box starts at `origin`.
    SpriteFloodFill* pageSprite(const Art& art, engine::Vec2 origin = {100, 100}) {
        page_ = pageFromArt(art);
        SpriteFloodFill* sprite = SpriteFloodFill::create(page_);
        EXPECT_NE(sprite, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the helper returns null
        // by hand after the failed check.
        if (sprite == nullptr) {
            return nullptr;
        }
        layer_ = engine::Layer::create();
        scene()->addChild(layer_);
        // The position is the sprite's centre, so half the size is added to the corner. An 8 x 6
        // page at (100, 100) goes to (104, 103) and spans x 100 to 108 and y 100 to 106.
        sprite->setPosition(origin.x + static_cast<float>(page_.width() / 2),
                            origin.y + static_cast<float>(page_.height() / 2));
        layer_->addChild(sprite);
        return sprite;
    }
    // A point in the parent's space inside page pixel (x, y), row 0 at the top.
    static engine::Vec2 pointOn(const SpriteFloodFill* sprite, int x, int y) {
        const std::optional<FillBox> box =
            fillBoxOf(sprite->getPosition(), sprite->getContentSize(), sprite->getScaleX(), sprite->getScaleY());
        // A quarter pixel inwards keeps rounding from tipping the point into a neighbour. Rows
        // count down while the parent's y goes up, hence the subtraction from the top: pixel (1,
        // 1) of that 8 x 6 page gives (101.25, 104.75).
        return {static_cast<float>(box->left + (x + 0.25) * sprite->getScaleX()),
                static_cast<float>(box->top - (y + 0.25) * sprite->getScaleY())};
    }
    static Art artOfSprite(SpriteFloodFill* sprite) {
        // Reads the texture's own bytes in memory, not the screen, so no frame has to be drawn
        // between a tap and the comparison.
        MutableTexture* texture = sprite->getMutableTexture();
        return artOf(texture->getTexData(), texture->getPixelsWide(), texture->getPixelsHigh());
    }
    void tap(SpriteFloodFill* sprite, int x, int y, Rgba colour) {
        sprite->fillFromPoint(pointOn(sprite, x, y), colour);
    }

    engine::Image page_;
    engine::Layer* layer_ = nullptr;
};

TEST_F(SpriteFloodFillTest, FillsOneRegionUpToItsOutline) {
    SpriteFloodFill* sprite = pageSprite({
        "########",
        "#....#..",
        "#..###..",
        "#.......",
        "########",
        "........",
    });
    tap(sprite, 1, 1, kRed);
    // The region passes below the stub at the top and reaches the right-hand columns through row
    // 3. The solid row 4 cuts off the white row under it.
    EXPECT_EQ(artOfSprite(sprite), (Art{
                                       "########",
                                       "#rrrr#rr",
                                       "#rr###rr",
                                       "#rrrrrrr",
                                       "########",
                                       "........",
                                   }));
    // The colour the tapped pixel had before it was painted.
    EXPECT_EQ(sprite->getSeedColor(), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(sprite->getFillColor(), kRed);
}

TEST_F(SpriteFloodFillTest, RegionsTouchingOnlyAtACornerStaySeparate) {
    SpriteFloodFill* sprite = pageSprite({
        "..##",
        "..##",
        "##..",
        "##..",
    });
    // The two white blocks meet only at the corner between (1, 1) and (2, 2). A fill that took
    // diagonal steps would colour both.
    tap(sprite, 0, 0, kGreen);
    EXPECT_EQ(artOfSprite(sprite), (Art{"gg##", "gg##", "##..", "##.."}));
}

TEST_F(SpriteFloodFillTest, ASpiralIsFilledThroughTurnsInEveryDirection) {
    SpriteFloodFill* sprite = pageSprite({
        "..........",
        ".########.",
        ".#......#.",
        ".#.####.#.",
        ".#.#..#.#.",
        ".#.#.##.#.",
        ".#.#....#.",
        ".#.######.",
        ".#........",
        ".#########",
    });
    // The seed lies deep inside; the spiral's way out runs up, left, down and right.
    tap(sprite, 4, 4, kRed);
    // The white pixels form one connected path, so a turn the fill misses leaves a '.' behind.
    EXPECT_EQ(artOfSprite(sprite), (Art{
                                       "rrrrrrrrrr",
                                       "r########r",
                                       "r#rrrrrr#r",
                                       "r#r####r#r",
                                       "r#r#rr#r#r",
                                       "r#r#r##r#r",
                                       "r#r#rrrr#r",
                                       "r#r######r",
                                       "r#rrrrrrrr",
                                       "r#########",
                                   }));
}

TEST_F(SpriteFloodFillTest, TapsOnOutlinesTransparencyOrOffThePageFillNothing) {
    const Art art{
        "__....",
        "__.##.",
        "...##.",
        "......",
    };
    SpriteFloodFill* sprite = pageSprite(art);
    tap(sprite, 3, 1, kRed);
    // The tapped pixel's colour is recorded even though the tap is then turned down.
    EXPECT_EQ(sprite->getSeedColor(), (Rgba{0, 0, 0, 255}));
    tap(sprite, 0, 0, kRed);
    // Transparent black has the same R, G and B as the outline, so the same rule stops it.
    EXPECT_EQ(sprite->getSeedColor(), (Rgba{0, 0, 0, 0}));
    // The page spans x 100 to 106 and y 100 to 104. This point is one unit to its left, and the
    // next is one unit above its top.
    sprite->fillFromPoint({99, 100}, kRed);
    sprite->fillFromPoint({100, 105}, kRed);
    EXPECT_EQ(artOfSprite(sprite), art);
    // Unchanged pixels alone would not show this: a refused tap must not mark anything for upload
    // either.
    EXPECT_FALSE(sprite->getMutableTexture()->isDirty());
}

TEST_F(SpriteFloodFillTest, DarkColoursPaintTheirStandInWhichCanBeFilledAgain) {
    SpriteFloodFill* sprite = pageSprite({
        "..#.",
        "..#.",
    });
    tap(sprite, 0, 0, {5, 5, 5, 255});
    EXPECT_EQ(artOfSprite(sprite), (Art{"dd#.", "dd#."}));
    // Reports the colour that was painted, not the one that was asked for.
    EXPECT_EQ(sprite->getFillColor(), (Rgba{20, 15, 15, 255}));
    tap(sprite, 1, 1, kRed);
    EXPECT_EQ(artOfSprite(sprite), (Art{"rr#.", "rr#."}));
}

TEST_F(SpriteFloodFillTest, ARegionRefilledWithItsOwnColourIsRepaintedAndTheFillStops) {
    SpriteFloodFill* sprite = pageSprite({
        "hh#.",
        "hh#.",
    });
    // Same R, G and B as the half-transparent white: repainted, alpha and all.
    tap(sprite, 0, 1, {255, 255, 255, 255});
    EXPECT_EQ(artOfSprite(sprite), (Art{"..#.", "..#."}));
    // Now the seed and the fill colour agree in alpha too. The fill has to end by its record of
    // visited pixels, as painting no longer changes anything.
    tap(sprite, 0, 1, {255, 255, 255, 255});
    EXPECT_EQ(artOfSprite(sprite), (Art{"..#.", "..#."}));
    EXPECT_FALSE(sprite->isFilling());
}

TEST_F(SpriteFloodFillTest, TheTapIsReadInTheParentsSpaceWhateverTheZoom) {
    SpriteFloodFill* sprite = pageSprite(
        {
            "....#...",
            "....#...",
        },
        {600, 300});
    // The coloring book zooms the layer that holds the page; the tap is
    // converted into that layer's space first.
    layer_->setScale(1.15f);
    frame();
    // Goes out to world space, where the zoom applies, and back again, as a touch on the screen
    // would. fillFromPoint() expects the layer's space, so the world point itself would be off by
    // the zoom.
    const engine::Vec2 world = layer_->convertToWorldSpace(pointOn(sprite, 6, 1));
    sprite->fillFromPoint(layer_->convertToNodeSpace(world), kRed);
    EXPECT_EQ(artOfSprite(sprite), (Art{"....#rrr", "....#rrr"}));
}

TEST_F(SpriteFloodFillTest, OnlyTheFilledRowsReachTheGpuAndAnEmptyTapSendsNothing) {
    Art art(40, std::string(40, '.'));
    art[10] = std::string(40, '#');
    art[20] = std::string(40, '#');
    SpriteFloodFill* sprite = pageSprite(art, {200, 200});
    // The first frame puts the whole white page on the GPU, so that later shots show only what was
    // sent after it.
    frame();
    engine::Image image = shot();
    // Rows 0 to 9 of the page lie at y 230 to 239.
    EXPECT_TRUE(render_test::near(at(image, 210, 235), {255, 255, 255, 255}));

    // A change behind the texture's back (rows 30 to 39) shows only if those rows are sent.
    MutableTexture* texture = sprite->getMutableTexture();
    std::uint8_t* data = texture->getTexData();
    // Pixel indices 1200 to 1599, which are rows 30 to 39 of a page 40 wide.
    for (int i = 30 * 40; i < 40 * 40; ++i) {
        const std::uint8_t blue[4] = {0, 0, 255, 255};
        std::memcpy(data + i * 4, blue, 4);
    }
    const unsigned name = texture->getName();
    tap(sprite, 5, 15, kRed);  // fills rows 11 to 19
    tap(sprite, 5, 10, kRed);  // on the outline: sends nothing
    image = shot();
    EXPECT_EQ(texture->getName(), name) << "one GPU texture for the page's life";
    EXPECT_TRUE(render_test::near(at(image, 210, 225), {255, 0, 0, 255})) << "the filled band is sent";
    EXPECT_TRUE(render_test::near(at(image, 210, 235), {255, 255, 255, 255}));
    // Still white on screen although those rows are blue in memory. y 205 falls in rows 30 to 39,
    // outside the band of rows 11 to 19 that the tap filled.
    EXPECT_TRUE(render_test::near(at(image, 210, 205), {255, 255, 255, 255})) << "rows outside the band are not";
}

TEST_F(SpriteFloodFillTest, PagesBeyondTheSizeLimitAreRefusedWithOneWarning) {
    // One pixel too wide and only two rows high, so the width alone is what gets it refused.
    const int side = ScanlineFill::kMaxSide + 1;
    engine::Image wide(side, 2, std::vector<std::uint8_t>(static_cast<std::size_t>(side * 2 * 4), 255), true);
    EXPECT_EQ(SpriteFloodFill::create(wide), nullptr);
    // Counted before the empty image is tried, so the one warning belongs to the wide page.
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("refused"), std::string::npos);
    EXPECT_EQ(SpriteFloodFill::create(engine::Image()), nullptr);

    // Larger than the old fixed table, within the limit.
    engine::Image large(1900, 1000, std::vector<std::uint8_t>(static_cast<std::size_t>(1900 * 1000 * 4), 255), true);
    SpriteFloodFill* sprite = SpriteFloodFill::create(large);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(950, 500);
    // With its centre at (950, 500) the page spans 0 to 1900 and 0 to 1000. A point exactly on the
    // right and bottom edges still counts as inside and is held to the last column and row.
    EXPECT_EQ(sprite->pixelForPoint({1900, 0}), (PagePixel{1899, 999})) << "the bottom-right corner";
    sprite->fillFromPoint({1900, 0}, kRed);
    EXPECT_EQ(sprite->getMutableTexture()->pixelAt({1899, 999}), kRed);
    // The opposite corner is red too, so the fill crossed the whole page from its last pixel.
    EXPECT_EQ(sprite->getMutableTexture()->pixelAt({0, 0}), kRed);
}

TEST_F(SpriteFloodFillTest, AnAnimatedFillPaintsOverFramesAndIgnoresTapsMeanwhile) {
    Art art(6, std::string(120, '.'));
    SpriteFloodFill* sprite = pageSprite(art);
    sprite->setAnimated(true);
    tap(sprite, 0, 0, kRed);
    // An animated tap returns with work left, unlike the plain one, which is finished when
    // fillFromPoint() returns.
    EXPECT_TRUE(sprite->isFilling());
    // Had this tap been taken, the page would not come out in pure red below.
    tap(sprite, 0, 0, kGreen);  // ignored
    frame(20);
    EXPECT_FALSE(sprite->isFilling());
    EXPECT_EQ(artOfSprite(sprite), Art(6, std::string(120, 'r')));
}

TEST_F(SpriteFloodFillTest, DebugDotsComeOneCallInAHundredAndGoAllAtOnce) {
    SpriteFloodFill* sprite = pageSprite({"..", ".."});
    engine::Node* dots = sprite->getDotsLayer();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->getParent(), sprite);
    EXPECT_EQ(dots->getScaleY(), -1.0f);
    EXPECT_EQ(dots->getPositionY(), 143.0f);
    // A fixed seed gives the same sequence of draws on each run, so the count does not vary.
    engine::Random::seed(5);
    for (int i = 0; i < 2000; ++i) {
        sprite->Create_Dots({3, 4});
    }
    const int count = sprite->getDotCount();
    // One call in a hundred makes about 20 dots out of 2000. The bounds are wide, so another seed
    // should also pass.
    EXPECT_GT(count, 5);
    EXPECT_LT(count, 45);
    ASSERT_EQ(static_cast<int>(dots->getChildren().size()), count);
    // Dots are tagged by their running number: with 20 of them the last has tag 1020.
    engine::Node* last = dots->getChildByTag(1000 + count);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(last->getScale(), 0.1f);
    EXPECT_EQ(last->getPosition(), (engine::Vec2{3, 4}));
    sprite->Remove_Dots();
    EXPECT_EQ(sprite->getDotCount(), 0);
    EXPECT_TRUE(dots->getChildren().empty());
}

}  // namespace
