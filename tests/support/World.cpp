/*
 * Gives a test its own engine by resetting the process-wide singletons on the way in and again on
 * the way out. Touches and keys are put into the dispatcher's queue, and the director's main loop,
 * run by step and advance, delivers them and moves the clock. Lookups walk whichever scene is
 * running at the time of the call.
 */
#include "support/World.h"

#include <cmath>
#include <functional>

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeDump.h"

namespace testing_support {
namespace {

engine::Director& director() { return engine::Director::getInstance(); }

// Tests a node before its children and stops at the first match, so with duplicate names or tags
// the earliest in that order is returned. A null root gives null, which covers a search with no
// running scene.
engine::Node* findIn(engine::Node* node, const std::function<bool(engine::Node*)>& match) {
    if (node == nullptr) {
        return nullptr;
    }
    if (match(node)) {
        return node;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = findIn(child, match)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

World::World() {
    director().reset();
    engine::MainThreadQueue::instance().clear();
    engine::log::resetOnce();
    engine::Preferences::instance().useMemory();
    engine::Random::seed(1);
    engine::HostBridge::instance().clear();
    urls_ = &engine::UrlOpener::instance().useRecording();
    http_ = &engine::HttpClient::instance().useCanned();
    audio_ = &engine::installRecordingAudio();

    auto& files = engine::FileUtils::instance();
    files.reset();
    files.setSearchPaths({DOVETIDE_TEST_ASSETS});
    // Two random numbers in the folder name keep test processes that run side by side out of each
    // other's files.
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("dovetide-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    writable_ = dir.string() + "/";
    files.setWritablePath(writable_);
    // The lambda asks FileUtils at the time of each lookup, so search paths changed later by a
    // test also apply to sounds.
    engine::AudioEngine::instance().setPathResolver(
        [](const std::string& name) { return engine::FileUtils::instance().fullPathForFilename(name); });
}

// The scene is let go first and the autorelease pool drained next, while the writable folder still
// exists. The folder is removed last, with an error code, so a failed removal cannot throw out of
// the destructor.
World::~World() {
    director().reset();
    engine::AutoreleasePool::instance().drain();
    engine::HttpClient::instance().useCanned();
    engine::MainThreadQueue::instance().clear();
    engine::HostBridge::instance().clear();
    std::error_code ec;
    std::filesystem::remove_all(writable_, ec);
}

// Unlike advance, this counts frames and does not look at the clock, so it also returns when the
// loop has stopped.
void World::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        director().mainLoop(dt);
    }
}

void World::advance(double seconds) {
    // Without the small slack, a sum of frames that lands a rounding error short of the goal would
    // cost an extra frame. Part frames round up: 0.5 s is 30 frames and 0.01 s is one. Zero or
    // negative seconds run none.
    const double end = director().getTotalTime() + seconds - 1e-9;
    while (director().getTotalTime() < end) {
        const double before = director().getTotalTime();
        director().mainLoop(kFrame);
        // A stopped loop (the game ended itself, or went to the background)
        // keeps its clock: waiting on it would never end.
        if (director().getTotalTime() <= before) {
            ADD_FAILURE() << "the game's clock stopped at " << before << " s while the test waited until " << end
                          << " s";
            return;
        }
    }
}

double World::time() const { return director().getTotalTime(); }

void World::touchDown(engine::Vec2 p, int id) {
    director().getEventDispatcher().queueTouches(engine::TouchPhase::Began, {{id, p}});
}
void World::touchMove(engine::Vec2 p, int id) {
    director().getEventDispatcher().queueTouches(engine::TouchPhase::Moved, {{id, p}});
}
void World::touchUp(engine::Vec2 p, int id) {
    director().getEventDispatcher().queueTouches(engine::TouchPhase::Ended, {{id, p}});
}
void World::touchCancel(engine::Vec2 p, int id) {
    director().getEventDispatcher().queueTouches(engine::TouchPhase::Cancelled, {{id, p}});
}

// Takes two frames, about 0.033 s, which a test has to count when it checks a delay closely after
// a tap.
void World::tap(engine::Vec2 p, int id) {
    touchDown(p, id);
    step();
    touchUp(p, id);
    step();
}

void World::drag(engine::Vec2 from, engine::Vec2 to, double seconds, int id) {
    touchDown(from, id);
    step();
    // 0.5 s becomes 30 moves. The minimum of one lets a drag of zero seconds still move, and since
    // t ends at exactly 1, the last move is at the target before the finger lifts.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t, id);
        step();
    }
    touchUp(to, id);
    step();
}

void World::back() {
    director().getEventDispatcher().queueKeyReleased(engine::KeyCode::Back);
    step();
}

engine::Scene* World::scene() const { return director().getRunningScene(); }

engine::Node* World::findByName(const std::string& name) const {
    return findIn(scene(), [&](engine::Node* n) { return n->getName() == name; });
}

engine::Node* World::findByTag(int tag) const {
    return findIn(scene(), [&](engine::Node* n) { return n->getTag() == tag; });
}

std::string World::dump() const { return engine::dumpTree(scene()); }

}  // namespace testing_support
