#pragma once
// A texture that keeps its pixels on the CPU, so that single pixels can be
// read and written and the changes sent to the GPU. The CPU copy is the
// engine texture's own buffer (one copy, owned by the texture and freed with
// it); changes reach the GPU through the engine's upload, which after the
// first upload sends only the rows that changed.
//
// Points are in pixels of the buffer, (0, 0) the top-left pixel (see
// PixelBuffer for the bounds). Formats: RGBA8888, RGB565, A8, RGBA4444 and
// RGB5A1 are read and written; any other reads (0, 0, 0, 0) and refuses
// writes.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"
#include "imaging/PixelBuffer.h"
#include "imaging/PixelFormat.h"

namespace imaging {

// The engine's pixel-format enum and the format codes of the image tools,
// mapped by name (the two orders differ). Formats without a pixel rule map
// to PixelFormat::Unsupported; Unsupported maps to nothing (false).
PixelFormat formatCodeOf(engine::Texture2D::PixelFormat format);
bool engineFormatOf(PixelFormat code, engine::Texture2D::PixelFormat& format);

class MutableTexture : public engine::Texture2D {
public:
    // Autoreleased; nullptr (the buffer freed) when initWithData refuses.
    static MutableTexture* create(std::vector<std::uint8_t> data, engine::Texture2D::PixelFormat format, int pixelsWide,
                                  int pixelsHigh, engine::Size contentSize, bool premultiplied = true);

    MutableTexture();
    ~MutableTexture() override;

    // Takes `data` as the texture's pixels (no copy; rows top first, no
    // gaps) and makes it ready to draw (the GPU texture is created once, at
    // the first upload). False, with nothing changed, when the engine
    // refuses the data (empty, too short, too large). `premultiplied` tells
    // the engine how to blend the pixels (decoded pictures are).
    bool initWithData(std::vector<std::uint8_t> data, engine::Texture2D::PixelFormat format, int pixelsWide,
                      int pixelsHigh, engine::Size contentSize, bool premultiplied = true);

    Rgba pixelAt(engine::Vec2 p) const { return pixels_.pixelAt(p); }
    bool setPixelAt(engine::Vec2 p, Rgba colour) { return pixels_.setPixelAt(p, colour); }
    // Every pixel inside the content size; does not upload.
    void fill(Rgba colour) { pixels_.fill(colour); }
    // Every pixel of this texture's content size from `source` at (x, y),
    // written at (x, y) + offset; does not upload.
    void copy(const MutableTexture& source, engine::Vec2 offset) { pixels_.copyFrom(source.pixels_, offset); }
    bool isDirty() const { return pixels_.isDirty(); }

    // Sends the rows written since the last apply (all of them when nothing
    // was marked, for writers that went round setPixelAt) and clears the
    // dirty mark. Without pixels it does nothing; without a GL context the
    // rows go up at the next draw. Unsupported formats send nothing.
    void apply();

    // A new texture with a copy of the pixels: mutable (owning its copy) or
    // a plain engine texture. nullptr when the copy cannot be made.
    engine::Texture2D* copyMutable(bool asMutable);
    MutableTexture* copy();

    // The pixel buffer itself (its length is getTexDataLength()). A caller
    // that writes into it calls markChanged (or apply sends everything).
    std::uint8_t* getTexData();
    long getTexDataLength() const;
    // Replaces the buffer (the old one is freed); refused, keeping the old
    // one, when the new one is shorter than the texture's pixels.
    bool setTexData(std::vector<std::uint8_t> data);
    // Rows of the buffer changed without setPixelAt.
    void markChanged(RowBand rows) { pixels_.markRowsChanged(rows); }

    // A copy of `length` bytes of `data`, for the caller to keep.
    static std::vector<std::uint8_t> keepData(const void* data, unsigned length);
    // Nothing to do: the pixels live as long as the texture.
    void restore() {}
    void releaseData(const void* data) { (void)data; }

    int getBytesPerPixel() const { return bytesPerPixel_; }
    imaging::PixelFormat formatCode() const { return pixels_.format(); }
    engine::Size pointSize() const { return pixels_.contentSize(); }
    // The core view of the pixels (for the fill).
    PixelBuffer& pixels() { return pixels_; }
    const PixelBuffer& pixels() const { return pixels_; }

private:
    void viewPixels(engine::Size contentSize);

    PixelBuffer pixels_;
    int bytesPerPixel_ = 0;
};

}  // namespace imaging
