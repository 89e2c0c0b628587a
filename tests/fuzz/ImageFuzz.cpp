// Picture files through the engine's decoder: PNG with libpng, the other
// formats through SDL_image after a header size check.

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    // The bound a downloaded icon is held to is checked before any pixel is decoded.
    engine::ImageLimits icon;
    icon.maxWidth = 512;
    icon.maxHeight = 512;
    if (const auto small = engine::Image::decode(bytes, "fuzz-icon.png", icon)) {
        fuzz::check(small->width() <= 512 && small->height() <= 512, "a picture within limits keeps to them");
    }
    const auto image = engine::Image::decode(bytes, "fuzz.png");
    if (!image) {
        return 0;
    }
    fuzz::check(!image->empty(), "a decoded picture has pixels");
    fuzz::check(image->width() <= 16384 && image->height() <= 16384, "a decoded picture is within the size limit");
    const auto& px = image->pixels();
    fuzz::check(px.size() == static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) * 4,
                "the buffer is width x height x 4");
    fuzz::check(image->premultiplied(), "decoded pictures are premultiplied");
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i] > px[i + 3] || px[i + 1] > px[i + 3] || px[i + 2] > px[i + 3]) {
            fuzz::fail("a premultiplied colour channel exceeds its alpha");
        }
    }
    return 0;
}
