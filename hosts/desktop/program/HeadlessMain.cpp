#include "program/HeadlessMain.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "activity/HostActivity.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/HeadlessView.h"
#include "program/Startup.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Only makes up a name; runHeadless creates the folder. Two random numbers make a clash between
// runs unlikely.
std::string freshTempDir() {
    std::random_device rd;
    return (fs::temp_directory_path() / ("dovetide-run-" + std::to_string(rd()) + std::to_string(rd()))).string();
}

}  // namespace

int runHeadless(const ProgramOptions& o) {
    // A bad script stops the run before the game starts.
    ParseResult parsed = loadScript(o.script);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", parsed.error->c_str());
        return 1;
    }
    const fs::path out = o.outDir.empty() ? fs::path(freshTempDir()) : fs::path(o.outDir);
    std::error_code ec;
    // Only the writable folder is cleared, so a reused output folder starts without the saved
    // files of the last run while its other contents stay. The check below sees the result of
    // create_directories alone, which overwrites ec.
    fs::remove_all(out / "writable", ec);
    fs::create_directories(out / "writable", ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot be created: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    // Seeded before startGame, so that random draws made during startup repeat as well.
    if (o.seed) {
        engine::Random::seed(*o.seed);
    }
    engine::RecordingAudioBackend& audio = engine::installRecordingAudio();
    engine::RecordingUrlOpener& urls = engine::UrlOpener::instance().useRecording();
    engine::HttpClient::instance().useCurlLoopbackOnly();

    StartupPlan plan;
    plan.memoryPreferences = true;
    plan.assets = o.assets;
    plan.writable = (out / "writable").string() + "/";
    plan.hostPrefs = o.hostPrefs;
    plan.probeUrl = o.probeUrl;
    plan.host.rewardDelay = o.rewardDelay;
    plan.host.permissionGiven = o.permissionGiven;
    plan.host.galleryDir = o.galleryDir.empty() ? (out / "gallery").string() : o.galleryDir;
    plan.host.printSpeech = o.printSpeech;
    plan.javaHost = o.javaHost;
    plan.makeView = [](const std::string&) -> engine::RenderView* { return engine::HeadlessView::create(); };

    HostActivity activity;
    // The runner keeps pointers to the activity and recorders, so the activity is declared first
    // and outlives it.
    ScriptRunner runner({out.string(), &activity, &audio, &urls});
    std::string error;
    if (!startGame(plan, activity, &error)) {
        std::fprintf(stderr, "dovetide: %s\n", error.c_str());
        return 1;
    }
    RunResult result = runner.run(parsed.script);
    std::fprintf(result.exitCode == 0 ? stdout : stderr, "%s\n", result.message.c_str());
    // Misuse the Java VM's JNI checks reported fails the run, whatever the script found.
    for (const std::string& complaint : javaHostComplaints()) {
        std::fprintf(stderr, "dovetide: Java VM: %s\n", complaint.c_str());
        // The script's message is already printed by now, so a run can report success on stdout
        // and still exit with 1.
        result.exitCode = 1;
    }
    return result.exitCode;
}

}  // namespace host
