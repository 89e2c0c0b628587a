#pragma once
// Conversions between straight and premultiplied alpha for RGBA8888 rows.

#include <cstdint>
#include <span>

namespace engine::image {

// Rounds to nearest, so a pixel with alpha 0 becomes (0, 0, 0, 0).
void premultiply(std::span<std::uint8_t> rgba);
// Inverse of premultiply up to rounding; transparent pixels stay (0, 0, 0, 0).
void unpremultiply(std::span<std::uint8_t> rgba);

}  // namespace engine::image
