/*
 * Lays a pixel view over the engine texture's own bytes and sends the changed rows to the GPU.
 * Loading or replacing data goes to the engine first, then viewPixels rebuilds the view over the
 * buffer the engine now holds. Writes through the view collect a band of rows, which apply hands
 * over and clears. Copies are taken from the CPU bytes, so they include changes not yet sent.
 */
#include "imaging/MutableTexture.h"

#include <cstring>

namespace imaging {

using EngineFormat = engine::Texture2D::PixelFormat;

PixelFormat formatCodeOf(EngineFormat format) {
    switch (format) {
        case EngineFormat::RGBA8888: return PixelFormat::RGBA8888;
        case EngineFormat::RGB565: return PixelFormat::RGB565;
        case EngineFormat::A8: return PixelFormat::A8;
        case EngineFormat::RGBA4444: return PixelFormat::RGBA4444;
        case EngineFormat::RGB5A1: return PixelFormat::RGB5A1;
        case EngineFormat::Default:
        case EngineFormat::RGB888:
        case EngineFormat::I8:
        case EngineFormat::AI88: break;
    }
    return PixelFormat::Unsupported;
}

// On false `format` is left untouched, so test the result before reading it.
bool engineFormatOf(PixelFormat code, EngineFormat& format) {
    switch (code) {
        case PixelFormat::RGBA8888: format = EngineFormat::RGBA8888; return true;
        case PixelFormat::RGB565: format = EngineFormat::RGB565; return true;
        case PixelFormat::A8: format = EngineFormat::A8; return true;
        case PixelFormat::RGBA4444: format = EngineFormat::RGBA4444; return true;
        case PixelFormat::RGB5A1: format = EngineFormat::RGB5A1; return true;
        case PixelFormat::Unsupported: break;
    }
    return false;
}

MutableTexture* MutableTexture::create(std::vector<std::uint8_t> data, EngineFormat format, int pixelsWide,
                                       int pixelsHigh, engine::Size contentSize, bool premultiplied) {
    auto* texture = new (std::nothrow) MutableTexture();
    // A failed texture has not been autoreleased yet, so it is deleted directly; deleting null is
    // harmless.
    if (texture == nullptr ||
        !texture->initWithData(std::move(data), format, pixelsWide, pixelsHigh, contentSize, premultiplied)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

MutableTexture::MutableTexture() = default;
MutableTexture::~MutableTexture() = default;

bool MutableTexture::initWithData(std::vector<std::uint8_t> data, EngineFormat format, int pixelsWide, int pixelsHigh,
                                  engine::Size contentSize, bool premultiplied) {
    if (!Texture2D::initWithData(std::move(data), format, pixelsWide, pixelsHigh, premultiplied)) {
        return false;
    }
    viewPixels(contentSize);
    return true;
}

void MutableTexture::viewPixels(engine::Size contentSize) {
    // Format and size are read back from the engine texture, so the view describes what the base
    // class really holds.
    const imaging::PixelFormat code = formatCodeOf(getPixelFormat());
    bytesPerPixel_ = imaging::bytesPerPixel(code);
    // The new view starts with no dirty rows, so marks from before a buffer change are dropped.
    pixels_ = PixelBuffer(pixelsForWriting(), getPixelsWide(), getPixelsHigh(), contentSize, code);
}

void MutableTexture::apply() {
    if (!pixels_.hasPixels()) {
        return;
    }
    if (pixels_.format() != imaging::PixelFormat::Unsupported) {
        // An empty band means no write was recorded, as after direct writes through getTexData
        // without markChanged, so every row is sent.
        const RowBand rows = pixels_.dirtyRows().empty() ? RowBand{0, getPixelsHigh()} : pixels_.dirtyRows();
        markRowsDirty(rows.begin, rows.count());
        // Through the engine's binding: creates the GPU texture once, then sends the band.
        getName();
    }
    // Also reached for an unsupported format, whose marks are dropped without an upload.
    pixels_.clearDirty();
}

engine::Texture2D* MutableTexture::copyMutable(bool asMutable) {
    const std::vector<std::uint8_t>& own = getPixels();
    if (own.empty()) {
        return nullptr;
    }
    if (asMutable) {
        // The bytes are copied explicitly because create takes its vector over; this texture keeps
        // its own.
        return create(std::vector<std::uint8_t>(own), getPixelFormat(), getPixelsWide(), getPixelsHigh(),
                      pixels_.contentSize(), hasPremultipliedAlpha());
    }
    return engine::Texture2D::createWithData(own.data(), own.size(), getPixelFormat(), getPixelsWide(),
                                             getPixelsHigh());
}

// The cast holds because copyMutable(true) returns either null or what create made.
MutableTexture* MutableTexture::copy() { return static_cast<MutableTexture*>(copyMutable(true)); }

std::uint8_t* MutableTexture::getTexData() { return pixels_.hasPixels() ? pixels_.bytes().data() : nullptr; }

long MutableTexture::getTexDataLength() const { return static_cast<long>(pixels_.bytes().size()); }

bool MutableTexture::setTexData(std::vector<std::uint8_t> data) {
    // Compared in bytes: if the current buffer holds 64, one of 63 is refused and one of 64 or
    // more goes on to the engine.
    if (!pixels_.hasPixels() || data.size() < getPixels().size()) {
        return false;
    }
    // Saved because the engine's initWithData is not given the content size, and viewPixels needs
    // it for the new view.
    const engine::Size contentSize = pixels_.contentSize();
    if (!Texture2D::initWithData(std::move(data), getPixelFormat(), getPixelsWide(), getPixelsHigh(),
                                 hasPremultipliedAlpha())) {
        return false;
    }
    // The old view still refers to the replaced buffer, so it must be rebuilt before any pixel is
    // touched.
    viewPixels(contentSize);
    return true;
}

// Null data gives an empty vector whatever the length; otherwise `length` bytes must be readable.
std::vector<std::uint8_t> MutableTexture::keepData(const void* data, unsigned length) {
    if (data == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

}  // namespace imaging
