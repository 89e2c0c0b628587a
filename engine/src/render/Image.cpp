/*
 * Holds RGBA pixels, four bytes each, and moves them between files, encoded data and memory.
 * load() reads a file and passes its bytes to decode(), which premultiplies the colours; savePng()
 * writes what encodePng() returns. Loading problems are logged and give an empty optional instead
 * of an exception. Pixel access goes through offsetOf(), which checks bounds.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "render/image/PngDecoder.h"
#include "render/image/PngEncoder.h"
#include "render/image/Premultiply.h"
#include "render/image/ReadFile.h"
#include "render/image/SdlDecoder.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

namespace engine {
namespace {

constexpr const char* kTag = "image";
// Larger files are not pictures this game could show.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

void warnRefused(const std::string& name, const std::string& why) {
    log::warningOnce(kTag, name, "cannot load picture '" + name + "': " + why);
}

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::move(rgba)),
      premultiplied_(premultiplied) {
    // The product is taken in 64 bits because two large sides could overflow an int. An oversized
    // picture becomes 0 by 0, and the resize below then empties its buffer.
    if (width_ > image::kMaxSide || height_ > image::kMaxSide || std::int64_t{width_} * height_ > image::kMaxPixels) {
        width_ = height_ = 0;
    }
    // A buffer of the wrong size is fitted (cut or zero-filled) so that
    // at() and set() never leave it.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

std::optional<Image> Image::load(const std::string& path, const ImageLimits& limits) {
    // The size limit passed here is 256 << 20 = 268435456 bytes, or 256 MiB.
    image::ReadResult file = image::readFile(path, kMaxFileBytes);
    // A missing file is reported through its own log call, apart from files that exist but can't
    // be read.
    if (file.error == image::ReadError::Missing) {
        log::missingAsset(kTag, path, "cannot load picture '" + path + "': " + image::describe(*file.error));
        return std::nullopt;
    }
    if (file.error) {
        warnRefused(path, image::describe(*file.error));
        return std::nullopt;
    }
    return decode(file.bytes, path, limits);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> encoded, const std::string& nameForLog,
                                   const ImageLimits& limits) {
    std::string error;
    // The format is judged by the bytes, not the file name; whatever is not PNG goes to the SDL
    // decoder.
    std::optional<image::Decoded> decoded =
        image::isPng(encoded) ? image::decodePng(encoded, error, limits) : image::decodeWithSdl(encoded, error, limits);
    if (!decoded) {
        warnRefused(nameForLog, error);
        return std::nullopt;
    }
    // Must run exactly once, and before the Image is built with its premultiplied flag set to
    // true.
    image::premultiply(decoded->rgba);
    return Image(decoded->width, decoded->height, std::move(decoded->rgba), true);
}

std::vector<std::uint8_t> Image::encodePng(bool withAlpha) const {
    if (empty()) {
        return {};
    }
    image::PngSource source;
    source.width = width_;
    source.height = height_;
    source.rgba = pixels_;
    // Tells the encoder which form the colours are in, since an Image may hold either.
    source.premultiplied = premultiplied_;
    source.withAlpha = withAlpha;
    return image::encodePng(source);
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
    const std::vector<std::uint8_t> bytes = encodePng(withAlpha);
    // Empty output covers both an empty picture and a failed encoding; checking here keeps an
    // existing file from being truncated for nothing.
    if (bytes.empty()) {
        log::warning(kTag, "cannot encode picture for '" + path + "'");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out buffered data, so a full disk may show up just here; the stream is
    // checked afterwards for that reason.
    out.close();
    if (!out) {
        log::warning(kTag, "cannot write picture '" + path + "'");
        return false;
    }
    return true;
}

// pixels() is writable, so the buffer's size is checked too.
std::size_t Image::offsetOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kNoOffset;
    }
    // Rows follow each other without padding: in a picture 10 wide, x = 3 and y = 2 give (20 + 3)
    // * 4 = 92. The sum is done in size_t so that it doesn't overflow an int.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return i + 3 < pixels_.size() ? i : kNoOffset;
}

// Outside the picture this returns a default Pixel instead of failing.
Image::Pixel Image::at(int x, int y) const {
    const std::size_t i = offsetOf(x, y);
    if (i == kNoOffset) {
        return {};
    }
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Writes outside the picture are ignored. The values are stored as given, so they must match the
// picture's premultiplied flag.
void Image::set(int x, int y, Pixel p) {
    const std::size_t i = offsetOf(x, y);
    if (i == kNoOffset) {
        return;
    }
    pixels_[i] = p.r;
    pixels_[i + 1] = p.g;
    pixels_[i + 2] = p.b;
    pixels_[i + 3] = p.a;
}

}  // namespace engine
