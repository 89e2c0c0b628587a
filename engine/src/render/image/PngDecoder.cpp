/*
 * Decodes a PNG held in memory through libpng, pulling bytes from a span and turning each colour
 * type into 8-bit RGBA rows. decodePng owns the objects and calls readAll, which sets the jump
 * target, has readHeader check the size and choose the transforms, then reads the pixels straight
 * into the output buffer. One Reader is shared with the callbacks: it holds the read position and
 * the failure text. A libpng error lands back in readAll, which returns false, and decodePng
 * copies out the text.
 */
#include "render/image/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace engine::image {
namespace {

struct Reader {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
    // Starts zeroed, and the copies into it stop one byte short, so the text stays terminated even
    // when cut.
    char error[200] = {};
};

// libpng's callbacks leave by longjmp, so they hold no C++ objects.
void onError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::strncpy(reader->error, message != nullptr ? message : "unknown error", sizeof reader->error - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // offset never passes the end of data, so the subtraction cannot wrap; comparing offset +
    // length with the size could.
    if (length > reader->data.size() - reader->offset) {
        png_error(png, "data ends too early");
    }
    std::memcpy(out, reader->data.data() + reader->offset, length);
    reader->offset += length;
}

// Owns libpng's two structs. It lives in decodePng's frame, outside the one that calls setjmp, so
// a longjmp does not skip its destructor. libpng keeps the Reader's address, so the Reader must
// outlive this object.
class ReadStruct {
public:
    explicit ReadStruct(Reader& reader)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    ~ReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// Set up the transforms to 8-bit RGBA; false when the size is not allowed.
bool readHeader(png_structp png, png_infop info, Reader& reader, const ImageLimits& limits) {
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!sizeAllowed(width, height, limits)) {
        std::snprintf(reader.error, sizeof reader.error, "picture too large (%lu x %lu)",
                      static_cast<unsigned long>(width), static_cast<unsigned long>(height));
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    // Spreads the small range over the full byte: a 2-bit sample of 1 becomes 85, and 3 becomes
    // 255.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Comes after the palette and grey expansion requests; the transparent colour or palette
    // entries turn into an alpha channel.
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is there
    png_set_interlace_handling(png);
    // Recomputes the row size with the transforms applied; the check below would otherwise see the
    // file's own layout.
    png_read_update_info(png, info);
    // readAll spaces its row pointers width * 4 bytes apart, so a longer row would overrun its
    // neighbour and, at the last row, the buffer.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        std::strncpy(reader.error, "unexpected row layout", sizeof reader.error - 1);
        return false;
    }
    return true;
}

}  // namespace

bool isPng(std::span<const std::uint8_t> data) {
    // A signature damaged by text-mode transfer still counts, so that libpng
    // here, not another decoder, explains the refusal.
    return data.size() >= 4 && std::memcmp(data.data() + 1, "PNG", 3) == 0;
}

namespace {

// Everything libpng may leave by longjmp: the caller's objects are reached
// through references set before setjmp, and nothing here changes after it
// and is read after the jump, so no local can be clobbered.
bool readAll(png_structp png, png_infop info, Reader& reader, const ImageLimits& limits, Decoded& out,
             std::vector<png_bytep>& rows) {
    // Must run before the first libpng call that can fail, since onError jumps here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, &reader, onRead);
    if (!readHeader(png, info, reader, limits)) {
        return false;
    }
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(rowBytes * static_cast<std::size_t>(out.height));
    rows.resize(static_cast<std::size_t>(out.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // These point into out.rgba, which must not be resized until the image is read.
        rows[y] = out.rgba.data() + rowBytes * y;
    }
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<Decoded> decodePng(std::span<const std::uint8_t> data, std::string& error, const ImageLimits& limits) {
    Reader reader;
    reader.data = data;
    ReadStruct read(reader);
    if (read.png() == nullptr || read.info() == nullptr) {
        error = "out of memory";
        return std::nullopt;
    }
    Decoded out;
    std::vector<png_bytep> rows;
    if (!readAll(read.png(), read.info(), reader, limits, out, rows)) {
        error = reader.error;
        return std::nullopt;
    }
    return out;
}

}  // namespace engine::image
