#pragma once
// The command line of a monkey session: --monkey SEED --events N on top of
// the headless program's own options (--seed and --script do not apply),
// where it starts, how long it stays in a scene and whether it samples memory.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monkey/Places.h"
#include "runner/CommandLine.h"

namespace host {

struct MonkeyOptions {
    std::uint32_t seed = 0;
    long events = 0;
    // Where the session starts (nullptr: at start-up, the splash).
    const Place* start = nullptr;
    // The words --start was given, for the replay line.
    std::string startWords;
    // Events in one visit of a scene before the monkey leaves it (0: never).
    long budget = 1000;
    // Leave the start scene after the budget and come back to it, again and again.
    bool revisit = false;
    // Resident and texture memory every 10,000 events, and their growth.
    bool soak = false;
    // Only list the scenes --start takes, one a line.
    bool listScenes = false;
    ProgramOptions program;  // assets, host preferences, --out, ...
};

struct MonkeyCommandLine {
    MonkeyOptions options;
    std::optional<std::string> error;
};

// True when the arguments ask for a monkey session (or its scene list).
bool isMonkeyCommandLine(const std::vector<std::string>& args);
MonkeyCommandLine parseMonkeyCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets);
std::string monkeyUsageText();

}  // namespace host
