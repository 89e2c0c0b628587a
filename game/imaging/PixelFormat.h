#pragma once
// The pixel formats the image tools read and write, and how one stored pixel
// turns into a colour and back. The enumerators carry the texture
// interface's format codes, which do not follow the engine enum's order (the
// mutable texture maps them explicitly).

#include <cstdint>

#include "engine/base/Geometry.h"

namespace imaging {

using Rgba = engine::Color4B;
using Rgb = engine::Color3B;

enum class PixelFormat : int {
    // RGB888, I8, AI88, compressed and automatic formats: no pixel rule, so
    // their pixels read as (0, 0, 0, 0) and refuse writes.
    Unsupported = -1,
    RGBA8888 = 2,
    RGB565 = 4,
    A8 = 5,
    RGBA4444 = 8,
    RGB5A1 = 9,
};

// Bytes of one stored pixel; 0 for Unsupported.
int bytesPerPixel(PixelFormat format);

// The colour of the pixel stored at `unit`. 16-bit units are little-endian;
// 5- and 6-bit fields are shifted up without repeating their top bits
// (RGB565 white reads (248, 252, 248, 255)); 4-bit fields are times 17.
Rgba readPixel(PixelFormat format, const std::uint8_t* unit);

// Stores `colour` at `unit` (dropping the low bits of each channel; RGB5A1
// keeps alpha as one bit, set for any alpha above 0). False, and nothing
// written, for Unsupported.
bool writePixel(PixelFormat format, std::uint8_t* unit, Rgba colour);

}  // namespace imaging
