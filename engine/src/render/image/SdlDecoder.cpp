/*
 * Decodes a picture in memory with SDL_image after checking the size its header states.
 * decodeWithSdl wraps the bytes in an SDL stream, lets findFormat pick a table entry by content,
 * and runs that entry's size reader before its loader. The loaded surface is checked again,
 * converted to RGBA byte order and copied into tightly packed rows. Each failure returns nothing
 * with a reason in the error string.
 */
#include "render/image/SdlDecoder.h"

#include "render/image/HeaderSize.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

namespace engine::image {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

using SizeReader = std::optional<StatedSize> (*)(std::span<const std::uint8_t>);
using Loader = SDL_Surface* (*)(SDL_RWops*);
// One supported format: the test that recognises it, the reader of its stated size and the loader.
// All three must belong to the same format, or the size checked would not be the one decoded.
struct Format {
    int (*is)(SDL_RWops*);
    SizeReader size;
    Loader load;
};

// SDL_image 2.6's GIF decoder corrupts memory on some crafted files, and the
// game ships no GIFs: their stated size is still checked, then they are refused.
SDL_Surface* refuseGif(SDL_RWops*) {
    // decodeWithSdl reads this text back through IMG_GetError, so the caller sees why the load
    // gave null.
    SDL_SetError("GIF pictures are not decoded");
    return nullptr;
}

// Only the formats a game ships pictures in: fewer decoders face untrusted
// data (downloaded icons), and SVG or XCF files are not pictures here.
const Format* findFormat(SDL_RWops* rw) {
    static const Format kFormats[] = {
        {IMG_isJPG, jpegSize, IMG_LoadJPG_RW},
        {IMG_isBMP, bmpSize, IMG_LoadBMP_RW},
        {IMG_isGIF, gifSize, refuseGif},
        {IMG_isWEBP, webpSize, IMG_LoadWEBP_RW},
    };
    // The IMG_is tests put the stream back where they found it, so each test, and then the loader,
    // starts at the first byte.
    for (const Format& f : kFormats) {
        if (f.is(rw) != 0) {
            return &f;
        }
    }
    return nullptr;
}

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

}  // namespace

std::optional<Decoded> decodeWithSdl(std::span<const std::uint8_t> encoded, std::string& error,
                                     const ImageLimits& limits) {
    if (encoded.empty()) {
        error = "empty data";
        return std::nullopt;
    }
    // SDL takes the length as an int, which the cast below would otherwise overflow.
    if (encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "data too large";
        return std::nullopt;
    }
    // The stream reads the caller's bytes in place, so encoded must stay valid until loading is
    // done. Closing the stream does not free them.
    std::unique_ptr<SDL_RWops, RwDeleter> rw(SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size())));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const Format* format = findFormat(rw.get());
    if (format == nullptr) {
        error = "unknown picture format";
        return std::nullopt;
    }
    const std::optional<StatedSize> stated = format->size(encoded);
    if (!stated || !sizeAllowed(stated->width, stated->height, limits)) {
        error = stated ? "picture too large (" + std::to_string(stated->width) + " x " +
                             std::to_string(stated->height) + ")"
                       : "no picture size in the header";
        return std::nullopt;
    }
    // Otherwise a loader that fails without setting a message would report an older, unrelated
    // error.
    SDL_ClearError();
    SurfacePtr loaded(format->load(rw.get()));
    if (!loaded) {
        error = IMG_GetError();
        if (error.empty()) {
            error = "unknown picture format";
        }
        return std::nullopt;
    }
    // The loader's own result decides the allocations below, and it may differ from what the
    // header reader found.
    if (!sizeAllowed(loaded->w, loaded->h, limits)) {
        error = "picture size not allowed (" + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + ")";
        return std::nullopt;
    }
    // RGBA32 is R, G, B, A in memory whatever the byte order; a colour key
    // becomes alpha 0 in the conversion.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Decoded out;
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(rowBytes * static_cast<std::size_t>(out.height));
    const bool mustLock = SDL_MUSTLOCK(rgba.get());
    if (mustLock && SDL_LockSurface(rgba.get()) != 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y) {
        // Copied row by row because a surface's pitch may include padding: a row of 3 pixels takes
        // 12 bytes here, while the surface may space its rows further apart.
        std::memcpy(out.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
    }
    if (mustLock) {
        SDL_UnlockSurface(rgba.get());
    }
    return out;
}

}  // namespace engine::image
