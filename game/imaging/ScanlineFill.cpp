/*
 * Spreads a colour from a seed pixel through horizontal runs: a run is painted as soon as it is
 * found, then kept as a range whose neighbour rows are still to be scanned. A successful resize
 * must come before start, which paints the seed's run; drain then takes ranges until none is left
 * or its limit is reached. Painted pixels stop matching the seed because their colour changed or,
 * when seed and fill share R, G and B, because visited_ carries the current stamp. The page is a
 * borrowed span, so its memory must stay in place while ranges are pending.
 */
#include "imaging/ScanlineFill.h"

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

// Pixels are compared and painted as whole 32-bit units; the mask keeps the
// R, G and B bytes whatever the byte order.
std::uint32_t bitsOf(Rgba c) {
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

const std::uint32_t kRgbMask = bitsOf({255, 255, 255, 0});

std::uint32_t load(const std::uint8_t* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

bool checkPixel(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool isOutlineSeed(Rgba seed) { return seed.r == 0 && seed.g == 0 && seed.b == 0; }

Rgba paintableColour(Rgba colour) {
    // All three channels must be low: (15, 15, 15) is replaced, while (16, 0, 0) passes through
    // with its own alpha.
    if (colour.r < 16 && colour.g < 16 && colour.b < 16) {
        return {20, 15, 15, 255};
    }
    return colour;
}

bool ScanlineFill::resize(int width, int height) {
    stack_.reset();
    page_ = {};
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        width_ = height_ = 0;
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<std::uint8_t>().swap(visited_);
        stack_.release();
        return false;
    }
    width_ = width;
    height_ = height;
    visited_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // With the table all 0, the first marking fill raises the stamp to 1 and finds no pixel
    // marked.
    stamp_ = 0;
    // Enough for the pending runs of ordinary pages; a stranger one grows it once.
    stack_.reserve(static_cast<std::size_t>(width) + static_cast<std::size_t>(height) * 2);
    return true;
}

bool ScanlineFill::start(std::span<std::uint8_t> page, int x, int y, Rgba colour) {
    stack_.reset();
    page_ = {};
    painted_ = {};
    paintedPixels_ = 0;
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (width_ == 0 || page.size() / 4 != pixels || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    page_ = page;
    const std::uint8_t* seedPixel = page.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    // Copied before scanRow paints over this very pixel.
    seed_ = {seedPixel[0], seedPixel[1], seedPixel[2], seedPixel[3]};
    seedBits_ = load(seedPixel);
    fillBits_ = bitsOf(colour);
    // XOR leaves the differing bits and the mask drops alpha, so 0 means that painted pixels would
    // still look like the seed and be found again without marks.
    marks_ = ((seedBits_ ^ fillBits_) & kRgbMask) == 0;
    // Only marking fills advance the 8-bit stamp. After 255 of them it wraps to 0, so old marks
    // are wiped before 1 is used again.
    if (marks_ && ++stamp_ == 0) {
        std::fill(visited_.begin(), visited_.end(), std::uint8_t{0});
        stamp_ = 1;
    }
    // The seed's own run, found as a run of the row below with no parent.
    FillRange held;
    bool holding = false;
    if (marks_) {
        // Parent bounds 1 and 0 form an empty interval, which tells expand to scan the full width
        // on both sides of the seed's run.
        scanRow<true>(y, x, x, 1, 1, 0, held, holding);
    } else {
        scanRow<false>(y, x, x, 1, 1, 0, held, holding);
    }
    if (holding) {
        stack_.push(held);
    }
    return true;
}

int ScanlineFill::drain(int maxRanges) { return marks_ ? drainWith<true>(maxRanges) : drainWith<false>(maxRanges); }

template <bool kMarks>
int ScanlineFill::drainWith(int maxRanges) {
    int taken = 0;
    FillRange range;
    bool holding = false;
    while (maxRanges < 0 || taken < maxRanges) {
        if (!holding) {
            const std::optional<FillRange> top = stack_.pop();
            if (!top) {
                break;
            }
            range = *top;
        }
        // Cleared before expand, or scanRow would push a stale `held` as if it were a new run.
        holding = false;
        ++taken;
        if (range.left > range.right) {
            continue;
        }
        FillRange held;
        expand<kMarks>(range, held, holding);
        range = held;
    }
    // The limit can stop the loop with a run in hand; without this push the rows next to it would
    // never be scanned.
    if (holding) {
        stack_.push(range);
    }
    return taken;
}

template <bool kMarks>
void ScanlineFill::expand(const FillRange& r, FillRange& held, bool& holding) {
    const int ahead = r.y + r.direction;
    if (ahead >= 0 && ahead < height_) {
        scanRow<kMarks>(ahead, r.left, r.right, r.direction, r.left, r.right, held, holding);
    }
    const int behind = r.y - r.direction;
    if (behind < 0 || behind >= height_) {
        return;
    }
    // The parent run is painted: only the overhangs beyond it can hold more.
    if (r.parentLeft > r.parentRight) {
        scanRow<kMarks>(behind, r.left, r.right, -r.direction, r.left, r.right, held, holding);
        return;
    }
    // With a run 3..9 and a parent 5..6, the row behind is scanned at 3..4 here and at 7..9 below;
    // the clamps keep both scans within the run.
    if (r.left < r.parentLeft) {
        scanRow<kMarks>(behind, r.left, std::min(r.right, r.parentLeft - 1), -r.direction, r.left, r.right, held,
                        holding);
    }
    if (r.right > r.parentRight) {
        scanRow<kMarks>(behind, std::max(r.left, r.parentRight + 1), r.right, -r.direction, r.left, r.right, held,
                        holding);
    }
}

template <bool kMarks>
void ScanlineFill::scanRow(int y, int from, int to, int direction, int parentLeft, int parentRight, FillRange& held,
                           bool& holding) {
    std::uint8_t* const row = page_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
    std::uint8_t* const seen = kMarks ? visited_.data() + static_cast<std::size_t>(y) * width_ : nullptr;
    const std::uint32_t seed = seedBits_;
    const std::uint32_t fill = fillBits_;
    const std::uint8_t stamp = stamp_;
    auto matches = [&](int x) {
        if constexpr (kMarks) {
            if (seen[x] == stamp) {
                return false;
            }
        }
        return ((load(row + static_cast<std::size_t>(x) * 4) ^ seed) & kRgbMask) == 0;
    };
    int x = from;
    while (x <= to) {
        if (!matches(x)) {
            ++x;
            continue;
        }
        // Left of `from` nothing was looked at yet; inside, x - 1 did not match.
        int left = x;
        if (x == from) {
            while (left > 0 && matches(left - 1)) {
                --left;
            }
        }
        int right = x;
        while (right + 1 < width_ && matches(right + 1)) {
            ++right;
        }
        // Painting at once, before the range is expanded, keeps later scans from finding these
        // pixels again.
        for (int i = left; i <= right; ++i) {
            std::memcpy(row + static_cast<std::size_t>(i) * 4, &fill, 4);
        }
        if constexpr (kMarks) {
            std::memset(seen + left, stamp, static_cast<std::size_t>(right - left + 1));
        }
        painted_.include(y);
        paintedPixels_ += static_cast<std::size_t>(right - left + 1);
        // Only one run can be held, so the earlier one goes on the stack before it is overwritten.
        if (holding) {
            stack_.push(held);
        }
        held = {left, right, y, direction, parentLeft, parentRight};
        holding = true;
        // Pixel right + 1 failed the match or lies off the row. Scanning 4..8 where 2..5 and 7..10
        // match gives the run 2..5, resumes at 7 and gives 7..10, past `to`.
        x = right + 2;
    }
}

}  // namespace imaging
