#pragma once
// The paint bucket's region fill on an RGBA8888 page (rows top first, no
// gaps): every pixel 4-connected to the seed pixel whose R, G and B equal the
// seed's (alpha is ignored) takes the fill colour. It works on horizontal
// runs kept on a stack; each pixel of the region is painted once and looked
// at a few times. The work space is sized to the page once and reused by
// every fill of it.
//
// A fill can run at once (start, then drain()) or a few runs at a time
// (start, then drain(n) on later frames until nothing is pending).

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "imaging/FillRangeStack.h"
#include "imaging/PixelFormat.h"
#include "imaging/RowBand.h"

namespace imaging {

// Two colours match when their R, G and B are equal; alpha is ignored.
bool checkPixel(Rgba a, Rgba b);
// A seed whose R, G and B are all 0 is an outline (or a transparent pixel):
// no fill starts there.
bool isOutlineSeed(Rgba seed);
// The colour a fill really paints: one whose R, G and B are each below 16
// becomes (20, 15, 15, 255), so a fill never turns a region into outline.
Rgba paintableColour(Rgba colour);

class ScanlineFill {
public:
    // Pages larger than this on a side are refused.
    static constexpr int kMaxSide = 2048;

    // Sizes the work space to a page of width x height pixels. False, with
    // nothing kept, for an empty page or one beyond kMaxSide on a side.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Starts a fill of `page` (the size given to resize, RGBA8888) at pixel
    // (x, y), row 0 at the top, with `colour` as it is (the caller applies
    // paintableColour and isOutlineSeed): paints the seed's run and keeps it
    // pending. Drops what an earlier fill left pending. False, with nothing
    // painted, when (x, y) lies off the page or the page has the wrong size.
    bool start(std::span<std::uint8_t> page, int x, int y, Rgba colour);
    // Expands up to `maxRanges` pending runs (every run, including those it
    // finds, when negative); returns how many it took.
    int drain(int maxRanges = -1);
    bool pending() const { return !stack_.empty(); }
    // Drops the pending runs (what was painted stays painted).
    void cancel() { stack_.reset(); }

    // The seed pixel's colour of the current fill.
    Rgba seedColour() const { return seed_; }
    // Rows painted since the fill started or since the last take.
    RowBand takePaintedRows() { return std::exchange(painted_, RowBand{}); }
    RowBand paintedRows() const { return painted_; }
    // Pixels the current fill has painted so far.
    std::size_t paintedPixels() const { return paintedPixels_; }

    const FillRangeStack& stack() const { return stack_; }

private:
    template <bool kMarks>
    int drainWith(int maxRanges);
    // Each found run goes on the stack, except the latest, which stays in
    // `held` (it would be popped next anyway): saves a push and a pop per
    // run along a corridor.
    template <bool kMarks>
    void expand(const FillRange& range, FillRange& held, bool& holding);
    template <bool kMarks>
    void scanRow(int y, int from, int to, int direction, int parentLeft, int parentRight, FillRange& held,
                 bool& holding);

    int width_ = 0;
    int height_ = 0;
    std::span<std::uint8_t> page_;
    // Only needed when the fill colour matches the seed (a region refilled
    // with its own colour): painted pixels still match, so they carry this
    // fill's stamp. Stamps make clearing the table a rare event.
    std::vector<std::uint8_t> visited_;
    std::uint8_t stamp_ = 0;
    bool marks_ = false;
    std::uint32_t seedBits_ = 0;
    std::uint32_t fillBits_ = 0;
    Rgba seed_{0, 0, 0, 0};
    FillRangeStack stack_;
    RowBand painted_;
    std::size_t paintedPixels_ = 0;
};

}  // namespace imaging
