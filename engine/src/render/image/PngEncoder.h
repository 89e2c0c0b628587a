#pragma once
// PNG writing through libpng.

#include <cstdint>
#include <span>
#include <vector>

namespace engine::image {

// `rgba` holds straight-alpha RGBA8888 rows, top first. Returns no bytes on failure.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba, bool withAlpha);

}  // namespace engine::image
