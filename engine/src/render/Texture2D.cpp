/*
 * Holds a texture's pixels in main memory and uploads them to GL only when getName is called with
 * a ready context, so textures can be created and changed before GL exists. Initialisation
 * validates the size, stores the pixels and marks the whole texture dirty; later partial updates
 * just widen a range of dirty rows. getName creates the GL object on first use, sends whatever is
 * dirty and clears the marks. Render targets take another path: they keep no pixels here and only
 * have their storage allocated.
 */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

constexpr const char* kTag = "texture";
// Larger textures are refused rather than allocated.
constexpr int kMaxSide = 16384;

Texture2D::PixelFormat& defaultFormat() {
    static Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888;
    return format;
}

struct GLFormat {
    GLenum format;
    GLenum type;
};

// The GL ES 2.0 format and type pair must agree with the byte layout that convertPixel writes and
// with the sizes in bytesPerPixel; a new pixel format needs an entry in all three.
GLFormat glFormatOf(Texture2D::PixelFormat f) {
    using F = Texture2D::PixelFormat;
    switch (f) {
        case F::RGB888: return {GL_RGB, GL_UNSIGNED_BYTE};
        case F::RGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case F::RGBA4444: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case F::RGB5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case F::A8: return {GL_ALPHA, GL_UNSIGNED_BYTE};
        case F::I8: return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
        case F::AI88: return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        case F::Default:
        case F::RGBA8888: break;
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

// Goes through memcpy because out may sit at an odd address and need not be aligned for a 16-bit
// store.
void put16(std::uint8_t* out, unsigned v) {
    const auto value = static_cast<std::uint16_t>(v);
    std::memcpy(out, &value, sizeof value);  // native order, as GL reads shorts
}

// One premultiplied RGBA8888 pixel into `format`.
void convertPixel(const std::uint8_t* p, Texture2D::PixelFormat format, std::uint8_t* out) {
    using F = Texture2D::PixelFormat;
    const unsigned r = p[0], g = p[1], b = p[2], a = p[3];
    switch (format) {
        case F::RGB888:
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            break;
        // Each channel keeps its top bits, red highest. For r = 255, g = 128, b = 0 this gives (31
        // << 11) | (32 << 5) | 0 = 0xFC00.
        case F::RGB565: put16(out, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
        case F::RGBA4444: put16(out, ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4)); break;
        // Alpha has a single bit here, so 127 becomes fully transparent and 128 fully opaque.
        case F::RGB5A1: put16(out, ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >= 128 ? 1u : 0u)); break;
        case F::A8: out[0] = p[3]; break;
        // The weights add up to 256, so the shift by 8 keeps the range: white gives 255 * 256 >> 8
        // = 255.
        case F::I8: out[0] = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8); break;
        case F::AI88:
            out[0] = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
            out[1] = p[3];
            break;
        case F::Default:
        case F::RGBA8888: std::memcpy(out, p, 4); break;
    }
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr || !texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// The data is taken as premultiplied; for straight alpha, call initWithData with the flag instead.
// Returns null when the data is null, too short or of a refused size.
Texture2D* Texture2D::createWithData(const void* data, std::size_t length, PixelFormat format, int width, int height) {
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr || !texture->initWithData(data, length, format, width, height, true)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// Affects later initWithImage calls only; existing textures keep their format. Default is stored
// as RGBA8888, so the stored value is a concrete format.
void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    defaultFormat() = format == PixelFormat::Default ? PixelFormat::RGBA8888 : format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultFormat(); }

int Texture2D::bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return 4;
        case PixelFormat::RGB888: return 3;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::AI88: return 2;
        case PixelFormat::A8:
        case PixelFormat::I8: return 1;
        case PixelFormat::Default: break;
    }
    // Default has no size of its own. A 0 here would make neededBytes give 0 and the texture be
    // refused, which is why both initWithData overloads replace Default first.
    return 0;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    // The GL name can be deleted only while a context is ready; otherwise no GL call is made.
    if (glName_ != 0 && GLContext::isReady()) {
        const GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
}

namespace {

// The bytes width x height pixels of `format` take; 0 for sizes a texture refuses.
std::size_t neededBytes(Texture2D::PixelFormat format, int width, int height, std::size_t length) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log::warning(kTag, "refused texture data of " + std::to_string(width) + " x " + std::to_string(height));
        return 0;
    }
    // Cannot overflow, as the sides were checked above: the largest case is 16384 * 16384 * 4 =
    // 1073741824 bytes, which fits even a 32-bit size_t.
    const std::size_t needed =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Texture2D::bytesPerPixel(format);
    if (length < needed) {
        log::warning(kTag,
                     "texture data too short: " + std::to_string(length) + " bytes for " + std::to_string(needed));
        return 0;
    }
    return needed;
}

}  // namespace

bool Texture2D::initWithData(const void* data, std::size_t length, PixelFormat format, int width, int height,
                             bool premultiplied) {
    if (format == PixelFormat::Default) {
        format = PixelFormat::RGBA8888;
    }
    if (data == nullptr) {
        log::warning(kTag, "refused texture data of " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    const std::size_t needed = neededBytes(format, width, height, length);
    if (needed == 0) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Copies just the bytes needed, so the caller may free its buffer at once and surplus bytes at
    // the end are ignored.
    std::vector<std::uint8_t> pixels(bytes, bytes + needed);
    return initWithData(std::move(pixels), format, width, height, premultiplied);
}

bool Texture2D::initWithData(std::vector<std::uint8_t>&& pixels, PixelFormat format, int width, int height,
                             bool premultiplied) {
    if (format == PixelFormat::Default) {
        format = PixelFormat::RGBA8888;
    }
    // Checked before any member changes, so a refused call leaves the texture as it was.
    const std::size_t needed = neededBytes(format, width, height, pixels.size());
    if (needed == 0) {
        return false;
    }
    pixels.resize(needed);
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    format_ = format;
    premultiplied_ = premultiplied;
    gpuOnly_ = false;
    // A full upload replaces any pending row range, so the range is emptied. An existing GL name
    // is kept and gets new storage on the next getName.
    dirty_ = true;
    dirtyRowsBegin_ = dirtyRowsEnd_ = 0;
    return true;
}

// Clips the range to the texture: firstRow = -2 with rowCount = 5 marks rows 0 to 2. The end is
// exclusive and summed as long long, so a huge rowCount cannot overflow. Ranges outside the
// texture, and textures without pixels in memory, are ignored.
void Texture2D::markRowsDirty(int firstRow, int rowCount) {
    const int begin = std::max(firstRow, 0);
    const int end = static_cast<int>(
        std::min(static_cast<long long>(firstRow) + std::max(rowCount, 0), static_cast<long long>(height_)));
    if (begin >= end || gpuOnly_) {
        return;
    }
    // One range covers all pending changes, so rows 2 to 3 and then 10 to 11 become 2 to 11. The
    // rows between are sent again unchanged, in exchange for a single upload.
    if (dirtyRowsEnd_ > dirtyRowsBegin_) {
        dirtyRowsBegin_ = std::min(dirtyRowsBegin_, begin);
        dirtyRowsEnd_ = std::max(dirtyRowsEnd_, end);
    } else {
        dirtyRowsBegin_ = begin;
        dirtyRowsEnd_ = end;
    }
}

// Image pixels are read as 4 bytes each and converted when the default format is not RGBA8888. The
// image's premultiplied flag is passed on unchanged either way.
bool Texture2D::initWithImage(const Image& image) {
    if (image.empty()) {
        return false;
    }
    const PixelFormat format = defaultFormat();
    if (format == PixelFormat::RGBA8888) {
        return initWithData(image.pixels().data(), image.pixels().size(), format, image.width(), image.height(),
                            image.premultiplied());
    }
    const int bpp = bytesPerPixel(format);
    const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    std::vector<std::uint8_t> converted(count * static_cast<std::size_t>(bpp));
    const std::uint8_t* src = image.pixels().data();
    for (std::size_t i = 0; i < count; ++i) {
        convertPixel(src + i * 4, format, converted.data() + i * static_cast<std::size_t>(bpp));
    }
    return initWithData(converted.data(), converted.size(), format, image.width(), image.height(),
                        image.premultiplied());
}

// Prepares a texture that GL draws into. It has no pixels in memory, so updateWithData refuses it
// and getName allocates storage with a null pointer.
bool Texture2D::initForRendering(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    pixels_.clear();
    width_ = width;
    height_ = height;
    format_ = PixelFormat::RGBA8888;
    premultiplied_ = true;
    gpuOnly_ = true;
    dirty_ = true;
    return true;
}

// Replaces a rectangle that must lie wholly inside the texture; nothing is clipped. The source is
// in the texture's own format, with rows packed without gaps.
bool Texture2D::updateWithData(const void* data, int x, int y, int width, int height) {
    if (data == nullptr || gpuOnly_ || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ ||
        y + height > height_) {
        return false;
    }
    const auto bpp = static_cast<std::size_t>(bytesPerPixel(format_));
    const auto* src = static_cast<const std::uint8_t*>(data);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bpp;
    for (int row = 0; row < height; ++row) {
        // Byte offset of the row's first pixel: in a texture 100 wide at 4 bytes per pixel, x = 10
        // and y = 2 start at (2 * 100 + 10) * 4 = 840.
        const std::size_t dst =
            (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * bpp;
        std::memcpy(pixels_.data() + dst, src + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    markRowsDirty(y, height);
    return true;
}

int Texture2D::getPixelsWide() const { return width_; }
int Texture2D::getPixelsHigh() const { return height_; }
Size Texture2D::getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
Texture2D::PixelFormat Texture2D::getPixelFormat() const { return format_; }
bool Texture2D::hasPremultipliedAlpha() const { return premultiplied_; }

// More than a getter: it may create the texture, bind it to GL_TEXTURE_2D and upload, so callers
// should not count on the earlier binding. Without a ready context or a size it returns the
// current name and keeps the dirty marks for a later call.
unsigned Texture2D::getName() {
    if (!GLContext::isReady() || width_ <= 0) {
        return glName_;
    }
    if (glName_ == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glName_ = name;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Sizes need not be powers of two, which GL ES 2.0 allows only clamped.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new GL name has no storage yet, so the first upload must be a full glTexImage2D;
        // glTexSubImage2D would fail.
        dirty_ = true;
    }
    if (dirty_ || dirtyRowsEnd_ > dirtyRowsBegin_) {
        const GLFormat gl = glFormatOf(format_);
        glBindTexture(GL_TEXTURE_2D, glName_);
        // Rows are tightly packed: a 16-bit row of odd width is not a multiple of 4 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (dirty_) {
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.format), width_, height_, 0, gl.format, gl.type,
                         gpuOnly_ ? nullptr : pixels_.data());
        } else {
            // Whole rows are sent even if a narrower rectangle changed, because GL ES 2.0 has no
            // row length setting for skipping the rest of each row.
            const std::size_t rowBytes =
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel(format_));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyRowsBegin_, width_, dirtyRowsEnd_ - dirtyRowsBegin_, gl.format,
                            gl.type, pixels_.data() + static_cast<std::size_t>(dirtyRowsBegin_) * rowBytes);
        }
        dirty_ = false;
        dirtyRowsBegin_ = dirtyRowsEnd_ = 0;
    }
    return glName_;
}

}  // namespace engine
