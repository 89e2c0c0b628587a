/*
 * Converts between stored pixels and colours of four 8-bit channels, choosing the bit layout by
 * format. The 16-bit formats pass through load16 and store16, which fix the byte order. Nothing
 * here checks bounds: the caller must point at a whole pixel of bytesPerPixel bytes.
 */
#include "imaging/PixelFormat.h"

namespace imaging {
namespace {

// Joined byte by byte, so host byte order and alignment do not matter: 0x34, 0x12 gives 0x1234.
unsigned load16(const std::uint8_t* unit) {
    return static_cast<unsigned>(unit[0]) | (static_cast<unsigned>(unit[1]) << 8);
}

void store16(std::uint8_t* unit, unsigned v) {
    unit[0] = static_cast<std::uint8_t>(v & 0xFF);
    unit[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

std::uint8_t byte(unsigned v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

int bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return 4;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1: return 2;
        case PixelFormat::A8: return 1;
        case PixelFormat::Unsupported: break;
    }
    return 0;
}

Rgba readPixel(PixelFormat format, const std::uint8_t* unit) {
    switch (format) {
        case PixelFormat::RGBA8888: return {unit[0], unit[1], unit[2], unit[3]};
        case PixelFormat::RGB565: {
            const unsigned v = load16(unit);
            // Each shift brings a field to the top of its byte and the mask removes its
            // neighbours: 0xF800 reads (248, 0, 0, 255).
            return {byte((v >> 8) & 0xF8), byte((v >> 3) & 0xFC), byte((v << 3) & 0xF8), 255};
        }
        // Only alpha is stored, so the colour reads as white.
        case PixelFormat::A8: return {255, 255, 255, unit[0]};
        case PixelFormat::RGBA4444: {
            const unsigned v = load16(unit);
            // Times 17 spreads 0..15 over the full 0..255: 8 becomes 136 and 15 becomes 255.
            return {byte(((v >> 12) & 0xF) * 17), byte(((v >> 8) & 0xF) * 17), byte(((v >> 4) & 0xF) * 17),
                    byte((v & 0xF) * 17)};
        }
        case PixelFormat::RGB5A1: {
            const unsigned v = load16(unit);
            // Green sits in bits 6 to 10 and alpha in bit 0, so 0x07C1 reads (0, 248, 0, 255).
            return {byte((v >> 8) & 0xF8), byte((v >> 3) & 0xF8), byte((v << 2) & 0xF8),
                    (v & 1) != 0 ? byte(255) : byte(0)};
        }
        case PixelFormat::Unsupported: break;
    }
    return {0, 0, 0, 0};
}

bool writePixel(PixelFormat format, std::uint8_t* unit, Rgba c) {
    const unsigned r = c.r, g = c.g, b = c.b, a = c.a;
    switch (format) {
        case PixelFormat::RGBA8888:
            unit[0] = c.r;
            unit[1] = c.g;
            unit[2] = c.b;
            unit[3] = c.a;
            return true;
        // (255, 128, 0) packs as 0xFC00 and reads back as (248, 128, 0, 255), with the alpha given
        // here lost.
        case PixelFormat::RGB565: store16(unit, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); return true;
        case PixelFormat::A8: unit[0] = c.a; return true;
        case PixelFormat::RGBA4444:
            // Keeps the high four bits: 127 is stored as 7 and reads back as 119.
            store16(unit, ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
            return true;
        case PixelFormat::RGB5A1:
            store16(unit, ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a != 0 ? 1u : 0u));
            return true;
        case PixelFormat::Unsupported: break;
    }
    return false;
}

}  // namespace imaging
