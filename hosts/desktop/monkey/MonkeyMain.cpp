/*
 * Runs one monkey session from the command line to the exit code. The options become a plan for
 * starting the game; network, sound and link opening are replaced by recorders before the game
 * starts, and the session then drives everything through three hooks: run a frame, ask whether the
 * game ended, relaunch it. Log records reach the session through an observer, which fails it on
 * misuse. Afterwards the recorders are drained and the summary is printed, with a replay line when
 * a check failed. The hooks and the observer refer to locals of the run, so they must not outlive
 * it.
 */
#include "monkey/MonkeyMain.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "activity/HostActivity.h"
#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/HeadlessView.h"
#include "monkey/CrashReport.h"
#include "monkey/MonkeySession.h"
#include "monkey/PictureSupply.h"
#include "monkey/Places.h"
#include "monkey/Recorders.h"
#include "monkey/TargetPicker.h"
#include "program/Startup.h"
#include "services/SceneChange.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Every frame advances game time by this fixed step however long it really took, so the machine's
// speed does not change a run.
constexpr float kFrame = 1.0f / 60.0f;
// Real time, unlike the step above: a frame may take 5 s before the watchdog aborts.
constexpr std::chrono::milliseconds kHangLimit{5000};

// A unique_ptr does not call its deleter on null, so a log that was never opened needs no test
// here.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Handed to the session as its soak interval, and only when soak was asked for.
constexpr long kSoakEvery = 10000;
// The popups a session is meant to meet (the watch-video popup is a plain layer).
const char* const kPopups[] = {"ExitPopoupView", "CompletePopupClass", kWatchVideoPopup};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "(none)" : out;
}

// Names only what differs from the defaults, so seed 7 with 500 events and nothing else gives
// "dovetide --headless --monkey 7 --events 500". The budget is compared with a default-built
// MonkeyOptions, so a changed default needs no change here.
std::string replayLine(const MonkeyOptions& m) {
    std::string line =
        "dovetide --headless --monkey " + std::to_string(m.seed) + " --events " + std::to_string(m.events);
    if (m.start != nullptr) {
        line += " --start " + m.startWords;
    }
    if (m.budget != MonkeyOptions{}.budget) {
        line += " --budget " + std::to_string(m.budget);
    }
    if (m.revisit) {
        line += " --revisit";
    }
    return line;
}

// Opens the start scene as the level menu would, with every level unlocked
// so that its events go to the scene and not to the lock.
void openStartScene(const Place& start) {
    // Levels count from 1, so entry 0 is left alone.
    for (int level = 1; level <= totalLevels; ++level) {
        isVideo[level] = true;
    }
    isFirstTimeAds = true;
    const std::vector<int> cards = cardLevels();
    // With no card levels there is no front element to take, so 0 is passed. The globals are
    // prepared before the scene is put in place, so that it starts from them.
    prepareGlobalsFor(start, cards.empty() ? 0 : cards.front());
    replaceAtOnce(start.scene);
}

// Known places come first, in their own order, then visited scenes that are not among them, so
// that nothing visited is dropped. Each entry reads "name events (visits)": 120 events over 3
// visits print as "120 (3)". A place with no visit goes to the never-reached list.
void printCoverage(const MonkeySummary& s) {
    std::string perScene;
    std::vector<std::string> never;
    for (const Place& p : places()) {
        const auto it = s.perScene.find(p.name);
        if (it == s.perScene.end() || it->second.visits == 0) {
            never.push_back(p.name);
            continue;
        }
        perScene += (perScene.empty() ? "" : ", ") + p.name + " " + std::to_string(it->second.events) + " (" +
                    std::to_string(it->second.visits) + ")";
    }
    for (const auto& [name, stats] : s.perScene) {
        if (placeNamed(name) == nullptr && stats.visits > 0) {
            perScene += (perScene.empty() ? "" : ", ") + name + " " + std::to_string(stats.events) + " (" +
                        std::to_string(stats.visits) + ")";
        }
    }
    std::printf("monkey: events per scene (visits): %s\n", perScene.c_str());
    std::printf("monkey: scenes never reached (%zu): %s\n", never.size(), joined(never).c_str());
    std::vector<std::string> unseen;
    for (const char* popup : kPopups) {
        if (std::find(s.layers.begin(), s.layers.end(), popup) == s.layers.end()) {
            unseen.push_back(popup);
        }
    }
    std::printf("monkey: popups never seen (%zu): %s\n", unseen.size(), joined(unseen).c_str());
    // Negative means that some scene was not reached, and then the line is left out.
    if (s.allReachedAt >= 0) {
        std::printf("monkey: every scene reached by event %ld\n", s.allReachedAt);
    }
    std::printf("monkey: %ld events steered between scenes, %d scenes opened directly\n", s.steered, s.jumps);
}

void printSoak(const MonkeySummary& s) {
    // Growth is measured from the moment every scene had been seen, because first visits load
    // things that stay. If that never happened, the whole run counts.
    const long from = s.allReachedAt >= 0 ? s.allReachedAt : 0;
    const std::optional<Growth> g = growthAfter(s.memory, from);
    if (!g) {
        std::printf("monkey: soak: too few samples after event %ld for a growth figure\n", from);
        return;
    }
    const double mib = 1048576.0;
    std::printf(
        "monkey: soak: growth per 100,000 events from event %ld to %ld (%zu samples%s): resident %+.2f MiB, heap in "
        "use %+.2f MiB, heap at the level menu %+.2f MiB, textures %+.2f MiB (goal: heap at the level menu under "
        "1 MiB: %s)\n",
        g->fromEvent, g->toEvent, g->samples, s.allReachedAt >= 0 ? ", after the first visit of every scene" : "",
        g->residentPer100k / mib, g->heapPer100k / mib, g->menuHeapPer100k / mib, g->texturesPer100k / mib,
        g->menuHeapPer100k < mib ? "yes" : "no");
}

}  // namespace

int runMonkey(const MonkeyOptions& m) {
    const ProgramOptions& o = m.program;
    std::random_device rd;
    // These numbers only keep the folders of separate runs apart and come from outside the seeded
    // generator, so they do not disturb a replay.
    const fs::path out = o.outDir.empty() ? fs::temp_directory_path() /
                                                ("dovetide-monkey-" + std::to_string(rd()) + std::to_string(rd()))
                                          : fs::path(o.outDir);
    std::error_code ec;
    // Saves left by an earlier run in the same folder would change what this one meets, so the
    // game starts with an empty one. The rest of the folder is kept.
    fs::remove_all(out / "writable", ec);
    fs::create_directories(out / "writable", ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot be created: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::unique_ptr<std::FILE, FileCloser> log;
    // Only a folder the user named gets a log. If it cannot be opened the session runs without
    // one.
    if (!o.outDir.empty()) {
        log.reset(std::fopen((out / "monkey.log").string().c_str(), "w"));
        if (log) {
            // Line by line, so a crash keeps the events before it.
            std::setvbuf(log.get(), nullptr, _IOLBF, 0);
        }
    }

    std::printf("monkey: seed %u, %ld events%s%s\n", m.seed, m.events,
                m.start != nullptr ? (", from " + m.start->name).c_str() : "",
                m.budget > 0 ? (", leaving a scene after " + std::to_string(m.budget) + " events").c_str() : "");
    // Flushed now, so that the seed is on the screen even if the process dies before stdout is
    // written out.
    std::fflush(stdout);
    CrashReport::install(m.seed);
    // Seeded before the game starts, so that what it draws while starting is repeated too.
    engine::Random::seed(m.seed);
    engine::RecordingAudioBackend& audio = engine::installRecordingAudio();
    engine::RecordingUrlOpener& urls = engine::UrlOpener::instance().useRecording();
    // Offline: every request answers "no response", the same way every run.
    engine::CannedHttp& http = engine::HttpClient::instance().useCanned();

    // Kept for the whole session: a relaunch starts from this same plan and so finds the same
    // writable folder.
    StartupPlan plan;
    // A file, so that what the game saved survives a relaunch.
    plan.memoryPreferences = false;
    plan.assets = o.assets;
    plan.writable = (out / "writable").string() + "/";
    plan.hostPrefs = o.hostPrefs;
    plan.host.rewardDelay = o.rewardDelay;
    plan.host.permissionGiven = o.permissionGiven;
    plan.host.galleryDir = o.galleryDir.empty() ? (out / "gallery").string() : o.galleryDir;
    plan.host.printSpeech = false;
    plan.makeView = [](const std::string&) -> engine::RenderView* { return engine::HeadlessView::create(); };

    // A misuse warning fails the session; other warnings are counted.
    MonkeySession* live = nullptr;
    std::vector<std::string> earlyMisuse;
    long warnings = 0;
    PictureSupply pictures((out / "pictures").string() + "/");
    engine::log::setObserver([&](const engine::log::Record& r) {
        // Tested before the level, so a missing picture is noted whatever its level and is not
        // counted as a warning.
        if (r.topic == engine::log::Topic::MissingAsset) {
            pictures.noteMissing(r.message);
            return;
        }
        if (r.level < engine::log::Level::Warning) {
            return;
        }
        if (r.topic != engine::log::Topic::Misuse) {
            ++warnings;
            return;
        }
        std::string line = std::string(r.tag) + ": " + std::string(r.message);
        if (live != nullptr) {
            live->noteMisuse(std::move(line));
        } else {
            earlyMisuse.push_back(std::move(line));
        }
    });

    HostActivity activity;
    std::string error;
    if (!startGame(plan, activity, &error)) {
        std::fprintf(stderr, "dovetide: %s\n", error.c_str());
        return 1;
    }
    pictures.install();
    if (m.start != nullptr) {
        openStartScene(*m.start);
    }

    engine::Director& director = engine::Director::getInstance();
    // Made after the start, and timing only what lies between the two calls in the frame hook, so
    // loading the game is not taken for a hang.
    HangWatchdog watchdog(kHangLimit);
    SessionRecorders recorders(audio, activity, urls, http);
    MonkeySession::Hooks hooks;
    hooks.frame = [&] {
        watchdog.frameStarted();
        director.mainLoop(kFrame);
        activity.update();
        pictures.flush();
        watchdog.frameEnded();
        // Drained outside the timed part, and during the run so that a long session does not pile
        // up its records until the end.
        recorders.drainIfOver(4096);
    };
    hooks.ended = [&] { return director.isEnded(); };
    hooks.relaunch = [&] {
        // The old world is reset before the new one starts, and the picture supply is installed
        // again after it, as on the first start. The generator is not seeded again here.
        director.reset();
        if (!startGame(plan, activity, &error)) {
            std::fprintf(stderr, "dovetide: relaunch: %s\n", error.c_str());
            return false;
        }
        pictures.install();
        return true;
    };

    MonkeyPlan sessionPlan;
    sessionPlan.budget = m.budget;
    sessionPlan.home = m.revisit ? m.start : nullptr;
    sessionPlan.soakEvery = m.soak ? kSoakEvery : 0;
    MonkeySession session(m.seed, hooks, log.get(), sessionPlan);
    live = &session;
    // What went wrong while the game started is handed over before the first event, so it counts
    // like any later misuse.
    for (std::string& line : earlyMisuse) {
        session.noteMisuse(std::move(line));
    }
    const bool ok = session.run(m.events);
    live = nullptr;
    // The observer holds references to locals of this function and has to be gone before they are.
    // Drained after that, the recorders' counts include the last records.
    engine::log::setObserver({});
    recorders.drain();
    const RecordCounts& records = recorders.counts();
    const MonkeySummary& s = session.summary();
    if (s.failure) {
        CrashReport::print("invariant failed");
        // Events are numbered from 0, so with 501 sent the last one, on which the check failed, is
        // 500.
        std::printf("monkey: invariant failed at event %ld: %s\n", s.events - 1, s.failure->c_str());
        std::printf("monkey: replay: %s\n", replayLine(m).c_str());
    }
    std::printf(
        "monkey: seed %u: %ld events, %llu frames (%.1f s of game time), %d relaunches, "
        "%ld watch-video Yes taps\n",
        m.seed, s.events, s.frames, static_cast<double>(s.frames) * kFrame, s.relaunches, s.yesTaps);
    std::printf("monkey: %ld sounds, %ld host calls, %ld links opened\n", records.sounds, records.hostCalls,
                records.links);
    std::printf("monkey: scenes reached (%zu): %s\n", s.scenes.size(), joined(s.scenes).c_str());
    std::printf("monkey: layers seen (%zu): %s\n", s.layers.size(), joined(s.layers).c_str());
    std::printf("monkey: %ld warnings besides missing art; %zu missing pictures supplied\n", warnings,
                pictures.written());
    printCoverage(s);
    if (m.soak) {
        printSoak(s);
    }
    // Two runs of the same replay line can be compared by this one number, padded to eight hex
    // digits.
    std::printf("monkey: replay digest %08x\n", s.digest);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// An error wins over everything else and returns 1. Listing the scenes comes before help, so with
// both given only the list is printed; neither starts the game.
int monkeyMain(const std::vector<std::string>& args, const std::string& defaultAssets) {
    const MonkeyCommandLine parsed = parseMonkeyCommandLine(args, defaultAssets);
    if (parsed.error) {
        std::fprintf(stderr, "dovetide: %s\n%s", parsed.error->c_str(), monkeyUsageText().c_str());
        return 1;
    }
    if (parsed.options.listScenes) {
        for (const Place& p : places()) {
            std::printf("%s\n", p.name.c_str());
        }
        return 0;
    }
    if (parsed.options.program.help) {
        std::printf("%s", monkeyUsageText().c_str());
        return 0;
    }
    return runMonkey(parsed.options);
}

}  // namespace host
