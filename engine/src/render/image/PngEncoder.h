#pragma once
// PNG writing through libpng.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::image {

// Rows of RGBA8888 pixels to encode, tightly packed.
struct PngSource {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;
    bool bottomUp = false;       // the first row in `rgba` is the picture's bottom row (a GL read-back)
    bool premultiplied = false;  // un-premultiplied row by row while encoding
    bool withAlpha = true;       // else RGB, alpha dropped
};

// Screenshots are large areas of flat colour: zlib's fastest level over the
// Sub filter compresses them nearly as well as the default at a third of the time.
struct PngSettings {
    int compressionLevel = 1;
    bool subFilter = true;  // else no filter
};

// Returns no bytes on failure, with libpng's reason in `error` when given.
std::vector<std::uint8_t> encodePng(const PngSource& source, const PngSettings& settings = {},
                                    std::string* error = nullptr);

// `rgba` holds straight-alpha RGBA8888 rows, top first.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba, bool withAlpha);

}  // namespace engine::image
