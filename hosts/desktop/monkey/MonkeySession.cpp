/*
 * Drives the game with input drawn from one seeded generator. For each event, run sends either a
 * random gesture or, while target_ is set, one steering step toward that scene, then records the
 * scene in play, checks the invariants and takes any memory sample that is due. noteVisit and
 * sendEvent switch between the two modes: a spent budget sets a target, and arriving there clears
 * it. Inputs and scene names are folded into a digest along the way, so sessions can be compared
 * by one number.
 */
#include "monkey/MonkeySession.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "monkey/CrashReport.h"
#include "monkey/TargetPicker.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::getInstance(); }

std::string point(engine::Vec2 p) { return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)); }

// Keeps the names in the order they first appeared, which a sorted set would lose.
void addOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
    }
}

}  // namespace

// Events spent in a scene the monkey did not mean to reach (one its own
// taps led to, a menu on the way) before it heads for the next scene.
constexpr long kWander = 25;
// Steering events that may pass without reaching the target before the
// scene is opened directly.
constexpr long kSteerPatience = 60;

// The log may be null, and then logLine writes nothing. The session does not close it, so the
// caller keeps it open while the session runs.
MonkeySession::MonkeySession(std::uint32_t seed, Hooks hooks, std::FILE* log, MonkeyPlan plan)
    : rng_(seed), hooks_(std::move(hooks)), log_(log), plan_(plan), checker_(plan.limits) {
    checker_.setLog(log_);
}

bool MonkeySession::run(long count) {
    const engine::Size win = director().getWinSize();
    area_ = engine::Rect(0.0f, 0.0f, win.width, win.height);
    noteScene();
    // The scene the run starts in counts as one the monkey meant to reach, so it gets the whole
    // budget and not just kWander.
    stayIn_ = visitScene_;
    for (long i = 0; i < count; ++i) {
        // A game that ended during one event is started again before the next, and the relaunch
        // uses up no event. If it ends during the last event, it stays ended.
        if (hooks_.ended()) {
            logLine(i, "relaunch (the game ended by itself)");
            if (!hooks_.relaunch()) {
                return false;
            }
            ++summary_.relaunches;
            noteScene();
        }
        CrashReport::setEvent(i);
        // The event is charged to the scene it is sent in, even when it leads to another one.
        ++summary_.perScene[visitScene_].events;
        sendEvent(i);
        // Has to come before noteScene, because noteVisit copies this count into allReachedAt:
        // when the event with index 41 reaches the last place, 42 is stored.
        summary_.events = i + 1;
        noteScene();
        if (auto failure = checker_.afterEvent(i, visitScene_)) {
            summary_.failure = std::move(failure);
            logLine(i, "invariant failed: " + *summary_.failure);
            return false;
        }
        if (plan_.soakEvery > 0 && checker_.visitSampledNow() && visitScene_ == "LevelScreenNew") {
            const std::size_t now = heapInUse();
            // 0 stands for no reading yet. It needs its own case, as the minimum with 0 would stay
            // 0 for good.
            menuHeap_ = menuHeap_ == 0 ? now : std::min(menuHeap_, now);
        }
        // With soakEvery at 10000 the first sample follows the event with index 9999 and is
        // labelled 10000.
        if (plan_.soakEvery > 0 && (i + 1) % plan_.soakEvery == 0) {
            sampleMemory(i + 1);
        }
    }
    return true;
}

void MonkeySession::sendEvent(long index) {
    // A budget of 1000 allows 1000 random events in a visit, and the next one is the first to
    // steer. If no target is found, the random events go on and the question is asked again at the
    // next event.
    if (!steering() && plan_.budget > 0 && visitEvents_ >= budgetFor(visitScene_)) {
        target_ = nextTarget(visitScene_);
        steerEvents_ = 0;
        if (target_ != nullptr) {
            logLine(index, "leave for " + target_->name);
        }
    }
    ++visitEvents_;
    if (steering()) {
        steer(index);
    } else {
        sendRandomEvent(index);
    }
}

long MonkeySession::budgetFor(const std::string& scene) const {
    // With a home, only home gets the full budget, and the menu between two visits gets at most
    // kWander. A budget of 10 stays 10 everywhere, because the smaller value wins.
    const std::string& meant = plan_.home != nullptr ? plan_.home->name : stayIn_;
    return scene == meant ? plan_.budget : std::min(plan_.budget, kWander);
}

const Place* MonkeySession::nextTarget(const std::string& here) {
    const std::vector<Place>& all = places();
    // With a home the targets alternate. Away from home the answer is home, and at home it is a
    // menu, whose short visit then brings the monkey back.
    if (plan_.home != nullptr) {
        if (here != plan_.home->name) {
            return plan_.home;
        }
        // Out to the menu it would be left for, or past it.
        return placeNamed(here == "LevelScreenNew" ? "MainScreen" : "LevelScreenNew");
    }
    // The place with the fewest events so far, a random one of equals.
    std::vector<const Place*> best;
    long bestKey = 0;
    for (const Place& p : all) {
        if (p.name == here) {
            continue;
        }
        const auto it = summary_.perScene.find(p.name);
        const long key = it == summary_.perScene.end() ? 0 : it->second.events;
        // With event counts 40, 0, 0 and 7, the first 0 replaces the 40, the second joins it and
        // the 7 is passed over, leaving two candidates for the draw. A scene not yet seen counts
        // as 0.
        if (best.empty() || key < bestKey) {
            best = {&p};
            bestKey = key;
        } else if (key == bestKey) {
            best.push_back(&p);
        }
    }
    if (best.empty()) {
        return nullptr;
    }
    return best[static_cast<std::size_t>(between(0, static_cast<int>(best.size()) - 1))];
}

void MonkeySession::steer(long index) {
    ++summary_.steered;
    ++steerEvents_;
    SteerStep step = steerToward(*target_, area_);
    // The first 60 events for a target follow the navigator and from the 61st on each one is a
    // jump. The count starts again only with a new target, so a refused jump is repeated at the
    // next event.
    if (steerEvents_ > kSteerPatience) {
        step = {SteerStep::Kind::Jump, {}, "no way there after " + std::to_string(kSteerPatience) + " events"};
    }
    switch (step.kind) {
        case SteerStep::Kind::Tap:
            // Each kind of event puts its own number into the digest, 1 to 7 for the random ones
            // and 8 to 11 for steering, so a tap and a drag from the same point differ.
            mix(8);
            // Logged before the tap, since logLine reads the clock and the scene, and both may
            // change once frames pass.
            logLine(index, "steer tap " + point(step.point) + ": " + step.what);
            tap(step.point, 0);
            // Long enough for a menu to start its scene change.
            frames(30);
            break;
        case SteerStep::Kind::Back:
            mix(9);
            logLine(index, "steer back: " + step.what);
            back();
            frames(20);
            break;
        case SteerStep::Kind::Wait:
            mix(10);
            logLine(index, "steer wait: " + step.what);
            frames(30);
            break;
        case SteerStep::Kind::Jump: {
            mix(11);
            const std::vector<int> cards = cardLevels();
            // The level is drawn for whichever target is jumped to, so a jump uses up a random
            // number even when the target is no card.
            const int cardLevel =
                cards.empty() ? 0 : cards[static_cast<std::size_t>(between(0, static_cast<int>(cards.size()) - 1))];
            const bool jumped = jumpTo(*target_, cardLevel);
            logLine(index, std::string(jumped ? "jump to " : "jump refused (a scene change is underway) to ") +
                               target_->name + ": " + step.what);
            if (jumped) {
                ++summary_.jumps;
            }
            // After a refusal, half a second passes so that the scene change underway can get on
            // before the next try.
            frames(jumped ? 1 : 30);
            break;
        }
    }
}

void MonkeySession::sampleMemory(long events) {
    // The host:: is needed: inside the class the plain name means this method, which hides the
    // free function.
    MemorySample s = host::sampleMemory(events);
    // Takes the lowest menu reading and resets it, so each sample covers only the stretch since
    // the one before. It is 0 when that stretch had no reading.
    s.menuHeapBytes = std::exchange(menuHeap_, 0);
    summary_.memory.push_back(s);
    const double mib = 1048576.0;
    std::printf(
        "monkey: soak: event %ld, resident %.1f MiB, heap in use %.1f MiB (lowest at the level menu %.1f MiB), "
        "textures %zu (%.1f MiB), scenes reached %zu of %zu\n",
        events, static_cast<double>(s.residentBytes) / mib, static_cast<double>(s.heapBytes) / mib,
        static_cast<double>(s.menuHeapBytes) / mib, s.textures, static_cast<double>(s.textureBytes) / mib,
        reachedPlaces_, places().size());
    std::fflush(stdout);
}

// The order of the draws is part of what a seed means. Adding, removing or moving a call to
// between or chance changes the events that follow it for the same seed.
void MonkeySession::sendRandomEvent(long index) {
    if (engine::Node* yes = openWatchVideoYes(director().getRunningScene()); yes != nullptr && chance(0.3)) {
        const engine::Vec2 p = clampToArea(yes->convertToWorldSpaceAR({}));
        ++summary_.yesTaps;
        mix(1);
        logLine(index, "yes " + point(p));
        tap(p, 0);
        return;
    }
    // Out of 100 rolls, 34 are taps, 22 drags, 6 long presses, 5 two-finger gestures, 4 back keys
    // and the remaining 29 waits.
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
        // 45 of 100 drags end on a visible node, 30 anywhere, and 25 go 10 to 600 units in a
        // random direction, cut off at the edge of the area.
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
        // A third of the drags are one-frame flicks, a third take up to 10 frames and a third are
        // slow, up to a second and a half.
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

// A frame passes after each touch, so press and release never share one. With holdFrames at 0 the
// whole tap takes two frames.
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
        // i starts at 1, so the last move lands exactly on `to`: four frames give 0.25, 0.5, 0.75
        // and 1.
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
        // The offset is taken from p each time and not from the last position, so the finger
        // cannot drift away.
        const engine::Vec2 jitter(static_cast<float>(between(-2, 2)), static_cast<float>(between(-2, 2)));
        touch(engine::TouchPhase::Moved, {{0, clampToArea(p + jitter)}});
        // The hold passes in pieces of 15 frames with the remainder last: 40 frames are 15, 15 and
        // 10.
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
        // Spreading doubles the distance from the middle, and pinching shrinks it to a tenth, so
        // the fingers do not meet. With a at x 100 and b at x 300, a spread ends at 0 and 400, a
        // pinch at 190 and 210.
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
        // Both fingers lift where the last move left them, not where they began. `first` is the
        // touch id as well, so it has to go with the matching position.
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
    // Once the game has ended, touches are dropped, so a gesture cut short can run on to its last
    // lines without harm.
    if (stopped()) {
        return;
    }
    std::vector<engine::TouchPoint> list;
    for (const auto& [id, p] : points) {
        list.push_back({id, p});
        // Packs the rounded point into one number: (10, 20) gives 10 * 4096 + 20 = 40980. Points
        // inside the area stay distinct while y is below 4096.
        mix(static_cast<std::uint32_t>(std::lround(p.x)) * 4096u + static_cast<std::uint32_t>(std::lround(p.y)));
    }
    director().getEventDispatcher().queueTouches(phase, std::move(list));
}

void MonkeySession::frames(int count) {
    // Ends early when the game does, so the summary counts only frames that really ran.
    for (int i = 0; i < count && !stopped(); ++i) {
        hooks_.frame();
        ++summary_.frames;
    }
}

bool MonkeySession::stopped() const { return hooks_.ended(); }

engine::Vec2 MonkeySession::aimedPoint() {
    const std::vector<Target> targets = visibleTargets(director().getRunningScene(), area_);
    // The number of targets goes into the digest too, so a difference on screen shows even when
    // the same point is picked.
    mix(static_cast<std::uint32_t>(targets.size()));
    if (targets.empty()) {
        return randomPoint();
    }
    return targets[static_cast<std::size_t>(between(0, static_cast<int>(targets.size()) - 1))].centre;
}

engine::Vec2 MonkeySession::randomPoint() {
    // The braces fix the order of the two draws, x before y.
    return {static_cast<float>(between(0, static_cast<int>(area_.getMaxX()))),
            static_cast<float>(between(0, static_cast<int>(area_.getMaxY())))};
}

engine::Vec2 MonkeySession::clampToArea(engine::Vec2 p) const {
    return {std::clamp(p.x, area_.getMinX(), area_.getMaxX()), std::clamp(p.y, area_.getMinY(), area_.getMaxY())};
}

// Both ends are included, and lo must not exceed hi. The standard fixes the numbers of mt19937 but
// not how a distribution uses them, so one seed may play differently with another standard
// library.
int MonkeySession::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

bool MonkeySession::chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

void MonkeySession::noteScene() {
    if (hooks_.ended()) {
        return;
    }
    const std::string name = sceneInPlayName();
    addOnce(summary_.scenes, name);
    // The name is mixed in after each event and not only on a change, so the digest also tells how
    // long a scene lasted.
    for (char c : name) {
        mix(static_cast<unsigned char>(c));
    }
    noteVisit(name);
    engine::Scene* running = director().getRunningScene();
    collectLayerClasses(running, summary_.layers);
    if (openWatchVideoYes(running) != nullptr) {
        addOnce(summary_.layers, kWatchVideoPopup);
    }
}

void MonkeySession::noteVisit(const std::string& scene) {
    // Only a change of name begins a visit. A scene replaced by another of the same name continues
    // the old one.
    if (scene == visitScene_) {
        return;
    }
    visitScene_ = scene;
    visitEvents_ = 0;
    SceneStats& stats = summary_.perScene[scene];
    // The first visit to a listed place raises the count, so the test below can match only when
    // the last missing place is reached.
    if (++stats.visits == 1 && placeNamed(scene) != nullptr) {
        ++reachedPlaces_;
        if (reachedPlaces_ == places().size()) {
            summary_.allReachedAt = summary_.events;
        }
    }
    // Scenes passed on the way leave the target and stayIn_ alone. Only arrival ends the steering,
    // whether a step, a jump or chance led there.
    if (target_ != nullptr && scene == target_->name) {
        target_ = nullptr;
        stayIn_ = scene;
    }
}

void MonkeySession::mix(std::uint32_t value) {
    // FNV-1a over the bytes of `value`.
    for (int i = 0; i < 4; ++i) {
        // Takes the bytes by shifting, lowest first, so the digest does not depend on the
        // machine's byte order.
        summary_.digest ^= (value >> (8 * i)) & 0xffu;
        summary_.digest *= 16777619u;
    }
}

void MonkeySession::logLine(long index, const std::string& what) {
    if (log_ != nullptr) {
        std::fprintf(log_, "%ld %.3f %s %s\n", index, director().getTotalTime(), sceneInPlayName().c_str(),
                     what.c_str());
    }
}

}  // namespace host
