// Icons come from the network: a picture larger than the icon cap is refused
// from its header and its file deleted, one texture serves every view of a
// file, and the icon textures held at once stay within their budget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoWorld.h"
#include "ScreenNodes.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "services/MoreAppsIcons.h"
#include "support/BombPictures.h"
#include "support/LogCapture.h"

namespace crosspromo_test {
namespace {

using engine::ui::Button;

std::string writable() { return engine::FileUtils::instance().getWritablePath(); }

void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(engine::FileUtils::instance().writeDataToFile(bytes, writable() + name));
}

bool exists(const std::string& name) { return engine::FileUtils::instance().isFileExist(writable() + name); }

// Online with `apps` read (icon names edited by `edit`), and a running plain scene.
struct Online {
    template <class Edit>
    Online(int count, Edit edit) {
        std::vector<App> apps = makeApps(count, world.server());
        edit(apps);
        writeApps(apps);
        promo = world.startOnline();
        // No download may replace the files the test wrote.
        EXPECT_TRUE(world.finishDownloads());
        layer = world.runPlainScene();
    }
    // Opened, with every row of the grid built.
    void open() {
        KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
        for (int frame = 0; frame < KivoMoreApps::kMaxApps && !promo->isGridComplete(); ++frame) {
            world.step();
        }
        EXPECT_TRUE(promo->isGridComplete());
    }
    int realIcons() const {
        int n = 0;
        for (Button* card : cardsOf(promo)) {
            n += iconOf(card)->getFileName() != "icon_logo.png" ? 1 : 0;
        }
        return n;
    }
    // Warnings about files in the writable folder (the screen's own pictures
    // are missing in tests and warn too).
    int iconWarnings() const {
        int n = 0;
        for (const std::string& line : world.warnings()) {
            n += line.find(writable()) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    PromoWorld world;
    KivoMoreApps* promo = nullptr;
    engine::Layer* layer = nullptr;
};

void noIconLinks(std::vector<App>& apps) {
    for (App& app : apps) {
        app.iconLink = "https://icons.example/" + app.icon;  // never fetched: every file is there
    }
}

TEST(IconLimits, PicturesOverTheCapShowThePlaceholderAndTheirFilesGo) {
    // Each refusal is said.
    testing_support::LogCapture log;
    using namespace testing_support;
    const int side = MoreAppsIcons::kMaxIconSide;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"a real picture one pixel over", plainPng(side + 1, 16), false},
        {"a png header of 4096 x 4096", pngClaiming(4096, 4096), false},
        {"a bmp header of 4096 x 4096", bmpClaiming(4096, 4096), false},
        {"a jpeg header of 4096 x 4096", jpegClaiming(4096, 4096), false},
        {"a picture at the cap", plainPng(side, side), true},
        {"a small picture", plainPng(40, 20), true},
    };
    Online o(static_cast<int>(cases.size()), [&](std::vector<App>& apps) {
        noIconLinks(apps);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            writeFile(apps[i].icon, cases[i].bytes);
        }
    });
    o.open();
    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string name = o.promo->appIcons[i];
        EXPECT_EQ(iconOf(cards[i])->getFileName(), cases[i].shown ? writable() + name : "icon_logo.png");
        EXPECT_EQ(exists(name), cases[i].shown) << "a refused icon is deleted, to be fetched again";
    }
    EXPECT_EQ(o.iconWarnings(), 4) << "one warning per refused icon";
}

TEST(IconLimits, TheIconAdRefusesAnIconOverTheCapToo) {
    // Each refusal is said.
    testing_support::LogCapture log;
    Online o(1, [](std::vector<App>& apps) {
        noIconLinks(apps);
        writeFile(apps[0].icon, testing_support::plainPng(MoreAppsIcons::kMaxIconSide + 1, 4));
    });
    KivoMoreApps::LoadIconAd(o.layer, {180, 708}, 0.75f, 100);
    EXPECT_EQ(o.promo->iconSprite, nullptr);
    EXPECT_FALSE(exists(o.promo->appIcons[0]));
}

TEST(IconLimits, OneTextureServesEveryCardAndTheIconAd) {
    Online o(3, [](std::vector<App>& apps) {
        noIconLinks(apps);
        for (App& app : apps) {
            app.icon = "shared.png";
        }
        writeFile("shared.png", testing_support::plainPng(64, 64));
    });
    o.open();
    KivoMoreApps::LoadIconAd(o.layer, {180, 708}, 0.75f, 100);
    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_NE(o.promo->iconSprite, nullptr);
    engine::Texture2D* texture = o.promo->iconSprite->getTexture();
    for (Button* card : cards) {
        EXPECT_EQ(iconOf(card)->getTexture(), texture);
    }
    EXPECT_EQ(o.promo->icons().heldCount(), 1u);
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(writable() + "shared.png"), texture);
}

TEST(IconLimits, IconTexturesHeldAtOnceStayWithinTheBudget) {
    // Each refusal is said.
    testing_support::LogCapture log;
    const std::vector<std::uint8_t> full = testing_support::plainPng(MoreAppsIcons::kMaxIconSide, 512);
    const std::size_t perIcon = std::size_t{512} * 512 * 4;
    const int fit = static_cast<int>(MoreAppsIcons::kBudgetBytes / perIcon);
    const int apps = fit + 8;
    Online o(apps, [&](std::vector<App>& list) {
        noIconLinks(list);
        for (const App& app : list) {
            writeFile(app.icon, full);
        }
    });
    o.open();
    EXPECT_EQ(o.realIcons(), fit);
    EXPECT_LE(o.promo->icons().heldBytes(), MoreAppsIcons::kBudgetBytes);
    EXPECT_EQ(o.iconWarnings(), 8) << "one warning per icon left out";
    for (int i = 0; i < apps; ++i) {
        EXPECT_TRUE(exists(o.promo->appIcons[i])) << "an icon left out for room is kept";
    }

    // Closed, the screen lets its textures go; the icon ad finds room again.
    o.world.step();
    o.promo->closeMoreApps();
    EXPECT_EQ(o.promo->icons().heldBytes(), 0u);
    KivoMoreApps::LoadIconAd(o.layer, {180, 708}, 0.75f, 100);
    EXPECT_NE(o.promo->iconSprite, nullptr);
    EXPECT_EQ(o.promo->icons().heldCount(), 1u);
}

}  // namespace
}  // namespace crosspromo_test
