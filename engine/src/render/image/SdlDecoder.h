#pragma once
// Picture decoding through SDL_image into straight-alpha RGBA8888.

#include "render/image/Decoded.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::image {

// JPEG, BMP, GIF or WebP. Pictures beyond the limits of Decoded.h or
// `limits` are refused from their header, before decoding. On failure
// returns nothing and puts the reason in `error`.
std::optional<Decoded> decodeWithSdl(std::span<const std::uint8_t> encoded, std::string& error,
                                     const ImageLimits& limits = {});

}  // namespace engine::image
