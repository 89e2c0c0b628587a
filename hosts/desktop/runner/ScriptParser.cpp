/*
 * Turns script text into a list of checked commands. parseScript() cuts the text into lines, looks
 * the first word up in the table of forms, and lets a LineParser fill one Command from the rest of
 * the line; the first bad line ends the parse. Inside, the pieces are string_views into the
 * caller's text, but a Command holds its own strings, so the result outlives that text. The runner
 * relies on the checks made here: it indexes `numbers` and converts preference values without
 * testing them again.
 */
#include "runner/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace host {
namespace {

using Kind = Command::Kind;

// The runner counts a time in whole frames; a day is far past any tour.
constexpr double kMaxSeconds = 86400.0;

// The carriage return counts as a blank, so lines ending in CR LF parse like those ending in LF.
// The newline is not listed because parseScript() has already split on it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The first word, and what follows it with the blanks between them dropped.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // Expects text without leading blanks: with one, the first word would come back empty. "tap 10
    // 20" gives "tap" and "10 20"; a lone word gives an empty rest.
    std::size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) {
        ++end;
    }
    return {s.substr(0, end), trim(s.substr(end))};
}

// A "#" at the start or after a blank begins a comment.
std::string_view cutComment(std::string_view s) {
    // "10 20 # note" becomes "10 20", while "a#b" is kept whole because no blank stands before the
    // "#".
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && (i == 0 || isBlank(s[i - 1]))) {
            return trim(s.substr(0, i));
        }
    }
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    // Trimming before each test means trailing blanks end the loop instead of adding an empty
    // word, so no word in the result is empty.
    while (!(s = trim(s)).empty()) {
        auto [word, rest] = splitWord(s);
        out.push_back(word);
        s = rest;
    }
    return out;
}

// What a command word stands for: the kind to store, and the usage line quoted in messages when
// the arguments don't fit.
struct Form {
    Kind kind;
    const char* usage;
};

const std::map<std::string_view, Form>& forms() {
    // Built on the first call and kept for the whole run. The keys view string literals, so they
    // stay valid as long as the table does.
    static const std::map<std::string_view, Form> table = {
        {"wait", {Kind::Wait, "wait S"}},
        {"tap", {Kind::Tap, "tap X Y"}},
        {"down", {Kind::Down, "down X Y [ID]"}},
        {"move", {Kind::Move, "move X Y [ID]"}},
        {"up", {Kind::Up, "up X Y [ID]"}},
        {"drag", {Kind::Drag, "drag X1 Y1 X2 Y2 S"}},
        {"pinch", {Kind::Pinch, "pinch CX CY D1 D2 S"}},
        {"back", {Kind::Back, "back"}},
        {"type", {Kind::Type, "type TEXT"}},
        {"shot", {Kind::Shot, "shot NAME"}},
        {"dump", {Kind::Dump, "dump NAME"}},
        {"pref", {Kind::Pref, "pref KEY bool|int|float|string VALUE"}},
        {"expect-scene", {Kind::ExpectScene, "expect-scene CLASS"}},
        {"expect-host", {Kind::ExpectHost, "expect-host METHOD [ARG]"}},
        {"expect-warning", {Kind::ExpectWarning, "expect-warning TEXT"}},
    };
    return table;
}

// Checks one line and fills `out` as it goes. It keeps views and references only, so the line, the
// form and the command must outlive it; parseScript() uses it as a temporary within one statement.
// After a failure `out` may be partly filled and is to be dropped.
class LineParser {
public:
    LineParser(std::string_view word, std::string_view rest, const Form& form, Command& out)
        : word_(word), rest_(rest), form_(form), out_(out) {}

    // Empty when the line is good, else what is wrong with it.
    std::string parse() {
        switch (form_.kind) {
            case Kind::Type:
            case Kind::ExpectWarning:
                // Free text keeps any "#" in it, so no comment can follow on these lines.
                if (rest_.empty()) {
                    return usage();
                }
                out_.text = std::string(rest_);
                return {};
            case Kind::ExpectHost: {
                auto [method, arg] = splitWord(rest_);
                if (method.empty()) {
                    return usage();
                }
                // `expect-host open a b` gives the name "open" and the one argument "a b". Without
                // an argument hasArg stays false, which the runner takes as "whatever the argument
                // was".
                out_.name = std::string(method);
                out_.hasArg = !arg.empty();
                out_.text = std::string(arg);
                return {};
            }
            case Kind::Pref: return parsePref();
            default: return parseFixed();
        }
    }

private:
    std::string usage() const { return "expected \"" + std::string(form_.usage) + "\""; }

    std::string parseFixed() {
        const std::vector<std::string_view> args = words(cutComment(rest_));
        // Has to pass before numbers() or args[i] is used, since those index the words without a
        // check of their own. The || chains below keep that order by stopping at the first
        // message.
        auto count = [&](std::size_t lo, std::size_t hi) -> std::string {
            if (args.size() < lo || args.size() > hi) {
                return usage() + ", found " + std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s");
            }
            return {};
        };
        std::string why;
        switch (form_.kind) {
            case Kind::Wait:
                if (!(why = count(1, 1)).empty() || !(why = numbers(args, 1)).empty()) {
                    return why;
                }
                return seconds("wait", out_.numbers[0]);
            case Kind::Tap: return !(why = count(2, 2)).empty() ? why : numbers(args, 2);
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                if (!(why = count(2, 3)).empty() || !(why = numbers(args, 2)).empty()) {
                    return why;
                }
                // Without a third word the id stays at the 0 that Command starts with.
                return args.size() == 3 ? touchId(args[2]) : "";
            case Kind::Drag:
                if (!(why = count(5, 5)).empty() || !(why = numbers(args, 5)).empty()) {
                    return why;
                }
                return seconds("drag", out_.numbers[4]);
            case Kind::Pinch:
                if (!(why = count(5, 5)).empty() || !(why = numbers(args, 5)).empty()) {
                    return why;
                }
                // Zero is allowed: both fingers then share the centre point.
                if (out_.numbers[2] < 0 || out_.numbers[3] < 0) {
                    return "pinch: a distance cannot be negative";
                }
                return seconds("pinch", out_.numbers[4]);
            case Kind::Back: return count(0, 0);
            case Kind::Shot:
            case Kind::Dump:
                if (!(why = count(1, 1)).empty()) {
                    return why;
                }
                out_.name = std::string(args[0]);
                return fileName(args[0]);
            case Kind::ExpectScene:
                if (!(why = count(1, 1)).empty()) {
                    return why;
                }
                out_.name = std::string(args[0]);
                return {};
            default: return usage();
        }
    }

    // Both ends are allowed: 0 and 86400 pass, 86400.5 does not. The upper bound also keeps the
    // runner's frame count small, at most 86400 * 60 = 5184000.
    static std::string seconds(const char* command, double s) {
        if (s < 0) {
            return std::string(command) + ": a time cannot be negative";
        }
        return s > kMaxSeconds ? std::string(command) + ": a time cannot be over 86400 s" : "";
    }

    std::string parsePref() {
        auto [key, afterKey] = splitWord(rest_);
        auto [type, value] = splitWord(afterKey);
        if (key.empty() || type.empty()) {
            return usage();
        }
        out_.name = std::string(key);
        out_.prefType = std::string(type);
        // A string may be empty: `pref name string` stores "". The other types need exactly one
        // word once a comment is cut off.
        if (type == "string") {
            out_.text = std::string(value);  // taken whole: colours start with "#"
            return {};
        }
        const std::vector<std::string_view> v = words(cutComment(value));
        if (v.size() != 1) {
            return usage();
        }
        out_.text = std::string(v[0]);
        if (type == "bool") {
            return v[0] == "true" || v[0] == "false" || v[0] == "1" || v[0] == "0"
                       ? ""
                       : "pref: '" + out_.text + "' is not a bool (true, false, 1 or 0)";
        }
        if (type == "int") {
            int n = 0;
            // This takes only what fits an int, so the runner's std::stoi on the same text cannot
            // throw. "3.5" stops at the point and is refused.
            auto [end, ec] = std::from_chars(v[0].data(), v[0].data() + v[0].size(), n);
            return ec == std::errc() && end == v[0].data() + v[0].size() ? ""
                                                                         : "pref: '" + out_.text + "' is not an int";
        }
        if (type == "float") {
            double d = 0;
            if (!number(v[0], d)) {
                return "pref: '" + out_.text + "' is not a number";
            }
            // The value is read as a double and then held against the float range: 1e39 is refused
            // here, while 1e-50 passes and shrinks to zero when the runner narrows it.
            return std::fabs(d) <= std::numeric_limits<float>::max() ? ""
                                                                     : "pref: '" + out_.text + "' is beyond a float";
        }
        return "pref: unknown type '" + out_.prefType + "' (bool, int, float or string)";
    }

    // The whole token must be used up, and the "inf" and "nan" that from_chars accepts are turned
    // away, so the runner gets finite coordinates and times.
    static bool number(std::string_view token, double& out) {
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
        return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
    }

    // Appends the first n words to out_.numbers, in the order the runner indexes them. `args` must
    // hold at least n words.
    std::string numbers(const std::vector<std::string_view>& args, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            double d = 0;
            if (!number(args[i], d)) {
                return std::string(word_) + ": '" + std::string(args[i]) + "' is not a number";
            }
            out_.numbers.push_back(d);
        }
        return {};
    }

    std::string touchId(std::string_view token) {
        int id = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), id);
        // from_chars reads "-1" as a valid int, so the sign needs its own test.
        if (ec != std::errc() || end != token.data() + token.size() || id < 0) {
            return std::string(word_) + ": touch id '" + std::string(token) + "' is not a whole number >= 0";
        }
        out_.touchId = id;
        return {};
    }

    // Output names stay inside the output folder and are whole file names: a
    // NUL or another control character would cut or garble the name.
    std::string fileName(std::string_view name) const {
        // front() is fine here because words() gives no empty word. Refusing a leading dot rules
        // out ".." as well as hidden files.
        bool ok = name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
                  name.front() != '.';
        std::string shown;
        for (const char c : name) {
            // Where char is signed, the bytes of UTF-8 letters are negative and would pass for
            // control characters without this cast.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                ok = false;
                char escaped[8];
                // Shown as text, so the message stays readable: byte 0x1b becomes the four
                // characters \x1b, which fit the buffer with their NUL.
                std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
                shown += escaped;
            } else {
                shown += c;
            }
        }
        return ok ? "" : std::string(word_) + ": '" + shown + "' is not a plain file name";
    }

    std::string_view word_;
    std::string_view rest_;
    const Form& form_;
    Command& out_;
};

}  // namespace

ParseResult parseScript(std::string_view text, const std::string& fileName) {
    ParseResult result;
    result.script.fileName = fileName;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t nl = text.find('\n');
        // With no newline left, nl is npos and substr() takes the rest, so a last line without a
        // newline counts too. A newline at the very end adds no extra line.
        const std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);

        const std::string_view line = trim(raw);
        // Skipped lines have been counted already, so the numbers in messages match the file.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto [word, rest] = splitWord(line);
        const auto form = forms().find(word);
        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        if (form == forms().end()) {
            result.error = where + "unknown command '" + std::string(word) + "'";
            return result;
        }
        Command command;
        command.kind = form->second.kind;
        command.line = lineNo;
        // On a bad line the commands before it stay in the result, but the script is unusable:
        // `error` is what tells, through the result's operator bool.
        if (std::string why = LineParser(word, rest, form->second, command).parse(); !why.empty()) {
            result.error = where + why;
            return result;
        }
        result.script.commands.push_back(std::move(command));
    }
    return result;
}

ParseResult loadScript(const std::string& path) {
    // Binary mode leaves the bytes as they are on each platform; carriage returns are dropped
    // later as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult result;
        result.script.fileName = path;
        result.error = path + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives a script with no commands, not an error. The temporary string lives
    // until parseScript() returns, which is long enough because commands copy their text.
    return parseScript(text.str(), path);
}

}  // namespace host
