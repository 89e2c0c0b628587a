// The coloring book's pixels, over a headless GL view and the fixture pages:
// strokes show only on the page's white area and under its lines, baking a
// finished stroke changes no pixel and keeps each frame's work the same
// however many strokes there were, a fill stops at the lines, and Save
// writes the page without the tools and hands it to the gallery.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "crafts/ColoringBookWorld.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/render/SceneCapture.h"
#include "support/PictureView.h"

namespace crafts_test {
namespace {

using engine::Image;
using engine::Vec2;
using testing_support::PictureView;

constexpr Image::Pixel kRed{255, 0, 0, 255};
constexpr Image::Pixel kWhite{255, 255, 255, 255};
constexpr Image::Pixel kBlack{0, 0, 0, 255};
constexpr Image::Pixel kBackground{200, 230, 255, 255};

class BookPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!view.available()) {
            GTEST_SKIP() << "no headless GL context";
        }
    }
    Image shot() const {
        std::optional<Image> image = engine::captureScene(world.scene());
        EXPECT_TRUE(image.has_value());
        return image.value_or(Image());
    }
    static Image::Pixel at(const Image& image, Vec2 p) { return engine::pixelAt(image, p); }

    BookWorld world;
    PictureView view;
};

// Page 1 in brush mode spans x 311..1011, y 158..658: a transparent margin
// of 20, the frame's line, the divider at x 486..489.
TEST_F(BookPixels, StrokesShowOnlyOnTheWhitePageAndUnderItsLines) {
    world.open(1);
    world.tap(BookWorld::kSize);
    world.tap(BookWorld::kSizeButton[3]);
    world.advance(1.9);
    world.dragHeld({150, 400}, {700, 400}, 20);
    const Image held = shot();
    EXPECT_TRUE(PictureView::near(at(held, {200, 400}), kBackground)) << "off the page";
    EXPECT_TRUE(PictureView::near(at(held, {321, 400}), kWhite)) << "the page's transparent margin";
    EXPECT_TRUE(PictureView::near(at(held, {400, 400}), kRed));
    EXPECT_TRUE(PictureView::near(at(held, {487, 400}), kBlack)) << "under the line";
    EXPECT_TRUE(PictureView::near(at(held, {600, 400}), kRed));
    EXPECT_TRUE(PictureView::near(at(held, {600, 420}), kWhite)) << "beyond the radius";
    world.dragHeld({300, 300}, {310, 300}, 2);
    EXPECT_TRUE(PictureView::near(at(shot(), {300, 300}), kWhite)) << "drawn off the page";
    world.touchUp({310, 300});
    world.step();
    world.dragHeld({150, 400}, {700, 400}, 20);
    // Lifted, the stroke is baked: not a pixel changes.
    world.touchUp({700, 400});
    world.step();
    ASSERT_EQ(world.a()->strokes.liveSegments(), 0u);
    const Image baked = shot();
    // The page's area (the panel's gear turns meanwhile).
    int differing = 0;
    for (int y = 100; y < 700; ++y) {
        for (int x = 130; x < 1030; ++x) {
            differing += at(held, {static_cast<float>(x), static_cast<float>(y)}) ==
                                 at(baked, {static_cast<float>(x), static_cast<float>(y)})
                             ? 0
                             : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(BookPixels, AFrameDrawsAsMuchAfterTwoHundredStrokesAsAfterOne) {
    world.open(1);
    auto strokeAt = [this](int i) {
        const float y = 180.0f + static_cast<float>(i % 45) * 10.0f;
        world.dragTo({340, y}, {900, y + 8}, 10);
    };
    auto frameTriangles = [this] {
        shot();
        return engine::GLRenderer::instance().getTriangles();
    };
    strokeAt(0);
    engine::GLRenderer::instance().resetDrawCalls();
    const unsigned afterOne = frameTriangles();
    for (int i = 1; i < 200; ++i) {
        strokeAt(i);
    }
    engine::GLRenderer::instance().resetDrawCalls();
    EXPECT_EQ(frameTriangles(), afterOne);
    EXPECT_EQ(world.a()->strokes.segmentsDrawn(), 2000u);
}

// Page 1 in fill mode spans x 310..1010, y 163..663.
TEST_F(BookPixels, AFillStopsAtTheLines) {
    world.open(1, true);
    world.tap({400, 400});
    const Image image = shot();
    EXPECT_TRUE(PictureView::near(at(image, {400, 400}), kRed));
    EXPECT_TRUE(PictureView::near(at(image, {340, 190}), kRed)) << "the whole left region";
    EXPECT_TRUE(PictureView::near(at(image, {487, 400}), kBlack));
    EXPECT_TRUE(PictureView::near(at(image, {600, 400}), kWhite));
    EXPECT_TRUE(PictureView::near(at(image, {600, 300}), kWhite));
}

class BookSave : public BookPixels {
protected:
    // Taps the Save tool; the picture written once it has gone to the gallery.
    std::optional<Image> save() {
        world.clearHostCalls();
        world.tap(BookWorld::kSave);
        EXPECT_EQ(world.hostMethods(), std::vector<std::string>{"RequestPermission"}) << "at once";
        world.advance(0.35);
        EXPECT_TRUE(world.a()->savedImagePath().empty() || world.hostCount("SaveImageToGallery") == 0);
        world.advance(1.6);
        return Image::load(world.a()->savedImagePath());
    }
};

TEST_F(BookSave, KeepsThePageWithoutTheToolsAndHandsItToTheGallery) {
    world.open(1);
    world.choosePencil(3);
    world.dragTo({400, 300}, {450, 300}, 5);
    world.dragTo({450, 250}, {530, 250}, 5);  // across the divider
    const std::optional<Image> picture = save();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(world.hostCalls(), (std::vector<testing_support::GameWorld::HostCall>{
                                     {"RequestPermission", ""},
                                     {"isPermissionGiven", ""},
                                     {"SaveImageToGallery", "/" + world.a()->savedImagePath()}}));
    EXPECT_EQ(picture->width(), 1366);
    EXPECT_EQ(picture->height(), 768);
    const Image::Pixel blue{0, 0, 255, 255};
    EXPECT_TRUE(PictureView::near(engine::pixelAt(*picture, {420, 300}), blue)) << "the stroke";
    EXPECT_TRUE(PictureView::near(engine::pixelAt(*picture, {500, 250}), blue));
    EXPECT_TRUE(PictureView::near(engine::pixelAt(*picture, {487, 250}), kBlack)) << "the line over the stroke";
    // No tool, pencil or arrow; the background where they stood.
    for (Vec2 p : {BookWorld::kEraser, BookWorld::kSave, ColoringBook::pencilPositionOf(3), BookWorld::kNextPage}) {
        EXPECT_TRUE(PictureView::near(engine::pixelAt(*picture, p), kBackground)) << p.x << ", " << p.y;
    }
    // Afterwards: everything back, of the marks the chosen pencil's alone.
    ColoringBook* b = world.a();
    EXPECT_TRUE(b->saveTool->isVisible());
    EXPECT_TRUE(b->pencils[7]->isVisible());
    EXPECT_TRUE(b->settingPanel->isVisible());
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(b->pencilMarks[k]->isVisible(), k == 3) << k;
    }
    EXPECT_EQ(world.hostCount("Open_Share_Sheet"), 0u);
}

TEST_F(BookSave, AFilledPageIsSavedWithItsFills) {
    world.open(2, true);
    world.tap({400, 400});
    const std::optional<Image> picture = save();
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(PictureView::near(engine::pixelAt(*picture, {400, 400}), kRed));
    EXPECT_EQ(world.hostCount("SaveImageToGallery"), 1u);
}

TEST_F(BookSave, ARefusedPermissionIsAskedAgainEverySecond) {
    world.open(1);
    world.setPermission(false);
    world.tap(BookWorld::kSave);
    world.advance(4.5);
    EXPECT_EQ(world.hostCount("isPermissionGiven"), 4u);
    EXPECT_EQ(world.hostCount("SaveImageToGallery"), 0u);
    world.setPermission(true);
    world.advance(1.4);
    EXPECT_EQ(world.hostCount("SaveImageToGallery"), 1u);
}

}  // namespace
}  // namespace crafts_test
