#pragma once
// A fresh engine world for one test: the director on a manual clock, no
// scene, nothing scheduled, no listeners; in-memory preferences, a new
// temporary writable folder, search paths into the test assets, the shared
// random source seeded, recording sound and URL opener, canned HTTP and an
// empty host bridge. Input goes through the real queue and dispatch path, in
// design points. A warning or error the test did not declare with a
// LogCapture fails the test; missing art does not.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "support/LogCapture.h"

namespace engine {
class CannedHttp;
class Node;
class RecordingAudioBackend;
class RecordingUrlOpener;
class Scene;
}  // namespace engine

namespace testing_support {

class World {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs whole frames.
    void step(int frames = 1, float dt = kFrame);
    // Runs frames of 1/60 s until `seconds` have passed.
    void advance(double seconds);
    double time() const;

    // Input: each call queues one event, delivered by the next frame.
    void touchDown(engine::Vec2 p, int id = 0);
    void touchMove(engine::Vec2 p, int id = 0);
    void touchUp(engine::Vec2 p, int id = 0);
    void touchCancel(engine::Vec2 p, int id = 0);
    // Down, a frame, up, a frame.
    void tap(engine::Vec2 p, int id = 0);
    // Down at `from`, a move each frame along the line for `seconds`, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds, int id = 0);
    // The Android back key (released), then a frame.
    void back();

    engine::RecordingAudioBackend& audio() const { return *audio_; }
    engine::RecordingUrlOpener& urls() const { return *urls_; }
    engine::CannedHttp& http() const { return *http_; }
    // Ends with "/".
    const std::string& writablePath() const { return writable_; }

    engine::Scene* scene() const;
    // Depth-first search of the running scene.
    engine::Node* findByName(const std::string& name) const;
    engine::Node* findByTag(int tag) const;
    std::string dump() const;

private:
    // First: it watches the log from the world's first line to its last.
    WarningGuard guard_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::RecordingUrlOpener* urls_ = nullptr;
    engine::CannedHttp* http_ = nullptr;
    std::string writable_;
};

}  // namespace testing_support
