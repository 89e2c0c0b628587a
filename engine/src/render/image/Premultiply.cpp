/*
 * Scales colour bytes by their pixel's alpha, or back again, in place and with integer rounding.
 */
#include "render/image/Premultiply.h"

#include <algorithm>
#include <cstddef>

namespace engine::image {

void premultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
}

void unpremultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // 100 at alpha 128 comes back as 199. A colour above its alpha would exceed a byte,
            // hence the clamp.
            const unsigned v = a == 0 ? 0u : (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<std::uint8_t>(std::min(v, 255u));
        }
    }
}

}  // namespace engine::image
