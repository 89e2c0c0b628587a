#include "render/image/HeaderSize.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine::image {
namespace {

std::uint32_t le16(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint32_t{d[at]} | (std::uint32_t{d[at + 1]} << 8);
}
std::uint32_t be16(std::span<const std::uint8_t> d, std::size_t at) { return (std::uint32_t{d[at]} << 8) | d[at + 1]; }
std::uint32_t le24(std::span<const std::uint8_t> d, std::size_t at) {
    return le16(d, at) | (std::uint32_t{d[at + 2]} << 16);
}
std::uint32_t le32(std::span<const std::uint8_t> d, std::size_t at) { return le16(d, at) | (le16(d, at + 2) << 16); }

}  // namespace

std::optional<StatedSize> jpegSize(std::span<const std::uint8_t> d) {
    // Walk the marker segments up to the first start-of-frame.
    std::size_t at = 2;
    while (at + 1 < d.size()) {
        if (d[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = d[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;  // no length
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > d.size()) {
            return std::nullopt;  // end of image or scan data before any frame header
        }
        const std::size_t length = be16(d, at);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || at + 7 > d.size()) {
                return std::nullopt;
            }
            return StatedSize{be16(d, at + 5), be16(d, at + 3)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<StatedSize> bmpSize(std::span<const std::uint8_t> d) {
    if (d.size() < 26) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = le32(d, 14);
    if (headerSize == 12) {  // the old core header: 16-bit sizes
        return StatedSize{le16(d, 18), le16(d, 20)};
    }
    // A negative height means rows top first.
    const auto width = static_cast<std::int32_t>(le32(d, 18));
    const auto height = static_cast<std::int32_t>(le32(d, 22));
    return StatedSize{std::abs(std::int64_t{width}), std::abs(std::int64_t{height})};
}

std::optional<StatedSize> gifSize(std::span<const std::uint8_t> d) {
    // The decoder allocates for the first frame, which may claim more than
    // the screen: report the larger of the two.
    if (d.size() < 13) {
        return std::nullopt;
    }
    StatedSize size{le16(d, 6), le16(d, 8)};
    std::size_t at = 13;
    if ((d[10] & 0x80) != 0) {
        at += 3u << ((d[10] & 7) + 1);  // global colour table
    }
    while (at < d.size()) {
        if (d[at] == 0x2C) {  // image descriptor
            if (at + 9 > d.size()) {
                return std::nullopt;
            }
            size.width = std::max<std::int64_t>(size.width, le16(d, at + 5));
            size.height = std::max<std::int64_t>(size.height, le16(d, at + 7));
            return size;
        }
        if (d[at] != 0x21 || at + 2 > d.size()) {
            return std::nullopt;  // no frame before the end
        }
        at += 2;  // extension introducer and label, then sub-blocks up to an empty one
        while (at < d.size() && d[at] != 0) {
            at += std::size_t{d[at]} + 1;
        }
        ++at;
    }
    return std::nullopt;
}

std::optional<StatedSize> webpSize(std::span<const std::uint8_t> d) {
    if (d.size() < 30 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WEBP", 4) != 0) {
        return std::nullopt;
    }
    const std::uint8_t* chunk = d.data() + 12;
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        return StatedSize{std::int64_t{le24(d, 24)} + 1, std::int64_t{le24(d, 27)} + 1};
    }
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        const std::uint32_t bits = le32(d, 21);
        return StatedSize{std::int64_t{bits & 0x3FFF} + 1, std::int64_t{(bits >> 14) & 0x3FFF} + 1};
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        return StatedSize{le16(d, 26) & 0x3FFF, le16(d, 28) & 0x3FFF};
    }
    return std::nullopt;
}

}  // namespace engine::image
