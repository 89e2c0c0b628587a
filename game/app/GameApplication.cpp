/*
 * Starts the game and passes the screens' requests on to the Android host. The launch prepares
 * view, search paths, music, host class name and design size, and only then runs the start screen,
 * which may use any of them. The static calls go through `callHost`, which reads the global
 * `AndroidJniPackage`, so they need the launch to have set it.
 */
#include "app/GameApplication.h"

#include <vector>

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/RenderView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "services/KivoMoreApps.h"
#include "shell/StartScreen.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 1366.0f;
constexpr float kDesignHeight = 768.0f;

void callHost(const char* method) { HostBridge::instance().callStaticVoid(AndroidJniPackage, method, "()V"); }

// The signature string has to match the Java method exactly: one String in, nothing back. The
// overload above is for methods without arguments.
void callHost(const char* method, const std::string& argument) {
    HostBridge::instance().callStaticVoid(AndroidJniPackage, method, "(Ljava/lang/String;)V", argument);
}

}  // namespace

GameApplication::~GameApplication() { KivoMoreApps::release(); }

void GameApplication::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    // An existing view is kept, so a second launch call does not create another window.
    if (director.getRenderView() == nullptr) {
        director.setRenderView(createView("Dovetide"));
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    FileUtils& files = FileUtils::instance();
    // The folders are added to the paths already set, so the default places are still searched,
    // and searched first.
    std::vector<std::string> paths = files.getSearchPaths();
    paths.emplace_back("Mohanthal");
    paths.emplace_back("Colorpages");
    files.setSearchPaths(std::move(paths));

    AudioEngine& audio = AudioEngine::instance();
    audio.playBackgroundMusic("Warm-Memories.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);

    // The stored package name becomes a class path: "a/b" gives "a/b/AppActivity". It must be set
    // before the first scene is created, as a screen may call the host from its start.
    AndroidJniPackage = Preferences::instance().getString("PackageNameKivo") + "/AppActivity";

    // ExactFit stretches width and height separately to fill the screen, so scenes can count on
    // 1366 x 768. Set it before creating the scene, which may lay itself out by this size.
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
    director.runWithScene(StartScreen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { Director::getInstance().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { Director::getInstance().startAnimation(); }

void GameApplication::ShowInterstitial() { callHost("showInterstitial"); }

void GameApplication::ShowRewardVideo() { callHost("ShowRewardedVideo"); }

void GameApplication::sendLevelCompleteStatus(const std::string& event) { callHost("sendLevelCompleteStatus", event); }

void GameApplication::sendScreenName(const std::string& name) {
    Preferences& prefs = Preferences::instance();
    prefs.setString("CLASSNAME", name);
    prefs.flush();
    callHost("storeScreenName", name);
}

void GameApplication::GetBannerHeight(Node* layer) {
    if (layer == nullptr) {
        return;
    }
    // With nothing stored the rate is 0, which counts as no squeeze.
    const float rate = Preferences::instance().getFloat("scaleRate", 0.0f);
    // In double, so that a stored 0.7f (just under 0.7) counts as not above it;
    // NaN fails both tests and keeps the full height.
    const double wide = rate;
    // Only rates above 0.7 and up to 1 are used: 0.85 makes a 768 high layer 652.8 high and frees
    // 115.2 for the banner, while 0.5 or 1.2 leaves it at full height.
    const float scaleY = (wide > 0.7 && wide <= 1.0) ? rate : 1.0f;
    const bool bannerOnTop = Preferences::instance().getBool("banner_pos_top", false);
    // Scaling keeps the anchor in place: with the banner on top the bottom edge stays and the top
    // comes down, otherwise the reverse.
    layer->setAnchorPoint(bannerOnTop ? Vec2{0.5f, 0.0f} : Vec2{0.5f, 1.0f});
    layer->setScaleY(scaleY);
}
