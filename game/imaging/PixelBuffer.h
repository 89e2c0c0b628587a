#pragma once
// A picture's pixels on the CPU, read and written one point at a time, and
// the rows changed since the last upload. It views a buffer its owner keeps
// (the mutable texture's), so it never copies or frees the pixels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/base/Geometry.h"
#include "imaging/PixelFormat.h"
#include "imaging/RowBand.h"

namespace imaging {

class PixelBuffer {
public:
    PixelBuffer() = default;
    // `bytes`: pixelsHigh rows of pixelsWide pixels of `format`, top row
    // first, without gaps. `contentSize` is the picture's size in points,
    // which bounds the points pixelAt and setPixelAt take. A buffer shorter
    // than the pixel size holds no pixels (every point is refused).
    PixelBuffer(std::span<std::uint8_t> bytes, int pixelsWide, int pixelsHigh, engine::Size contentSize,
                PixelFormat format);

    // `p` in pixels, (0, 0) the top-left pixel, truncated towards zero.
    // Refused, reading (0, 0, 0, 0), without pixels, below 0, at or beyond
    // the content size, or beyond the stored pixels.
    Rgba pixelAt(engine::Vec2 p) const;
    // Marks the buffer dirty, then writes; true when the pixel was written.
    // An unsupported format clears the dirty mark and writes nothing; a
    // refused point leaves the mark as it was.
    bool setPixelAt(engine::Vec2 p, Rgba colour);
    // setPixelAt for every whole point inside the content size.
    void fill(Rgba colour);
    // For every whole point (x, y) inside this buffer's content size, the
    // source's pixel at (x, y) is written at (x, y) + offset (points that
    // fall outside are skipped).
    void copyFrom(const PixelBuffer& source, engine::Vec2 offset);

    bool isDirty() const { return dirty_; }
    // Rows written since the last clearDirty.
    RowBand dirtyRows() const { return dirtyRows_; }
    // For writers that change the bytes directly (the fill): marks the rows
    // and the buffer dirty.
    void markRowsChanged(RowBand rows);
    void clearDirty() {
        dirty_ = false;
        dirtyRows_ = {};
    }

    bool hasPixels() const { return !bytes_.empty(); }
    std::span<std::uint8_t> bytes() const { return bytes_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    engine::Size contentSize() const { return contentSize_; }
    PixelFormat format() const { return format_; }

private:
    std::optional<std::size_t> offsetOf(engine::Vec2 p) const;

    std::span<std::uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
    engine::Size contentSize_;
    PixelFormat format_ = PixelFormat::Unsupported;
    bool dirty_ = false;
    RowBand dirtyRows_;
};

}  // namespace imaging
