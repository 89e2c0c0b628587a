#pragma once
// The monkey's input: seeded random taps, drags, long presses, two-finger
// gestures, back keys and waits, most of them aimed at the centre of a node
// the player can see. Time passes only through `Frame`, so the session runs
// on whatever clock the caller keeps.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
enum class TouchPhase;
}

namespace host {

struct MonkeySummary {
    long events = 0;
    unsigned long long frames = 0;
    int relaunches = 0;
    std::vector<std::string> scenes;     // top layers, in the order first reached
    std::vector<std::string> layers;     // every layer class seen (popups, overlays)
    long yesTaps = 0;                    // watch-video popup answered Yes
    std::uint32_t digest = 2166136261u;  // of the inputs and the scenes they met
};

class MonkeySession {
public:
    struct Hooks {
        std::function<void()> frame;     // one frame of 1/60 s
        std::function<bool()> ended;     // the game ended by itself
        std::function<bool()> relaunch;  // starts the game again; false: it did not
    };

    MonkeySession(std::uint32_t seed, Hooks hooks, std::FILE* log);

    // Sends `count` events; false when a relaunch failed.
    bool run(long count);
    const MonkeySummary& summary() const { return summary_; }

private:
    void sendEvent(long index);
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
    MonkeySummary summary_;
};

}  // namespace host
