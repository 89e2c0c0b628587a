#include "render/image/PngEncoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <new>

namespace engine::image {
namespace {

// What libpng's callbacks reach. Plain data only: libpng leaves by longjmp,
// which must not skip a destructor.
struct EncodeState {
    std::vector<std::uint8_t>* out = nullptr;
    std::uint8_t* row = nullptr;  // one converted row
    bool outOfMemory = false;
    char message[160] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<EncodeState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message != nullptr ? message : "libpng error", sizeof state->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<EncodeState*>(png_get_io_ptr(png));
    std::vector<std::uint8_t>& out = *state->out;
    if (state->outOfMemory) {
        return;
    }
    // No exception may cross libpng's C frames: a failed growth is noted and
    // reported once the encode returns.
    if (out.capacity() - out.size() < length) {
        try {
            out.reserve(std::max(out.capacity() * 2, out.size() + length));
        } catch (const std::bad_alloc&) {
            state->outOfMemory = true;
            return;
        }
    }
    out.insert(out.end(), data, data + length);
}

void onFlush(png_structp) {}

bool opaque(const std::uint8_t* row, std::size_t bytes) {
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (row[i] != 255) {
            return false;
        }
    }
    return true;
}

// Row `y` of the picture (top first) as the file stores it; converted rows go to `scratch`.
const std::uint8_t* fileRow(const PngSource& source, int y, std::uint8_t* scratch) {
    const std::size_t stride = static_cast<std::size_t>(source.width) * 4;
    const int stored = source.bottomUp ? source.height - 1 - y : y;
    const std::uint8_t* in = source.rgba.data() + static_cast<std::size_t>(stored) * stride;
    if (source.withAlpha && (!source.premultiplied || opaque(in, stride))) {
        return in;  // as it stands: most rows of a screenshot are opaque
    }
    const std::size_t step = source.withAlpha ? 4 : 3;
    for (std::size_t i = 0, o = 0; i < stride; i += 4, o += step) {
        const unsigned a = in[i + 3];
        if (!source.premultiplied || a == 255) {
            std::memcpy(scratch + o, in + i, 3);
        } else {
            for (std::size_t c = 0; c < 3; ++c) {
                const unsigned v = a == 0 ? 0u : (in[i + c] * 255u + a / 2) / a;
                scratch[o + c] = static_cast<std::uint8_t>(std::min(v, 255u));
            }
        }
        if (source.withAlpha) {
            scratch[o + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return scratch;
}

// Out of line, so that no local of the loop lives in the frame libpng may longjmp back to.
[[gnu::noinline]] void writeRows(png_structp png, const PngSource& source, std::uint8_t* scratch) {
    for (int y = 0; y < source.height; ++y) {
        png_write_row(png, fileRow(source, y, scratch));
    }
}

// Kept free of C++ objects with destructors: see EncodeState.
bool encodeInto(const PngSource& source, const PngSettings& settings, EncodeState& state) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (png == nullptr) {
        std::strncpy(state.message, "out of memory", sizeof state.message - 1);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::strncpy(state.message, "out of memory", sizeof state.message - 1);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &state, onWrite, onFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.width), static_cast<png_uint_32>(source.height), 8,
                 source.withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, settings.compressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.subFilter ? PNG_FILTER_SUB : PNG_FILTER_NONE);
    png_write_info(png, info);
    writeRows(png, source, state.row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const PngSource& source, const PngSettings& settings, std::string* error) {
    const auto fail = [error](const char* why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::vector<std::uint8_t>{};
    };
    if (source.width <= 0 || source.height <= 0 ||
        source.rgba.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4) {
        return fail("no pixels, or a buffer of the wrong size");
    }
    std::vector<std::uint8_t> out;
    // Flat pictures shrink well; this spares most regrowth.
    out.reserve(source.rgba.size() / 8);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(source.width) * 4);
    EncodeState state;
    state.out = &out;
    state.row = row.data();
    if (!encodeInto(source, settings, state)) {
        return fail(state.message);
    }
    if (state.outOfMemory) {
        return fail("out of memory");
    }
    return out;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba, bool withAlpha) {
    PngSource source;
    source.width = width;
    source.height = height;
    source.rgba = rgba;
    source.withAlpha = withAlpha;
    return encodePng(source);
}

}  // namespace engine::image
