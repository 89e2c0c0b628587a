// Whole-process figures: start-up to the first rendered frame of the game
// against bare programs that open the same GL context, and the peak resident
// memory of each level's tour. Runs are interleaved so that the machine's
// load falls on all programs alike; each figure is the median of its runs.
//
// bench_startup [--runs N] [--tour-runs N]
// Prints one JSON object a line:
//   {"kind":"startup","program":NAME,"wall_s":S,"cpu_s":S,"peak_rss_mib":M,"runs":N}
//   {"kind":"tour","tour":NAME,"wall_s":S,"cpu_s":S,"peak_rss_mib":M,"runs":N}
// (cpu_s: user and system time of all the process's threads).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn below, so the
// variables main sets with setenv reach the children.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// One thing to measure: name goes into the printed line, and argv starts with the path of the
// executable, as runOnce hands argv[0] to posix_spawn.
struct Program {
    std::string name;
    std::vector<std::string> argv;
};

// The figures of one run. A program that could not be started leaves the defaults, zeros with ok
// false.
struct Sample {
    double wall = 0.0;
    double cpu = 0.0;  // user and system, every thread
    double peakMib = 0.0;
    bool ok = false;
};

// Starts one child, waits for it and takes its figures from the kernel's accounting. argv must not
// be empty, since its first string is the executable, and no PATH search is made.
Sample runOnce(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // These pointers borrow the strings in argv, which outlive the spawn. The const_cast is
        // there because posix_spawn takes char* const[], though it leaves the text alone.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams of the child are dropped, so that nothing it prints can mix with the
    // JSON lines on our stdout.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Sample sample;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return sample;
    }
    int status = 0;
    // wait4 reports the usage of this one child. getrusage with RUSAGE_CHILDREN would add up the
    // times of all children so far and give the largest peak among them.
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.peakMib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    // Example: tv_sec 1 and tv_usec 250000 give 1.25.
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    sample.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // A child ended by a signal has no exit status, so WIFEXITED must be asked first.
    sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return sample;
}

// Takes a copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2; {1, 2, 3, 10} gives
// (2 + 3) / 2 = 2.5.
double median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// Runs every program `runs` times, round by round; prints a line per program.
void measure(const char* kind, const char* key, const std::vector<Program>& programs, int runs) {
    std::vector<std::vector<double>> walls(programs.size());
    std::vector<std::vector<double>> cpus(programs.size());
    std::vector<std::vector<double>> peaks(programs.size());
    std::vector<bool> failed(programs.size(), false);
    for (int round = 0; round < runs; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const Sample s = runOnce(programs[i].argv);
            // One bad run marks the program for good. Its sample still goes into the medians, so
            // the "failed" field tells a reader to distrust the line.
            failed[i] = failed[i] || !s.ok;
            walls[i].push_back(s.wall);
            cpus[i].push_back(s.cpu);
            peaks[i].push_back(s.peakMib);
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        // Names are printed without JSON escaping, so they must hold no quotes or backslashes.
        std::printf(
            "{\"kind\":\"%s\",\"%s\":\"%s\",\"wall_s\":%.4f,\"cpu_s\":%.4f,\"peak_rss_mib\":%.1f,\"runs\":%d%s}\n",
            kind, key, programs[i].name.c_str(), median(walls[i]), median(cpus[i]), median(peaks[i]), runs,
            failed[i] ? ",\"failed\":true" : "");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
    int tourRuns = 3;
    // Options are read in pairs; an unknown pair is skipped and a last word without a value is
    // ignored. atoi gives 0 for text that is no number, which becomes 1 run here and no tours at
    // all for --tour-runs.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--tour-runs") == 0) {
            tourRuns = std::max(0, std::atoi(argv[i + 1]));
        }
    }
    // Must come before the first measure call, because the children get the environment as it
    // stands when they are spawned.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps two benches running at once from sharing an output folder.
    const fs::path out = fs::temp_directory_path() / ("dovetide-bench-startup-" + std::to_string(getpid()));
    const std::string game = DOVETIDE_GAME;
    const std::string source = DOVETIDE_SOURCE_DIR;

    measure("startup", "program",
            {
                {"bare_context", {DOVETIDE_BARE}},
                {"bare_context_with_game_libraries", {DOVETIDE_BARE_LINKED}},
                {"bare_context_with_game_libraries_one_quad", {DOVETIDE_BARE_LINKED, "--quad"}},
                {"game_first_frame",
                 {game, "--headless", "--script", source + "/bench/startup/first_frame.txt", "--out",
                  (out / "first").string()}},
            },
            runs);

    std::vector<Program> tours;
    // Throws if the folder is missing; the startup lines are already printed and flushed by then.
    for (const auto& entry : fs::directory_iterator(source + "/tests/tours")) {
        const std::string name = entry.path().stem().string();
        // rfind with position 0 can match only at the start, so this is a prefix test: level3.tour
        // is taken, menu.tour is not.
        if (entry.path().extension() == ".tour" && name.rfind("level", 0) == 0) {
            std::vector<std::string> argv = {game,    "--headless",          "--script", entry.path().string(),
                                             "--out", (out / name).string(), "--seed",   "1"};
            // A tour may ask for a fixture asset folder, as ctest plays it.
            std::ifstream lines(entry.path());
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("# assets: ", 0) == 0) {
                    // The prefix is 10 characters long, so "# assets: small" adds --assets with
                    // the folder tests/assets/small. Only the first such line counts.
                    argv.insert(argv.end(), {"--assets", source + "/tests/assets/" + line.substr(10)});
                    break;
                }
            }
            tours.push_back({name, argv});
        }
    }
    // A directory is listed in no fixed order. Sorting by text makes the output repeatable, with
    // level10 ahead of level2.
    std::sort(tours.begin(), tours.end(), [](const Program& a, const Program& b) { return a.name < b.name; });
    if (tourRuns > 0) {
        measure("tour", "tour", tours, tourRuns);
    }
    // With an error code, a failed clean-up does not throw after the results are out.
    std::error_code ec;
    fs::remove_all(out, ec);
    return 0;
}
