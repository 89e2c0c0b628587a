// Pictures other than PNG go through SDL_image; the same layout rules hold.

#include "support/LogCapture.h"

#include "engine/render/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using engine::Image;
using Pixel = Image::Pixel;

// Lets unique_ptr free the surface through SDL, so a failed ASSERT that leaves the test early does
// not leak it.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// BMP stores rows bottom first and colours as B, G, R: a good check of both orders.
TEST(ImageDecode, BmpThroughSdlKeepsRowAndByteOrder) {
    // RGBA32 names the order of bytes in memory, on little and big endian machines alike, so the
    // byte array below can be copied in as it stands.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface);
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 10, 20, 30, 0};
    for (int y = 0; y < 2; ++y) {
        // Rows are placed by pitch, since SDL may pad a row beyond its 8 bytes of pixels.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, rgba + y * 8, 8);
    }
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("dovetide_imaging_" + std::to_string(::getpid()) + ".bmp");
    ASSERT_EQ(SDL_SaveBMP(surface.get(), path.string().c_str()), 0) << SDL_GetError();
    testing_support::LogCapture log;
    const auto img = Image::load(path.string());
    // The file is removed before the checks, so a failing one leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 2);
    ASSERT_EQ(img->height(), 2);
    EXPECT_TRUE(img->premultiplied());
    EXPECT_EQ(img->at(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(img->at(1, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(img->at(0, 1), (Pixel{0, 0, 128, 128}));
    // The stored colour 10, 20, 30 vanishes, because multiplying by alpha 0 leaves 0.
    EXPECT_EQ(img->at(1, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
