/*
 * Turns the argument list into a ProgramOptions value in one pass from left to right, then refuses
 * combinations that make no sense together. The first problem ends the parse with its message in
 * `error`; the options may be half filled by then, so `error` has to be looked at first. An option
 * given twice keeps the later value.
 */
#include "runner/CommandLine.h"

#include <charconv>
#include <cmath>

namespace host {
namespace {

// from_chars stops at the first character it cannot use, so success also needs `end` to reach the
// end of the text: "12x" stops at the x and is refused. A leading blank or plus sign is refused
// too, and a value too large for T is an error, not a wrapped number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string usageText() {
    // The defaults named here are plain text: the 1 second for --reward-delay repeats the initial
    // value in ProgramOptions and has to change with it.
    return "usage: dovetide [options]\n"
           "  --assets DIR            asset folder (default: the repository's assets/)\n"
           "  --host-prefs FILE       JSON object of preferences the host writes before launch\n"
           "  --reward-delay S|never  seconds of game time a rewarded video takes (default 1)\n"
           "  --refuse-permission     the host refuses the picture permission\n"
           "  --gallery DIR           where saved pictures are copied\n"
           "  --quiet-speech          do not print spoken texts\n"
           "  --probe-url URL         where the cross-promotion connectivity probe goes\n"
           "  --java-host             the host activity is the Java stand-in, called through JNI\n"
           "  --headless              run a script without a window:\n"
           "      --script FILE       the script to run (required)\n"
           "      --out DIR           output folder: shots, dumps, events.jsonl\n"
           "      --seed N            seed of the random source\n"
           "  --help                  this text\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets) {
    CommandLineResult r;
    ProgramOptions& o = r.options;
    o.assets = defaultAssets;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value, so the loop's own step then goes past both. A missing or empty
        // next argument leaves `i` and `into` as they were.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--refuse-permission") {
            o.permissionGiven = false;
        } else if (arg == "--quiet-speech") {
            o.printSpeech = false;
        } else if (arg == "--java-host") {
            o.javaHost = true;
        } else if (arg == "--script" || arg == "--out" || arg == "--assets" || arg == "--host-prefs" ||
                   arg == "--gallery" || arg == "--seed" || arg == "--reward-delay" || arg == "--probe-url") {
            if (!value(v)) {
                return fail(arg + " needs a value");
            }
            if (arg == "--script") {
                o.script = v;
            } else if (arg == "--out") {
                o.outDir = v;
            } else if (arg == "--assets") {
                o.assets = v;
            } else if (arg == "--host-prefs") {
                o.hostPrefs = v;
            } else if (arg == "--gallery") {
                o.galleryDir = v;
            } else if (arg == "--probe-url") {
                o.probeUrl = v;
            } else if (arg == "--seed") {
                std::uint32_t seed = 0;
                if (!parseNumber(v, seed)) {
                    return fail("--seed: '" + v + "' is not a whole number from 0 to 4294967295");
                }
                o.seed = seed;
            } else {
                double delay = 0;
                // from_chars also reads "inf" and "nan" as doubles, hence the isfinite test; an
                // endless delay is spelled "never" and empties the optional.
                if (v == "never") {
                    o.rewardDelay.reset();
                } else if (parseNumber(v, delay) && std::isfinite(delay) && delay >= 0) {
                    o.rewardDelay = delay;
                } else {
                    return fail("--reward-delay: '" + v + "' is not a number of seconds >= 0 or 'never'");
                }
            }
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // --help lifts this demand: `--headless --help` parses without a script.
    if (o.headless && o.script.empty() && !o.help) {
        return fail("--headless needs --script FILE");
    }
    // The seed is tested for presence, not value, so `--seed 0` without --headless is refused as
    // well.
    if (!o.headless && (!o.script.empty() || !o.outDir.empty() || o.seed)) {
        return fail("--script, --out and --seed go with --headless");
    }
    return r;
}

}  // namespace host
