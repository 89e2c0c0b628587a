#pragma once
// A decoded picture: RGBA8888, rows top first, tightly packed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The largest picture a caller takes. A decoder refuses a larger one from
// its header, before it allocates a pixel; the defaults are the engine's own
// bounds.
struct ImageLimits {
    std::int64_t maxWidth = 16384;
    std::int64_t maxHeight = 16384;
    std::int64_t maxPixels = std::int64_t{4096} * 4096;
};

class Image {
public:
    Image() = default;
    // A buffer whose size is not width * height * 4 is cut or zero-filled to
    // fit; a size beyond 16384 on a side (or 4096 x 4096 pixels in all)
    // makes an empty image.
    Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied);

    // Decodes a picture file (PNG, JPEG, BMP, GIF, WebP). Colours are premultiplied by
    // alpha, so a transparent pixel reads (0, 0, 0, 0). Logs one warning and
    // returns nothing for a missing, empty or corrupt file.
    // A picture beyond `limits` is refused the same way.
    static std::optional<Image> load(const std::string& path, const ImageLimits& limits = {});
    static std::optional<Image> decode(std::span<const std::uint8_t> encoded, const std::string& nameForLog,
                                       const ImageLimits& limits = {});

    // Writes a PNG with alpha (or without: alpha dropped). Premultiplied
    // pixels are un-premultiplied first. Returns false on failure.
    bool savePng(const std::string& path, bool withAlpha = true) const;
    // The PNG bytes savePng would write.
    std::vector<std::uint8_t> encodePng(bool withAlpha = true) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    bool premultiplied() const { return premultiplied_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    // (x, y) with y counted from the top row; out of range reads (0, 0, 0, 0).
    Pixel at(int x, int y) const;
    void set(int x, int y, Pixel p);

private:
    static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);
    std::size_t offsetOf(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool premultiplied_ = false;
};

}  // namespace engine
