// The pixel format table: every supported format stores and reads back the
// colours its bits can hold, the exact bit patterns of the edge cases, and
// the explicit mapping between the format codes and the engine's enum.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/MutableTexture.h"
#include "imaging/PixelFormat.h"

namespace {

using namespace imaging;
using EngineFormat = engine::Texture2D::PixelFormat;

// Puts a 16-bit unit together with the low byte first, whatever the byte order of the machine
// running the test.
unsigned stored16(const std::uint8_t* unit) { return unit[0] | (unit[1] << 8); }

TEST(PixelFormatTest, RoundTripTable) {
    struct Case {
        const char* what;
        PixelFormat format;
        Rgba written;
        std::vector<std::uint8_t> bytes;  // as stored, little-endian units
        Rgba read;
    };
    // Each channel keeps its top bits. For RGB565, 255 becomes 31 in five bits and reads back as
    // 31 * 8 = 248, while six-bit green gives 63 * 4 = 252. For RGBA4444, 0x12, 0x34, 0x56 and
    // 0x78 keep the nibbles 1, 3, 5 and 7, stored as 0x1357 with 0x57 first and read as 17, 51, 85
    // and 119. RGB5A1 turns a nonzero alpha such as 1 into a set low bit, which reads as 255.
    const Case cases[] = {
        {"RGBA8888 keeps all four bytes", PixelFormat::RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"RGB565 white, no bit replication",
         PixelFormat::RGB565,
         {255, 255, 255, 9},
         {0xFF, 0xFF},
         {248, 252, 248, 255}},
        {"RGB565 red", PixelFormat::RGB565, {255, 0, 0, 255}, {0x00, 0xF8}, {248, 0, 0, 255}},
        {"RGB565 green keeps six bits", PixelFormat::RGB565, {0, 0xFC, 0, 255}, {0xE0, 0x07}, {0, 252, 0, 255}},
        {"RGB565 blue", PixelFormat::RGB565, {0, 0, 255, 255}, {0x1F, 0x00}, {0, 0, 248, 255}},
        {"A8 keeps alpha, reads white", PixelFormat::A8, {10, 20, 30, 77}, {77}, {255, 255, 255, 77}},
        {"RGBA4444 red", PixelFormat::RGBA4444, {255, 0, 0, 255}, {0x0F, 0xF0}, {255, 0, 0, 255}},
        {"RGBA4444 nibbles times 17", PixelFormat::RGBA4444, {0x12, 0x34, 0x56, 0x78}, {0x57, 0x13}, {17, 51, 85, 119}},
        {"RGB5A1 alpha 1 sets the bit", PixelFormat::RGB5A1, {255, 0, 0, 1}, {0x01, 0xF8}, {248, 0, 0, 255}},
        {"RGB5A1 alpha 0 clears it", PixelFormat::RGB5A1, {255, 0, 0, 0}, {0x00, 0xF8}, {248, 0, 0, 0}},
        {"RGB5A1 green and blue", PixelFormat::RGB5A1, {0, 255, 255, 255}, {0xFF, 0x07}, {0, 248, 248, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The length of the expected bytes doubles as the unit size. It is checked first because
        // the buffers below are sized from it, and a larger unit would be written past their end.
        ASSERT_EQ(bytesPerPixel(c.format), static_cast<int>(c.bytes.size()));
        // Filled with 0xAA, so a byte that writePixel leaves alone shows up as a mismatch.
        std::vector<std::uint8_t> unit(c.bytes.size(), 0xAA);
        ASSERT_TRUE(writePixel(c.format, unit.data(), c.written));
        EXPECT_EQ(unit, c.bytes);
        EXPECT_EQ(readPixel(c.format, unit.data()), c.read);
        // What was read back is stored again unchanged.
        std::vector<std::uint8_t> again(c.bytes.size(), 0);
        // Writing loses the low bits once only: 255 reads back as 248 in RGB565, and 248 is stored
        // as 31 again.
        ASSERT_TRUE(writePixel(c.format, again.data(), c.read));
        if (c.format != PixelFormat::A8) {
            EXPECT_EQ(again, c.bytes);
        }
    }
}

TEST(PixelFormatTest, RGBA4444WithFullOuterAndEmptyMiddleNibblesIsOpaqueRed) {
    const std::uint8_t unit[2] = {0x0F, 0xF0};
    // Makes sure the two bytes form the unit meant here: from the top, the nibbles F, 0, 0, F are
    // red, green, blue and alpha.
    ASSERT_EQ(stored16(unit), 0xF00Fu);
    EXPECT_EQ(readPixel(PixelFormat::RGBA4444, unit), (Rgba{255, 0, 0, 255}));
}

TEST(PixelFormatTest, UnsupportedFormatsReadNothingAndRefuseWrites) {
    std::uint8_t unit[4] = {9, 9, 9, 9};
    EXPECT_EQ(bytesPerPixel(PixelFormat::Unsupported), 0);
    EXPECT_EQ(readPixel(PixelFormat::Unsupported, unit), (Rgba{0, 0, 0, 0}));
    // The unit starts out as nines, so the check below can see whether the refused write touched
    // its first byte.
    EXPECT_FALSE(writePixel(PixelFormat::Unsupported, unit, {1, 2, 3, 4}));
    EXPECT_EQ(unit[0], 9);
}

TEST(PixelFormatTest, FormatCodesMapOntoTheEngineEnumByName) {
    struct Case {
        EngineFormat engine;
        PixelFormat code;
        // Pins the value of each format code. Renumbering the enum fails here even if the mapping
        // to the engine still agrees with itself.
        int number;
    };
    const Case mapped[] = {
        {EngineFormat::RGBA8888, PixelFormat::RGBA8888, 2},
        {EngineFormat::RGB565, PixelFormat::RGB565, 4},
        {EngineFormat::A8, PixelFormat::A8, 5},
        {EngineFormat::RGBA4444, PixelFormat::RGBA4444, 8},
        {EngineFormat::RGB5A1, PixelFormat::RGB5A1, 9},
    };
    for (const Case& c : mapped) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(static_cast<int>(c.code), c.number);
        EXPECT_EQ(formatCodeOf(c.engine), c.code);
        // Starts at Default, which is not one of the mapped formats, so a lookup that returned
        // true without setting the result would fail.
        EngineFormat back = EngineFormat::Default;
        ASSERT_TRUE(engineFormatOf(c.code, back));
        EXPECT_EQ(back, c.engine);
    }
    // Several engine formats share the code Unsupported, so there is no way back from it to a
    // single engine format.
    for (EngineFormat other : {EngineFormat::Default, EngineFormat::RGB888, EngineFormat::I8, EngineFormat::AI88}) {
        EXPECT_EQ(formatCodeOf(other), PixelFormat::Unsupported);
    }
    // A failed lookup must leave the caller's variable as it was, so it starts with a value that
    // can be recognised afterwards.
    EngineFormat untouched = EngineFormat::I8;
    EXPECT_FALSE(engineFormatOf(PixelFormat::Unsupported, untouched));
    EXPECT_EQ(untouched, EngineFormat::I8);
}

}  // namespace
