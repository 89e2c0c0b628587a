/*
 * Runs frame animations on a sprite and checks which texture it shows as simulated time passes.
 * The fixture starts a scene holding one sprite and loads two frame pictures into the shared
 * texture cache; tests then build an animation, run it as an action and step the world. Textures
 * are compared by pointer, which works because the animation's frames use the same cached objects.
 * Search paths and cache are global state, so both are reset after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/World.h"

using namespace engine;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the pictures below are named without a directory and are found through
        // this path.
        FileUtils::instance().setSearchPaths({std::string(DOVETIDE_TEST_ASSETS) + "/drawables/"});
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        sprite = Sprite::create("frame_c.png");
        scene->addChild(sprite);
        original = sprite->getTexture();
        a = TextureCache::instance().addImage("frame_a.png");
        b = TextureCache::instance().addImage("frame_b.png");
        // A failed ASSERT here makes the framework skip the test body, so the tests can use these
        // pointers without checking them.
        ASSERT_TRUE(a && b && original);
    }
    void TearDown() override {
        TextureCache::instance().reset();
        FileUtils::instance().reset();
    }
    Animation* twoFrames(float delay, unsigned loops, bool restore) {
        Animation* animation = Animation::create(delay, loops);
        animation->addSpriteFrameWithFile("frame_a.png");
        animation->addSpriteFrameWithFile("frame_b.png");
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }
    // The texture shown after each frame, until the sprite runs no action.
    std::vector<Texture2D*> play(float dt, int maxFrames = 1000) {
        std::vector<Texture2D*> shown;
        // The texture is read after the step, so the last entry is what remains once the action
        // has ended; maxFrames stops the loop for an action that does not end.
        for (int i = 0; i < maxFrames && sprite->getNumberOfRunningActions() > 0; ++i) {
            world.step(1, dt);
            shown.push_back(sprite->getTexture());
        }
        return shown;
    }
    testing_support::World world;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Texture2D* original = nullptr;
    Texture2D* a = nullptr;
    Texture2D* b = nullptr;
};

int countOf(const std::vector<Texture2D*>& shown, Texture2D* t) {
    return static_cast<int>(std::count(shown.begin(), shown.end(), t));
}

}  // namespace

TEST_F(AnimationTest, EachFrameShowsForItsDelayThenTheOriginalReturns) {
    // Two frames of 0.5 s, played twice, make 2 s, hence the 120 steps of 1/60 s below.
    Animate* animate = Animate::create(twoFrames(0.5f, 2, true));
    EXPECT_FLOAT_EQ(animate->getDuration(), 2.0f);
    sprite->runAction(animate);
    const auto shown = play(1.0f / 60.0f);
    ASSERT_EQ(shown.size(), 120u);
    // a from the first frame, b from the frame where 0.5 s have passed, and again.
    for (int i = 0; i < 119; ++i) {
        const int since = i + 1;  // 1/60 s steps taken
        // Step 29 shows a, step 30 has reached 0.5 s and shows b, step 60 starts the second loop
        // with a. Step 120 is left out of the loop since the restore happens there.
        Texture2D* expected = (since % 60) < 30 ? a : b;
        EXPECT_EQ(shown[static_cast<std::size_t>(i)], expected) << "frame " << since;
    }
    EXPECT_EQ(shown.back(), original);
    EXPECT_EQ(sprite->getContentSize(), (Size{2, 2}));
}

TEST_F(AnimationTest, WithoutRestoreTheLastFrameStays) {
    sprite->runAction(Animate::create(twoFrames(0.2f, 1, false)));
    const auto shown = play(0.05f);
    EXPECT_EQ(shown.back(), b);
    EXPECT_EQ(sprite->getTexture(), b);
    // Taking a frame takes its picture's size.
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 4}));
    EXPECT_EQ(countOf(shown, a), 3);  // after 0.05, 0.1 and 0.15 s
}

TEST_F(AnimationTest, DelayUnitsAndTextureRectsShapeTheFrames) {
    Animation* animation = Animation::create(0.1f);
    // Three units of 0.1 s hold a for 0.3 s; the frame added next counts one unit, giving the
    // total of 4.
    animation->addFrame({a, Rect(), 3.0f, "frame_a.png"});
    animation->addSpriteFrameWithTexture(b, Rect(4, 0, 4, 4));
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f);
    sprite->runAction(Animate::create(animation));
    world.step(29, 0.01f);
    EXPECT_EQ(sprite->getTexture(), a);
    world.step(1, 0.01f);  // 0.3 s
    EXPECT_EQ(sprite->getTexture(), b);
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 4, 4));
    EXPECT_EQ(sprite->getContentSize(), (Size{4, 4}));
}

TEST_F(AnimationTest, StoppingEarlyRestoresAndForeverKeepsCycling) {
    sprite->runAction(Animate::create(twoFrames(0.5f, 1, true)));
    // 40 frames are about 0.67 s, past the switch to b at 0.5 s but short of the end at 1 s, so
    // the stop interrupts a running action.
    world.step(40);
    EXPECT_EQ(sprite->getTexture(), b);
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getTexture(), original);

    // Started in the same frame as the stop: it must still run at its own pace.
    sprite->runAction(RepeatForever::create(Animate::create(twoFrames(0.5f, 1, false))));
    int changes = 0;
    // Taken before the first step, so the switch from the original to a counts as a change: 1,
    // plus 10 more at frames 30, 60 and so on up to 300.
    Texture2D* last = sprite->getTexture();
    for (int i = 0; i < 300; ++i) {
        world.step();
        if (sprite->getTexture() != last)
            ++changes;
        last = sprite->getTexture();
    }
    EXPECT_EQ(changes, 11);  // from the original to a, then a change every 0.5 s over 5 s
}

TEST_F(AnimationTest, MissingFramePictureShowsThePlaceholderWithOneWarning) {
    testing_support::LogCapture log;
    Animation* animation = Animation::create(0.1f);
    animation->addSpriteFrameWithFile("no_such_frame.png");
    animation->addSpriteFrameWithFile("no_such_frame.png");
    ASSERT_EQ(animation->getFrames().size(), 2u);
    // The placeholder named for the frame's file, as a sprite of that file shows.
    EXPECT_EQ(animation->getFrames()[0].texture.get(), Sprite::placeholderTexture("no_such_frame.png"));
    EXPECT_NE(animation->getFrames()[0].texture.get(), Sprite::placeholderTexture());
    EXPECT_EQ(log.warnings().size(), 1u);

    // Not a sprite: the animation runs its time and changes nothing.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(animation));
    // Two frames of 0.1 s need 12 steps of 1/60 s; 20 leave room to finish.
    world.step(20);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}
