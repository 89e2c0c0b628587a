/*
 * Puts the engine's process-wide singletons back to a starting state, starts the game on them and
 * plays a cut-down tour, so that later frames and draws can be timed from a known scene. start()
 * does this work and must succeed before frame() or draw() is called, since both use the scene and
 * activity it leaves behind. Because the singletons are shared by the whole process, only one
 * GamePlay should be in use at a time. missingPictures() plays a tour the same way, but listens to
 * the log for pictures that fail to load.
 */
#include "support/GamePlay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <regex>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/TextureCache.h"
#include "program/Startup.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"

namespace bench {
namespace fs = std::filesystem;

namespace {

// Makes a new folder with a "writable" subfolder, which start() gives the game as its writable
// path. Two random numbers in the name keep runs apart.
std::string freshDir(const char* what) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("dovetide-bench-") + what + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir / "writable");
    return dir.string();
}

// The tour's lines up to and including "dump MARKER".
bool loadUpTo(const std::string& tourFile, const std::string& marker, host::Script& script, std::string& error) {
    // The script is parsed whole before it is cut, so a syntax error after the marker fails the
    // load too.
    host::ParseResult parsed = host::loadScript(std::string(DOVETIDE_SOURCE_DIR) + "/tests/tours/" + tourFile);
    if (!parsed) {
        error = *parsed.error;
        return false;
    }
    auto& commands = parsed.script.commands;
    // The first dump with this name wins if the marker occurs more than once.
    auto end = std::find_if(commands.begin(), commands.end(), [&](const host::Command& c) {
        return c.kind == host::Command::Kind::Dump && c.name == marker;
    });
    if (end == commands.end()) {
        error = tourFile + ": no line \"dump " + marker + "\"";
        return false;
    }
    // Erasing from one past the marker keeps the dump itself: with the marker at index 4, commands
    // 0 to 4 stay.
    commands.erase(end + 1, commands.end());
    script = std::move(parsed.script);
    return true;
}

}  // namespace

GamePlay::GamePlay() = default;

// The director is reset while the activity is still installed, and the output folder goes last. If
// start() never got as far as making a folder, out_ is empty and nothing is removed.
GamePlay::~GamePlay() {
    engine::Director::getInstance().reset();
    if (activity_) {
        activity_->uninstall();
    }
    std::error_code ec;
    fs::remove_all(out_, ec);
}

bool GamePlay::start(const std::string& assets, const std::string& tourFile, const std::string& marker) {
    host::Script script;
    // Loading comes before any reset, so a wrong tour name or marker leaves a game that is already
    // running as it was.
    if (!loadUpTo(tourFile, marker, script, error_)) {
        return false;
    }
    // The world a fresh process would start with.
    engine::Director::getInstance().reset();
    engine::MainThreadQueue::instance().clear();
    engine::TextureCache::instance().reset();
    engine::HostBridge::instance().clear();
    engine::FileUtils::instance().reset();
    engine::log::resetOnce();
    resetGlobals();
    // A fixed seed, so that each start draws the same random numbers.
    engine::Random::seed(1);
    engine::RecordingAudioBackend& audio = engine::installRecordingAudio();
    engine::RecordingUrlOpener& urls = engine::UrlOpener::instance().useRecording();
    engine::HttpClient::instance().useCurlLoopbackOnly();

    // A second start() on the same object drops the folder of the first; the destructor only knows
    // the latest.
    if (!out_.empty()) {
        std::error_code ec;
        fs::remove_all(out_, ec);
    }
    out_ = freshDir("play");
    host::StartupPlan plan;
    plan.memoryPreferences = true;
    plan.assets = assets;
    plan.writable = out_ + "/writable/";
    plan.host.galleryDir = out_ + "/gallery";
    // The view's name is ignored.
    plan.makeView = [](const std::string&) -> engine::RenderView* { return engine::HeadlessView::create(); };
    activity_ = std::make_unique<host::HostActivity>();
    if (!host::startGame(plan, *activity_, &error_)) {
        return false;
    }
    host::ScriptRunner runner({out_, activity_.get(), &audio, &urls});
    const auto started = std::chrono::steady_clock::now();
    // Frames are counted as a difference, so any that startGame itself ran are left out, as its
    // time is.
    const std::uint64_t firstFrame = engine::Director::getInstance().getFrameCount();
    const host::RunResult result = runner.run(script);
    playSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    playFrames_ = engine::Director::getInstance().getFrameCount() - firstFrame;
    // A game that ended by itself is a failure even with exit code 0, because the caller wants a
    // running scene to go on with. The seconds and frames are already stored at this point.
    if (result.exitCode != 0 || result.gameEnded) {
        error_ = result.message;
        return false;
    }
    return true;
}

// The director goes first and the activity after it, once per frame.
void GamePlay::frame() {
    engine::Director::getInstance().mainLoop(host::ScriptRunner::kFrame);
    activity_->update();
}

// Pushes a target covering the whole drawable: the viewport is in pixels, the area in the
// director's window units. The pop must match the push, or the target would stay on the renderer's
// stack.
void GamePlay::draw() {
    engine::GLRenderer& renderer = engine::GLRenderer::instance();
    engine::GLRenderer::Target screen;
    const engine::Size pixels = engine::GLContext::drawableSize();
    screen.viewportWidth = static_cast<int>(pixels.width);
    screen.viewportHeight = static_cast<int>(pixels.height);
    screen.area = engine::Rect({0, 0}, engine::Director::getInstance().getWinSize());
    renderer.pushTarget(screen);
    engine::drawSceneFrame(renderer, engine::Director::getInstance().getRunningScene());
    renderer.popTarget();
    // GL calls may return before the work is done; waiting here lets a caller's timer include it.
    glFinish();
}

std::vector<std::string> missingPictures(const std::string& assets, const std::string& tourFile,
                                         const std::string& marker) {
    std::vector<std::string> names;
    const std::regex picture("cannot load picture '([^']+)'");
    // The sink holds references to names and picture, locals of this function, so the previous
    // sink must be back before returning. Until then messages reach this one alone.
    engine::log::Sink previous = engine::log::setSink([&](engine::log::Level, std::string_view,
                                                          std::string_view message) {
        std::match_results<std::string_view::const_iterator> m;
        if (std::regex_search(message.begin(), message.end(), m, picture)) {
            const std::string name = m[1].str();
            // Absolute paths are left out and a name is kept once, in the order first reported.
            // "cannot load picture 'ui/a.png'" gives ui/a.png.
            if (!name.empty() && name.front() != '/' && std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    });
    {
        // The inner scope destroys the game while the sink is still in place. The result of
        // start() is not looked at: if the tour fails, the names found so far are returned.
        GamePlay play;
        play.start(assets, tourFile, marker);
    }
    engine::log::setSink(std::move(previous));
    return names;
}

}  // namespace bench
