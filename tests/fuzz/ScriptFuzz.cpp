// Runner scripts: a bad line is refused with a message, and a line that is
// accepted carries what the runner takes from it without further checks.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "runner/ScriptParser.h"

namespace {

using Kind = host::Command::Kind;

// An empty list counts as finite; how many numbers a command needs is checked by its kind.
bool finite(const host::Command& c) {
    for (double n : c.numbers) {
        if (!std::isfinite(n)) {
            return false;
        }
    }
    return true;
}

// The runner turns seconds into a whole count of frames.
bool framesFit(double seconds) { return seconds >= 0.0 && seconds * 60.0 < 9.0e18; }

// Checks for each kind what the runner relies on. The count is tested before any number is
// indexed, so a short list fails the check instead of being read past its end.
void checkCommand(const host::Command& c) {
    fuzz::check(finite(c), "numbers are finite");
    switch (c.kind) {
        case Kind::Wait:
            // framesFit keeps the frame count below 9.0e18, which fits a signed 64-bit integer: 2
            // seconds make 120 frames, while 1.0e18 seconds would make 6.0e19 and fail.
            fuzz::check(c.numbers.size() == 1 && framesFit(c.numbers[0]), "wait has one time the runner can count");
            break;
        case Kind::Tap: fuzz::check(c.numbers.size() == 2, "tap has two numbers"); break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            fuzz::check(c.numbers.size() == 2 && c.touchId >= 0, "a touch has two numbers and an id >= 0");
            break;
        case Kind::Drag:
            // The fifth number is the drag's time in seconds and has the same bound as a wait.
            fuzz::check(c.numbers.size() == 5 && framesFit(c.numbers[4]), "drag has five numbers and a countable time");
            break;
        case Kind::Shot:
        case Kind::Dump:
            // The emptiness test comes first because front() needs a character. "shot1" passes;
            // "a/b", "..", and ".x" fail.
            fuzz::check(!c.name.empty() && c.name.find('/') == std::string::npos && c.name.front() != '.',
                        "an output name stays in the output folder");
            break;
        case Kind::Pref:
            fuzz::check(!c.name.empty(), "pref has a key");
            // The conversions the runner makes.
            try {
                // Only an exception counts as a failure here: std::stoi throws when the text has
                // no leading number or the number does not fit an int.
                if (c.prefType == "int") {
                    (void)std::stoi(c.text);
                } else if (c.prefType == "float") {
                    double value = 0.0;
                    // from_chars reports errors by value instead of throwing, so each is tested.
                    // "1.5x" stops before the x and fails, and "1e39" fits a double but exceeds
                    // the largest float. NaN fails the range comparison too.
                    const auto [end, ec] = std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
                    fuzz::check(ec == std::errc() && end == c.text.data() + c.text.size() &&
                                    std::fabs(value) <= std::numeric_limits<float>::max(),
                                "an accepted float is a number within a float's range");
                } else {
                    // Any type other than the four named in this chain fails, an empty one
                    // included.
                    fuzz::check(c.prefType == "bool" || c.prefType == "string", "pref has a known type");
                }
            } catch (const std::exception&) {
                fuzz::fail("an accepted pref value converts without throwing");
            }
            break;
        case Kind::ExpectScene:
        case Kind::ExpectHost: fuzz::check(!c.name.empty(), "an expectation names what it expects"); break;
        case Kind::Back:
        case Kind::Type: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::ParseResult parsed = host::parseScript(text, "fuzz.script");
    if (!parsed) {
        // rfind with position 0 tests only the start of the message, so the file name must come
        // first.
        fuzz::check(parsed.error->rfind("fuzz.script:", 0) == 0, "an error names the file");
        return 0;
    }
    int lastLine = 0;
    for (const host::Command& c : parsed.script.commands) {
        // The comparison is strict and starts from 0, so line numbers begin at 1 or later and two
        // commands cannot share a line.
        fuzz::check(c.line > lastLine, "lines come in order");
        lastLine = c.line;
        checkCommand(c);
    }
    return 0;
}
