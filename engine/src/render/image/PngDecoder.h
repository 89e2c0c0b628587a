#pragma once
// PNG decoding through libpng into straight-alpha RGBA8888. SDL_image turns
// the transparent grey of a grey file with a tRNS chunk into a wrong colour,
// so PNG data is read here.

#include "render/image/Decoded.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::image {

// Data that starts like a PNG file, even with a damaged signature.
bool isPng(std::span<const std::uint8_t> data);

// Every bit depth, colour type and interlacing; 16-bit channels keep their
// high byte; no gamma correction. Sizes beyond Decoded.h's limits or
// `limits` are refused before any pixel is allocated. On failure returns
// nothing and puts the reason in `error`.
std::optional<Decoded> decodePng(std::span<const std::uint8_t> data, std::string& error,
                                 const ImageLimits& limits = {});

}  // namespace engine::image
