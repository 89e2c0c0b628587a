#pragma once
// Plays a parsed script against the running game on the manual clock: frames
// of exactly 1/60 s, input through the director's event queue, checks of the
// running scene and of the host calls. Every host call, sound and opened link
// goes to OUT/events.jsonl. A warning or error that no `expect-warning` line
// declared fails the run (pictures, sounds and fonts that are not there
// excepted: the repository has no art), from the runner's creation on.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

#include "runner/EventLog.h"
#include "runner/Script.h"

namespace engine {
class RecordingAudioBackend;
class RecordingUrlOpener;
}  // namespace engine

namespace host {

class HostActivity;

struct RunResult {
    int exitCode = 0;     // 0: every line succeeded or the game ended by itself
    std::string message;  // the line to print: "FILE:LINE: ..." on failure
    bool gameEnded = false;
};

class ScriptRunner {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Options {
        std::string outDir;  // created when missing
        HostActivity* activity = nullptr;
        // The recorders to log from; either may be null.
        engine::RecordingAudioBackend* audio = nullptr;
        engine::RecordingUrlOpener* urls = nullptr;
    };

    explicit ScriptRunner(Options options);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    RunResult run(const Script& script);

private:
    // Empty when the command succeeded, else what was expected and found.
    std::string execute(const Command& command);
    void frame();
    void frames(long count);
    void logNewSounds();
    std::string expectHost(const Command& command);
    std::string writeShot(const std::string& name);
    void pinch(const std::vector<double>& numbers);
    // The first warning since the last call that no expect-warning line
    // declared ("" when none); declared ones are marked as seen.
    std::string unexpectedWarning();
    // "FILE:LINE: ..." for an expect-warning line no warning answered.
    std::string unansweredExpectation(const std::string& fileName) const;

    Options options_;
    EventLog log_;
    std::size_t soundsLogged_ = 0;
    std::size_t hostCursor_ = 0;  // host calls before this index were seen by an expect-host
    int lastExpectHostLine_ = 0;

    struct ExpectedWarning {
        std::string text;
        int line = 0;
        bool seen = false;
    };
    std::vector<ExpectedWarning> expectedWarnings_;
    // Written from any thread (HTTP workers warn too).
    std::mutex warningsMutex_;
    std::vector<std::string> newWarnings_;
    engine::log::Observer previousObserver_;
};

}  // namespace host
