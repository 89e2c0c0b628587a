// The frame as a whole: batching and draw calls, the fade overlay, the
// scene capture at the design size.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TestTextures.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"

namespace render_test {
namespace {

using namespace engine;

using FrameTest = RenderTest;

// Draw calls of one frame drawn by the headless view.
unsigned drawCallsOfAFrame() {
    auto* view = static_cast<HeadlessView*>(Director::getInstance().getRenderView());
    view->requestCapture();
    Director::getInstance().mainLoop(1.0f / 60.0f);
    view->takeCapture();
    return view->getLastDrawCalls();
}

TEST_F(FrameTest, SpritesSharingATextureGoOutInOneDraw) {
    Texture2D* texture = solidTexture(8, 8, {255, 255, 255, 255});
    for (int i = 0; i < 50; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(10.0f * static_cast<float>(i), 100);
        scene()->addChild(sprite);
    }
    EXPECT_EQ(drawCallsOfAFrame(), 1u);
    GLRenderer::instance().setBatchingEnabled(false);
    EXPECT_EQ(drawCallsOfAFrame(), 50u);
}

TEST_F(FrameTest, AlternatingTexturesOrBlendsBreakTheBatch) {
    // Held: the frames drain the pool and the first sprites go before the second round.
    RefPtr<Texture2D> a = solidTexture(8, 8, {255, 0, 0, 255});
    RefPtr<Texture2D> b = solidTexture(8, 8, {0, 255, 0, 255});
    for (int i = 0; i < 10; ++i) {
        Sprite* sprite = Sprite::createWithTexture(i % 2 == 0 ? a.get() : b.get());
        sprite->setPosition(10.0f * static_cast<float>(i), 100);
        scene()->addChild(sprite);
    }
    EXPECT_EQ(drawCallsOfAFrame(), 10u);

    scene()->removeAllChildren();
    for (int i = 0; i < 6; ++i) {
        Sprite* sprite = Sprite::createWithTexture(a.get());
        if (i >= 3) {
            sprite->setBlendFunc(BlendFunc::ADDITIVE);
        }
        scene()->addChild(sprite);
    }
    EXPECT_EQ(drawCallsOfAFrame(), 2u);
}

TEST_F(FrameTest, FadeDarkensTheSceneOutThenIn) {
    scene()->addChild(LayerColor::create({255, 255, 255, 255}));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create({0, 0, 255, 255}));
    Director::getInstance().replaceScene(TransitionFade::create(1.0f, next));
    frame();    // the transition takes the stage
    frame(15);  // a quarter in: half way to black
    Pixel p = at(shot(), 683, 384);
    EXPECT_TRUE(near(p, {128, 128, 128, 255}, 6));
    frame(15);  // the middle: black
    EXPECT_TRUE(near(at(shot(), 683, 384), {0, 0, 0, 255}, 6));
    frame(15);  // three quarters: the new scene half shown
    EXPECT_TRUE(near(at(shot(), 683, 384), {0, 0, 128, 255}, 6));
}

TEST_F(FrameTest, CaptureFollowsTheDesignSize) {
    Director::getInstance().setDesignResolutionSize(400, 300, ResolutionPolicy::ExactFit);
    Scene* small = Scene::create();
    small->addChild(LayerColor::create({0, 255, 0, 255}));
    Director::getInstance().replaceScene(small);
    frame();
    const Image image = shot();
    EXPECT_EQ(image.width(), 400);
    EXPECT_EQ(image.height(), 300);
    EXPECT_TRUE(near(at(image, 399, 299), {0, 255, 0, 255}));
}

TEST_F(FrameTest, ViewStretchesTheDesignAreaOverTheWholeFrame) {
    Director::getInstance().setDesignResolutionSize(683, 192, ResolutionPolicy::ExactFit);  // x2 wide, x4 high
    Scene* stage = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(solidTexture(10, 10, {255, 0, 0, 255}));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 50);  // frame pixels 200..220 x 200..240, y up
    stage->addChild(sprite);
    Director::getInstance().replaceScene(stage);
    auto* view = static_cast<HeadlessView*>(Director::getInstance().getRenderView());
    view->requestCapture();
    frame();
    std::optional<Image> image = view->takeCapture();
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width(), 1366);
    EXPECT_TRUE(near(at(*image, 201, 201), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*image, 218, 238), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*image, 223, 220), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*image, 210, 243), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace render_test
