// The hue sprite: its cached program, what it draws at 0 and a third of a
// turn, opacity in the matrix and "u_alpha", and the setters that must take
// effect.

#include <gtest/gtest.h>

#include <numbers>

#include "RenderFixture.h"
#include "TestTextures.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "imaging/SpriteWithHue.h"

namespace {

using namespace imaging;
using render_test::near;

// About 2.094 radians, the turn that takes pure red to pure green.
constexpr float kThirdTurn = 2.0f * std::numbers::pi_v<float> / 3.0f;

class SpriteWithHueTest : public render_test::RenderTest {
protected:
    // The square is placed at (100, 100), the point that the tests sample in their shots. It joins
    // the scene here, so a test only has to change it and take a shot.
    SpriteWithHue* redSquare() {
        SpriteWithHue* sprite = SpriteWithHue::createWithTexture(render_test::solidTexture(20, 20, {255, 0, 0, 255}));
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(100, 100);
        scene()->addChild(sprite);
        return sprite;
    }
};

TEST_F(SpriteWithHueTest, SharesOneCachedProgram) {
    SpriteWithHue* a = redSquare();
    SpriteWithHue* b = redSquare();
    // Looked up after both sprites exist, since making them is what must have put the program in
    // the cache. Comparing pointers shows that neither sprite built a copy of its own.
    engine::GLProgram* program = engine::GLProgramCache::instance().getGLProgram(SpriteWithHue::kProgramKey);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(a->getGLProgramState()->getGLProgram(), program);
    EXPECT_EQ(b->getGLProgramState()->getGLProgram(), program);
}

TEST_F(SpriteWithHueTest, DrawsItsPictureTurnedByTheHue) {
    SpriteWithHue* sprite = redSquare();
    // The shot before any hue is set shows the picture unchanged, so the green below comes from
    // the turn.
    EXPECT_TRUE(near(at(shot(), 100, 100), {255, 0, 0, 255}));
    sprite->setHue(kThirdTurn);
    EXPECT_TRUE(near(at(shot(), 100, 100), {0, 255, 0, 255}));
    // The percentage is a fraction of a full turn, not a number up to 100: a third of 2 pi gives
    // 1/3.
    EXPECT_FLOAT_EQ(sprite->getHuePercentage(), 1.0f / 3.0f);
    EXPECT_NEAR(sprite->getHue(), kThirdTurn, 1e-6f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SpriteWithHueTest, GreyStaysGrey) {
    SpriteWithHue* sprite = SpriteWithHue::createWithTexture(render_test::solidTexture(20, 20, {128, 128, 128, 255}));
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    sprite->setHue(1.0f);
    // A hue turn goes around the grey axis, where R, G and B are equal, so such a colour stays put
    // at any angle.
    EXPECT_TRUE(near(at(shot(), 100, 100), {128, 128, 128, 255}));
}

TEST_F(SpriteWithHueTest, SettingThePercentageRebuildsTheMatrix) {
    SpriteWithHue* sprite = redSquare();
    sprite->setHuePercentage(1.0f / 3.0f);
    EXPECT_NEAR(sprite->getHue(), kThirdTurn, 1e-6f);
    // After a third of a turn each channel moves whole into another. The first index is the source
    // and the second the result, so this entry carries red into green.
    EXPECT_NEAR(sprite->getHueMatrixValues()[0][1], 1.0f, 1e-5f);
    EXPECT_TRUE(near(at(shot(), 100, 100), {0, 255, 0, 255}));
}

TEST_F(SpriteWithHueTest, OpacityIsPremultipliedIntoTheMatrixAndTheAlpha) {
    SpriteWithHue* sprite = redSquare();
    sprite->setHue(1.0f);
    // A frame is drawn before each reading, so both sets of values are ones the sprite was drawn
    // with.
    shot();
    const Matrix3 full = sprite->getHueMatrixValues();
    sprite->setOpacity(128);
    shot();
    EXPECT_FLOAT_EQ(sprite->getAlpha(), 128.0f / 255.0f);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each entry shrinks by 128 / 255, about 0.502, and the angle has no part in it.
            EXPECT_FLOAT_EQ(sprite->getHueMatrixValues()[i][j], full[i][j] * 128.0f / 255.0f);
        }
    }
    // Premultiplied output over the black backdrop: the colour is scaled once, not twice.
    sprite->setHue(0.0f);
    // Full red times 0.502 gives 128. Scaling it a second time while blending would give about 64,
    // far outside the tolerance of 4.
    EXPECT_TRUE(near(at(shot(), 100, 100), {128, 0, 0, 255}, 4));
}

TEST_F(SpriteWithHueTest, SetTextureWithHueShowsTheNewPicture) {
    SpriteWithHue* sprite = redSquare();
    // The file has to exist before the call below, which loads it by name. Its size differs from
    // the red square's, so a content size left over from the old picture would show.
    writePicture("blue.png", 30, 10, [](int, int) { return render_test::Pixel{0, 0, 255, 255}; });
    sprite->setTextureWithHue("blue.png");
    EXPECT_EQ(sprite->getTexture(), engine::TextureCache::instance().getTextureForKey("blue.png"));
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{30, 10}));
    EXPECT_TRUE(near(at(shot(), 100, 100), {0, 0, 255, 255}));
}

TEST_F(SpriteWithHueTest, ThePickerPiecesGoOnTheTarget) {
    auto* sprite = new SpriteWithHue();
    // The pool takes over the reference from new, so the test does not release the sprite itself.
    sprite->autorelease();
    ASSERT_TRUE(sprite->initWithTargetAndPos(scene(), {40, 50}));
    ASSERT_NE(sprite->getBackground(), nullptr);
    ASSERT_NE(sprite->getSlider(), nullptr);
    // The pieces become children of the target, not of the sprite, which is itself not added to
    // the scene here.
    EXPECT_EQ(sprite->getBackground()->getParent(), scene());
    EXPECT_EQ(sprite->getBackground()->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_EQ(sprite->getSlider()->getPosition(), (engine::Vec2{40, 50}));
    EXPECT_EQ(sprite->getStartPos(), (engine::Vec2{40, 50}));
    // The pictures are not in the test assets: placeholders, one warning each.
    EXPECT_EQ(warnings().size(), 2u);
}

}  // namespace
