#pragma once
// The monkey's input: seeded random taps, drags, long presses, two-finger
// gestures, back keys and waits, most of them aimed at the centre of a node
// the player can see. Time passes only through `Frame`, so the session runs
// on whatever clock the caller keeps.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "monkey/Invariants.h"
#include "monkey/Navigator.h"
#include "monkey/SoakMeter.h"

namespace engine {
enum class TouchPhase;
}

namespace host {

// How a session moves between scenes.
struct MonkeyPlan {
    // Events spent in one visit of a scene before the monkey leaves it for
    // the scene visited least so far; 0: it never leaves on its own.
    long budget = 0;
    // With a home: the monkey leaves home after the budget and comes back
    // after a few events in the menu (repeated visits of one scene).
    const Place* home = nullptr;
    // Memory is sampled (and printed) every this many events; 0: never.
    long soakEvery = 0;
    InvariantLimits limits;
};

struct SceneStats {
    long events = 0;  // events sent while the scene was in play
    int visits = 0;
};

struct MonkeySummary {
    long events = 0;
    unsigned long long frames = 0;
    int relaunches = 0;
    std::vector<std::string> scenes;     // top layers, in the order first reached
    std::vector<std::string> layers;     // every layer class seen (popups, overlays)
    long yesTaps = 0;                    // watch-video popup answered Yes
    std::uint32_t digest = 2166136261u;  // of the inputs and the scenes they met
    std::map<std::string, SceneStats> perScene;
    long steered = 0;                    // events sent to leave a scene or reach the next
    int jumps = 0;                       // scenes opened directly where no route was left
    long allReachedAt = -1;              // the event after which every place had been reached
    std::optional<std::string> failure;  // an invariant that broke, at event `events - 1`
    std::vector<MemorySample> memory;    // the soak's samples
};

class MonkeySession {
public:
    struct Hooks {
        std::function<void()> frame;     // one frame of 1/60 s
        std::function<bool()> ended;     // the game ended by itself
        std::function<bool()> relaunch;  // starts the game again; false: it did not
    };

    MonkeySession(std::uint32_t seed, Hooks hooks, std::FILE* log, MonkeyPlan plan = {});

    // Sends `count` events; false when a relaunch failed or an invariant broke.
    bool run(long count);
    const MonkeySummary& summary() const { return summary_; }
    // Called with each misuse warning the log sees.
    void noteMisuse(std::string line) { checker_.noteMisuse(std::move(line)); }

private:
    bool steering() const { return target_ != nullptr; }
    void sendEvent(long index);
    void sendRandomEvent(long index);
    void steer(long index);
    long budgetFor(const std::string& scene) const;
    const Place* nextTarget(const std::string& here);
    void noteVisit(const std::string& scene);
    void sampleMemory(long events);
    void tap(engine::Vec2 p, int holdFrames);
    void drag(engine::Vec2 from, engine::Vec2 to, int frames, bool cancel);
    void longPress(engine::Vec2 p, int frames);
    void twoFingers(engine::Vec2 a, engine::Vec2 b, int frames, bool spread);
    void back();
    void wait(int frames);

    void touch(engine::TouchPhase phase, std::vector<std::pair<int, engine::Vec2>> points);
    void frames(int count);
    bool stopped() const;

    engine::Vec2 aimedPoint();
    engine::Vec2 randomPoint();
    engine::Vec2 clampToArea(engine::Vec2 p) const;
    int between(int lo, int hi);
    bool chance(double p);
    void noteScene();
    void mix(std::uint32_t value);
    void logLine(long index, const std::string& what);

    std::mt19937 rng_;
    Hooks hooks_;
    std::FILE* log_;
    engine::Rect area_;
    MonkeyPlan plan_;
    MonkeySummary summary_;
    InvariantChecker checker_;
    std::string visitScene_;
    std::string stayIn_;  // the scene the monkey meant to reach, where it spends the whole budget
    long visitEvents_ = 0;
    const Place* target_ = nullptr;  // while steering
    long steerEvents_ = 0;
    std::size_t reachedPlaces_ = 0;
    std::size_t menuHeap_ = 0;  // the soak's lowest heap at the level menu since its last sample
};

}  // namespace host
