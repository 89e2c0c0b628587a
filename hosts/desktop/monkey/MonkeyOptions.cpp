/*
 * Splits an argument list into the monkey's own options and the rest. The loop takes out and
 * checks the monkey's words, then parseCommandLine judges what is left and its result becomes
 * options.program, with the monkey's seed put in. The first problem found ends the parse and comes
 * back as text in error, with options only partly filled, so a caller has to look at error first.
 */
#include "monkey/MonkeyOptions.h"

#include <algorithm>
#include <charconv>

namespace host {
namespace {

template <class T>
bool parseWhole(const std::string& text, T& out) {
    // from_chars skips no blanks and takes no plus sign, and the end test refuses leftovers: "12"
    // passes, "12x", " 12" and "" fail. A number too large for T fails too, as does "-1" for the
    // unsigned seed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr long kMaxEvents = 100000000;

}  // namespace

bool isMonkeyCommandLine(const std::vector<std::string>& args) {
    // Either word in any position is enough, so a misplaced --list-scenes still reaches the
    // monkey's parser and gets its error message.
    return std::find(args.begin(), args.end(), "--monkey") != args.end() ||
           std::find(args.begin(), args.end(), "--list-scenes") != args.end();
}

std::string monkeyUsageText() {
    return "usage: dovetide --headless --monkey SEED --events N [--start SCENE] [--budget N] [--revisit] [--soak]\n"
           "                [--out DIR] [other options]\n"
           "       dovetide --list-scenes\n"
           "  --monkey SEED           seeded random input: taps, drags, long presses, two fingers, back keys\n"
           "  --events N              how many input events to send (1 to 100000000)\n"
           "  --start SCENE           start in a scene: 'level N', 'dish N' or a name from --list-scenes\n"
           "  --budget N              events in one visit of a scene before leaving it for the scene visited\n"
           "                          least (default 1000; 0: never leave)\n"
           "  --revisit               leave the --start scene after the budget and come back to it, repeatedly\n"
           "  --soak                  print resident and texture memory every 10,000 events and their growth\n"
           "  --list-scenes           the scenes a session is meant to reach, one a line\n";
}

MonkeyCommandLine parseMonkeyCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets) {
    MonkeyCommandLine r;
    MonkeyOptions& o = r.options;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    // In company with other arguments the word falls to the loop below, which refuses it.
    if (args.size() == 1 && args[0] == "--list-scenes") {
        o.listScenes = true;
        return r;
    }
    bool haveSeed = false;
    bool haveEvents = false;
    // The host's own parser checks the rest; the script it insists on is a stand-in.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--monkey" || arg == "--events" || arg == "--budget" || arg == "--start";
        // This check keeps each args[++i] below inside the list.
        if (takesValue && i + 1 >= args.size()) {
            return fail(arg + " needs a value");
        }
        if (arg == "--monkey") {
            const std::string& v = args[++i];
            if (!parseWhole(v, o.seed)) {
                return fail("--monkey: '" + v + "' is not a whole number from 0 to 4294967295");
            }
            haveSeed = true;
        } else if (arg == "--events" || arg == "--budget") {
            const std::string& v = args[++i];
            // One branch serves both options, with different lower bounds: a budget of 0 is valid
            // and means never leave, while 0 events is an error.
            long& into = arg == "--events" ? o.events : o.budget;
            const long least = arg == "--events" ? 1 : 0;
            if (!parseWhole(v, into) || into < least || into > kMaxEvents) {
                return fail(arg + ": '" + v + "' is not a whole number from " + std::to_string(least) + " to " +
                            std::to_string(kMaxEvents));
            }
            // The || keeps the flag set when --budget comes after --events.
            haveEvents = haveEvents || arg == "--events";
        } else if (arg == "--start") {
            std::vector<std::string> words{args[++i]};
            // These two names take a second word: `--start level 12` looks up {"level", "12"} and
            // stores "level 12" in startWords. At the end of the list the single word goes to
            // findPlace alone.
            if ((words[0] == "level" || words[0] == "dish") && i + 1 < args.size()) {
                words.push_back(args[++i]);
            }
            const PlaceLookup found = findPlace(words);
            if (found.error) {
                return fail(*found.error);
            }
            o.start = found.place;
            o.startWords = words.size() == 2 ? words[0] + " " + words[1] : words[0];
        } else if (arg == "--revisit") {
            o.revisit = true;
        } else if (arg == "--soak") {
            o.soak = true;
        } else if (arg == "--list-scenes") {
            return fail("--list-scenes goes alone");
        } else if (arg == "--seed" || arg == "--script") {
            return fail(arg + " does not go with --monkey (the monkey's seed seeds everything)");
        } else {
            rest.push_back(arg);
        }
    }
    if (!haveSeed || !haveEvents) {
        return fail("--monkey needs both SEED and --events N");
    }
    // Without a start scene there is no home to return to, and a budget of 0 would never send the
    // monkey away from it.
    if (o.revisit && (o.start == nullptr || o.budget == 0)) {
        return fail("--revisit needs --start and a budget above 0");
    }
    if (std::find(rest.begin(), rest.end(), "--headless") == rest.end()) {
        return fail("--monkey goes with --headless");
    }
    rest.insert(rest.end(), {"--script", "-"});
    CommandLineResult parsed = parseCommandLine(rest, defaultAssets);
    if (parsed.error) {
        return fail(*parsed.error);
    }
    o.program = std::move(parsed.options);
    // The placeholder has served its purpose once parsing succeeds, so it must not stay behind as
    // a script to run.
    o.program.script.clear();
    o.program.seed = o.seed;
    return r;
}

}  // namespace host
