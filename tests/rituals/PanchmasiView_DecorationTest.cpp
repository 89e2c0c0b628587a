// Rakhi decoration: the category and thumbnail scales, a category switch
// that leaves no old thumbnail behind, the praise on a draw of 2, Done and
// Save once all three categories were used, and the saved picture.

#include <gtest/gtest.h>

#include <optional>

#include "activities/rituals/PanchmasiView_Decoration.h"
#include "engine/platform/Random.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "rituals/RitualWorld.h"

namespace rituals_test {
namespace {

using engine::Vec2;

// Slot 0 is a filler, so category numbers 1 to 3 index the tap points directly: kCategory[2] is
// {86, 376}.
const Vec2 kCategory[4] = {{}, {85, 516}, {86, 376}, {85, 235}};
// The three categories lay their thumbnails on the same spots, so what a tap here chooses depends
// on the category selected at that moment.
const Vec2 kThumb1{1180, 580};
const Vec2 kThumb9{1241, 179};
const Vec2 kSave{1090, 700};

// Each test calls start() itself instead of having SetUp do it, because the skip test has to set
// its flag before the scene is created.
class Decoration : public ::testing::Test {
protected:
    void start() {
        // The result is null when the layer on top of the started scene is not a
        // PanchmasiView_Decoration.
        a = world.start<PanchmasiView_Decoration>();
        ASSERT_NE(a, nullptr);
    }
    RitualWorld world{1};
    PanchmasiView_Decoration* a = nullptr;
};

TEST_F(Decoration, CategoriesShowTheirThumbnailsAtTheirScales) {
    start();
    EXPECT_EQ(world.hostCount("showInterstitial"), 1u);
    struct Case {
        int category;
        float thumbScale;
    };
    // Category 1 is selected from the start, so the first row reads the opening state without a
    // tap. The last row comes back to 1 to show that thumbnails scaled down to 0 regain their 0.7.
    const Case cases[] = {{1, 0.7f}, {2, 0.4f}, {3, 0.8f}, {1, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // A tap on the selected category makes no sound, so tapping in the first row would break
        // the click count below.
        if (c.category != a->decoration.selectedCategory) {
            const std::size_t clicks = world.effects("Other button.mp3");
            world.tap(kCategory[c.category]);
            EXPECT_EQ(world.effects("Other button.mp3"), clicks + 1);
            world.advance(0.3);
        }
        EXPECT_EQ(a->decoration.selectedCategory, c.category);
        for (int cat = 1; cat <= 3; ++cat) {
            for (int k = 1; k <= 9; ++k) {
                // All 27 thumbnails are read for each row. With {2, 0.4f}, the nine of category 2
                // must be at 0.4 and the other eighteen at 0.
                const float expected = cat == c.category ? c.thumbScale : 0.0f;
                EXPECT_FLOAT_EQ(a->thumbnails.thumb(cat, k)->getScaleX(), expected) << cat << "/" << k;
            }
        }
        for (engine::Sprite* frame : a->thumbFrames) {
            EXPECT_FLOAT_EQ(frame->getScaleX(), 0.7f);
        }
    }
    // The selected category's frame: no pulse, no sound, thumbnails kept.
    const std::size_t clicks = world.effects("Other button.mp3");
    world.tap(kCategory[1]);
    EXPECT_EQ(world.effects("Other button.mp3"), clicks);
    // categoryFrames counts from 0, unlike kCategory and thumb(), so index 0 is category 1, which
    // the last row left selected.
    EXPECT_EQ(a->categoryFrames[0]->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(a->thumbnails.thumb(1, 1)->getScaleX(), 0.7f);
}

TEST_F(Decoration, ChoiceChangesItsSpriteAndASwitchLeavesNoOldThumbnail) {
    start();
    world.tap(kThumb9);
    EXPECT_EQ(a->designSprite->getPictureName(), "PV_DesignUse9.png");
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
    // The pulse still runs when the category changes.
    world.tap(kCategory[2]);
    // No time passes between the choice and the switch, so the half second lets whatever the pulse
    // still does play out. A pulse left running could scale thumbnail 9 of category 1 up again.
    world.advance(0.5);
    EXPECT_EQ(a->thumbnails.thumb(1, 9)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(a->thumbnails.thumb(2, 9)->getScaleX(), 0.4f);

    // The same point as the first tap now changes the kodi, because category 2 is selected.
    world.tap(kThumb9);
    EXPECT_EQ(a->kodiSprite->getPictureName(), "PV_KodiThumb9.png");
    world.tap(kCategory[3]);
    world.tap({1288, 384});  // thumbnail 6
    EXPECT_EQ(a->backgroundSprite->getPictureName(), "PV_DecorBg6.png");
    world.advance(0.3);
    const std::vector<Vec2> bursts = RitualWorld::bursts(a);
    // Three choices and two category switches give three bursts, so a switch adds none. Each burst
    // sits on the sprite that was changed, not on the tapped thumbnail, in the order of the
    // choices.
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(bursts[0], a->designSprite->getPosition());
    EXPECT_EQ(bursts[1], a->kodiSprite->getPosition());
    EXPECT_EQ(bursts[2], a->backgroundSprite->getPosition());
}

TEST_F(Decoration, PraiseOnlyOnADrawOfTwo) {
    // The scene starts before any seeding, so draws made while it is built cannot use up the
    // seeded one.
    start();
    // Seeds whose first draw of 1..3 is, and is not, a 2.
    std::optional<std::uint32_t> praised, silent;
    for (std::uint32_t seed = 1; seed < 100 && (!praised || !silent); ++seed) {
        engine::Random::seed(seed);
        (engine::Random::uniformInt(1, 3) == 2 ? praised : silent) = seed;
    }
    ASSERT_TRUE(praised && silent);
    // The search above has moved the generator on. Seeding again right before the tap makes the
    // tap's first draw the one that was tested.
    engine::Random::seed(*silent);
    world.tap(kThumb1);
    // Counting by prefix keeps the test independent of which praise clip is played.
    EXPECT_EQ(world.effectsStartingWith("appreciation_"), 0u);
    world.advance(0.3);
    engine::Random::seed(*praised);
    // The same choice again still praises, sounds and pulses.
    world.tap(kThumb1);
    EXPECT_EQ(world.effectsStartingWith("appreciation_"), 1u);
    EXPECT_EQ(world.effects("tap.mp3"), 2u);
    EXPECT_EQ(a->thumbnails.thumb(1, 1)->getNumberOfRunningActions(), 1u);
    world.step();
    // The silent choice bursts too, so there are two by now; the last belongs to the repeated
    // choice.
    ASSERT_EQ(RitualWorld::bursts(a).size(), 2u);
    EXPECT_EQ(RitualWorld::bursts(a).back(), a->designSprite->getPosition());
}

TEST_F(Decoration, DoneAndSaveComeOnceEveryCategoryWasUsed) {
    start();
    // Done counts as offered while its button has an action running, which is how its pulse shows.
    auto offered = [this] { return a->settingPanel->doneButton->getNumberOfRunningActions() > 0; };
    // Three choices in one category, then one in the second, make four choices but only two
    // categories used. A plain count of choices would offer Done too early.
    for (int k = 0; k < 3; ++k) {
        world.tap(kThumb1);
    }
    world.tap(kCategory[2]);
    world.tap(kThumb1);
    EXPECT_FALSE(offered());
    EXPECT_EQ(a->settingPanel->saveButton->getScaleX(), 0.0f);
    world.tap(kCategory[3]);
    world.tap(kThumb1);
    EXPECT_TRUE(offered());
    EXPECT_TRUE(a->decoration.isAllCategoriesUsed);
    EXPECT_FLOAT_EQ(a->settingPanel->saveButton->getScaleX(), 1.0f);
    world.advance(0.2);
    const float doneScale = a->settingPanel->doneButton->getScaleX();
    // More choices do not restart the pulse.
    world.tap(kCategory[1]);
    world.tap(kThumb1);
    world.step();
    // Starting the pulse again on top of the running one would make this 2.
    EXPECT_EQ(a->settingPanel->doneButton->getNumberOfRunningActions(), 1u);
    EXPECT_NE(a->settingPanel->doneButton->getScaleX(), 1.0f);
    (void)doneScale;
    // Done: the panel's level-complete popup.
    world.tap({1190, 700});
    world.advance(1.0);
    // The popup is looked up under the setting panel, not under the activity layer.
    EXPECT_NE(RitualWorld::popupOf(a->settingPanel), nullptr);
}

TEST_F(Decoration, ReachedBySkipAsksForNoInterstitial) {
    // The flag must be set before start(), as the interstitial is asked for while the scene
    // starts.
    isSkipLvl = true;
    start();
    EXPECT_EQ(world.hostCount("showInterstitial"), 0u);
    world.advance(1.1);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's decorate the rakhi"});
}

TEST_F(Decoration, PictureIsMadeOfTheSevenNodesInOrder) {
    start();
    const std::vector<engine::Node*> expected = {a->backgroundSprite, a->decorHand,    a->decorRakhi,  a->kodiRing,
                                                 a->kodiSprite,       a->designSprite, a->designCenter};
    // Comparing vectors checks the order as well as the members, from the background to the
    // design's centre.
    EXPECT_EQ(a->pictureNodes(), expected);
}

// The saved picture needs a GL context.
class DecorationPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Pending render work and cached textures are process-wide, so what earlier tests left is
        // dropped before the new context exists.
        engine::PendingRenderWork::instance().clear();
        engine::TextureCache::instance().reset();
        engine::HeadlessView* view = engine::HeadlessView::create();
        if (view == nullptr) {
            // Skipping in SetUp keeps the test body from running, but TearDown still runs, with no
            // view set and a still null.
            GTEST_SKIP() << "no headless GL context";
        }
        engine::Director::getInstance().setRenderView(view);
        // The scene starts only after the view is set, so it is built with a GL context at hand.
        a = world.start<PanchmasiView_Decoration>();
        ASSERT_NE(a, nullptr);
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::PendingRenderWork::instance().clear();
        engine::TextureCache::instance().reset();
    }
    // Builds a one-colour texture from four bytes per pixel, so 20 x 20 takes 1600 bytes.
    static engine::Texture2D* solid(int w, int h, engine::Image::Pixel p) {
        std::vector<std::uint8_t> data;
        for (int i = 0; i < w * h; ++i) {
            data.insert(data.end(), {p.r, p.g, p.b, p.a});
        }
        return engine::Texture2D::createWithData(data.data(), data.size(), engine::Texture2D::PixelFormat::RGBA8888, w,
                                                 h);
    }
    static bool near(engine::Image::Pixel x, engine::Image::Pixel y) {
        // Both differences are tested in place of an absolute value: 252 against 255 gives -3 and
        // 3 and passes, 251 gives 4 and fails.
        auto close = [](int u, int v) { return u - v <= 3 && v - u <= 3; };
        return close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a);
    }

    RitualWorld world{1};
    PanchmasiView_Decoration* a = nullptr;
};

TEST_F(DecorationPicture, SaveCapturesTheBackgroundBoxOnWhite) {
    const engine::Image::Pixel red{255, 0, 0, 255};
    const engine::Image::Pixel blue{0, 0, 255, 255};
    const engine::Image::Pixel white{255, 255, 255, 255};
    // A 300 x 200 see-through background round (683, 384); the hand a red
    // square at its right edge; every other picture node see-through; the
    // item panel, not in the picture, a blue square in the middle.
    a->backgroundSprite->setTexture(solid(300, 200, {0, 0, 0, 0}));
    for (engine::Sprite* s : {a->decorRakhi, a->kodiRing, a->kodiSprite, a->designSprite, a->designCenter}) {
        s->setTexture(solid(8, 8, {0, 0, 0, 0}));
    }
    a->decorHand->setTexture(solid(20, 20, red));
    // The background spans x 533 to 833 and the hand 813 to 833, so in the picture the hand covers
    // x 280 to 300 and y 90 to 110.
    a->decorHand->setPosition(823, 384);
    a->decoration.itemPanel->setTexture(solid(40, 40, blue));
    // This puts the panel over x 130 to 170 and y 80 to 120 of the picture, so a captured panel
    // would turn the pixel at (150, 100) blue.
    a->decoration.itemPanel->setPosition(683, 384);

    // Every category used, then Save on the panel.
    world.tap(kThumb1);
    world.tap(kCategory[2]);
    world.tap(kThumb1);
    world.tap(kCategory[3]);
    world.tap(kThumb1);
    // The background choice replaced the picture: put the test one back.
    a->backgroundSprite->setTexture(solid(300, 200, {0, 0, 0, 0}));
    // Only calls made by Save may count towards the single permission request below.
    world.clearHostCalls();
    world.tap(kSave);
    world.step();
    EXPECT_EQ(world.hostCount("RequestPermission"), 1u);
    ASSERT_EQ(a->savedImagePath(), world.writablePath() + "DovetideGame.png");

    // Reading the file back covers the writing as well as the capture.
    const std::optional<engine::Image> picture = engine::Image::load(a->savedImagePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 300);
    EXPECT_EQ(picture->height(), 200);
    // Row 100 is the middle of the picture, so this holds whichever end the rows are counted from.
    EXPECT_TRUE(near(picture->at(290, 100), red));
    EXPECT_TRUE(near(picture->at(150, 100), white)) << "the item panel is not in the picture";
    EXPECT_TRUE(near(picture->at(20, 20), white));
}

}  // namespace
}  // namespace rituals_test
