// The drawables through the GL renderer, read back as pixels (skipped when
// no headless GL context can be made).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;

namespace {

const Rect kArea(0, 0, 400, 300);

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        TextureCache::instance().reset();
        FileUtils::instance().reset();
    }
    // The area drawn on black; skips the test without GL.
    std::optional<Image> capture() { return captureNode(scene, kArea, Color4F{0, 0, 0, 1}); }
    // Pixel under design point (x, y), y up.
    static Image::Pixel at(const Image& image, float x, float y) {
        return image.at(static_cast<int>(x), image.height() - 1 - static_cast<int>(y));
    }
    static Texture2D* whiteTexture(int w, int h) {
        return Texture2D::createWithImage(
            Image(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255), true));
    }
    testing_support::World world;
    Scene* scene = nullptr;
};

// Runs of rows (design y, bottom first) with clearly green ink between x0 and x1.
struct InkRun {
    int bottom, top;  // inclusive
    int height() const { return top - bottom + 1; }
};
std::vector<InkRun> inkRuns(const Image& image, int x0, int x1) {
    std::vector<InkRun> runs;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x) {
            ink = image.at(x, image.height() - 1 - y).g > 96;
        }
        if (ink && !runs.empty() && runs.back().top == y - 1) {
            runs.back().top = y;
        } else if (ink) {
            runs.push_back({y, y});
        }
    }
    return runs;
}

#define CAPTURE_OR_SKIP(image)                    \
    std::optional<Image> image = capture();       \
    if (!image)                                   \
        GTEST_SKIP() << "no headless GL context"; \
    ASSERT_EQ(image->width(), static_cast<int>(kArea.size.width))

}  // namespace

TEST_F(PixelTest, RadialQuarterFillsTwelveToThreeOClock) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(whiteTexture(100, 100)));
    timer->setType(ProgressTimer::Type::Radial);
    timer->setPercentage(25);
    timer->setPosition(200, 150);
    scene->addChild(timer);
    CAPTURE_OR_SKIP(image);
    EXPECT_EQ(at(*image, 230, 180).r, 255);  // upper right
    EXPECT_EQ(at(*image, 170, 180).r, 0);    // upper left
    EXPECT_EQ(at(*image, 230, 120).r, 0);    // lower right
    EXPECT_EQ(at(*image, 245, 195).r, 255);  // near the box corner
    EXPECT_EQ(at(*image, 255, 180).r, 0);    // outside the sprite
}

TEST_F(PixelTest, SegmentEndsAreRoundAndCoverTheEndPoints) {
    DrawNode* node = DrawNode::create();
    node->drawSegment({100, 100}, {300, 100}, 20, Color4F{1, 0, 0, 1});
    scene->addChild(node);
    CAPTURE_OR_SKIP(image);
    for (Vec2 p : {Vec2{100, 100}, Vec2{300, 100}, Vec2{85, 100}, Vec2{315, 100}, Vec2{200, 118}}) {
        EXPECT_EQ(at(*image, p.x, p.y).r, 255) << p.x << "," << p.y;
    }
    // Where a square end would reach, a round one does not.
    EXPECT_EQ(at(*image, 84, 116).r, 0);
    EXPECT_EQ(at(*image, 316, 84).r, 0);
}

TEST_F(PixelTest, LabelInkLandsInsideItsBox) {
    Label* label = Label::createWithTTF("WWW", DOVETIDE_FALLBACK_FONT_FOR_TESTS, 40, Size{200, 60},
                                        Label::HAlign::Center, Label::VAlign::Center);
    label->setTextColor(Color4B{0, 255, 0, 255});
    label->setPosition(200, 150);  // box from (100, 120) to (300, 180)
    scene->addChild(label);
    CAPTURE_OR_SKIP(image);
    int inside = 0, outside = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            if (image->at(x, y).g < 128)
                continue;
            const float dx = static_cast<float>(x), dy = static_cast<float>(image->height() - 1 - y);
            (dx >= 100 && dx < 300 && dy >= 120 && dy < 180 ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

// Capitals only: every line's ink is one run of rows of the same height.
TEST_F(PixelTest, TwoLineTitleAtSpacingMinus20ShowsBothLinesWhole) {
    for (float size : {12.0f, 14.0f}) {
        Label* one = Label::createWithTTF("HHHH", DOVETIDE_FALLBACK_FONT_FOR_TESTS, size);
        one->setTextColor(Color4B{0, 255, 0, 255});
        one->setAnchorPoint({0.5f, 0.0f});  // on whole pixels, as the two-line box below is
        one->setPosition(200, 150);
        scene->addChild(one);
        CAPTURE_OR_SKIP(single);
        const std::vector<InkRun> line = inkRuns(*single, 100, 300);
        ASSERT_EQ(line.size(), 1u) << size;
        const float lineSkip = one->getContentSize().height;
        scene->removeAllChildren();

        Label* two = Label::createWithTTF("HHHH\nHHHH", DOVETIDE_FALLBACK_FONT_FOR_TESTS, size, {},
                                          Label::HAlign::Center, Label::VAlign::Center);
        two->setTextColor(Color4B{0, 255, 0, 255});
        two->setLineSpacing(-20);
        two->setPosition(200, 150);
        scene->addChild(two);
        // The box keeps its size: two line skips pulled together by 20.
        EXPECT_EQ(two->getContentSize().height, 2 * lineSkip - 20) << size;
        CAPTURE_OR_SKIP(image);
        const std::vector<InkRun> runs = inkRuns(*image, 100, 300);
        ASSERT_EQ(runs.size(), 2u) << size << ": the lines are cut or drawn over each other";
        for (const InkRun& run : runs) {
            EXPECT_EQ(run.height(), line[0].height()) << size << ": a line is cut";
        }
        // Centred on the label's position, as the box is.
        EXPECT_NEAR((runs.front().bottom + runs.back().top) / 2.0f, 150.0f, 2.0f) << size;
        scene->removeAllChildren();
    }
}

TEST_F(PixelTest, FixedBoxTooSmallShowsTheLastLineWhole) {
    Label* one = Label::createWithTTF("HHH", DOVETIDE_FALLBACK_FONT_FOR_TESTS, 20);
    one->setTextColor(Color4B{0, 255, 0, 255});
    one->setAnchorPoint({0.5f, 0.0f});
    one->setPosition(200, 150);
    scene->addChild(one);
    CAPTURE_OR_SKIP(single);
    const std::vector<InkRun> line = inkRuns(*single, 0, 400);
    ASSERT_EQ(line.size(), 1u);
    scene->removeAllChildren();

    // Three lines of 24 in a box 40 high, from the top: the box holds one and a half.
    Label* label = Label::createWithTTF("HHH\nHHH\nHHH", DOVETIDE_FALLBACK_FONT_FOR_TESTS, 20, Size{200, 40},
                                        Label::HAlign::Left, Label::VAlign::Top);
    label->setTextColor(Color4B{0, 255, 0, 255});
    label->setPosition(200, 150);  // box from (100, 130) to (300, 170)
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), (Size{200, 40}));
    CAPTURE_OR_SKIP(image);
    const std::vector<InkRun> runs = inkRuns(*image, 0, 400);
    ASSERT_EQ(runs.size(), 3u);
    for (const InkRun& run : runs) {
        EXPECT_EQ(run.height(), line[0].height());
    }
    EXPECT_LE(runs.back().top, 170);   // the first line starts at the box's top
    EXPECT_LT(runs.front().top, 130);  // the last one is wholly below the box
}

TEST_F(PixelTest, ParticlesShowAroundTheEmitter) {
    FileUtils::instance().setSearchPaths({std::string(DOVETIDE_TEST_ASSETS) + "/drawables/"});
    Random::seed(3);
    ParticleSystem* system = ParticleSystem::create("orbit.plist");
    system->setPosition(200, 150);
    scene->addChild(system);
    world.advance(0.5);
    CAPTURE_OR_SKIP(image);
    int lit = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const auto p = image->at(x, y);
            if (p.r + p.g + p.b > 30) {
                ++lit;
                // Radius 100 at most around the emitter, plus half a particle.
                const float dx = static_cast<float>(x) - 200, dy = static_cast<float>(image->height() - 1 - y) - 150;
                EXPECT_LE(dx * dx + dy * dy, 120.0f * 120.0f);
            }
        }
    }
    EXPECT_GT(lit, 50);
}
