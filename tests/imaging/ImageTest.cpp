/*
 * Checks the way of a picture between PNG bytes and RGBA pixels in both directions, and what
 * happens to data that cannot become a picture. Decoding gives premultiplied colour, encoding
 * divides the alpha out again, and refused input yields an empty result plus one logged warning. A
 * small straight-alpha sample is encoded, decoded and compared with values worked out by hand, and
 * cut in half it also serves as broken input. Warnings are counted by a LogCapture that lives only
 * as long as the calls it watches, so it has to be created just before them.
 */
#include "support/LogCapture.h"

#include "engine/render/Image.h"
#include "support/BombPictures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Image;
using testing_support::LogCapture;
using Pixel = Image::Pixel;

// The process id keeps test programs running side by side off each other's files. Only a path is
// made here; nothing is created on disk.
std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("dovetide_imaging_" + std::to_string(::getpid()) + "_" + name);
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode writes the bytes unaltered. The stream closes on return, so the file is complete
    // when a test loads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Straight-alpha 3 x 2 picture: one row of opaque colours, one of
// transparent and partly transparent ones.
Image straightSample() {
    // The empty buffer is filled up with zeros to 3 * 2 * 4 = 24 bytes, which gives the writes
    // below somewhere to go. The last argument marks the colours as straight, not premultiplied.
    Image img(3, 2, {}, false);
    img.set(0, 0, {255, 0, 0, 255});
    img.set(1, 0, {10, 200, 30, 255});
    img.set(2, 0, {255, 255, 255, 255});
    img.set(0, 1, {200, 100, 50, 0});   // transparent, with colour left in it
    img.set(1, 1, {255, 128, 0, 128});  // half transparent
    img.set(2, 1, {100, 50, 250, 64});
    return img;
}

TEST(ImageDecode, PremultipliesTransparentAndHalfTransparentPixels) {
    const std::vector<std::uint8_t> png = straightSample().encodePng();
    ASSERT_FALSE(png.empty());
    LogCapture log;
    const auto img = Image::decode(png, "sample");
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->premultiplied());
    ASSERT_EQ(img->width(), 3);
    ASSERT_EQ(img->height(), 2);
    ASSERT_EQ(img->pixels().size(), 3u * 2u * 4u);
    // Row order and byte order: the first row is the top one, R first.
    EXPECT_EQ(img->at(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(img->at(1, 0), (Pixel{10, 200, 30, 255}));
    // Byte 4 is the R of the second pixel, so the bytes are R first and without padding.
    EXPECT_EQ(img->pixels()[4], 10);
    EXPECT_EQ(img->pixels()[5], 200);
    // Multiplying by alpha 0 wipes out the colour that was left in the transparent pixel.
    EXPECT_EQ(img->at(0, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(img->at(1, 1), (Pixel{128, 64, 0, 128}));  // 255*128/255, 128*128/255 rounded
    // Rounded to the nearest: 100 * 64 / 255 = 25.1, 50 * 64 / 255 = 12.5 and a little more, 250 *
    // 64 / 255 = 62.7.
    EXPECT_EQ(img->at(2, 1), (Pixel{25, 13, 63, 64}));
    EXPECT_TRUE(log.warnings().empty());
}

TEST(ImageDecode, FixtureFileLoadsPremultiplied) {
    // Written by an outside encoder, so the test does not only read back its own output.
    LogCapture log;
    const auto img = Image::load(DOVETIDE_TEST_ASSETS "/imaging/alpha2x2.png");
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 2);
    ASSERT_EQ(img->height(), 2);
    EXPECT_EQ(img->at(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(img->at(1, 0), (Pixel{0, 128, 0, 128}));
    EXPECT_EQ(img->at(0, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(img->at(1, 1), (Pixel{255, 255, 255, 255}));
}

TEST(ImageEncode, RoundTripsThroughFile) {
    const Image straight = straightSample();
    const auto path = tempPath("roundtrip.png");
    ASSERT_TRUE(straight.savePng(path.string()));
    LogCapture log;
    const auto back = Image::load(path.string());
    // Removed before the checks, so a failure does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    Image expected = straightSample();
    // The loader premultiplies what was written straight.
    expected.set(0, 1, {0, 0, 0, 0});
    // Only the second row needs new values: the first is opaque, and multiplying by 255 / 255
    // changes nothing.
    expected.set(1, 1, {128, 64, 0, 128});
    expected.set(2, 1, {25, 13, 63, 64});
    EXPECT_EQ(back->pixels(), expected.pixels());
}

TEST(ImageEncode, PremultipliedPixelsAreWrittenStraight) {
    // Decoding premultiplies; encoding must undo it, so a second trip gives the same bytes.
    const auto first = Image::decode(straightSample().encodePng(), "first");
    ASSERT_TRUE(first);
    const auto second = Image::decode(first->encodePng(), "second");
    ASSERT_TRUE(second);
    // Equal despite rounding both ways. Red 25 at alpha 64 is written as 25 * 255 / 64, about 100,
    // and 100 * 64 / 255 comes back as 25.
    EXPECT_EQ(second->pixels(), first->pixels());

    // A straight reading of the file shows the un-premultiplied colour.
    const Image halfRed(1, 1, {128, 0, 0, 128}, true);
    const auto reread = Image::decode(halfRed.encodePng(), "half red");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->at(0, 0), (Pixel{128, 0, 0, 128}));  // 255 straight, premultiplied again
    // The same four bytes as halfRed with only the flag changed. Now 128 is written as it stands,
    // and decoding makes it 128 * 128 / 255, about 64.
    const Image asStraight(1, 1, {128, 0, 0, 128}, false);
    const auto rereadStraight = Image::decode(asStraight.encodePng(), "half dark red");
    ASSERT_TRUE(rereadStraight);
    EXPECT_EQ(rereadStraight->at(0, 0), (Pixel{64, 0, 0, 128}));
}

TEST(ImageEncode, WithoutAlphaDropsIt) {
    const Image opaque(2, 1, {10, 20, 30, 255, 40, 50, 60, 7}, false);
    const auto back = Image::decode(opaque.encodePng(false), "rgb");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(0, 0), (Pixel{10, 20, 30, 255}));
    // The colour comes back whole: without alpha in the file the pixel is opaque, so the old alpha
    // of 7 does not darken it.
    EXPECT_EQ(back->at(1, 0), (Pixel{40, 50, 60, 255}));
}

TEST(ImageEncode, EmptyImageGivesNoBytesAndSaveFails) {
    LogCapture log;
    EXPECT_TRUE(Image().encodePng().empty());
    EXPECT_FALSE(Image().savePng(tempPath("empty.png").string()));
    // A save that fails must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(tempPath("empty.png")));
    EXPECT_FALSE(Image(1, 1, {1, 2, 3, 4}, false).savePng("/nonexistent-dir/x.png"));
}

TEST(ImagePixels, OutOfRangeReadsZeroAndIgnoresWrites) {
    Image img(2, 2, std::vector<std::uint8_t>(16, 9), false);
    // One step past each side and one point far away. On this 2 x 2 image, (2, 0) would index the
    // same bytes as (0, 1), so a missing check would damage a real pixel.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 100000}}) {
        EXPECT_EQ(img.at(x, y), Pixel{}) << x << "," << y;
        img.set(x, y, {1, 1, 1, 1});
    }
    EXPECT_EQ(img.pixels(), std::vector<std::uint8_t>(16, 9));
    img.set(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(img.at(1, 1), (Pixel{1, 2, 3, 4}));
    EXPECT_EQ(img.pixels()[12], 1);
    // A buffer cut short behind the image's back is not read past its end.
    img.pixels().resize(8);
    EXPECT_EQ(img.at(1, 1), Pixel{});
}

TEST(ImagePixels, ConstructorFitsTheBuffer) {
    // A short buffer is padded with zeros and a long one is cut, so its length matches width *
    // height * 4.
    EXPECT_EQ(Image(2, 1, {1, 2, 3, 4}, false).pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(Image(1, 1, std::vector<std::uint8_t>(9, 5), false).pixels().size(), 4u);
    EXPECT_TRUE(Image(-3, 4, {}, false).empty());
    // This would need 40,000,000,000 bytes, more than 32 bits can count. The image must come out
    // empty without trying to reserve them.
    const Image huge(100000, 100000, {}, false);
    EXPECT_TRUE(huge.empty());
    EXPECT_TRUE(huge.pixels().empty());
}

std::vector<std::uint8_t> truncatedPng() {
    std::vector<std::uint8_t> png = straightSample().encodePng();
    // Half the file still begins like a real PNG, so it is the missing rest that has to be
    // noticed.
    png.resize(png.size() / 2);
    return png;
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// The name is also the label given to decode() and is looked for in the warning, so the log tells
// which picture failed.
struct BadInput {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason = "";  // part of the warning, when it matters which check refused
};

TEST(ImageDecode, RefusesBadDataWithOneWarning) {
    // The claimed sizes are refused by side or by total: 8192 x 8192 comes to 67,108,864 pixels.
    const std::vector<BadInput> cases = {
        {"empty", {}},
        {"truncated", truncatedPng()},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},
        {"huge header", testing_support::pngClaiming(100000, 100000), "too large"},
        {"huge bmp", testing_support::bmpClaiming(100000, 100000), "too large"},
        {"huge gif frame", testing_support::gifFrameClaiming(65535, 65535), "too large"},
        {"huge jpeg", testing_support::jpegClaiming(65000, 65000), "too large"},
        // Within the side limit, but more pixels in all than a picture may have.
        {"jpeg of 8192 x 8192", testing_support::jpegClaiming(8192, 8192), "too large"},
        {"svg", bytes({'<', 's', 'v', 'g', ' ', 'w', 'i', 'd', 't', 'h', '=', '"', '9', '"', '/', '>'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Image::decode(c.bytes, c.name));
        // Must stop here on a wrong count, as the lines below read the first warning.
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(c.name), std::string::npos) << log.warnings()[0];
        EXPECT_NE(log.warnings()[0].find(c.reason), std::string::npos) << log.warnings()[0];
        // The same name again stays quiet.
        EXPECT_FALSE(Image::decode(c.bytes, c.name));
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

TEST(ImageDecode, ACallersLimitsRefuseLargerPicturesFromTheirHeader) {
    engine::ImageLimits icon;
    // Only the two sides are narrowed; the other limits keep their defaults.
    icon.maxWidth = 512;
    icon.maxHeight = 512;
    const std::vector<BadInput> cases = {
        {"png 513 wide", testing_support::plainPng(513, 8), "too large (513 x 8)"},
        {"png 4096 high", testing_support::pngClaiming(1, 4096), "too large (1 x 4096)"},
        {"bmp 4096", testing_support::bmpClaiming(4096, 4096), "too large (4096 x 4096)"},
        {"jpeg 4096", testing_support::jpegClaiming(4096, 4096), "too large (4096 x 4096)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Image::decode(c.bytes, c.name, icon));
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(c.reason), std::string::npos) << log.warnings()[0];
    }
    LogCapture log;
    // Exactly 512 x 512 is accepted, so the limit itself is still allowed and 513 is the first
    // width refused.
    const auto atTheCap = Image::decode(testing_support::plainPng(512, 512), "512", icon);
    ASSERT_TRUE(atTheCap);
    EXPECT_EQ(atTheCap->width(), 512);
    // The same 513 x 8 picture passes without the caller's limits, so it was they that refused it
    // above.
    EXPECT_TRUE(Image::decode(testing_support::plainPng(513, 8), "no limits")) << "the defaults are wider";
    EXPECT_TRUE(log.warnings().empty());
}

TEST(ImageLoad, RefusesMissingEmptyAndTruncatedFilesWithOneWarning) {
    const auto emptyFile = tempPath("empty_file.png");
    const auto truncatedFile = tempPath("truncated_file.png");
    writeBytes(emptyFile, {});
    writeBytes(truncatedFile, truncatedPng());
    // A missing file, one of no bytes, one cut short, a directory and an empty path: each must end
    // in a quiet refusal, not in a picture or an exception.
    const std::vector<std::string> paths = {tempPath("missing.png").string(), emptyFile.string(),
                                            truncatedFile.string(), std::filesystem::temp_directory_path().string(),
                                            ""};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Image::load(path));
        // The second try fails as well but adds no warning, which the count of one below relies
        // on.
        EXPECT_FALSE(Image::load(path));
        EXPECT_EQ(log.warnings().size(), 1u);
    }
    std::filesystem::remove(emptyFile);
    std::filesystem::remove(truncatedFile);
}

}  // namespace
