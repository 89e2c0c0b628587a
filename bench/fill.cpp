// The paint bucket's fill against OpenCV's cv::floodFill on three pages of
// 1400 x 910 pixels: one region covering the page, a page of many small
// cells (every cell filled in turn), and a comb maze (one corridor a pixel
// wide winding down and up the whole page: a run per corridor per row).
//
// OpenCV fills the RGB channels (CV_8UC3), 4-connected, with zero tolerance
// and a fixed range; once without a mask (its fastest path) and once with a
// mask, cleared before each round as a refill needs. Before timing, each page
// is filled by both and the painted masks must be identical. Iterations
// alternate two colours, so every fill repaints the whole region.
//
// Built only when OpenCV's imgproc is installed (Debian: libopencv-dev).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imaging/ScanlineFill.h"

namespace {

using imaging::Rgba;
using imaging::ScanlineFill;

constexpr int kWidth = 1400;
constexpr int kHeight = 910;
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kColours[2] = {{0, 255, 100, 255}, {255, 147, 7, 255}};

struct Page {
    std::string name;
    std::vector<std::uint8_t> rgba;
    // The taps of one fill round (one for a region, one per cell).
    std::vector<cv::Point> seeds;
};

void put(Page& page, int x, int y, Rgba c) {
    std::uint8_t* p = &page.rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Page blankPage(const char* name, Rgba c) {
    Page page{name, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth * kHeight * 4)), {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            put(page, x, y, c);
        }
    }
    return page;
}

Page fullPage() {
    Page page = blankPage("full page", kWhite);
    for (int x = 0; x < kWidth; ++x) {
        put(page, x, 0, kBlack);
        put(page, x, kHeight - 1, kBlack);
    }
    for (int y = 0; y < kHeight; ++y) {
        put(page, 0, y, kBlack);
        put(page, kWidth - 1, y, kBlack);
    }
    page.seeds = {{kWidth / 2, kHeight / 2}};
    return page;
}

// Cells of 15 x 15 white pixels between black lines every 16 pixels.
Page cellsPage() {
    Page page = blankPage("small cells", kWhite);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x % 16 == 15 || y % 16 == 15) {
                put(page, x, y, kBlack);
            }
        }
    }
    for (int y = 0; y + 15 <= kHeight; y += 16) {
        for (int x = 0; x + 15 <= kWidth; x += 16) {
            page.seeds.push_back({x + 7, y + 7});
        }
    }
    return page;
}

// Corridors in the even columns, walls in the odd ones, joined alternately
// at the top and the bottom: one path through the whole page.
Page combPage() {
    Page page = blankPage("comb maze", kBlack);
    for (int x = 0; x < kWidth; x += 2) {
        for (int y = 1; y < kHeight - 1; ++y) {
            put(page, x, y, kWhite);
        }
        if (x + 2 < kWidth) {
            const int joinRow = (x / 2) % 2 == 0 ? kHeight - 2 : 1;
            put(page, x + 1, joinRow, kWhite);
        }
    }
    page.seeds = {{0, kHeight / 2}};
    return page;
}

const std::vector<Page>& pages() {
    static const std::vector<Page> all = {fullPage(), cellsPage(), combPage()};
    return all;
}

cv::Mat rgbOf(const std::vector<std::uint8_t>& rgba) {
    cv::Mat in(kHeight, kWidth, CV_8UC4, const_cast<std::uint8_t*>(rgba.data()));
    cv::Mat out;
    cv::cvtColor(in, out, cv::COLOR_RGBA2RGB);
    return out;
}

cv::Scalar scalarOf(Rgba c) { return cv::Scalar(c.r, c.g, c.b); }

constexpr int kCvFlags = 4 | cv::FLOODFILL_FIXED_RANGE;

void projectRound(ScanlineFill& fill, std::vector<std::uint8_t>& rgba, const Page& page, Rgba colour) {
    for (const cv::Point& seed : page.seeds) {
        fill.start(rgba, seed.x, seed.y, colour);
        fill.drain();
    }
}

void cvRound(cv::Mat& rgb, const Page& page, Rgba colour) {
    for (const cv::Point& seed : page.seeds) {
        cv::floodFill(rgb, seed, scalarOf(colour), nullptr, cv::Scalar(), cv::Scalar(), kCvFlags);
    }
}

// The regions of one round are disjoint, so one clear serves the round.
void cvMaskRound(cv::Mat& rgb, cv::Mat& mask, const Page& page, Rgba colour) {
    mask.setTo(0);
    for (const cv::Point& seed : page.seeds) {
        cv::floodFill(rgb, mask, seed, scalarOf(colour), nullptr, cv::Scalar(), cv::Scalar(), kCvFlags | (1 << 8));
    }
}

// Both fills from the same page: the pixels each painted must be the same.
bool sameMask(const Page& page, std::string& why) {
    std::vector<std::uint8_t> ours = page.rgba;
    ScanlineFill fill;
    fill.resize(kWidth, kHeight);
    projectRound(fill, ours, page, kColours[0]);

    cv::Mat rgb = rgbOf(page.rgba);
    cv::Mat mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
    for (const cv::Point& seed : page.seeds) {
        cv::floodFill(rgb, mask, seed, scalarOf(kColours[0]), nullptr, cv::Scalar(), cv::Scalar(), kCvFlags | (1 << 8));
    }
    std::size_t painted = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * kWidth + x) * 4);
            const bool oursPainted = std::memcmp(&ours[i], &page.rgba[i], 3) != 0;
            const bool cvPainted = mask.at<std::uint8_t>(y + 1, x + 1) != 0;
            if (oursPainted != cvPainted) {
                why = page.name + ": masks differ at " + std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
            painted += oursPainted ? 1 : 0;
        }
    }
    if (painted == 0) {
        why = page.name + ": nothing painted";
        return false;
    }
    return true;
}

void BM_ProjectFill(benchmark::State& state) {
    const Page& page = pages()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.name);
    std::string why;
    if (!sameMask(page, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<std::uint8_t> rgba = page.rgba;
    ScanlineFill fill;
    fill.resize(kWidth, kHeight);
    int round = 0;
    for (auto _ : state) {
        projectRound(fill, rgba, page, kColours[round++ % 2]);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
}

void BM_OpenCvFloodFill(benchmark::State& state) {
    const Page& page = pages()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.name);
    cv::Mat rgb = rgbOf(page.rgba);
    int round = 0;
    for (auto _ : state) {
        cvRound(rgb, page, kColours[round++ % 2]);
        benchmark::DoNotOptimize(rgb.data);
        benchmark::ClobberMemory();
    }
}

void BM_OpenCvFloodFillWithMask(benchmark::State& state) {
    const Page& page = pages()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.name);
    cv::Mat rgb = rgbOf(page.rgba);
    cv::Mat mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
    int round = 0;
    for (auto _ : state) {
        cvMaskRound(rgb, mask, page, kColours[round++ % 2]);
        benchmark::DoNotOptimize(rgb.data);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ProjectFill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvFloodFill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvFloodFillWithMask)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
