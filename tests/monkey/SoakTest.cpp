// The soak's memory figures and the pictures a session supplies for the
// missing art.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "monkey/PictureSupply.h"
#include "monkey/SoakMeter.h"
#include "support/World.h"

namespace {

TEST(MonkeySoak, GrowthIsTheSlopeOfTheSamplesAfterTheGivenEvent) {
    std::vector<host::MemorySample> samples;
    // A jump while the first visits load, then 50 KiB per 10,000 events.
    samples.push_back({10000, 100u << 20, 60u << 20, 0, 0, 0});
    samples.push_back({20000, 180u << 20, 90u << 20, 4u << 20, 40, 80u << 20});
    for (long e = 30000; e <= 100000; e += 10000) {
        const std::size_t grown = static_cast<std::size_t>((e - 20000) / 10000) * 51200u;
        // The heap at the level menu only every other sample, growing half as fast.
        const std::size_t menu = e % 20000 == 0 ? (80u << 20) + grown / 2 : 0;
        samples.push_back({e, (180u << 20) + grown, 90u << 20, 4u << 20, 40, menu});
    }
    const std::optional<host::Growth> g = host::growthAfter(samples, 20000);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->fromEvent, 20000);
    EXPECT_EQ(g->toEvent, 100000);
    EXPECT_EQ(g->samples, 9u);
    EXPECT_NEAR(g->residentPer100k, 512000.0, 1.0);
    EXPECT_NEAR(g->heapPer100k, 0.0, 1e-6);
    EXPECT_NEAR(g->menuHeapPer100k, 256000.0, 1.0);
    EXPECT_NEAR(g->texturesPer100k, 0.0, 1e-6);

    // From the start the load counts as growth.
    EXPECT_GT(host::growthAfter(samples, 0)->residentPer100k, 512000.0 * 2);
    EXPECT_FALSE(host::growthAfter(samples, 100000).has_value());
    EXPECT_FALSE(host::growthAfter({}, 0).has_value());
}

// The lowest heap at the level menu covers the openings since the sample
// before: the first sample after the given event may hold one from before
// it, while the first visits were still loading, and is left out.
TEST(MonkeySoak, AMenuFigureFromBeforeTheGivenEventIsLeftOut) {
    std::vector<host::MemorySample> samples;
    samples.push_back({10000, 200u << 20, 40u << 20, 0, 0, 14u << 20});
    for (long e = 20000; e <= 100000; e += 10000) {
        samples.push_back({e, 200u << 20, 40u << 20, 0, 0, 40u << 20});
    }
    const std::optional<host::Growth> g = host::growthAfter(samples, 3000);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->fromEvent, 10000);
    EXPECT_EQ(g->samples, 10u);
    EXPECT_NEAR(g->menuHeapPer100k, 0.0, 1e-6);
    // A sample whose interval starts at the given event keeps its figure.
    samples[1].menuHeapBytes = 38u << 20;
    EXPECT_GT(host::growthAfter(samples, 10000)->menuHeapPer100k, 0.0);
}

TEST(MonkeySoak, SampleReadsResidentMemoryTheHeapAndTheTextureCache) {
    testing_support::World world;
    const host::MemorySample before = host::sampleMemory(7);
    EXPECT_EQ(before.event, 7);
    EXPECT_GT(before.residentBytes, 1u << 20);
    EXPECT_GT(before.heapBytes, 0u);
    EXPECT_EQ(before.textures, 0u);
    {
        // 32 MiB held shows in the heap in use.
        std::vector<char> block(32u << 20, 'x');
        EXPECT_GE(host::heapInUse(), before.heapBytes + (31u << 20)) << block[block.size() / 2];
    }
    const std::string path = world.writablePath() + "sample.png";
    ASSERT_TRUE(engine::Image(8, 8, std::vector<std::uint8_t>(256, 90), false).savePng(path));
    ASSERT_NE(engine::TextureCache::instance().addImage(path), nullptr);
    const host::MemorySample after = host::sampleMemory(8);
    EXPECT_EQ(after.textures, 1u);
    EXPECT_EQ(after.textureBytes, 8u * 8u * 4u);
}

TEST(MonkeyPictures, OnlyPlainPictureNamesAreTaken) {
    struct Case {
        const char* line;
        const char* name;
    };
    const Case cases[] = {
        {"cannot load picture 'LS_Lvl3.png'; showing a placeholder", "LS_Lvl3.png"},
        {"animation frame 'DVT_MS_Bg_Bushes2.png' not found", "DVT_MS_Bg_Bushes2.png"},
        {"cannot load picture 'Colorpages/page1.jpg': missing", "Colorpages/page1.jpg"},
        {"cannot load picture '/tmp/gallery/shot.png': missing", ""},
        {"cannot load picture '../outside.png'; showing a placeholder", ""},
        {"cannot load picture 'a/../../b.png'; showing a placeholder", ""},
        {"cannot load picture 'notes.txt'; showing a placeholder", ""},
        {"sound 'tap.mp3' not found", ""},
        {"particle file 'fruit.plist' not found", ""},
        {"cannot load picture 'unterminated.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::PictureSupply::pictureNamedIn(c.line), c.name) << c.line;
    }
}

TEST(MonkeyPictures, AMissingPictureIsFoundTheNextTimeAndCachedAsATexture) {
    testing_support::World world;
    const std::string folder = world.writablePath() + "pictures/";
    host::PictureSupply supply(folder);
    supply.install();
    EXPECT_TRUE(engine::FileUtils::instance().fullPathForFilename("Colorpages/page2.png").empty());
    supply.noteMissing("cannot load picture 'Colorpages/page2.png'; showing a placeholder");
    supply.noteMissing("cannot load picture 'Colorpages/page2.png'; showing a placeholder");
    supply.noteMissing("cannot load picture '../escape.png'; showing a placeholder");
    supply.flush();
    EXPECT_EQ(supply.written(), 1u);
    EXPECT_FALSE(std::filesystem::exists(world.writablePath() + "escape.png"));
    const std::string path = engine::FileUtils::instance().fullPathForFilename("Colorpages/page2.png");
    EXPECT_EQ(path, folder + "Colorpages/page2.png");
    const std::optional<engine::Image> picture = engine::Image::load(path);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 64);
    EXPECT_NE(engine::TextureCache::instance().addImage("Colorpages/page2.png"), nullptr);
}

}  // namespace
