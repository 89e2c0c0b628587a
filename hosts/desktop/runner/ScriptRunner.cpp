/*
 * Plays a parsed script against the running game and judges the outcome. run() opens the event
 * log, catches up on what happened during launch, then executes the commands one by one; time
 * moves only when a command calls frame(), which steps the director, the host activity and the
 * sound log. Each step reports failure as a non-empty string, which run() prefixes with the script
 * line. Log warnings arrive through an observer and are judged after each command against those
 * the script has declared. Host calls, opened links and sounds all go into the same log.
 */
#include "runner/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "activity/HostActivity.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/SceneCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/TextInput.h"

namespace host {
namespace {

using Kind = Command::Kind;

engine::Director& director() { return engine::Director::getInstance(); }
engine::EventDispatcher& events() { return director().getEventDispatcher(); }

// Only puts the touch in the queue; the game gets it when a later frame() runs the main loop.
void queueTouch(engine::TouchPhase phase, double x, double y, int id) {
    events().queueTouches(phase, {{id, engine::Vec2(static_cast<float>(x), static_cast<float>(y))}});
}

// Whole frames covering `seconds`; a hair of slack so 1.0 s is 60 frames, not 61.
long framesFor(double seconds) { return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6)); }

// Gives method("arg"), or the bare method when there is no argument. expectHost() spells the
// wanted call the same way, so the two can be compared in a message.
std::string describe(const HostCall& call) { return call.arg ? call.method + "(\"" + *call.arg + "\")" : call.method; }

// The scene a player sees the game in: the incoming one during a transition.
engine::Scene* sceneInPlay() {
    engine::Scene* scene = director().getRunningScene();
    // A transition that has no incoming scene yet is returned itself. The cast of a null scene is
    // null, so "nothing running" comes back as nullptr.
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene); t != nullptr && t->getInScene() != nullptr) {
        return t->getInScene();
    }
    return scene;
}

// The one detail worth logging for a sound call: the file played, the id stopped or the volume
// set; other kinds log null.
std::optional<std::string> soundArg(const engine::AudioCall& call) {
    using K = engine::AudioCall::Kind;
    switch (call.kind) {
        case K::PlayMusic:
        case K::PlayEffect: return call.file;
        case K::StopEffect: return std::to_string(call.id);
        case K::SetMusicVolume:
        case K::SetEffectsVolume: {
            // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
            std::ostringstream out;
            out << call.volume;
            return out.str();
        }
        default: return std::nullopt;
    }
}

}  // namespace

ScriptRunner::ScriptRunner(Options options) : options_(std::move(options)) {
    // The observer installed before is still called first, so other log consumers keep working.
    // The lambda holds `this`, so the runner has to stay at one address until the destructor puts
    // the old observer back.
    previousObserver_ = engine::log::setObserver([this](const engine::log::Record& r) {
        if (previousObserver_) {
            previousObserver_(r);
        }
        const bool warning = r.level == engine::log::Level::Warning || r.level == engine::log::Level::Error;
        // Missing assets are left out: a run without the asset folder shows placeholders and
        // should not fail for that.
        if (warning && r.topic != engine::log::Topic::MissingAsset) {
            const char* kind = r.topic == engine::log::Topic::Misuse ? "misuse" : "warning";
            // The lock guards the list against a message logged from another thread while
            // unexpectedWarning() takes it.
            std::lock_guard lock(warningsMutex_);
            newWarnings_.push_back(std::string(kind) + " [" + std::string(r.tag) + "] " + std::string(r.message));
        }
    });
}

ScriptRunner::~ScriptRunner() {
    // These callbacks all hold `this` and would call into a dead runner if left in place. The
    // activity and the URL opener, when given, must therefore outlive the runner.
    engine::log::setObserver(std::move(previousObserver_));
    if (options_.activity != nullptr) {
        options_.activity->setListener(nullptr);
    }
    if (options_.urls != nullptr) {
        options_.urls->setListener(nullptr);
    }
}

RunResult ScriptRunner::run(const Script& script) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, opening the log inside it
    // fails and gives the reason.
    std::filesystem::create_directories(options_.outDir, ec);
    std::string why;
    if (!log_.open((std::filesystem::path(options_.outDir) / "events.jsonl").string(), &why)) {
        return {1, why, false};
    }
    if (options_.activity != nullptr) {
        // Calls made during the launch count: they are logged and can be expected.
        for (const HostCall& call : options_.activity->calls()) {
            log_.write(call.time, "host", call.method, call.arg);
        }
        // Set after the backlog is written, so a launch call is logged once, by the loop, and
        // later ones by the listener.
        options_.activity->setListener(
            [this](const HostCall& call) { log_.write(call.time, "host", call.method, call.arg); });
        hostCursor_ = 0;
    }
    if (options_.urls != nullptr) {
        for (const std::string& url : options_.urls->opened()) {
            // The opener's list holds addresses without times, so links opened during launch get
            // the time at which the run starts.
            log_.write(director().getTotalTime(), "url", "open", url);
        }
        options_.urls->setListener(
            [this](const std::string& url) { log_.write(director().getTotalTime(), "url", "open", url); });
    }
    // Sounds made before the run (launch music) are logged too.
    logNewSounds();

    for (const Command& command : script.commands) {
        const std::string where = script.fileName + ":" + std::to_string(command.line) + ": ";
        // Later lines are covered by the check at the end of the loop, so this one catches a game
        // that ended before the first command.
        if (director().isEnded()) {
            return {0, where + "the game ended by itself before this line", true};
        }
        if (std::string failure = execute(command); !failure.empty()) {
            return {1, where + failure, false};
        }
        // Covers commands that make a sound without running a frame.
        logNewSounds();
        // Judged after every line so that the blame falls on the line that caused it. An
        // expect-warning line must therefore stand before the command that triggers the warning.
        // Warnings from the launch, if the runner existed by then, are judged after the first
        // command.
        if (std::string warning = unexpectedWarning(); !warning.empty()) {
            return {1, where + warning, false};
        }
        if (director().isEnded()) {
            // The lines after this one are not run, but warnings already declared must still have
            // come for the run to pass.
            if (std::string unanswered = unansweredExpectation(script.fileName); !unanswered.empty()) {
                return {1, unanswered, true};
            }
            return {0, where + "the game ended by itself", true};
        }
    }
    // Input queued by the last lines still reaches the game.
    if (events().queuedCount() > 0) {
        frame();
    }
    // Judges what that last frame logged, before the declared warnings are checked, so that a
    // warning from it can still answer an expectation.
    if (std::string warning = unexpectedWarning(); !warning.empty()) {
        return {1, script.fileName + ": after the last line: " + warning, false};
    }
    if (std::string unanswered = unansweredExpectation(script.fileName); !unanswered.empty()) {
        return {1, unanswered, false};
    }
    if (director().isEnded()) {
        return {0, script.fileName + ": the game ended by itself after the last line", true};
    }
    return {0, script.fileName + ": " + std::to_string(script.commands.size()) + " lines passed", false};
}

void ScriptRunner::frame() {
    // The order matters for the log: the game steps first, then the activity gets its update, and
    // sounds from both are written with this frame's time.
    director().mainLoop(kFrame);
    if (options_.activity != nullptr) {
        options_.activity->update();
    }
    logNewSounds();
}

void ScriptRunner::frames(long count) {
    // Stops early once the game has ended; a count of zero runs nothing.
    for (long i = 0; i < count && !director().isEnded(); ++i) {
        frame();
    }
}

void ScriptRunner::logNewSounds() {
    if (options_.audio == nullptr) {
        return;
    }
    const auto& calls = options_.audio->calls();
    // Say 5 sounds are logged, the recorder is cleared and 2 new ones follow: 2 < 5, so logging
    // starts again at the first.
    if (calls.size() < soundsLogged_) {
        soundsLogged_ = 0;  // the recorder was cleared
    }
    for (; soundsLogged_ < calls.size(); ++soundsLogged_) {
        const engine::AudioCall& call = calls[soundsLogged_];
        log_.write(director().getTotalTime(), "sound", engine::toString(call.kind), soundArg(call));
    }
}

// Returns an empty string on success, else the reason. Indexing `n` needs no check because the
// parser has fixed how many numbers each kind carries.
std::string ScriptRunner::execute(const Command& c) {
    const auto& n = c.numbers;
    switch (c.kind) {
        // Partial frames round up: 0.02 s is 1.2 frames and runs 2, while 0 s runs none.
        case Kind::Wait: frames(framesFor(n[0])); return {};
        case Kind::Tap:
            // Press and release go into separate frames, so the game sees the finger down for a
            // full step.
            queueTouch(engine::TouchPhase::Began, n[0], n[1], 0);
            frame();
            queueTouch(engine::TouchPhase::Ended, n[0], n[1], 0);
            frame();
            return {};
        // Down, move and up run no frame, so lines in a row reach the game in the same frame. That
        // is how several fingers act at once; a `wait` between them spreads them out.
        case Kind::Down: queueTouch(engine::TouchPhase::Began, n[0], n[1], c.touchId); return {};
        case Kind::Move: queueTouch(engine::TouchPhase::Moved, n[0], n[1], c.touchId); return {};
        case Kind::Up: queueTouch(engine::TouchPhase::Ended, n[0], n[1], c.touchId); return {};
        case Kind::Drag: {
            queueTouch(engine::TouchPhase::Began, n[0], n[1], 0);
            frame();
            // One move a frame and at least one in all: 0.05 s gives 3 steps, so a drag from x 0
            // to 100 moves to about 33, 67 and 100. A drag of 0 s jumps to the end in one step.
            const long steps = std::max(1L, std::lround(n[4] * 60.0));
            for (long i = 1; i <= steps && !director().isEnded(); ++i) {
                const double t = static_cast<double>(i) / static_cast<double>(steps);
                queueTouch(engine::TouchPhase::Moved, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t, 0);
                frame();
            }
            queueTouch(engine::TouchPhase::Ended, n[2], n[3], 0);
            frame();
            return {};
        }
        case Kind::Pinch: pinch(n); return {};
        case Kind::Back:
            events().queueKeyReleased(engine::KeyCode::Back);
            frame();
            return {};
        case Kind::Type:
            if (!engine::ui::TextInput::instance().insertText(c.text)) {
                return "type: expected a text field with the keyboard focus, found none";
            }
            return {};
        case Kind::Shot: return writeShot(c.name);
        case Kind::Dump: {
            const std::string path = (std::filesystem::path(options_.outDir) / (c.name + ".txt")).string();
            // Takes the running scene as it is, so during a transition the dump shows the
            // transition scene, unlike expect-scene, which looks at the incoming one.
            std::string tree = engine::dumpTree(director().getRunningScene());
            if (!tree.empty() && tree.back() != '\n') {
                tree += '\n';
            }
            if (!engine::FileUtils::instance().writeStringToFile(tree, path)) {
                return "dump: cannot write " + path;
            }
            return {};
        }
        case Kind::Pref: {
            auto& prefs = engine::Preferences::instance();
            if (c.prefType == "bool") {
                prefs.setBool(c.name, c.text == "true" || c.text == "1");
            } else if (c.prefType == "int") {
                // std::stoi throws on bad or oversized text; the parser has already refused both.
                prefs.setInt(c.name, std::stoi(c.text));
            } else if (c.prefType == "float") {
                // The parser let through only numbers within a float's range;
                // std::stof would throw on the tiny ones.
                double value = 0.0;
                std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
                prefs.setFloat(c.name, static_cast<float>(value));
            } else {
                prefs.setString(c.name, c.text);
            }
            prefs.flush();
            return {};
        }
        case Kind::ExpectScene: {
            engine::Scene* scene = sceneInPlay();
            // The scene is known by its top layer: the name in the script must equal that layer's
            // description exactly.
            engine::Node* layer = scene != nullptr ? scene->getTopLayer() : nullptr;
            const std::string found = scene == nullptr   ? "no running scene"
                                      : layer == nullptr ? "a scene without a layer"
                                                         : layer->getDescription();
            if (layer == nullptr || found != c.name) {
                return "expected scene " + c.name + ", found " + found;
            }
            return {};
        }
        case Kind::ExpectHost: return expectHost(c);
        // Takes effect before run() judges this line's warnings, so it also covers one that is
        // already waiting.
        case Kind::ExpectWarning: expectedWarnings_.push_back({c.text, c.line, false}); return {};
    }
    return "unhandled command";
}

std::string ScriptRunner::expectHost(const Command& c) {
    const std::string wanted = c.hasArg ? c.name + "(\"" + c.text + "\")" : c.name;
    if (options_.activity == nullptr) {
        return "expected host call " + wanted + ", found no host activity";
    }
    const auto& calls = options_.activity->calls();
    const std::string since =
        lastExpectHostLine_ > 0 ? " since line " + std::to_string(lastExpectHostLine_) : " since the start";
    // Searches forward from the call after the last match and skips calls that don't fit. With
    // calls a, b, c, expecting b moves the cursor to c, so a later expectation of a fails:
    // expectations must follow the order of the calls.
    for (std::size_t i = hostCursor_; i < calls.size(); ++i) {
        // Without an argument in the script, any argument matches. With one, a call that carried
        // none differs from every text.
        if (calls[i].method == c.name && (!c.hasArg || calls[i].arg == c.text)) {
            hostCursor_ = i + 1;
            lastExpectHostLine_ = c.line;
            return {};
        }
    }
    std::string found;
    // The cursor has not moved, so this lists exactly the calls that were searched.
    for (std::size_t i = hostCursor_; i < calls.size(); ++i) {
        found += (found.empty() ? "" : ", ") + describe(calls[i]);
    }
    return "expected host call " + wanted + since + ", found " + (found.empty() ? "no calls" : found);
}

void ScriptRunner::pinch(const std::vector<double>& n) {
    const double cx = n[0];
    const double cy = n[1];
    // The fingers lie level, half the distance to each side of the centre: cx 100 and distance 40
    // put them at x 80 and 120.
    auto fingersAt = [cx, cy](double distance) {
        const auto y = static_cast<float>(cy);
        return std::vector<engine::TouchPoint>{{0, {static_cast<float>(cx - distance / 2), y}},
                                               {1, {static_cast<float>(cx + distance / 2), y}}};
    };
    // Down together: one began event per finger, in one frame.
    const std::vector<engine::TouchPoint> start = fingersAt(n[2]);
    events().queueTouches(engine::TouchPhase::Began, {start[0]});
    events().queueTouches(engine::TouchPhase::Began, {start[1]});
    frame();
    // Both fingers in one moved event a frame.
    const long steps = std::max(1L, std::lround(n[4] * 60.0));
    for (long i = 1; i <= steps && !director().isEnded(); ++i) {
        // Runs from 1/steps to 1, so the last move reaches the final distance. From 100 to 200 in
        // 0.05 s the distances are about 133, 167 and 200.
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        events().queueTouches(engine::TouchPhase::Moved, fingersAt(n[2] + (n[3] - n[2]) * t));
        frame();
    }
    const std::vector<engine::TouchPoint> end = fingersAt(n[3]);
    // The fingers lift one frame apart, second finger first, so the game sees a single touch left
    // for a frame.
    events().queueTouches(engine::TouchPhase::Ended, {end[1]});
    frame();
    events().queueTouches(engine::TouchPhase::Ended, {end[0]});
    frame();
}

std::string ScriptRunner::unexpectedWarning() {
    std::vector<std::string> warnings;
    {
        std::lock_guard lock(warningsMutex_);
        // Swapping empties the shared list under a short lock; the matching then works on a
        // private copy, and no warning is judged twice.
        warnings.swap(newWarnings_);
    }
    for (const std::string& warning : warnings) {
        bool declared = false;
        for (ExpectedWarning& expected : expectedWarnings_) {
            // A plain substring match over the whole text, kind and tag included. One declaration
            // may answer many warnings, and one warning marks every declaration it fits.
            if (warning.find(expected.text) != std::string::npos) {
                expected.seen = true;
                declared = true;
            }
        }
        if (!declared) {
            return "unexpected " + warning + " (an expect-warning line declares one that belongs)";
        }
    }
    return {};
}

std::string ScriptRunner::unansweredExpectation(const std::string& fileName) const {
    // Reports the first unmet declaration in script order, with the line that made it.
    for (const ExpectedWarning& expected : expectedWarnings_) {
        if (!expected.seen) {
            return fileName + ":" + std::to_string(expected.line) + ": expected a warning saying \"" + expected.text +
                   "\", none came";
        }
    }
    return {};
}

std::string ScriptRunner::writeShot(const std::string& name) {
    engine::Scene* scene = director().getRunningScene();
    // The headless view's own surface spares a frame-sized target a shot.
    auto* view = dynamic_cast<engine::HeadlessView*>(director().getRenderView());
    // Both ways may yield no picture, which becomes a failure of this line instead of an empty
    // file.
    std::optional<engine::Image> picture = view != nullptr ? view->captureNow(scene) : engine::captureScene(scene);
    if (!picture) {
        return "shot: the scene could not be rendered (no GL context)";
    }
    const std::string path = (std::filesystem::path(options_.outDir) / (name + ".png")).string();
    if (!picture->savePng(path)) {
        return "shot: cannot write " + path;
    }
    return {};
}

}  // namespace host
