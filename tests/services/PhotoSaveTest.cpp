// The picture a scene saves: the screen area under its reference node with
// only its picture nodes, on white, read back on the next frame and taken by
// the frame after once written; then the permission poll and the gallery (or
// share) hand-over.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "services/PhotoSave.h"
#include "services/SettingPanelStage.h"
#include "support/LogCapture.h"

namespace overlay_test {
namespace {

using engine::Image;
using Pixel = engine::Image::Pixel;

// These tests put four coloured sprites on a layer, let the saver draw part of them into a
// picture, and read the written file back to compare single pixels. The other half of the checks
// concerns what follows the write: the permission question, the gallery step and the share sheet,
// seen as host calls recorded by the test world. A test sets the answer and the saver's options,
// captures, steps two frames for the file and then advances the clock past the poll's times. The
// layer owns the saver, so tests that drop either one also check what becomes of waiting work. The
// parameterised suite at the end calls one poll run directly instead of waiting for it.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Fills w * h pixels of four bytes each, so 20 x 20 gives 1600 bytes. The buffer ends with this
// function, so createWithData must be done with it when it returns.
engine::Texture2D* solid(int w, int h, Pixel p) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < w * h; ++i) {
        data.insert(data.end(), {p.r, p.g, p.b, p.a});
    }
    return engine::Texture2D::createWithData(data.data(), data.size(), engine::Texture2D::PixelFormat::RGBA8888, w, h);
}

// Options not named here keep the defaults of PhotoSave::Options. The default arguments describe a
// poll that starts after the save and a target without depth and stencil.
PhotoSave::Options optionsOf(PhotoSave::PollForm form, PhotoSave::PollStart start = PhotoSave::PollStart::AfterSave,
                             bool depthStencil = false) {
    PhotoSave::Options options;
    options.form = form;
    options.pollStart = start;
    options.depthStencil = depthStencil;
    return options;
}

// Allows a difference of 3 per channel: 252 passes for 255, 251 does not. The channels go into the
// lambda as int so that the subtraction can go negative. Alpha counts too, so a transparent pixel
// does not pass for kWhite.
bool near(Pixel a, Pixel b) {
    auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// A picture scene: a 200 x 100 transparent backdrop with its lower-left
// corner at (300, 200), a red mark on that corner, a green sticker the
// capture may hide, and a blue sprite on the backdrop that is not part of
// the picture.
class PictureLayer : public engine::Layer {
public:
    // Positions are sprite centres. The backdrop at (400, 250) therefore covers x 300 to 500 and y
    // 200 to 300, and a scene point (x, y) lands in the picture at column x - 300, row 300 - y.
    // The sticker's centre (460, 220) becomes (160, 80) and the blue sprite's centre (450, 280)
    // becomes (150, 20), which are the pixels the tests sample.
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        backdrop = add(solid(200, 100, {0, 0, 0, 0}), 400, 250);
        mark = add(solid(20, 20, kRed), 310, 210);
        sticker = add(solid(30, 30, kGreen), 460, 220);
        other = add(solid(40, 40, kBlue), 450, 280);
        return true;
    }
    // A saver of another form, poll start or target.
    void use(const PhotoSave::Options& options) { photoSave = std::make_unique<PhotoSave>(options); }
    // Leaving out shownAgain is not the same as passing an empty list: without it the hidden nodes
    // come back after the draw, while a given list limits which of them do. The blue sprite is
    // left out of the picture nodes on purpose.
    bool capture(std::vector<engine::Node*> hidden = {},
                 std::optional<std::vector<engine::Node*>> shownAgain = std::nullopt) {
        return photoSave->capture(
            this, PhotoSave::Picture(backdrop, {backdrop, mark, sticker}, std::move(hidden), std::move(shownAgain)));
    }

    // Held by pointer so that a test can swap the saver or destroy it while the layer lives on. It
    // also goes with the layer, which the scene-change tests depend on.
    std::unique_ptr<PhotoSave> photoSave = std::make_unique<PhotoSave>();
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* mark = nullptr;
    engine::Sprite* sticker = nullptr;
    engine::Sprite* other = nullptr;

private:
    // The layer keeps the sprite through addChild; the returned pointer is a plain reference that
    // holds nothing and is good as long as the layer is.
    engine::Sprite* add(engine::Texture2D* texture, float x, float y) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(x, y);
        addChild(sprite);
        return sprite;
    }
};

// Gives each test a running scene with a PictureLayer, and the helpers that save a picture and
// read what reached the gallery.
class PhotoSaveTest : public ::testing::Test {
protected:
    // The render work queue and the texture cache are process-wide, so they are emptied before
    // anything is drawn. When no view can be made the skip leaves the function early: the test
    // body does not run and layer stays null.
    void SetUp() override {
        engine::PendingRenderWork::instance().clear();
        engine::TextureCache::instance().reset();
        engine::HeadlessView* view = engine::HeadlessView::create();
        if (view == nullptr) {
            GTEST_SKIP() << "no headless GL context";
        }
        // The layer creates textures when it is built, so the view with its GL context has to be
        // in place first.
        engine::Director::getInstance().setRenderView(view);
        engine::Scene* scene = engine::Scene::create();
        layer = engine::makeAutoreleased<PictureLayer>();
        scene->addChild(layer);
        world.runScene(scene);
    }
    // Runs after a skipped SetUp as well, so it must not touch layer. Clearing the queue keeps a
    // picture that one test left waiting from being written during the next.
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::PendingRenderWork::instance().clear();
        engine::TextureCache::instance().reset();
    }
    // The two parts are joined as they are, with no separator added.
    std::string picturePath() const { return world.writablePath() + PhotoSave::kFileName; }
    // Recorded calls are pairs of method and argument. Keeping the arguments in call order lets a
    // test compare with a one-element list and so check the number of hand-overs and the path at
    // once.
    std::vector<std::string> galleryArguments() const {
        std::vector<std::string> out;
        for (const auto& call : world.hostCalls()) {
            if (call.first == "SaveImageToGallery") {
                out.push_back(call.second);
            }
        }
        return out;
    }
    // Captures and lets the file be written: read back by the next frame,
    // taken by the one after.
    void save() {
        // The ASSERT macros need a void function and leave only this helper when they fail; the
        // calling test carries on after it.
        ASSERT_TRUE(layer->capture());
        world.step(2);
        ASSERT_EQ(layer->photoSave->savedImagePath(), picturePath());
    }

    // Built with the fixture, before SetUp runs, so the host activity is installed by the time a
    // scene starts.
    OverlayWorld world;
    // Not owned: the scene holds the layer. Tests that remove the layer or replace its scene set
    // this to null so that nothing reaches it afterwards.
    PictureLayer* layer = nullptr;
};

TEST_F(PhotoSaveTest, PictureIsTheReferenceBoxOnWhiteWithOnlyThePictureNodes) {
    // Left at 0.8 the box would be 80 units high and the picture 80 rows instead of the 100
    // expected below. The capture sets the scale back to 1 and leaves it there.
    layer->setScale(1.0f, 0.8f);  // the banner squeeze
    // The sticker is visible again as soon as the call returns, yet it is missing from the file.
    // So the drawing is done inside capture(), and the later frames just read back and write.
    ASSERT_TRUE(layer->capture({layer->sticker}));
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);
    EXPECT_TRUE(layer->sticker->isVisible());
    // Read back by the next frame, taken by the one after once written.
    EXPECT_TRUE(layer->photoSave->savedImagePath().empty());
    EXPECT_FALSE(std::filesystem::exists(picturePath()));
    world.step();
    EXPECT_TRUE(layer->photoSave->savedImagePath().empty());
    world.step();
    EXPECT_EQ(layer->photoSave->savedImagePath(), picturePath());
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width(), 200);
    ASSERT_EQ(picture->height(), 100);
    // Rows top first: the mark sits in the lower-left corner.
    EXPECT_TRUE(near(picture->at(5, 95), kRed));
    // Column 30 lies past the 20-unit mark, on the transparent backdrop, so this also shows that
    // the clear parts end up on opaque white.
    EXPECT_TRUE(near(picture->at(30, 95), kWhite));
    // The blue sprite is on screen but not part of the picture; the sticker was hidden.
    EXPECT_TRUE(near(picture->at(150, 20), kWhite));
    // The centre of the hidden sticker, 160 columns in and 20 rows above the bottom edge.
    EXPECT_TRUE(near(picture->at(160, 80), kWhite));
}

TEST_F(PhotoSaveTest, PictureSizeIsTheTruncatedBox) {
    // The height is what tells cutting off from rounding: 151.9 has to give 151, where rounding
    // would give 152.
    layer->backdrop->setScale(0.996f, 1.519f);  // 199.2 x 151.9
    save();
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 199);
    EXPECT_EQ(picture->height(), 151);
}

// Changes nothing but the render target's depthStencil option; size and mark must come out as they
// do without it.
TEST_F(PhotoSaveTest, DepthStencilTargetSavesTheSamePicture) {
    layer->use(optionsOf(PhotoSave::PollForm::Plain, PhotoSave::PollStart::AfterSave, true));
    save();
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 200);
    EXPECT_TRUE(near(picture->at(5, 95), kRed));
}

// Times count from the save: nothing is asked at 0.95 s, the one question has come by 1.05 s, and
// the gallery step 0.3 s after it is still waiting at 1.25 s and done by 1.35 s.
TEST_F(PhotoSaveTest, GivenPermissionHandsTheFileToTheGallery) {
    world.setPermission(true);
    save();
    world.advance(0.95);
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
    world.advance(0.1);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    world.advance(0.2);
    EXPECT_TRUE(galleryArguments().empty());
    world.advance(0.1);
    ASSERT_EQ(galleryArguments(), std::vector<std::string>{"/" + picturePath()});
    // rfind with position 0 is a prefix test. The path is already absolute, so the slash put
    // before it gives an argument that starts with two slashes, and the hand-over has to keep that
    // form.
    EXPECT_EQ(galleryArguments().front().rfind("//", 0), 0u);

    // The poll ended with the answer.
    world.advance(3.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    EXPECT_EQ(galleryArguments().size(), 1u);
}

// Follows the hand-over one step further, into the host activity, and loads the copy it made
// instead of looking at the recorded argument.
TEST_F(PhotoSaveTest, HostActivityCopiesTheSavedPictureToItsGallery) {
    host::HostSettings settings;
    settings.packageName = OverlayWorld::kPackage;
    settings.galleryDir = world.writablePath() + "gallery";
    // Replaces the settings made by OverlayWorld, including its refused permission. The new ones
    // leave permissionGiven at its default, and the copy below can only appear if that default
    // grants it.
    world.host().install(settings);
    save();
    // Past the question at 1 s and the gallery step at 1.3 s.
    world.advance(1.4);
    ASSERT_EQ(world.host().savedPictures().size(), 1u);
    const std::optional<Image> copy = Image::load(world.host().savedPictures().front());
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->width(), 200);
}

TEST_F(PhotoSaveTest, RefusedPermissionSwitchesTouchesOnAndEnds) {
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    // Switched off first, since touches that were on all along would make the check below pass by
    // themselves.
    events.setEnabled(false);
    save();
    world.advance(1.05);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    EXPECT_TRUE(events.isEnabled());
    EXPECT_FALSE(layer->photoSave->isPollRunning());
    world.advance(3.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    EXPECT_TRUE(galleryArguments().empty());
    // A refusal stops the hand-over but leaves the written picture on disk.
    EXPECT_TRUE(std::filesystem::exists(picturePath()));
}

// Without a share request this form takes a refusal as "not yet". Questions at 1, 2 and 3 s make
// three by 3.05 s, the one at 4 s is granted, and the gallery step follows at 4.3 s, inside the
// last 0.35 s.
TEST_F(PhotoSaveTest, ShareCapableSaveAsksEverySecondUntilGiven) {
    layer->use(optionsOf(PhotoSave::PollForm::ShareCapable));
    save();
    world.advance(3.05);
    EXPECT_EQ(world.count("isPermissionGiven"), 3u);
    EXPECT_TRUE(galleryArguments().empty());
    world.setPermission(true);
    world.advance(1.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 4u);
    world.advance(0.35);
    EXPECT_EQ(galleryArguments().size(), 1u);
    world.advance(2.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 4u);
}

// The share sheet opens in the same run that gets the permission, without the gallery's 0.3 s
// wait. The extra second gives a gallery step time to show up if one had been scheduled as well.
TEST_F(PhotoSaveTest, ShareRequestOpensTheShareSheet) {
    world.setPermission(true);
    layer->use(optionsOf(PhotoSave::PollForm::ShareCapable));
    layer->photoSave->setShareRequested(true);
    save();
    world.advance(1.05);
    EXPECT_EQ(world.count("Open_Share_Sheet"), 1u);
    world.advance(1.0);
    EXPECT_TRUE(galleryArguments().empty());
}

// A first poll left running would have asked at 1.0 s, which the check at 1.2 s would count. The
// restarted one asks at 1 s after the second save, and then at 2, 3 and 4 s, which makes four in
// all; two polls would make more.
TEST_F(PhotoSaveTest, SecondSaveRestartsThePollInsteadOfDoublingIt) {
    layer->use(optionsOf(PhotoSave::PollForm::ShareCapable));
    save();
    world.advance(0.6);
    save();
    world.advance(0.6);  // 1.2 s after the first save, 0.6 s after the second
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
    world.advance(0.45);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    world.advance(3.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 4u);
}

// With the method gone there is no answer at all, and that is not treated as a refusal: even the
// plain form, which ends on a refusal, goes on polling.
TEST_F(PhotoSaveTest, MissingPermissionMethodKeepsThePollWaiting) {
    engine::HostBridge::instance().unregisterMethod(OverlayWorld::kClass, "isPermissionGiven", "()Z");
    save();
    world.advance(3.0);
    EXPECT_TRUE(layer->photoSave->isPollRunning());
    EXPECT_TRUE(galleryArguments().empty());
}

TEST_F(PhotoSaveTest, SceneGoneBeforeTheFileIsWritten) {
    ASSERT_TRUE(layer->capture());
    // The layer owns the saver, so both go while the picture is still waiting to be read back. The
    // callback for it must therefore not rely on the saver being there.
    layer->removeFromParent();
    layer = nullptr;
    world.step(2);  // the callback finds no saver and does nothing
    world.advance(1.5);
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
}

// The pixels are already drawn when the scene is replaced, so the write does not depend on the
// layer. The poll does: it belongs to the saver, and without one nobody is asked even though the
// permission would be granted.
TEST_F(PhotoSaveTest, SceneChangeRightAfterTheSaveStillWritesThePictureAndAsksNothing) {
    world.setPermission(true);
    ASSERT_TRUE(layer->capture());
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    layer = nullptr;  // released with its scene at this frame's scene step
    world.step(2);
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(near(picture->at(5, 95), kRed));
    world.advance(2.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
    EXPECT_TRUE(galleryArguments().empty());
}

// Both captures fall in one frame and aim at the same file, so the second must win and the first
// must leave no poll of its own behind.
TEST_F(PhotoSaveTest, TwoSavesInARowKeepTheSecondPictureAndOnePoll) {
    world.setPermission(true);
    ASSERT_TRUE(layer->capture());
    // Centred on (490, 290) the mark covers the last 20 columns and the top 20 rows, so (195, 5)
    // is red in the second picture and (5, 95) is red only in the first.
    layer->mark->setPosition(490, 290);  // to the upper-right corner of the picture
    ASSERT_TRUE(layer->capture());
    world.step(2);
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(near(picture->at(195, 5), kRed));
    EXPECT_TRUE(near(picture->at(5, 95), kWhite));
    world.advance(1.05);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    // Long enough for a second poll to ask and hand over too; the list must still hold a single
    // path.
    world.advance(2.0);
    EXPECT_EQ(galleryArguments(), std::vector<std::string>{"/" + picturePath()});
}

TEST_F(PhotoSaveTest, FailedWriteHandsNothingToTheGalleryAndSwitchesTouchesOn) {
    world.setPermission(true);
    std::filesystem::create_directories(picturePath());  // a folder where the file would go
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    events.setEnabled(false);
    testing_support::LogCapture log;
    // The capture itself succeeds, because drawing does not need the file. The failure comes out
    // two frames later, when the write is tried.
    ASSERT_TRUE(layer->capture());
    world.step(2);
    EXPECT_TRUE(layer->photoSave->savedImagePath().empty());
    // A failed write has no poll to switch touches back on, so the write's own callback has to do
    // it.
    EXPECT_TRUE(events.isEnabled());
    ASSERT_EQ(log.faults().size(), 1u);
    EXPECT_NE(log.faults()[0].find("cannot save"), std::string::npos) << log.faults()[0];
    EXPECT_FALSE(layer->photoSave->isPollRunning());
    world.advance(2.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
    EXPECT_TRUE(galleryArguments().empty());
}

// The file's arrival must not start the poll over. It is running before the two frames pass, asks
// once about a second after the capture, and the later count of 1 shows that the callback added no
// second one.
TEST_F(PhotoSaveTest, PollStartedAtTheCaptureAsksASecondLaterAndTheCallbackOnlyRecordsThePath) {
    world.setPermission(true);
    layer->use(optionsOf(PhotoSave::PollForm::ShareCapable, PhotoSave::PollStart::AtCapture));
    ASSERT_TRUE(layer->capture());
    EXPECT_TRUE(layer->photoSave->isPollRunning()) << "before the file is written";
    world.step(2);
    EXPECT_EQ(layer->photoSave->savedImagePath(), picturePath());
    world.advance(0.9);
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
    world.advance(0.15);  // one second after the capture, not after the write
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    world.advance(0.35);
    EXPECT_EQ(galleryArguments(), std::vector<std::string>{"/" + picturePath()});
    world.advance(2.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
}

TEST_F(PhotoSaveTest, OnlyTheNodesToShowAgainComeBackAfterTheCapture) {
    // All three nodes are hidden for the draw, the blue one too although it is not a picture node.
    // Only the mark is on the list to come back, so the other two stay hidden on the live scene.
    ASSERT_TRUE(layer->capture({layer->mark, layer->sticker, layer->other}, std::vector<engine::Node*>{layer->mark}));
    EXPECT_TRUE(layer->mark->isVisible());
    EXPECT_FALSE(layer->sticker->isVisible());
    EXPECT_FALSE(layer->other->isVisible());
    world.step(2);
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(near(picture->at(5, 95), kWhite)) << "the mark was hidden while the picture was drawn";
}

// Naming the layer as the one picture node draws it with its children, so the blue sprite appears
// here although other tests leave it out. The hidden list still applies to children.
TEST_F(PhotoSaveTest, TheSceneLayerItselfDrawsTheWholeSceneButItsHiddenNodes) {
    ASSERT_TRUE(layer->photoSave->capture(layer, PhotoSave::Picture(layer->backdrop, {layer}, {layer->sticker})));
    EXPECT_TRUE(layer->sticker->isVisible());
    world.step(2);
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(near(picture->at(5, 95), kRed));
    EXPECT_TRUE(near(picture->at(150, 20), kBlue)) << "everything on the scene";
    EXPECT_TRUE(near(picture->at(160, 80), kWhite)) << "but the hidden sticker";
}

// A scale of 0 leaves a 0 x 0 box. The capture has to say so by returning false before it queues
// any work, so no file appears on the next frame. Comparing the whole warning list also catches a
// second warning.
TEST_F(PhotoSaveTest, ReferenceWithoutSizeMakesNoPicture) {
    layer->backdrop->setScale(0.0f);
    testing_support::LogCapture log;
    EXPECT_FALSE(layer->capture());
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"the picture's reference node has no size"});
    world.step();
    EXPECT_FALSE(std::filesystem::exists(picturePath()));
    EXPECT_TRUE(layer->photoSave->savedImagePath().empty());
}

TEST_F(PhotoSaveTest, CaptureRemovesThePreviousPictureBeforeItDraws) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the capture. As it is no image, the load below can only succeed on a new file.
    std::ofstream(picturePath()) << "the last activity's picture";
    ASSERT_TRUE(layer->capture());
    EXPECT_FALSE(std::filesystem::exists(picturePath()));
    world.step(2);
    const std::optional<Image> picture = Image::load(picturePath());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 200);
}

// The danger here is the earlier, good picture: after a failed second write neither the old path
// nor the old permission may lead to another share.
TEST_F(PhotoSaveTest, FailedWriteAfterAnEarlierPictureSharesNothing) {
    world.setPermission(true);
    layer->use(optionsOf(PhotoSave::PollForm::ShareCapable));
    layer->photoSave->setShareRequested(true);
    save();
    world.advance(1.05);
    ASSERT_EQ(world.count("Open_Share_Sheet"), 1u);

    // The next picture cannot be written: a folder now stands where it goes.
    ASSERT_TRUE(layer->capture());
    ASSERT_FALSE(std::filesystem::exists(picturePath())) << "the earlier picture is gone before the draw";
    // Made after the capture removed the old file and before the write, so it is the write that
    // meets the folder.
    std::filesystem::create_directories(picturePath());
    testing_support::LogCapture log;
    world.step(2);
    EXPECT_EQ(log.faults().size(), 1u);
    EXPECT_FALSE(layer->photoSave->isPollRunning());
    world.advance(2.0);
    // Still the one question and the one share sheet of the first save; the failed save added
    // neither.
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    EXPECT_EQ(world.count("Open_Share_Sheet"), 1u);
    EXPECT_TRUE(galleryArguments().empty());
}

// The first picture's gallery step is due at 1.3 s, and the second save comes at 1.1 s. Another
// 0.5 s passes that moment with nothing handed over; 1.5 s after the second save its own question
// and step have both run, so one path arrives, not two.
TEST_F(PhotoSaveTest, NewCaptureDropsAGalleryStepStillWaiting) {
    world.setPermission(true);
    save();
    world.advance(1.1);  // given; the gallery step waits 0.3 s
    EXPECT_EQ(world.count("isPermissionGiven"), 1u);
    layer->mark->setPosition(490, 290);
    save();
    world.advance(0.5);
    EXPECT_TRUE(galleryArguments().empty()) << "the step of the replaced picture never ran";
    world.advance(1.0);
    EXPECT_EQ(galleryArguments(), std::vector<std::string>{"/" + picturePath()});
}

// The request flag decides both the answer's target and what a refusal means, so a flag left over
// from the share would end the poll at the first refusal.
TEST_F(PhotoSaveTest, ShareThenSaveBeforeTheAnswerSavesToTheGallery) {
    world.setPermission(false);
    layer->use(optionsOf(PhotoSave::PollForm::ShareCapable));
    layer->photoSave->setShareRequested(true);
    save();
    world.advance(0.5);
    // The settings panel's Save clears the request, then captures.
    layer->photoSave->setShareRequested(false);
    save();
    // Covers the refused questions at 1 and 2 s after the second save. The granted one comes at 3
    // s with its gallery step at 3.3 s, within the next 1.35 s.
    world.advance(2.1);
    EXPECT_EQ(world.count("isPermissionGiven"), 2u) << "a save keeps asking";
    world.setPermission(true);
    world.advance(1.35);
    EXPECT_EQ(world.count("Open_Share_Sheet"), 0u);
    EXPECT_EQ(galleryArguments(), std::vector<std::string>{"/" + picturePath()});
}

// The layer stays in the running scene here, so what ends the poll is the saver's own destruction
// and not the scene's.
TEST_F(PhotoSaveTest, SaverGoneFirstTakesItsPollWithIt) {
    save();
    ASSERT_TRUE(layer->photoSave->isPollRunning());
    layer->photoSave.reset();
    world.advance(2.0);
    EXPECT_EQ(world.count("isPermissionGiven"), 0u);
}

// One run of the poll, by form, share request, host method and answer.
struct PollCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    PhotoSave::PollForm form;
    bool share;
    bool methodFound;
    // The answer the host would give. It has no effect when methodFound is false, as in
    // PlainNoMethod, which has it true and still expects no acceptance.
    bool given;
    // What the run returns, whether the poll goes on, the host calls it
    // makes (gallery step included), and whether touches are switched on.
    bool accepted;
    // True when the answer is missing, or when a plain save in the share-capable form was refused
    // and will ask again.
    bool pollGoesOn;
    std::vector<std::string> calls;
    bool touchesOn;
};

// GoogleTest finds this by the argument's namespace and uses it in its messages; without it a
// failing case would be shown as raw bytes.
void PrintTo(const PollCase& c, std::ostream* out) { *out << c.name; }

// Takes the scene and helpers from PhotoSaveTest and adds the table row as the parameter.
class PollDecision : public PhotoSaveTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollDecision, OneRun) {
    const PollCase& c = GetParam();
    // Must come before the share request: use() replaces the saver, and a request set on the old
    // one would be lost with it.
    layer->use(optionsOf(c.form));
    layer->photoSave->setShareRequested(c.share);
    world.setPermission(c.given);
    if (!c.methodFound) {
        engine::HostBridge::instance().unregisterMethod(OverlayWorld::kClass, "isPermissionGiven", "()Z");
    }
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    save();
    // Switched off after the save and not before, so that touches found on below were switched on
    // by this run alone.
    events.setEnabled(false);
    // From here the recorded list holds just the calls of the run under test.
    world.clearHostCalls();

    // Runs the poll's step by hand right after the save. The scheduled poll would come at 1 s and
    // the test stops at 0.35 s, so even a poll that goes on adds no second question.
    EXPECT_EQ(layer->photoSave->isPermissionAccepted(), c.accepted);
    EXPECT_EQ(layer->photoSave->isPollRunning(), c.pollGoesOn);
    EXPECT_EQ(events.isEnabled(), c.touchesOn);
    world.advance(0.25);
    EXPECT_TRUE(galleryArguments().empty()) << "the gallery step waits 0.3 s";
    world.advance(0.1);  // before the scheduled run at 1 s after the save
    std::vector<std::string> calls;
    for (const auto& call : world.hostCalls()) {
        calls.push_back(call.first);
    }
    // Compares names and order, so an unexpected extra call fails as surely as a missing one.
    EXPECT_EQ(calls, c.calls);
    for (const std::string& argument : galleryArguments()) {
        EXPECT_EQ(argument, "/" + picturePath());
        EXPECT_EQ(argument.rfind("//", 0), 0u);
    }
}

using Form = PhotoSave::PollForm;
// Expected call lists for a refused run, a run that ends in the gallery and one that ends in the
// share sheet. A run without the host method makes no call and uses an empty list.
const std::vector<std::string> kAsked{"isPermissionGiven"};
const std::vector<std::string> kToGallery{"isPermissionGiven", "SaveImageToGallery"};
const std::vector<std::string> kToShare{"isPermissionGiven", "Open_Share_Sheet"};

// Read by outcome, the rows give the rule. A granted run ends the poll and leaves touches alone. A
// refused run ends it and switches touches on, except for a share-capable save without a share
// request, which goes on asking. A missing method goes on in both forms.
INSTANTIATE_TEST_SUITE_P(
    PhotoSave, PollDecision,
    ::testing::Values(PollCase{"PlainGiven", Form::Plain, false, true, true, true, false, kToGallery, false},
                      PollCase{"PlainRefused", Form::Plain, false, true, false, false, false, kAsked, true},
                      PollCase{"PlainNoMethod", Form::Plain, false, false, true, false, true, {}, false},
                      // The plain form has no share mode.
                      PollCase{"PlainShareFlagGiven", Form::Plain, true, true, true, true, false, kToGallery, false},
                      PollCase{"ShareGiven", Form::ShareCapable, true, true, true, true, false, kToShare, false},
                      PollCase{"ShareRefused", Form::ShareCapable, true, true, false, false, false, kAsked, true},
                      PollCase{"ShareNoMethod", Form::ShareCapable, true, false, true, false, true, {}, false},
                      PollCase{"SaveGiven", Form::ShareCapable, false, true, true, true, false, kToGallery, false},
                      PollCase{"SaveRefused", Form::ShareCapable, false, true, false, false, true, kAsked, false},
                      PollCase{"SaveNoMethod", Form::ShareCapable, false, false, false, false, true, {}, false}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace overlay_test
