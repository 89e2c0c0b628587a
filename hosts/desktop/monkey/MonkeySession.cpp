#include "monkey/MonkeySession.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "monkey/CrashReport.h"
#include "monkey/TargetPicker.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::getInstance(); }

// The scene the player sees: the incoming one during a transition.
engine::Scene* sceneInPlay() {
    engine::Scene* scene = director().getRunningScene();
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene); t != nullptr && t->getInScene() != nullptr) {
        return t->getInScene();
    }
    return scene;
}

std::string topLayerName() {
    engine::Scene* scene = sceneInPlay();
    engine::Node* layer = scene != nullptr ? scene->getTopLayer() : nullptr;
    return layer != nullptr ? layer->getDescription() : std::string("(none)");
}

std::string point(engine::Vec2 p) { return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)); }

void addOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
    }
}

}  // namespace

MonkeySession::MonkeySession(std::uint32_t seed, Hooks hooks, std::FILE* log)
    : rng_(seed), hooks_(std::move(hooks)), log_(log) {}

bool MonkeySession::run(long count) {
    const engine::Size win = director().getWinSize();
    area_ = engine::Rect(0.0f, 0.0f, win.width, win.height);
    noteScene();
    for (long i = 0; i < count; ++i) {
        if (hooks_.ended()) {
            logLine(i, "relaunch (the game ended by itself)");
            if (!hooks_.relaunch()) {
                return false;
            }
            ++summary_.relaunches;
            noteScene();
        }
        CrashReport::setEvent(i);
        sendEvent(i);
        summary_.events = i + 1;
        noteScene();
    }
    return true;
}

void MonkeySession::sendEvent(long index) {
    if (engine::Node* yes = openWatchVideoYes(director().getRunningScene()); yes != nullptr && chance(0.3)) {
        const engine::Vec2 p = clampToArea(yes->convertToWorldSpaceAR({}));
        ++summary_.yesTaps;
        mix(1);
        logLine(index, "yes " + point(p));
        tap(p, 0);
        return;
    }
    const int roll = between(0, 99);
    if (roll < 34) {
        const engine::Vec2 p = chance(0.85) ? aimedPoint() : randomPoint();
        const int hold = chance(0.8) ? 0 : between(1, 8);
        mix(2);
        logLine(index, "tap " + point(p) + " hold " + std::to_string(hold));
        tap(p, hold);
    } else if (roll < 56) {
        const engine::Vec2 from = chance(0.85) ? aimedPoint() : randomPoint();
        engine::Vec2 to;
        const int where = between(0, 99);
        if (where < 45) {
            to = aimedPoint();
        } else if (where < 75) {
            to = randomPoint();
        } else {
            const double angle = std::uniform_real_distribution<double>(0.0, 6.283185307179586)(rng_);
            const double length = between(10, 600);
            to = clampToArea(from + engine::Vec2(static_cast<float>(std::cos(angle) * length),
                                                 static_cast<float>(std::sin(angle) * length)));
        }
        const int speed = between(0, 2);
        const int frames = speed == 0 ? 1 : speed == 1 ? between(2, 10) : between(12, 90);
        const bool cancel = chance(0.04);
        mix(3);
        logLine(index, "drag " + point(from) + " " + point(to) + " frames " + std::to_string(frames) +
                           (cancel ? " cancelled" : ""));
        drag(from, to, frames, cancel);
    } else if (roll < 62) {
        const engine::Vec2 p = aimedPoint();
        const int frames = between(30, 180);
        mix(4);
        logLine(index, "long-press " + point(p) + " frames " + std::to_string(frames));
        longPress(p, frames);
    } else if (roll < 67) {
        const engine::Vec2 a = aimedPoint();
        const engine::Vec2 b = chance(0.5) ? aimedPoint() : randomPoint();
        const int frames = between(3, 40);
        const bool spread = chance(0.5);
        mix(5);
        logLine(index, "two-fingers " + point(a) + " " + point(b) + " frames " + std::to_string(frames) +
                           (spread ? " spread" : " pinch"));
        twoFingers(a, b, frames, spread);
    } else if (roll < 71) {
        mix(6);
        logLine(index, "back");
        back();
    } else {
        const int kind = between(0, 99);
        const int frames = kind < 45 ? 1 : kind < 75 ? between(2, 30) : between(30, 300);
        mix(7);
        logLine(index, "wait frames " + std::to_string(frames));
        wait(frames);
    }
}

void MonkeySession::tap(engine::Vec2 p, int holdFrames) {
    touch(engine::TouchPhase::Began, {{0, p}});
    frames(1 + holdFrames);
    touch(engine::TouchPhase::Ended, {{0, p}});
    frames(1);
}

void MonkeySession::drag(engine::Vec2 from, engine::Vec2 to, int count, bool cancel) {
    touch(engine::TouchPhase::Began, {{0, from}});
    frames(1);
    for (int i = 1; i <= count && !stopped(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        touch(engine::TouchPhase::Moved, {{0, from + (to - from) * t}});
        frames(1);
    }
    touch(cancel ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, {{0, to}});
    frames(1);
}

void MonkeySession::longPress(engine::Vec2 p, int count) {
    touch(engine::TouchPhase::Began, {{0, p}});
    frames(1);
    // A resting finger still trembles a little.
    for (int done = 0; done < count && !stopped(); done += 15) {
        const engine::Vec2 jitter(static_cast<float>(between(-2, 2)), static_cast<float>(between(-2, 2)));
        touch(engine::TouchPhase::Moved, {{0, clampToArea(p + jitter)}});
        frames(std::min(15, count - done));
    }
    touch(engine::TouchPhase::Ended, {{0, p}});
    frames(1);
}

void MonkeySession::twoFingers(engine::Vec2 a, engine::Vec2 b, int count, bool spread) {
    touch(engine::TouchPhase::Began, {{0, a}});
    frames(1);
    touch(engine::TouchPhase::Began, {{1, b}});
    frames(1);
    const engine::Vec2 mid = (a + b) * 0.5f;
    engine::Vec2 pa = a;
    engine::Vec2 pb = b;
    for (int i = 1; i <= count && !stopped(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float k = spread ? 1.0f + t : 1.0f - 0.9f * t;
        pa = clampToArea(mid + (a - mid) * k);
        pb = clampToArea(mid + (b - mid) * k);
        touch(engine::TouchPhase::Moved, {{0, pa}, {1, pb}});
        frames(1);
    }
    if (chance(0.5)) {
        touch(engine::TouchPhase::Ended, {{0, pa}, {1, pb}});
        frames(1);
    } else {
        // One finger lifts first, in either order.
        const int first = between(0, 1);
        touch(engine::TouchPhase::Ended, {{first, first == 0 ? pa : pb}});
        frames(1);
        touch(engine::TouchPhase::Ended, {{1 - first, first == 0 ? pb : pa}});
        frames(1);
    }
}

void MonkeySession::back() {
    director().getEventDispatcher().queueKeyPressed(engine::KeyCode::Back);
    director().getEventDispatcher().queueKeyReleased(engine::KeyCode::Back);
    frames(1);
}

void MonkeySession::wait(int count) { frames(count); }

void MonkeySession::touch(engine::TouchPhase phase, std::vector<std::pair<int, engine::Vec2>> points) {
    if (stopped()) {
        return;
    }
    std::vector<engine::TouchPoint> list;
    for (const auto& [id, p] : points) {
        list.push_back({id, p});
        mix(static_cast<std::uint32_t>(std::lround(p.x)) * 4096u + static_cast<std::uint32_t>(std::lround(p.y)));
    }
    director().getEventDispatcher().queueTouches(phase, std::move(list));
}

void MonkeySession::frames(int count) {
    for (int i = 0; i < count && !stopped(); ++i) {
        hooks_.frame();
        ++summary_.frames;
    }
}

bool MonkeySession::stopped() const { return hooks_.ended(); }

engine::Vec2 MonkeySession::aimedPoint() {
    const std::vector<Target> targets = visibleTargets(director().getRunningScene(), area_);
    mix(static_cast<std::uint32_t>(targets.size()));
    if (targets.empty()) {
        return randomPoint();
    }
    return targets[static_cast<std::size_t>(between(0, static_cast<int>(targets.size()) - 1))].centre;
}

engine::Vec2 MonkeySession::randomPoint() {
    return {static_cast<float>(between(0, static_cast<int>(area_.getMaxX()))),
            static_cast<float>(between(0, static_cast<int>(area_.getMaxY())))};
}

engine::Vec2 MonkeySession::clampToArea(engine::Vec2 p) const {
    return {std::clamp(p.x, area_.getMinX(), area_.getMaxX()), std::clamp(p.y, area_.getMinY(), area_.getMaxY())};
}

int MonkeySession::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

bool MonkeySession::chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

void MonkeySession::noteScene() {
    if (hooks_.ended()) {
        return;
    }
    const std::string name = topLayerName();
    addOnce(summary_.scenes, name);
    for (char c : name) {
        mix(static_cast<unsigned char>(c));
    }
    collectLayerClasses(director().getRunningScene(), summary_.layers);
}

void MonkeySession::mix(std::uint32_t value) {
    // FNV-1a over the bytes of `value`.
    for (int i = 0; i < 4; ++i) {
        summary_.digest ^= (value >> (8 * i)) & 0xffu;
        summary_.digest *= 16777619u;
    }
}

void MonkeySession::logLine(long index, const std::string& what) {
    if (log_ != nullptr) {
        std::fprintf(log_, "%ld %.3f %s %s\n", index, director().getTotalTime(), topLayerName().c_str(), what.c_str());
    }
}

}  // namespace host
