/*
 * Reads and writes single pixels in bytes it borrows, so the owner's buffer must outlive the view.
 * offsetOf checks a point and turns it into a byte offset for pixelAt and setPixelAt. fill and
 * copyFrom go through those two, so the same bounds and dirty marking apply to them.
 */
#include "imaging/PixelBuffer.h"

#include <algorithm>

namespace imaging {

PixelBuffer::PixelBuffer(std::span<std::uint8_t> bytes, int pixelsWide, int pixelsHigh, engine::Size contentSize,
                         PixelFormat format)
    : contentSize_(contentSize), format_(format) {
    // An early return leaves no bytes and zero dimensions, so later points are refused.
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return;
    }
    // An unsupported format has no unit size; its pixels are never touched.
    const auto unit = static_cast<std::size_t>(bytesPerPixel(format) > 0 ? bytesPerPixel(format) : 1);
    // Dividing avoids an overflowing product. For 10 x 10 RGBA8888, 399 bytes give 99 whole pixels
    // and 9 whole rows, so the buffer is refused; 400 pass.
    if (bytes.size() / unit / static_cast<std::size_t>(pixelsWide) < static_cast<std::size_t>(pixelsHigh)) {
        return;
    }
    bytes_ = bytes;
    width_ = pixelsWide;
    height_ = pixelsHigh;
}

std::optional<std::size_t> PixelBuffer::offsetOf(engine::Vec2 p) const {
    // Written as negated tests so that NaN is refused too.
    if (bytes_.empty() || !(p.x >= 0.0f) || !(p.y >= 0.0f) || !(p.x < contentSize_.width) ||
        !(p.y < contentSize_.height)) {
        return std::nullopt;
    }
    // A content size larger than the pixels must not reach past them.
    if (!(p.x < static_cast<float>(width_)) || !(p.y < static_cast<float>(height_))) {
        return std::nullopt;
    }
    const auto x = static_cast<std::size_t>(p.x);
    const auto y = static_cast<std::size_t>(p.y);
    // Point (2.9, 1.2) in an RGBA8888 picture 10 wide gives (10 x 1 + 2) x 4 = 48. An unsupported
    // format gives 0, and readPixel and writePixel then leave the bytes alone.
    return (static_cast<std::size_t>(width_) * y + x) * static_cast<std::size_t>(bytesPerPixel(format_));
}

Rgba PixelBuffer::pixelAt(engine::Vec2 p) const {
    const std::optional<std::size_t> offset = offsetOf(p);
    if (!offset) {
        return {0, 0, 0, 0};
    }
    return readPixel(format_, bytes_.data() + *offset);
}

bool PixelBuffer::setPixelAt(engine::Vec2 p, Rgba colour) {
    const std::optional<std::size_t> offset = offsetOf(p);
    if (!offset) {
        return false;
    }
    dirty_ = true;
    if (!writePixel(format_, bytes_.data() + *offset, colour)) {
        dirty_ = false;
        return false;
    }
    dirtyRows_.include(static_cast<int>(p.y));
    return true;
}

void PixelBuffer::fill(Rgba colour) {
    // Points beyond the stored pixels are refused anyway; not visiting them
    // keeps a huge content size from stalling.
    const float high = std::min(contentSize_.height, static_cast<float>(height_));
    const float wide = std::min(contentSize_.width, static_cast<float>(width_));
    for (float y = 0.0f; y < high; y += 1.0f) {
        for (float x = 0.0f; x < wide; x += 1.0f) {
            setPixelAt({x, y}, colour);
        }
    }
}

void PixelBuffer::copyFrom(const PixelBuffer& source, engine::Vec2 offset) {
    // A negative offset lengthens the walk: with 10 stored rows and offset -3, source rows up to
    // 12 are visited, since row 12 lands on row 9. Rows pushed outside are refused by setPixelAt.
    const float high = std::min(contentSize_.height, static_cast<float>(height_) - std::min(offset.y, 0.0f));
    const float wide = std::min(contentSize_.width, static_cast<float>(width_) - std::min(offset.x, 0.0f));
    for (float y = 0.0f; y < high; y += 1.0f) {
        for (float x = 0.0f; x < wide; x += 1.0f) {
            // Points the source does not have read as (0, 0, 0, 0), and that colour is written.
            setPixelAt({x + offset.x, y + offset.y}, source.pixelAt({x, y}));
        }
    }
}

void PixelBuffer::markRowsChanged(RowBand rows) {
    if (rows.empty()) {
        return;
    }
    dirty_ = true;
    // Clamped to the stored rows: with 10 rows, -2 to 12 becomes 0 to 10.
    dirtyRows_.merge({std::max(rows.begin, 0), std::min(rows.end, height_)});
}

}  // namespace imaging
