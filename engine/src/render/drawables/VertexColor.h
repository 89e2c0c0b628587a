#pragma once
// Vertex colours for premultiplied blending.

#include <algorithm>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine::drawables {

inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// `c` straight alpha, scaled by a node's displayed colour and opacity, then
// premultiplied.
inline Color4B premultiplied(const Color4F& c, const Color3B& tint = Color3B::WHITE, std::uint8_t opacity = 255) {
    const float a = std::clamp(c.a, 0.0f, 1.0f) * (opacity / 255.0f);
    return {toByte(c.r * (tint.r / 255.0f) * a), toByte(c.g * (tint.g / 255.0f) * a),
            toByte(c.b * (tint.b / 255.0f) * a), toByte(a)};
}

// Straight-alpha variant for blend modes that multiply by source alpha.
inline Color4B straight(const Color4F& c, const Color3B& tint = Color3B::WHITE, std::uint8_t opacity = 255) {
    return {toByte(c.r * (tint.r / 255.0f)), toByte(c.g * (tint.g / 255.0f)), toByte(c.b * (tint.b / 255.0f)),
            toByte(c.a * (opacity / 255.0f))};
}

}  // namespace engine::drawables
