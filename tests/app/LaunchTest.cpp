/*
 * Launches GameApplication inside a GameWorld and checks what the launch leaves behind: search
 * paths, music, the class path for host calls, the first scene, the director's settings and the
 * view. Separate tests cover the requested surface attributes and the move to the background and
 * back. The engine's state sits in singletons and statics, so tests set or clear what they depend
 * on before launching and compare afterwards.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/director/RenderView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "shell/StartScreen.h"
#include "support/GameWorld.h"

namespace {

using engine::AudioCall;
using engine::Director;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// A view that draws nothing. Its frame of 800 by 600 has another shape than the 1366 by 768
// design.
class FakeView : public engine::RenderView {
public:
    bool init() { return true; }
    engine::Size getFrameSize() const override { return {800.0f, 600.0f}; }
    void renderFrame(engine::Scene*) override {}
};

class LaunchTest : public ::testing::Test {
protected:
    // The factory is static and outlives the test, while the one set below captures a local vector
    // by reference; clearing it keeps a later launch from calling into a dead frame.
    void TearDown() override { engine::Application::setViewFactory({}); }

    bool launch() {
        // Earlier sounds are dropped, so the tests can count exactly what the launch itself plays.
        world.audio().clearCalls();
        return app.applicationDidFinishLaunching();
    }

    // Declared before the application, so the world is built first and destroyed last.
    testing_support::GameWorld world;
    GameApplication app;
};

TEST_F(LaunchTest, AppendsTheTwoAssetFoldersAfterTheEngineOnes) {
    const std::vector<std::string> before = engine::FileUtils::instance().getSearchPaths();
    ASSERT_TRUE(launch());
    const std::vector<std::string> after = engine::FileUtils::instance().getSearchPaths();
    ASSERT_EQ(after.size(), before.size() + 2);
    // The old paths must still lead the list unchanged, as their order decides which folder is
    // searched first.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_THAT(after[after.size() - 2], EndsWith("Mohanthal/"));
    EXPECT_THAT(after[after.size() - 1], EndsWith("Colorpages/"));
}

TEST_F(LaunchTest, StartsTheBackgroundMusicLoopingAtLowVolume) {
    launch();
    // Exactly one start and one volume change are expected, so a launch that played the track
    // twice would fail even with the right final state.
    const auto plays = world.audio().calls(AudioCall::Kind::PlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "Warm-Memories.mp3");
    EXPECT_TRUE(plays[0].loop);
    const auto volumes = world.audio().calls(AudioCall::Kind::SetMusicVolume);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(world.audio().musicVolume(), 0.2f);
    EXPECT_TRUE(world.audio().music().playing);
}

TEST_F(LaunchTest, ClassPathComesFromThePackagePreference) {
    struct Case {
        const char* package;
        const char* expected;
    };
    // The path is the package plus "/AppActivity", even for an empty package. The "%s" case shows
    // that the package is taken as plain text: used as a format string, it would not come out
    // unchanged.
    const Case cases[] = {
        {"com/test/Dovetide", "com/test/Dovetide/AppActivity"},
        {"", "/AppActivity"},
        {"a%sb", "a%sb/AppActivity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        engine::Preferences::instance().setString("PackageNameKivo", c.package);
        // Each case launches from a reset director, not on top of the scene left by the one
        // before.
        Director::getInstance().reset();
        launch();
        EXPECT_EQ(AndroidJniPackage, c.expected);
    }
}

TEST_F(LaunchTest, MissingPackageGivesTheBareActivityPath) {
    engine::Preferences::instance().erase("PackageNameKivo");
    launch();
    EXPECT_EQ(AndroidJniPackage, "/AppActivity");
    // Nothing is registered there: the host calls quietly do nothing.
    GameApplication::ShowInterstitial();
    EXPECT_TRUE(world.hostCalls().empty());
}

TEST_F(LaunchTest, RunsTheSplashAsTheFirstSceneWithTheFrameSettings) {
    Director& director = Director::getInstance();
    // Both settings start out opposite to what is expected, so the checks below prove that the
    // launch changes them.
    director.setDisplayStats(true);
    director.setAnimationInterval(1.0 / 30.0);
    launch();
    ASSERT_NE(world.scene(), nullptr);
    EXPECT_NE(dynamic_cast<StartScreen*>(world.scene()->getTopLayer()), nullptr);
    // The splash is already the running scene when the launch returns, without a frame having to
    // bring it in.
    EXPECT_FALSE(director.hasPendingScene());
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.getWinSize().width, 1366.0f);
    EXPECT_EQ(director.getWinSize().height, 768.0f);
    // One frame later the splash is still on top, so it does not hand over at once.
    world.step();
    EXPECT_NE(dynamic_cast<StartScreen*>(world.scene()->getTopLayer()), nullptr);
}

TEST_F(LaunchTest, MakesTheTitledViewOnlyWhenTheEngineHasNone) {
    std::vector<std::string> titles;
    engine::Application::setViewFactory([&](const std::string& title) -> engine::RenderView* {
        titles.push_back(title);
        // The view is returned autoreleased, so it lives on only if the launch passes it to
        // something that retains it.
        return engine::makeAutoreleased<FakeView>();
    });
    launch();
    EXPECT_THAT(titles, ElementsAre("Dovetide"));
    engine::RenderView* view = Director::getInstance().getRenderView();
    EXPECT_NE(dynamic_cast<FakeView*>(view), nullptr);

    // A second launch without a reset finds the view from the first. The factory is not asked
    // again, and the pointer stays the same.
    launch();
    EXPECT_EQ(titles.size(), 1u) << "an existing view is kept";
    EXPECT_EQ(Director::getInstance().getRenderView(), view);
}

TEST(SurfaceAttributesTest, AsksForFullColourDepthAndStencilWithoutMultisampling) {
    // Each field starts with a value other than the expected one, so a field that
    // initGLContextAttrs() left alone would fail its check.
    engine::GLContextAttrs zero;
    zero.red = zero.green = zero.blue = zero.alpha = 0;
    zero.depth = zero.stencil = 0;
    zero.multisamplingCount = 4;
    engine::Application::setGLContextAttrs(zero);

    GameApplication app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs a = engine::Application::getGLContextAttrs();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

class LifecycleTest : public ::testing::Test {
protected:
    testing_support::GameWorld world;
    GameApplication app;
};

TEST_F(LifecycleTest, BackgroundFreezesTheFrameLoopAndForegroundResumesIt) {
    engine::Scene* scene = engine::Scene::create();
    world.runScene(scene);
    int fired = 0;
    // A delay of 0 makes the callback due on the next frame, so it shows whether a frame really
    // ran.
    scene->scheduleOnce([&](float) { ++fired; }, 0.0f, "probe");
    world.audio().clearCalls();

    app.applicationDidEnterBackground();
    // Ten steps in the background must neither fire the callback nor advance the frame count.
    const auto frame = Director::getInstance().getFrameCount();
    world.step(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Director::getInstance().getFrameCount(), frame);

    app.applicationWillEnterForeground();
    world.step();
    // The callback was held back, not lost: the first frame after the return fires it once, in the
    // same scene.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(world.scene(), scene);
    EXPECT_TRUE(world.audio().calls().empty()) << "music and effects are left alone";
}

}  // namespace
