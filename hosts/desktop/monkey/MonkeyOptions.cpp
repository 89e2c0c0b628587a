#include "monkey/MonkeyOptions.h"

#include <algorithm>
#include <charconv>

namespace host {
namespace {

template <class T>
bool parseWhole(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool isMonkeyCommandLine(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--monkey") != args.end();
}

std::string monkeyUsageText() {
    return "usage: dovetide --headless --monkey SEED --events N [--out DIR] [other options]\n"
           "  --monkey SEED           seeded random input: taps, drags, long presses, two fingers, back keys\n"
           "  --events N              how many input events to send (1 to 100000000)\n";
}

MonkeyCommandLine parseMonkeyCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets) {
    MonkeyCommandLine r;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    bool haveSeed = false;
    bool haveEvents = false;
    // The host's own parser checks the rest; the script it insists on is a stand-in.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--monkey" || arg == "--events") {
            if (i + 1 >= args.size()) {
                return fail(arg + " needs a value");
            }
            const std::string& v = args[++i];
            if (arg == "--monkey") {
                if (!parseWhole(v, r.options.seed)) {
                    return fail("--monkey: '" + v + "' is not a whole number from 0 to 4294967295");
                }
                haveSeed = true;
            } else {
                if (!parseWhole(v, r.options.events) || r.options.events < 1 || r.options.events > 100000000) {
                    return fail("--events: '" + v + "' is not a whole number from 1 to 100000000");
                }
                haveEvents = true;
            }
        } else if (arg == "--seed" || arg == "--script") {
            return fail(arg + " does not go with --monkey (the monkey's seed seeds everything)");
        } else {
            rest.push_back(arg);
        }
    }
    if (!haveSeed || !haveEvents) {
        return fail("--monkey needs both SEED and --events N");
    }
    if (std::find(rest.begin(), rest.end(), "--headless") == rest.end()) {
        return fail("--monkey goes with --headless");
    }
    rest.insert(rest.end(), {"--script", "-"});
    CommandLineResult parsed = parseCommandLine(rest, defaultAssets);
    if (parsed.error) {
        return fail(*parsed.error);
    }
    r.options.program = std::move(parsed.options);
    r.options.program.script.clear();
    r.options.program.seed = r.options.seed;
    return r;
}

}  // namespace host
