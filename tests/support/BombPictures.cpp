/*
 * Builds picture files as byte vectors whose headers can state any size while the bytes behind
 * them stay few. The PNG comes from a small picture encoded by plainPng, whose header is then
 * patched and its checksum renewed; the BMP, JPEG and GIF are written out byte by byte, each in
 * its format's own byte order.
 */
#include "support/BombPictures.h"

#include <zlib.h>

#include <algorithm>
#include <initializer_list>

#include "engine/render/Image.h"

namespace testing_support {
namespace {

// Zeros are appended up to padTo bytes; a list already longer than padTo is kept whole, never cut.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values, std::size_t padTo = 0) {
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    out.resize(std::max(out.size(), padTo), 0);
    return out;
}

std::uint8_t byteOf(std::uint32_t v, int shift) { return static_cast<std::uint8_t>((v >> shift) & 0xFF); }

}  // namespace

// The offsets rest on the PNG layout: an 8-byte signature, then the header chunk's length at 8,
// type at 12, width at 16, height at 20 and checksum at 29.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = plainPng(3, 2);
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are stored high byte first, so shifts run 24, 16, 8, 0: a width of 65536
        // becomes 0, 1, 0, 0.
        png[16 + i] = byteOf(width, 24 - 8 * i);
        png[20 + i] = byteOf(height, 24 - 8 * i);
    }
    // The checksum covers 4 type bytes and 13 data bytes but not the length. Without renewing it,
    // a decoder that checks it could reject the file before looking at the size.
    const uLong crc = crc32(0, png.data() + 12, 17);  // chunk type and data
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = byteOf(static_cast<std::uint32_t>(crc), 24 - 8 * i);
    }
    return png;
}

std::vector<std::uint8_t> bmpClaiming(std::int32_t width, std::int32_t height) {
    // The cast keeps the bit pattern, so a negative height survives: -2 is written low byte first
    // as FE FF FF FF.
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // "BM", the file header, then an info header of 40 bytes, 32 bits a pixel.
    return bytes({'B',
                  'M',
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  54,
                  0,
                  0,
                  0,
                  40,
                  0,
                  0,
                  0,
                  byteOf(w, 0),
                  byteOf(w, 8),
                  byteOf(w, 16),
                  byteOf(w, 24),
                  byteOf(h, 0),
                  byteOf(h, 8),
                  byteOf(h, 16),
                  byteOf(h, 24),
                  1,
                  0,
                  32,
                  0},
                 200);
}

std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height) {
    // JPEG sizes go high byte first and height precedes width: 300 is written 01 2C.
    return bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8,    height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3, 1,
                  0x22, 0,    2,    0x11, 1, 3,  0x11, 1,           0xFF,          0xD9},
                 64);
}

std::vector<std::uint8_t> gifFrameClaiming(std::uint16_t width, std::uint16_t height) {
    // GIF sizes go low byte first and width precedes height: 300 is written 2C 01.
    return bytes({'G', 'I', 'F', '8',          '9',        'a',           1,           0, 1, 0, 0,    0,    0, 0x2C, 0,
                  0,   0,   0,   width & 0xFF, width >> 8, height & 0xFF, height >> 8, 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
}

std::vector<std::uint8_t> plainPng(int width, int height) {
    // Each factor is widened before multiplying, so the byte count is not computed in int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 30;
        rgba[i + 1] = 144;
        rgba[i + 2] = 255;
        rgba[i + 3] = 255;
    }
    return engine::Image(width, height, std::move(rgba), false).encodePng();
}

}  // namespace testing_support
