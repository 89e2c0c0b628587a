/*
 * Checks how a particle property list becomes a ParticleConfig, and how the texture inside it
 * becomes an Image. These are two separate steps: parse or loadFile fills the fields and leaves
 * the texture as base64 text in textureImageData, and decodeEmbeddedTexture later unpacks that
 * text into pixels. A failure in either step gives an empty optional, and the tests repeat many
 * failing calls to show that the second adds no warning. A LogCapture has to be alive before the
 * call it watches, because it sees only what is written during its lifetime.
 */
#include "support/LogCapture.h"

#include "engine/render/ParticleConfig.h"
#include "support/BombPictures.h"
#include "support/ParticleFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Image;
using engine::ParticleConfig;
using testing_support::LogCapture;
using Pixel = Image::Pixel;

// Gives a view of the string's own bytes without copying them, so the string must outlive the
// span. A temporary is enough inside one call expression, because it lives until that full
// expression ends.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

using testing_support::base64;
using testing_support::plist;
using testing_support::zlibCompress;

// The fixture's texture, premultiplied: red, half green, transparent, white.
void expectFixtureTexture(const std::optional<Image>& tex) {
    // A failed ASSERT leaves only this helper, not the test that called it. It still has to come
    // first, since the lines below dereference the optional.
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 2);
    ASSERT_EQ(tex->height(), 2);
    EXPECT_TRUE(tex->premultiplied());
    EXPECT_EQ(tex->at(0, 0), (Pixel{255, 0, 0, 255}));
    // Full green at alpha 128 is stored as 255 * 128 / 255 = 128, so colour and alpha come out
    // equal.
    EXPECT_EQ(tex->at(1, 0), (Pixel{0, 128, 0, 128}));
    EXPECT_EQ(tex->at(0, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(tex->at(1, 1), (Pixel{255, 255, 255, 255}));
}

TEST(ParticleConfig, ReadsEveryFieldOfTheFixture) {
    LogCapture log;
    const auto c = ParticleConfig::loadFile(DOVETIDE_TEST_ASSETS "/imaging/burst.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->emitterType, ParticleConfig::EmitterType::Radius);
    EXPECT_EQ(c->maxParticles, 120);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    EXPECT_FLOAT_EQ(c->angle, 90.0f);
    EXPECT_FLOAT_EQ(c->angleVariance, 360.0f);
    EXPECT_FLOAT_EQ(c->speed, 250.0f);
    EXPECT_FLOAT_EQ(c->speedVariance, 62.5f);
    EXPECT_FLOAT_EQ(c->gravity.x, -15.5f);
    EXPECT_FLOAT_EQ(c->gravity.y, -300.0f);
    EXPECT_FLOAT_EQ(c->radialAcceleration, -40.0f);
    EXPECT_FLOAT_EQ(c->radialAccelVariance, 4.5f);
    EXPECT_FLOAT_EQ(c->tangentialAcceleration, 12.75f);  // a <string> with spaces
    EXPECT_FLOAT_EQ(c->tangentialAccelVariance, 6.25f);
    // The lifespan also feeds the emission rate checked further down: 120 particles / 1.5 = 80.
    EXPECT_FLOAT_EQ(c->particleLifespan, 1.5f);
    EXPECT_FLOAT_EQ(c->particleLifespanVariance, 0.75f);
    EXPECT_FLOAT_EQ(c->startParticleSize, 32.0f);
    EXPECT_FLOAT_EQ(c->startParticleSizeVariance, 5.5f);
    EXPECT_FLOAT_EQ(c->finishParticleSize, 12.5f);
    EXPECT_FLOAT_EQ(c->finishParticleSizeVariance, 2.25f);
    // Colours are compared exactly, without a tolerance. That works because the channels are sums
    // of powers of two, such as 0.21875 = 7/32, which a float holds without rounding.
    EXPECT_EQ(c->startColor, (engine::Color4F{0.875f, 0.75f, 0.125f, 1.0f}));
    EXPECT_EQ(c->startColorVariance, (engine::Color4F{0.21875f, 0.15625f, 0.1875f, 0.5f}));
    EXPECT_EQ(c->finishColor, (engine::Color4F{0.625f, 0.5f, 0.375f, 0.25f}));
    EXPECT_EQ(c->finishColorVariance, (engine::Color4F{0.125f, 0.09375f, 0.0625f, 0.03125f}));
    EXPECT_FLOAT_EQ(c->rotationStart, -180.0f);
    EXPECT_FLOAT_EQ(c->rotationStartVariance, 15.0f);
    EXPECT_FLOAT_EQ(c->rotationEnd, 720.0f);
    EXPECT_FLOAT_EQ(c->rotationEndVariance, 30.0f);
    EXPECT_EQ(c->sourcePosition, (engine::Vec2{683.0f, 384.25f}));
    EXPECT_EQ(c->sourcePositionVariance, (engine::Vec2{7.0f, 3.5f}));
    EXPECT_FLOAT_EQ(c->maxRadius, 160.0f);
    EXPECT_FLOAT_EQ(c->maxRadiusVariance, 20.5f);
    EXPECT_FLOAT_EQ(c->minRadius, 8.0f);  // an <integer>
    EXPECT_FLOAT_EQ(c->minRadiusVariance, 1.5f);
    EXPECT_FLOAT_EQ(c->rotatePerSecond, 45.25f);
    EXPECT_FLOAT_EQ(c->rotatePerSecondVariance, 10.75f);
    EXPECT_EQ(c->blendFuncSource, 0x0302);       // GL_SRC_ALPHA
    EXPECT_EQ(c->blendFuncDestination, 0x0303);  // GL_ONE_MINUS_SRC_ALPHA
    EXPECT_EQ(c->textureFileName, "burst_star.png");
    EXPECT_TRUE(c->yCoordFlipped);
    EXPECT_EQ(c->positionType, ParticleConfig::PositionType::Grouped);
    // Computed, whatever rate the file itself states.
    EXPECT_FLOAT_EQ(c->emissionRate(), 80.0f);
    // Loading keeps the texture as text, so this call is where the base64, the compression and the
    // picture are first put to the test.
    expectFixtureTexture(c->decodeEmbeddedTexture());
    EXPECT_TRUE(log.warnings().empty());
}

TEST(ParticleConfig, MissingKeysKeepDefaults) {
    LogCapture log;
    const std::string xml = plist("<key>maxParticles</key><integer>10</integer>");
    const auto c = ParticleConfig::parse(bytesOf(xml), "defaults");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 10);
    EXPECT_EQ(c->emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_LT(c->duration, 0.0f);
    // This is GL_ONE, which with GL_ONE_MINUS_SRC_ALPHA forms the usual blend for premultiplied
    // colours, the form in which textures are decoded here.
    EXPECT_EQ(c->blendFuncSource, 1);
    EXPECT_EQ(c->blendFuncDestination, 0x0303);
    EXPECT_EQ(c->positionType, ParticleConfig::PositionType::Free);
    EXPECT_EQ(c->startColor, (engine::Color4F{1, 1, 1, 1}));
    EXPECT_EQ(c->startColorVariance, (engine::Color4F{0, 0, 0, 0}));
    // With the lifespan left out, 10 particles give a rate of 10, so the default lifespan has to
    // be 1.
    EXPECT_FLOAT_EQ(c->emissionRate(), 10.0f);
    EXPECT_FALSE(c->yCoordFlipped);
    EXPECT_TRUE(c->textureImageData.empty());
    EXPECT_FALSE(c->decodeEmbeddedTexture());
    EXPECT_TRUE(log.warnings().empty());  // no texture is not an error
}

TEST(ParticleConfig, NumberSpellingsAndBounds) {
    struct Case {
        const char* value;
        int maxParticles;
    };
    // The value's element type does not matter as long as its content reads as a number, and a
    // boolean counts as 1. The last case is far beyond an int and is held at the limit rather than
    // refused, unlike an oversized float field such as speed, where 1e40 rejects the whole file.
    const Case cases[] = {
        {"<real>12.0</real>", 12},
        {"<integer>7</integer>", 7},
        {"<string>30</string>", 30},
        {"<string>+4</string>", 4},
        {"<real>1e2</real>", 100},
        {"<true/>", 1},
        {"<real>1e300</real>", ParticleConfig::kMaxParticlesLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The explicit std::string is needed because two character pointers cannot be joined with
        // +.
        const std::string xml = plist(std::string("<key>maxParticles</key>") + c.value);
        const auto config = ParticleConfig::parse(bytesOf(xml), c.value);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->maxParticles, c.maxParticles);
    }
    // A lifespan of zero would make the rate 5 / 0. The expected answer is 0, so callers do not
    // receive an infinite rate.
    const std::string zeroLife = plist(
        "<key>maxParticles</key><integer>5</integer>"
        "<key>particleLifespan</key><real>0</real>");
    EXPECT_FLOAT_EQ(ParticleConfig::parse(bytesOf(zeroLife), "zero life")->emissionRate(), 0.0f);
}

TEST(ParticleConfig, EmbeddedTextureMayBeZlib) {
    // The picture is decoded and then written as PNG again, so the test also covers that round
    // trip. PNG holds straight colour: the half green pixel must go back from 128 to 255 when
    // encoded, or the second load would premultiply it twice and give about 64.
    const auto png = Image::load(DOVETIDE_TEST_ASSETS "/imaging/alpha2x2.png");
    ASSERT_TRUE(png);
    // Written as a <data> element, which holds base64 as well.
    const std::string xml =
        plist("<key>textureImageData</key><data>\n" + base64(zlibCompress(png->encodePng())) + "\n</data>");
    // The line breaks on both sides of the base64 belong to the element's text, so they must be
    // dropped somewhere between parsing and decoding.
    const auto c = ParticleConfig::parse(bytesOf(xml), "zlib");
    ASSERT_TRUE(c);
    expectFixtureTexture(c->decodeEmbeddedTexture());
}

TEST(ParticleConfig, BrokenEmbeddedTextureGivesOneWarning) {
    const std::vector<std::uint8_t> notAPicture = {'j', 'u', 'n', 'k', '!', '!'};
    // The cases fail at successive stages: the base64 text, the decompression, and last the
    // picture itself. The truncated one keeps 12 characters, which are three whole groups of four
    // and give 9 bytes, so its base64 is still valid and the failure comes from the unfinished
    // stream.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not base64", "****"},
        {"bad padding", "QQ=A"},
        {"not compressed", base64(notAPicture)},
        {"truncated stream", base64(zlibCompress(std::vector<std::uint8_t>(500, 7))).substr(0, 12)},
        {"inflates to junk", base64(zlibCompress(notAPicture))},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case clears the once-set, so a warning from an earlier case can
        // neither hide this one nor be counted with it.
        LogCapture log;
        // The config is filled by hand, without parse, so that nothing but the texture step can
        // fail.
        ParticleConfig c;
        c.name = name;
        c.textureImageData = data;
        EXPECT_FALSE(c.decodeEmbeddedTexture());
        // The second call has to fail like the first but stay silent, which keeps a broken effect
        // that is used again and again from flooding the log.
        EXPECT_FALSE(c.decodeEmbeddedTexture());
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

TEST(ParticleConfig, InflatedTextureIsBounded) {
    // A small stream that inflates past the limit is refused, not inflated whole.
    LogCapture log;
    ParticleConfig c;
    c.name = "bomb";
    // The size is one byte past the limit, the smallest input that must be refused. Equal bytes
    // compress extremely well, so the encoded text stays tiny.
    c.textureImageData = base64(zlibCompress(std::vector<std::uint8_t>(ParticleConfig::kMaxTextureBytes + 1, 0)));
    // Confirms that the input really is small, so a check on the compressed size alone could not
    // explain the refusal below.
    EXPECT_LT(c.textureImageData.size(), 100000u);
    EXPECT_FALSE(c.decodeEmbeddedTexture());
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(ParticleConfig, AnEmbeddedPictureLargerThanAParticleNeedsIsRefusedFromItsHeader) {
    // The bound is on a single side, not on the area: side + 1 by 2 is refused although it has few
    // pixels, while side by 2 is kept.
    const int side = ParticleConfig::kMaxEmbeddedTextureSide;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> picture;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a header of 4096 x 4096", testing_support::pngClaiming(4096, 4096), false},
        {"one pixel over", testing_support::plainPng(side + 1, 2), false},
        {"at the bound", testing_support::plainPng(side, 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ParticleConfig config;
        config.name = c.what;
        config.textureImageData = base64(zlibCompress(c.picture));
        EXPECT_EQ(config.decodeEmbeddedTexture().has_value(), c.kept);
        const std::vector<std::string> warnings = log.warnings();
        // This has to be an ASSERT, because warnings[0] below may be read only when there is an
        // entry.
        ASSERT_EQ(warnings.size(), c.kept ? 0u : 1u);
        if (!c.kept) {
            // A picture that simply fails to decode would also give one warning, so the text is
            // checked to prove that the size was the reason.
            EXPECT_NE(warnings[0].find("too large"), std::string::npos) << warnings[0];
        }
    }
}

TEST(ParticleConfig, MalformedInputIsRefusedWithOneWarning) {
    // The cases cover the document's structure, the pairing of keys with values, number syntax and
    // range, and fields that accept only certain values. One bad entry refuses the whole config
    // instead of leaving that field at its default. The unclosed case shows this for structure, as
    // its key and value are complete and only the end tags are absent. 1e40 is a valid double but
    // exceeds the largest float, about 3.4e38.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not xml", "this is not a property list"},
        {"unclosed", "<plist><dict><key>angle</key><real>1</real>"},
        {"no dict", "<plist><array/></plist>"},
        {"value without key", plist("<real>1</real>")},
        {"key without value", plist("<key>angle</key>")},
        {"two keys", plist("<key>angle</key><key>speed</key><real>1</real>")},
        {"bad number", plist("<key>angle</key><real>fast</real>")},
        {"number with tail", plist("<key>angle</key><string>12px</string>")},
        {"not finite", plist("<key>speed</key><real>nan</real>")},
        {"too big for float", plist("<key>speed</key><real>1e40</real>")},
        {"dict as number", plist("<key>angle</key><dict/>")},
        {"negative count", plist("<key>maxParticles</key><integer>-1</integer>")},
        {"unknown emitter", plist("<key>emitterType</key><integer>7</integer>")},
        {"unknown position type", plist("<key>positionType</key><integer>3</integer>")},
        {"not a blend factor", plist("<key>blendFuncSource</key><integer>5</integer>")},
        {"array as name", plist("<key>textureFileName</key><array/>")},
    };
    for (const auto& [name, xml] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(ParticleConfig::parse(bytesOf(xml), name));
        // The same input under the same name is parsed again to show that the warning is not
        // repeated.
        EXPECT_FALSE(ParticleConfig::parse(bytesOf(xml), name));
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

TEST(ParticleConfig, MissingFileIsRefusedWithOneWarning) {
    LogCapture log;
    EXPECT_FALSE(ParticleConfig::loadFile(DOVETIDE_TEST_ASSETS "/imaging/no_such.plist"));
    EXPECT_FALSE(ParticleConfig::loadFile(DOVETIDE_TEST_ASSETS "/imaging/no_such.plist"));
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(ParticleConfig, DeeplyNestedValuesAreRefusedWithoutHarm) {
    // Elements nested 300,000 deep (4.5 MB): the reader walks the top dictionary alone.
    std::string deep;
    // A reader that called itself once for each level would run out of stack here, so this depth
    // fails loudly if the walk ever becomes recursive.
    for (int i = 0; i < 300000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 300000; ++i) {
        deep += "</array>";
    }
    LogCapture log;
    // Here the deep value sits under a key that needs a number, so its type alone is reason enough
    // to refuse the file.
    const std::string xml = plist("<key>maxParticles</key><integer>3</integer><key>angle</key>" + deep);
    const auto config = ParticleConfig::parse(bytesOf(xml), "deep");
    EXPECT_FALSE(config) << "an angle is a number";
    EXPECT_EQ(log.warnings().size(), 1u);
    // Now the same value sits under an unknown key and has to be passed over, up to its matching
    // end tag, without losing the field read before it.
    const auto unread = ParticleConfig::parse(
        bytesOf(plist("<key>maxParticles</key><integer>3</integer><key>unknownKey</key>" + deep)), "deep unknown");
    ASSERT_TRUE(unread) << "a key this engine does not use is skipped";
    EXPECT_EQ(unread->maxParticles, 3);
}

}  // namespace
