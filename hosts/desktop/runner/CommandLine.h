#pragma once
// The options of the dovetide program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ProgramOptions {
    bool headless = false;
    bool help = false;
    std::string script;
    std::string outDir;
    std::optional<std::uint32_t> seed;
    std::string assets;                       // the asset folder
    std::string hostPrefs;                    // JSON file of preferences the activity writes first
    std::optional<double> rewardDelay = 1.0;  // empty: a rewarded video never finishes
    bool permissionGiven = true;
    std::string galleryDir;  // empty: the default for the mode
    bool printSpeech = true;
    std::string probeUrl;   // empty: the game's default connectivity probe
    bool javaHost = false;  // the host activity is the Java stand-in in a JVM
};

struct CommandLineResult {
    ProgramOptions options;
    std::optional<std::string> error;
};

// `defaultAssets` is the asset folder when --assets is not given.
CommandLineResult parseCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets);
std::string usageText();

}  // namespace host
