// Render targets: drawing chosen nodes into them, reading back, and saving
// to a file on the next rendered frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "RenderFixture.h"
#include "TestTextures.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/Sprite.h"

namespace render_test {
namespace {

using namespace engine;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

using RenderTargetTest = RenderTest;

// A 200 x 100 backdrop with its lower-left corner at (300, 200) and a 20 x 20
// red mark over its lower-left corner; a blue sprite elsewhere on screen.
struct Stage {
    Sprite* backdrop;
    Sprite* mark;
    Sprite* other;
};

Stage buildStage(Scene* scene) {
    Stage s{};
    s.backdrop = Sprite::createWithTexture(solidTexture(200, 100, {0, 0, 0, 0}));
    s.backdrop->setPosition(400, 250);
    s.mark = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    s.mark->setPosition(310, 210);
    s.other = Sprite::createWithTexture(solidTexture(40, 40, kBlue));
    s.other->setPosition(450, 280);
    scene->addChild(s.backdrop);
    scene->addChild(s.mark);
    scene->addChild(s.other);
    return s;
}

// The box of `reference` on screen, drawn with only the chosen nodes.
RenderTexture* captureBox(Sprite* reference, std::initializer_list<Node*> nodes) {
    const Rect box = reference->getBoundingBox();
    const Vec2 anchor = reference->getAnchorPoint();
    auto* target = RenderTexture::create(static_cast<int>(box.size.width), static_cast<int>(box.size.height));
    target->setAutoDraw(false);
    target->setKeepMatrix(true);
    const Size win = Director::getInstance().getWinSize();
    const Vec2 origin = reference->getPosition() - Vec2(anchor.x * box.size.width, anchor.y * box.size.height);
    target->setVirtualViewport(origin, Rect({0, 0}, win), Rect({0, 0}, win));
    target->beginWithClear(1, 1, 1, 1);
    for (Node* node : nodes) {
        target->visitNode(node);
    }
    target->end();
    return target;
}

TEST_F(RenderTargetTest, VirtualViewportHoldsTheScreenAreaUnderTheReference) {
    Stage s = buildStage(scene());
    RenderTexture* target = captureBox(s.backdrop, {s.backdrop, s.mark});
    const Image image = target->newImage();
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 100);
    // Rows top first: the mark is at the bottom-left corner.
    EXPECT_TRUE(near(image.at(5, 95), kRed));
    EXPECT_TRUE(near(image.at(25, 95), kWhite));
    // The blue sprite was not among the drawn nodes.
    EXPECT_TRUE(near(image.at(150, 30), kWhite));
}

// Files left in the writable folder (temporary names included).
std::vector<std::string> savedFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FileUtils::instance().getWritablePath(), ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RenderTargetTest, SaveReadsBackOnTheNextFrameAndCallsBackTheFrameAfterWithTheFileComplete) {
    Stage s = buildStage(scene());
    const std::string expected = FileUtils::instance().getWritablePath() + "picture.png";
    // What happened in which frame, in order: the scene's own updates and the callback.
    std::vector<std::string> order;
    s.other->schedule(
        [&](float) { order.push_back("update " + std::to_string(Director::getInstance().getFrameCount())); }, 0.0f,
        "log");
    {
        RenderTexture* target = captureBox(s.backdrop, {s.backdrop, s.mark, s.other});
        ASSERT_TRUE(
            target->saveToFile("picture.png", true, [&](RenderTexture* t, const std::string& path, bool written) {
                EXPECT_EQ(t->getPixelsWide(), 200);
                EXPECT_EQ(path, expected);
                EXPECT_TRUE(written);
                // Whatever the callback starts finds the whole file, under its own name only.
                EXPECT_TRUE(Image::load(path).has_value());
                EXPECT_EQ(savedFiles(), std::vector<std::string>{"picture.png"});
                order.push_back("saved " + std::to_string(Director::getInstance().getFrameCount()));
            }));
    }
    EXPECT_FALSE(std::filesystem::exists(expected));

    // The target was autoreleased; the pending save keeps it alive.
    frame(3);
    EXPECT_EQ(order, (std::vector<std::string>{"update 1", "saved 2", "update 2", "update 3"}));

    std::optional<Image> saved = Image::load(expected);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width(), 200);
    EXPECT_EQ(saved->height(), 100);
    EXPECT_TRUE(near(saved->at(5, 95), kRed));
    EXPECT_TRUE(near(saved->at(150, 20), {0, 0, 255, 255}));  // the blue sprite, drawn this time
    EXPECT_TRUE(near(saved->at(100, 50), kWhite));            // opaque white where nothing was drawn
    EXPECT_TRUE(near(saved->at(199, 99), kWhite));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(RenderTargetTest, TwoSavesToOneFileCallBackInOrderAndLeaveTheSecondPicture) {
    std::vector<int> calls;
    auto* red = RenderTexture::create(8, 4);
    red->clear(1, 0, 0, 1);
    auto* blue = RenderTexture::create(6, 2);
    blue->clear(0, 0, 1, 1);
    red->saveToFile("same.png", true, [&](RenderTexture*, const std::string&) { calls.push_back(1); });
    blue->saveToFile("same.png", true, [&](RenderTexture*, const std::string&) { calls.push_back(2); });
    frame(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    std::optional<Image> saved = Image::load(FileUtils::instance().getWritablePath() + "same.png");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width(), 6);
    EXPECT_TRUE(near(saved->at(0, 0), {0, 0, 255, 255}));
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"same.png"});
}

TEST_F(RenderTargetTest, FailedWriteIsReportedAsFailureWithOneWarning) {
    // A folder stands where the file would go: the finished picture cannot take its name.
    const std::string blocked = FileUtils::instance().getWritablePath() + "blocked.png";
    std::filesystem::create_directories(blocked);
    std::vector<bool> results;
    auto* target = RenderTexture::create(4, 4);
    target->saveToFile("blocked.png", true,
                       [&](RenderTexture*, const std::string&, bool written) { results.push_back(written); });
    target->saveToFile("/nonexistent-folder/picture.png", true,
                       [&](RenderTexture*, const std::string&, bool written) { results.push_back(written); });
    frame(2);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    ASSERT_EQ(warnings().size(), 2u);
    EXPECT_NE(warnings()[0].find("blocked.png"), std::string::npos);
    EXPECT_NE(warnings()[1].find("/nonexistent-folder/picture.png"), std::string::npos);
    // No temporary file is left behind.
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"blocked.png"});
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST_F(RenderTargetTest, OnRealTimeTheCallbackComesWithTheFirstFrameThatFindsTheFileComplete) {
    Director::getInstance().setFrameClock(FrameClock::RealTime);
    auto* target = RenderTexture::create(300, 200);
    target->clear(0, 1, 0, 1);
    const std::string path = FileUtils::instance().getWritablePath() + "live.png";
    bool called = false;
    target->saveToFile("live.png", true, [&](RenderTexture*, const std::string&, bool written) {
        EXPECT_TRUE(written);
        EXPECT_TRUE(Image::load(path).has_value());
        called = true;
    });
    frame();  // the read-back
    EXPECT_FALSE(called);
    // The encode takes what it takes; frames go on meanwhile.
    for (int i = 0; i < 4000 && !called; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
    }
    EXPECT_TRUE(called);
}

TEST_F(RenderTargetTest, NewWorldDropsCallbacksOfWritesInFlight) {
    int calls = 0;
    RenderTexture::create(64, 64)->saveToFile("gone.png", true, [&](RenderTexture*, const std::string&) { ++calls; });
    frame();  // read back and handed to the worker
    Director::getInstance().reset();
    frame(2);
    EXPECT_EQ(calls, 0);
    // The write itself was finished before the world went.
    EXPECT_TRUE(std::filesystem::exists(FileUtils::instance().getWritablePath() + "gone.png"));
}

TEST_F(RenderTargetTest, HeadlessViewDrawsOnlyWhenSomethingNeedsPixels) {
    auto* view = static_cast<HeadlessView*>(Director::getInstance().getRenderView());
    scene()->addChild(Sprite::createWithTexture(solidTexture(10, 10, kRed)));
    frame(5);
    EXPECT_EQ(view->getFramesDrawn(), 0u);

    auto* target = RenderTexture::create(10, 10);
    target->saveToFile("a.png");
    EXPECT_TRUE(PendingRenderWork::instance().hasPending());
    frame(3);
    EXPECT_EQ(view->getFramesDrawn(), 1u);
    EXPECT_FALSE(PendingRenderWork::instance().hasPending());

    view->requestCapture();
    frame();
    EXPECT_EQ(view->getFramesDrawn(), 2u);
    std::optional<Image> captured = view->takeCapture();
    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(captured->width(), 1366);
    EXPECT_FALSE(view->takeCapture().has_value());
}

TEST_F(RenderTargetTest, CaptureNowDrawsLikeAnOffscreenCaptureAndLeavesPendingSavesAlone) {
    auto* view = static_cast<HeadlessView*>(Director::getInstance().getRenderView());
    buildStage(scene());
    RenderTexture::create(10, 10)->saveToFile("later.png");
    const std::optional<Image> now = view->captureNow(scene());
    const std::optional<Image> offscreen = captureScene(scene());
    ASSERT_TRUE(now.has_value());
    ASSERT_TRUE(offscreen.has_value());
    EXPECT_EQ(now->width(), 1366);
    EXPECT_EQ(now->height(), 768);
    EXPECT_TRUE(now->pixels() == offscreen->pixels());
    EXPECT_TRUE(near(at(*now, 310, 210), kRed));
    // Outside the frame: the save still waits for the next rendered frame.
    EXPECT_TRUE(PendingRenderWork::instance().hasPending());
    EXPECT_EQ(view->getFramesDrawn(), 0u);
}

TEST_F(RenderTargetTest, NewHeadlessViewDropsWorkOfTheWorldBefore) {
    int calls = 0;
    RenderTexture::create(4, 4)->saveToFile("stale.png", true, [&](RenderTexture*, const std::string&) { ++calls; });
    Director::getInstance().setRenderView(HeadlessView::create());
    frame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(FileUtils::instance().getWritablePath() + "stale.png"));
}

TEST_F(RenderTargetTest, SaveFromInsideACallbackWaitsForTheFollowingFrame) {
    auto* target = RenderTexture::create(8, 8);
    int second = 0;
    target->saveToFile("first.png", true, [&](RenderTexture* t, const std::string&) {
        t->saveToFile("second.png", false, [&](RenderTexture*, const std::string&) { ++second; });
    });
    frame(2);  // the first file's callback asks for the second at the start of frame 2
    EXPECT_EQ(second, 0);
    frame();
    EXPECT_EQ(second, 1);
    std::optional<Image> opaque = Image::load(FileUtils::instance().getWritablePath() + "second.png");
    ASSERT_TRUE(opaque.has_value());
    EXPECT_EQ(opaque->at(0, 0).a, 255);  // saved without alpha
}

TEST_F(RenderTargetTest, TargetShowsItsPictureWhereItStands) {
    auto* target = RenderTexture::create(40, 20);
    target->beginWithClear(0, 0, 0, 0);
    Sprite* mark = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    mark->setPosition(10, 10);  // the left half of the target
    target->visitNode(mark);
    target->end();
    target->setPosition(500, 500);  // covers 480..520 x 490..510
    scene()->addChild(target);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 485, 495), kRed));
    EXPECT_TRUE(near(at(image, 485, 508), kRed));
    EXPECT_TRUE(near(at(image, 515, 500), {0, 0, 0, 255}));
}

TEST_F(RenderTargetTest, CaptureNodeDrawsOneNodeWithChildrenInAnArea) {
    Sprite* parent = Sprite::createWithTexture(solidTexture(10, 10, kRed));
    parent->setPosition(105, 105);
    Sprite* child = Sprite::createWithTexture(solidTexture(10, 10, kBlue));
    child->setPosition(15, 5);  // right of the parent
    parent->addChild(child);
    scene()->addChild(parent);
    std::optional<Image> image = captureNode(parent, Rect(100, 100, 20, 10), {1, 1, 1, 1});
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), 20);
    EXPECT_TRUE(near(image->at(2, 5), kRed));
    EXPECT_TRUE(near(image->at(17, 5), kBlue));
}

}  // namespace
}  // namespace render_test
