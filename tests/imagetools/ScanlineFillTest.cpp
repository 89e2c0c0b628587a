// The scanline fill against an independent breadth-first fill on seeded
// random pages and mazes, drained at once and a few runs at a time, plus the
// page sizes it takes and refuses and the pages that need a deep stack.

#include <gtest/gtest.h>

#include <cstdint>
#include <queue>
#include <random>
#include <vector>

#include "imaging/ScanlineFill.h"

namespace {

using namespace imaging;

// Pixels lie row by row, four bytes each in the order R, G, B, A. On a page 6 wide, pixel (3, 1)
// starts at byte (1 * 6 + 3) * 4 = 36. Neither accessor checks its coordinates, so callers must
// stay inside the page.
struct Page {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    Rgba at(int x, int y) const {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Rgba c) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

Page blank(int w, int h, Rgba c) {
    Page page{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            page.set(x, y, c);
        }
    }
    return page;
}

// The oracle: a plain breadth-first search over the four neighbours.
Page oracleFill(Page page, int sx, int sy, Rgba colour) {
    // A copy taken before anything is painted: the start pixel is overwritten in the first step,
    // and later neighbours must still be compared with its old colour.
    const Rgba seed = page.at(sx, sy);
    auto same = [&](Rgba c) { return c.r == seed.r && c.g == seed.g && c.b == seed.b; };
    std::vector<bool> seen(static_cast<std::size_t>(page.w * page.h), false);
    std::queue<std::pair<int, int>> queue;
    queue.push({sx, sy});
    // A pixel is marked when it is queued, not when it is painted, so it enters the queue once
    // even if several neighbours reach it. The marks also end the search when the fill colour
    // equals the seed's, since painted pixels would still match then.
    seen[static_cast<std::size_t>(sy * page.w + sx)] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        page.set(x, y, colour);
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            const int nx = n[0], ny = n[1];
            // The bounds test has to come before the index: at x = -1 the sum would land on the
            // last pixel of the row above.
            if (nx < 0 || ny < 0 || nx >= page.w || ny >= page.h) {
                continue;
            }
            const auto index = static_cast<std::size_t>(ny * page.w + nx);
            if (!seen[index] && same(page.at(nx, ny))) {
                seen[index] = true;
                queue.push({nx, ny});
            }
        }
    }
    return page;
}

// Fills with the scanline fill, draining `perStep` runs at a time (all when negative).
Page scanlineFill(Page page, int x, int y, Rgba colour, int perStep = -1) {
    // The page is a copy, so the caller can give the same one to the oracle. drain() takes no
    // buffer and paints into the one given to start(), so page.rgba must not be resized or moved
    // until the fill is done.
    ScanlineFill fill;
    EXPECT_TRUE(fill.resize(page.w, page.h));
    EXPECT_TRUE(fill.start(page.rgba, x, y, colour));
    // The guard allows one drain more than the page has pixels. A fill that makes no headway then
    // ends as a failed check below instead of hanging the test.
    for (int guard = 0; fill.pending() && guard < page.w * page.h + 1; ++guard) {
        fill.drain(perStep);
    }
    EXPECT_FALSE(fill.pending());
    return page;
}

// Random pages of a few colours: some share R, G and B but not alpha, so
// matching must ignore alpha; walls are dense enough to cut many regions.
Page randomPage(std::mt19937& random, int w, int h) {
    // The two whites differ only in alpha and belong to one region, while the two reds differ by
    // one step of R and must stay apart.
    const Rgba palette[] = {
        {255, 255, 255, 255}, {255, 255, 255, 90}, {0, 0, 0, 255}, {255, 0, 0, 255}, {254, 0, 0, 255}};
    // The weights add up to 100, so they read as percentages: 60 for the two whites together, 30
    // for black and 10 for the two reds.
    std::discrete_distribution<int> pick({50, 10, 30, 7, 3});
    Page page = blank(w, h, palette[0]);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            page.set(x, y, palette[pick(random)]);
        }
    }
    return page;
}

// A perfect maze of corridors one pixel wide (walls black), by a randomised
// depth-first carve: long winding paths that turn in every direction.
Page maze(std::mt19937& random, int cellsWide, int cellsHigh) {
    // Cell (cx, cy) is the pixel (2 * cx + 1, 2 * cy + 1), with a wall pixel between neighbouring
    // cells and a border around the page. Three cells across thus need 7 pixels.
    Page page = blank(cellsWide * 2 + 1, cellsHigh * 2 + 1, {0, 0, 0, 255});
    std::vector<bool> carved(static_cast<std::size_t>(cellsWide * cellsHigh), false);
    std::vector<std::pair<int, int>> path{{0, 0}};
    carved[0] = true;
    page.set(1, 1, {255, 255, 255, 255});
    while (!path.empty()) {
        const auto [cx, cy] = path.back();
        std::vector<std::pair<int, int>> options;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            const int nx = cx + s[0], ny = cy + s[1];
            if (nx >= 0 && ny >= 0 && nx < cellsWide && ny < cellsHigh &&
                !carved[static_cast<std::size_t>(ny * cellsWide + nx)]) {
                options.push_back({nx, ny});
            }
        }
        // A dead end: step back to the cell before it, which may still have uncarved neighbours.
        // Each cell is pushed once and popped once, so the loop ends with the whole grid carved.
        if (options.empty()) {
            path.pop_back();
            continue;
        }
        const auto [nx, ny] = options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
        carved[static_cast<std::size_t>(ny * cellsWide + nx)] = true;
        // The wall pixel between two neighbouring cells is the midpoint of their pixels. Going
        // from cell (0, 0) to (1, 0) opens (2, 1), between (1, 1) and (3, 1).
        page.set(cx + nx + 1, cy + ny + 1, {255, 255, 255, 255});
        page.set(nx * 2 + 1, ny * 2 + 1, {255, 255, 255, 255});
        path.push_back({nx, ny});
    }
    return page;
}

TEST(ScanlineFillTest, RandomPagesMatchTheBreadthFirstOracle) {
    // The fixed seed makes a failing round repeatable. Adding, dropping or reordering a draw
    // changes the pages of the rounds after it.
    std::mt19937 random(20261227);
    const Rgba colours[] = {{0, 255, 100, 255}, {255, 255, 255, 255}, {255, 0, 0, 7}, {20, 15, 15, 255}};
    for (int round = 0; round < 300; ++round) {
        const int w = std::uniform_int_distribution<int>(1, 48)(random);
        const int h = std::uniform_int_distribution<int>(1, 48)(random);
        const Page page = randomPage(random, w, h);
        const int x = std::uniform_int_distribution<int>(0, w - 1)(random);
        const int y = std::uniform_int_distribution<int>(0, h - 1)(random);
        // Colours include the seed's own (a region refilled with its colour).
        const Rgba colour = colours[round % 4];
        // Every third round drains in small steps. As 3 and 4 share no factor, each of the four
        // colours meets both ways of draining within 12 rounds.
        const int perStep = round % 3 == 0 ? std::uniform_int_distribution<int>(1, 5)(random) : -1;
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << w << " x " << h << " at " << x << ", " << y
                                          << " draining " << perStep);
        const Page expected = oracleFill(page, x, y, colour);
        ASSERT_EQ(scanlineFill(page, x, y, colour, perStep).rgba, expected.rgba);
    }
}

TEST(ScanlineFillTest, MazesMatchTheBreadthFirstOracle) {
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        // Cells across go from 3 to 58, which gives pages from 7 x 5 up to 117 x 61 pixels.
        const int cells = 3 + round * 5;
        const Page page = maze(random, cells, cells / 2 + 1);
        SCOPED_TRACE(::testing::Message() << "maze " << page.w << " x " << page.h);
        const Rgba colour{0, 0, 255, 255};
        // Pixel (1, 1) is cell (0, 0), where the carving began, so the seed is on a corridor
        // whatever the maze looks like.
        const Page expected = oracleFill(page, 1, 1, colour);
        ASSERT_EQ(scanlineFill(page, 1, 1, colour).rgba, expected.rgba);
        // Every corridor is reached: no white is left.
        for (int y = 0; y < page.h; ++y) {
            for (int x = 0; x < page.w; ++x) {
                ASSERT_NE(expected.at(x, y), (Rgba{255, 255, 255, 255}));
            }
        }
    }
}

TEST(ScanlineFillTest, RefillingWithTheSeedColourPaintsTheRegionOnceAndStops) {
    Page page = blank(6, 3, {255, 255, 255, 40});
    // A black column at x = 3 leaves a region of 3 x 3 pixels on its left, the nine that each fill
    // below must count.
    page.set(3, 0, {0, 0, 0, 255});
    page.set(3, 1, {0, 0, 0, 255});
    page.set(3, 2, {0, 0, 0, 255});
    ScanlineFill fill;
    ASSERT_TRUE(fill.resize(6, 3));
    // Many fills in a row wrap the table's stamps without leaking into the next fill.
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(fill.start(page.rgba, 1, 1, {255, 255, 255, static_cast<std::uint8_t>(i % 256)}));
        fill.drain();
        // The count belongs to one fill: start() has to clear it, or the second pass would report
        // 18. A stale visited mark would instead make it fall short of 9.
        ASSERT_EQ(fill.paintedPixels(), 9u) << "fill " << i;
    }
    // The last pass has i = 599, so the alpha left behind is 599 - 512 = 87. The pixel beyond the
    // wall keeps its 40.
    EXPECT_EQ(page.at(0, 0), (Rgba{255, 255, 255, 599 % 256}));
    EXPECT_EQ(page.at(5, 2), (Rgba{255, 255, 255, 40}));
}

TEST(ScanlineFillTest, ReportsThePaintedRowBand) {
    Page page = blank(5, 8, {0, 0, 0, 255});
    for (int y = 2; y <= 5; ++y) {
        page.set(1, y, {255, 255, 255, 255});
    }
    ScanlineFill fill;
    ASSERT_TRUE(fill.resize(5, 8));
    ASSERT_TRUE(fill.start(page.rgba, 1, 4, {255, 0, 0, 255}));
    fill.drain();
    // The band is half open: rows 2 to 5 are painted and the end is 6. The seed in row 4 shows
    // that the band widens both upwards and downwards.
    EXPECT_EQ(fill.paintedRows(), (RowBand{2, 6}));
    EXPECT_EQ(fill.paintedPixels(), 4u);
    // Taking the band also clears it, while paintedRows() above only reads it.
    EXPECT_EQ(fill.takePaintedRows(), (RowBand{2, 6}));
    EXPECT_TRUE(fill.paintedRows().empty());
}

TEST(ScanlineFillTest, PagesAreSizedAndRefusedCleanly) {
    ScanlineFill fill;
    EXPECT_TRUE(fill.resize(1900, 1000)) << "beyond the old fixed 1400 x 910 table";
    EXPECT_TRUE(fill.resize(ScanlineFill::kMaxSide, 1));
    EXPECT_FALSE(fill.resize(ScanlineFill::kMaxSide + 1, 10));
    EXPECT_FALSE(fill.resize(10, ScanlineFill::kMaxSide + 1));
    EXPECT_FALSE(fill.resize(0, 10));
    // A refused size leaves no usable page, not even the earlier one that was accepted, so start()
    // has to fail until a resize succeeds.
    EXPECT_EQ(fill.width(), 0);
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    EXPECT_FALSE(fill.start(rgba, 0, 0, {1, 2, 3, 255})) << "no page sized";

    ASSERT_TRUE(fill.resize(4, 4));
    EXPECT_FALSE(fill.start(rgba, 4, 0, {1, 2, 3, 255}));
    EXPECT_FALSE(fill.start(rgba, 0, -1, {1, 2, 3, 255}));
    // 48 bytes where a 4 x 4 page needs 64, as if the pixels had three bytes each.
    std::vector<std::uint8_t> wrongSize(4 * 4 * 3, 255);
    EXPECT_FALSE(fill.start(wrongSize, 0, 0, {1, 2, 3, 255}));
    // Checked after the three refused starts on this buffer, so one that painted before refusing
    // would show here.
    EXPECT_EQ(rgba, std::vector<std::uint8_t>(4 * 4 * 4, 255));
}

TEST(ScanlineFillTest, PagesThatNeedMoreRunsThanTheFirstStackGrowTheStack) {
    // One pixel wide: a run per row. A comb: many teeth pending at once.
    {
        // The seed is in the middle, so the fill has to travel 1000 rows one way and 999 the
        // other.
        const Page page = blank(1, 2000, {255, 255, 255, 255});
        const Page filled = scanlineFill(page, 0, 1000, {9, 9, 9, 255});
        EXPECT_EQ(filled.rgba, blank(1, 2000, {9, 9, 9, 255}).rgba);
    }
    // Row 0 joins 401 teeth, one at each even x from 0 to 800. The fill starts at the foot of the
    // first tooth, climbs to row 0 and there finds the other 400 together.
    Page comb = blank(801, 40, {0, 0, 0, 255});
    for (int x = 0; x < comb.w; ++x) {
        comb.set(x, 0, {255, 255, 255, 255});
        if (x % 2 == 0) {
            for (int y = 1; y < comb.h; ++y) {
                comb.set(x, y, {255, 255, 255, 255});
            }
        }
    }
    ScanlineFill fill;
    ASSERT_TRUE(fill.resize(comb.w, comb.h));
    // Read after resize() and before the fill, so the last check says that this comb fits in what
    // was reserved for its page.
    const std::size_t reserved = fill.stack().capacity();
    Page painted = comb;
    ASSERT_TRUE(fill.start(painted.rgba, 0, comb.h - 1, {0, 0, 255, 255}));
    std::size_t deepest = 0;
    // One run per drain, with the depth sampled before each, so that the peak between steps is
    // seen. A full drain would return only with an empty stack.
    while (fill.pending()) {
        deepest = std::max(deepest, fill.stack().size());
        fill.drain(1);
    }
    EXPECT_EQ(painted.rgba, oracleFill(comb, 0, comb.h - 1, {0, 0, 255, 255}).rgba);
    EXPECT_GE(deepest, 400u) << "every tooth pending at once";
    EXPECT_LE(deepest, reserved);
}

TEST(ScanlineFillTest, TheRangeStackGrowsPastItsReserveAndRefusesAPopWhenEmpty) {
    FillRangeStack stack;
    stack.reserve(4);
    for (int i = 0; i < 1000; ++i) {
        stack.push({i, i + 1, i});
    }
    EXPECT_EQ(stack.size(), 1000u);
    // Last in, first out: the final push had i = 999.
    EXPECT_EQ(stack.pop(), (FillRange{999, 1000, 999}));
    stack.reset();
    EXPECT_TRUE(stack.empty());
    EXPECT_FALSE(stack.pop());
    EXPECT_GE(stack.capacity(), 1000u) << "kept for the next fill";
}

TEST(ScanlineFillTest, ColourRules) {
    // Only R, G and B are compared, and exactly: one step of blue is enough for a mismatch.
    EXPECT_TRUE(checkPixel({1, 2, 3, 0}, {1, 2, 3, 255}));
    EXPECT_FALSE(checkPixel({1, 2, 3, 0}, {1, 2, 4, 0}));
    // Black counts as outline at either alpha, so transparent black refuses a fill as well.
    EXPECT_TRUE(isOutlineSeed({0, 0, 0, 255}));
    EXPECT_TRUE(isOutlineSeed({0, 0, 0, 0}));
    EXPECT_FALSE(isOutlineSeed({0, 0, 1, 0}));
    EXPECT_EQ(paintableColour({5, 5, 5, 255}), (Rgba{20, 15, 15, 255}));
    EXPECT_EQ(paintableColour({15, 15, 15, 9}), (Rgba{20, 15, 15, 255}));
    EXPECT_EQ(paintableColour({16, 0, 0, 255}), (Rgba{16, 0, 0, 255}));
    EXPECT_EQ(paintableColour({0, 0, 255, 255}), (Rgba{0, 0, 255, 255}));
}

}  // namespace
