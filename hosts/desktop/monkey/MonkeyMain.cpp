#include "monkey/MonkeyMain.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "activity/HostActivity.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/HeadlessView.h"
#include "monkey/CrashReport.h"
#include "monkey/MonkeySession.h"
#include "program/Startup.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::chrono::milliseconds kHangLimit{5000};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "(none)" : out;
}

}  // namespace

int runMonkey(const MonkeyOptions& m) {
    const ProgramOptions& o = m.program;
    std::random_device rd;
    const fs::path out = o.outDir.empty() ? fs::temp_directory_path() /
                                                ("dovetide-monkey-" + std::to_string(rd()) + std::to_string(rd()))
                                          : fs::path(o.outDir);
    std::error_code ec;
    fs::remove_all(out / "writable", ec);
    fs::create_directories(out / "writable", ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot be created: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::unique_ptr<std::FILE, FileCloser> log;
    if (!o.outDir.empty()) {
        log.reset(std::fopen((out / "monkey.log").string().c_str(), "w"));
        if (log) {
            // Line by line, so a crash keeps the events before it.
            std::setvbuf(log.get(), nullptr, _IOLBF, 0);
        }
    }

    std::printf("monkey: seed %u, %ld events\n", m.seed, m.events);
    std::fflush(stdout);
    CrashReport::install(m.seed);
    engine::Random::seed(m.seed);
    engine::RecordingAudioBackend& audio = engine::installRecordingAudio();
    engine::RecordingUrlOpener& urls = engine::UrlOpener::instance().useRecording();
    // Offline: every request answers "no response", the same way every run.
    engine::HttpClient::instance().useCanned();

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

    HostActivity activity;
    std::string error;
    if (!startGame(plan, activity, &error)) {
        std::fprintf(stderr, "dovetide: %s\n", error.c_str());
        return 1;
    }

    engine::Director& director = engine::Director::getInstance();
    HangWatchdog watchdog(kHangLimit);
    long sounds = 0;
    long hostCalls = 0;
    long links = 0;
    auto drainRecorders = [&] {
        // The recorders would grow for the whole session otherwise.
        sounds += static_cast<long>(audio.calls().size());
        hostCalls += static_cast<long>(activity.calls().size());
        links += static_cast<long>(urls.opened().size());
        audio.clearCalls();
        activity.clearCalls();
        urls.clear();
    };
    MonkeySession::Hooks hooks;
    hooks.frame = [&] {
        watchdog.frameStarted();
        director.mainLoop(kFrame);
        activity.update();
        watchdog.frameEnded();
        if (audio.calls().size() > 4096 || activity.calls().size() > 4096) {
            drainRecorders();
        }
    };
    hooks.ended = [&] { return director.isEnded(); };
    hooks.relaunch = [&] {
        director.reset();
        if (!startGame(plan, activity, &error)) {
            std::fprintf(stderr, "dovetide: relaunch: %s\n", error.c_str());
            return false;
        }
        return true;
    };

    MonkeySession session(m.seed, hooks, log.get());
    const bool ok = session.run(m.events);
    drainRecorders();
    const MonkeySummary& s = session.summary();
    std::printf(
        "monkey: seed %u: %ld events, %llu frames (%.1f s of game time), %d relaunches, "
        "%ld watch-video Yes taps\n",
        m.seed, s.events, s.frames, static_cast<double>(s.frames) * kFrame, s.relaunches, s.yesTaps);
    std::printf("monkey: %ld sounds, %ld host calls, %ld links opened\n", sounds, hostCalls, links);
    std::printf("monkey: scenes reached (%zu): %s\n", s.scenes.size(), joined(s.scenes).c_str());
    std::printf("monkey: layers seen (%zu): %s\n", s.layers.size(), joined(s.layers).c_str());
    std::printf("monkey: replay digest %08x\n", s.digest);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

int monkeyMain(const std::vector<std::string>& args, const std::string& defaultAssets) {
    const MonkeyCommandLine parsed = parseMonkeyCommandLine(args, defaultAssets);
    if (parsed.error) {
        std::fprintf(stderr, "dovetide: %s\n%s", parsed.error->c_str(), monkeyUsageText().c_str());
        return 1;
    }
    if (parsed.options.program.help) {
        std::printf("%s", monkeyUsageText().c_str());
        return 0;
    }
    return runMonkey(parsed.options);
}

}  // namespace host
