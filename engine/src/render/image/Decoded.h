#pragma once
// What a decoder hands back, and the sizes every decoder refuses.

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine::image {

inline constexpr int kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 4096;

inline bool sizeAllowed(std::int64_t w, std::int64_t h, const ImageLimits& limits = {}) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels && w <= limits.maxWidth &&
           h <= limits.maxHeight && w * h <= limits.maxPixels;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top first
};

}  // namespace engine::image
