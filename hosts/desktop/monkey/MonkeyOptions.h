#pragma once
// The command line of a monkey session: --monkey SEED --events N on top of
// the headless program's own options (--seed and --script do not apply).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/CommandLine.h"

namespace host {

struct MonkeyOptions {
    std::uint32_t seed = 0;
    long events = 0;
    ProgramOptions program;  // assets, host preferences, --out, ...
};

struct MonkeyCommandLine {
    MonkeyOptions options;
    std::optional<std::string> error;
};

// True when the arguments ask for a monkey session.
bool isMonkeyCommandLine(const std::vector<std::string>& args);
MonkeyCommandLine parseMonkeyCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets);
std::string monkeyUsageText();

}  // namespace host
