#pragma once
// A picture ready for drawing. The pixels stay on the CPU side and are
// uploaded when the texture is first drawn with a GL context current, so
// scenes can be built (and tested) without one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat { Default, RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88 };

    // Autoreleased; nullptr for an empty image or bad data.
    static Texture2D* createWithImage(const Image& image);
    static Texture2D* createWithData(const void* data, std::size_t length, PixelFormat format, int width, int height);

    // The format textures from images are stored in (process-wide).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    // Bytes per pixel of a format (0 for Default).
    static int bytesPerPixel(PixelFormat format);

    // Replaces a rectangle of pixels (rows top first, in the texture's format).
    bool updateWithData(const void* data, int x, int y, int width, int height);

    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSize() const;
    PixelFormat getPixelFormat() const;
    bool hasPremultipliedAlpha() const;
    // The GL texture name, uploading first if needed; 0 without a GL context.
    unsigned getName();

    Texture2D();
    ~Texture2D() override;
    // Data from raw pixels is taken as premultiplied when `premultiplied`.
    bool initWithData(const void* data, std::size_t length, PixelFormat format, int width, int height,
                      bool premultiplied);
    // Takes the buffer itself (no copy); it must hold at least width x height pixels.
    bool initWithData(std::vector<std::uint8_t>&& pixels, PixelFormat format, int width, int height,
                      bool premultiplied);
    // From an image, converted to the default format when that is not RGBA8888.
    bool initWithImage(const Image& image);
    // A texture drawn into on the GPU (render targets): no CPU pixels.
    bool initForRendering(int width, int height);

    // The CPU copy, rows top first, in the texture's format.
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Changed pixels are uploaded at the next getName().
    std::vector<std::uint8_t>& mutablePixels() {
        dirty_ = true;
        return pixels_;
    }
    void markDirty() { dirty_ = true; }
    bool isDirty() const { return dirty_ || dirtyRowsEnd_ > dirtyRowsBegin_; }

    // The CPU copy for writing in place without marking anything: say which
    // rows changed with markRowsDirty, or they never reach the GPU.
    std::span<std::uint8_t> pixelsForWriting() { return pixels_; }
    // Rows [firstRow, firstRow + rowCount) (top first) go up at the next
    // upload; once the GPU texture exists only that band is sent
    // (glTexSubImage2D). Bands merge into the one band that covers them.
    void markRowsDirty(int firstRow, int rowCount);

private:
    struct Impl;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = true;
    unsigned glName_ = 0;
    // dirty_: the whole picture must go up; otherwise only the row band.
    bool dirty_ = true;
    int dirtyRowsBegin_ = 0;
    int dirtyRowsEnd_ = 0;
    bool gpuOnly_ = false;
};

}  // namespace engine
