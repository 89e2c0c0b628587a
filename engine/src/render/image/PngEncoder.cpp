#include "render/image/PngEncoder.h"

#include <png.h>

#include <cstddef>
#include <cstring>

namespace engine::image {

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba, bool withAlpha) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    std::vector<std::uint8_t> source;
    const void* rows = rgba.data();
    if (!withAlpha) {
        source.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        for (std::size_t i = 0, o = 0; o < source.size(); i += 4, o += 3) {
            source[o] = rgba[i];
            source[o + 1] = rgba[i + 1];
            source[o + 2] = rgba[i + 2];
        }
        rows = source.data();
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    png_image_free(&image);
    out.resize(size);
    return out;
}

}  // namespace engine::image
