/*
 * Loads preferences from a JSON file into a map and writes such a map back. load() reads the whole
 * file, then a streaming parse sends events to a FlatObjectReader, which fills the map directly.
 * Any failure on the way gives a warning and an empty map, not a partial one. save() builds the
 * complete text in memory before it touches the disk. Types are not recorded in the file: numbers
 * come back as int or double, so a saved float returns as a double.
 */
#include "platform/json/JsonPreferenceFile.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JsonInput.h"

namespace engine {
namespace {

constexpr const char* kTag = "Preferences";
// Numbers arrive as their text and are converted here, correctly rounded: the
// library's own conversion is a unit off in the last place for some doubles,
// so a saved double would not read back as itself.
constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag | rapidjson::kParseNumbersAsStringsFlag;
// Without this flag the writer refuses NaN and infinity; the matching read flag lets them load
// again.
constexpr unsigned kWriteFlags = rapidjson::kWriteNanAndInfFlag;

void warnIgnored(const std::string& path, const std::string& why) {
    log::warning(kTag, "ignoring " + path + " (" + why + "); it is replaced on the next flush");
}

// Whole numbers within int range are ints, every other number a double.
PreferenceValue numberFrom(std::string_view text) {
    const char* end = text.data() + text.size();
    // Any of these characters marks a fraction, an exponent, NaN or Infinity. So "7" is the int 7
    // and "7.0" a double, while "3000000000" passes this test but overflows int and ends up a
    // double below.
    if (text.find_first_of(".eEnNiI") == std::string_view::npos) {
        int n = 0;
        const auto [p, ec] = std::from_chars(text.data(), end, n);
        if (ec == std::errc() && p == end) {
            return n;
        }
    }
    // The reader only hands over valid JSON numbers, NaN and Infinity.
    double d = 0.0;
    // from_chars leaves d untouched when the number is out of range, so without the second
    // conversion it would read as 0.
    if (std::from_chars(text.data(), end, d).ec == std::errc::result_out_of_range) {
        d = std::strtod(std::string(text).c_str(), nullptr);  // the infinity or zero it rounds to
    }
    return d;
}

// Keeps the members of the top-level object. A member of no kind a
// preference has (null, an array, an object) is dropped and its key noted.
class FlatObjectReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatObjectReader> {
public:
    explicit FlatObjectReader(PreferenceMap& out) : out_(out) {}
    bool notAnObject() const { return notObject_; }
    const std::vector<std::string>& droppedKeys() const { return dropped_; }

    bool StartObject() { return enter(true); }
    bool EndObject(rapidjson::SizeType) { return --depth_, true; }
    bool StartArray() { return enter(false); }
    bool EndArray(rapidjson::SizeType) { return --depth_, true; }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        // Keys inside nested objects are skipped, so key_ keeps naming the top-level member.
        if (depth_ == 1) {
            key_.assign(s, n);
        }
        return true;
    }
    bool Bool(bool b) { return store(b); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return store(std::string(s, n)); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return store(numberFrom({s, n})); }
    // drop() records the key only at depth 1; a null deeper down belongs to a member already
    // noted.
    bool Null() { return depth_ == 0 ? refuse() : (drop(), true); }
    bool Default() { return depth_ > 0 || refuse(); }

private:
    // drop() must come before the depth rises. For {"a":{"b":1}} the outer brace enters at depth 0
    // and notes nothing, the inner one at depth 1 notes "a", and the 1 then arrives at depth 2 and
    // is passed over.
    bool enter(bool object) {
        if (depth_ == 0 && !object) {
            return refuse();
        }
        drop();
        ++depth_;
        return true;
    }
    // Returns true for values nested deeper as well, so that the parse goes on to the members
    // after them.
    bool store(PreferenceValue v) {
        if (depth_ == 0) {
            return refuse();
        }
        if (depth_ == 1) {
            out_.emplace(key_, std::move(v));  // the first of repeated keys wins
        }
        return true;
    }
    void drop() {
        if (depth_ == 1) {
            dropped_.push_back(key_);
        }
    }
    // Returning false makes the parser stop with an error; the flag lets load() give the real
    // reason.
    bool refuse() {
        notObject_ = true;
        return false;
    }

    PreferenceMap& out_;
    std::string key_;
    std::vector<std::string> dropped_;
    // 0 outside the top-level value, 1 among its members, more inside nested arrays and objects.
    int depth_ = 0;
    bool notObject_ = false;
};

// Names at most five keys, each cut to 64 bytes, to keep the log line short: seven keys give five
// names and "and 2 more".
std::string listOf(const std::vector<std::string>& keys) {
    constexpr std::size_t kNamed = 5;
    std::string text;
    for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i) {
        text += (i == 0 ? "\"" : ", \"") + keys[i].substr(0, 64) + "\"";
    }
    return keys.size() > kNamed ? text + " and " + std::to_string(keys.size() - kNamed) + " more" : text;
}

}  // namespace

JsonPreferenceFile::JsonPreferenceFile(std::string path) : path_(std::move(path)) {}

PreferenceMap JsonPreferenceFile::load() {
    PreferenceMap values;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        return values;  // a first run: nothing saved yet
    }
    if (!std::filesystem::is_regular_file(path_, ec)) {
        warnIgnored(path_, "not a file");
        return values;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in.is_open()) {
        warnIgnored(path_, "cannot be opened");
        return values;
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {  // the stream library throws on some read errors
        warnIgnored(path_, "unreadable");
        return values;
    }
    if (in.bad()) {
        warnIgnored(path_, "unreadable");
        return values;
    }

    std::vector<std::string> dropped;
    bool notObject = false;
    // May run several times on patched text, so the map is cleared and the other results
    // overwritten on each run. A number that parseTolerant turned into null shows up among the
    // dropped keys.
    const std::string why = json::parseTolerant(text, [&](std::string_view current) {
        values.clear();
        FlatObjectReader handler(values);
        const json::Attempt attempt = json::parseOnce<kParseFlags>(current, handler);
        notObject = handler.notAnObject();
        dropped = handler.droppedKeys();
        return attempt;
    });
    // Tested before why, because a refused top-level value also ends the parse with an error,
    // whose text would say less.
    if (notObject) {
        warnIgnored(path_, "not a JSON object");
        return {};
    }
    if (!why.empty()) {
        warnIgnored(path_, why);
        return {};
    }
    if (!dropped.empty()) {
        log::warning(kTag, path_ + ": dropped " + std::to_string(dropped.size()) +
                               " value(s) that are not a bool, number or string: " + listOf(dropped));
    }
    return values;
}

bool JsonPreferenceFile::save(const PreferenceMap& values) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      kWriteFlags>
        writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values) {
        // The length is passed along, so a key containing NUL bytes is written whole.
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        std::visit(
            [&writer](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    writer.Bool(v);
                } else if constexpr (std::is_same_v<T, int>) {
                    writer.Int(v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    writer.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
                } else {
                    // A float widens to double exactly and the shortest text
                    // of that double reads back to the same float.
                    writer.Double(static_cast<double>(v));
                }
            },
            value);
    }
    writer.EndObject();

    std::error_code ec;
    const std::filesystem::path target(path_);
    if (target.has_parent_path()) {
        // A failure here is not examined; it shows up when the temporary file cannot be written.
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    // Next to the target, so that the rename stays within one directory.
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
        out.close();
        // Checked after close because buffered bytes may fail to reach the disk only then. A
        // failed open also ends up here, as the stream stays in its failed state.
        if (!out) {
            std::filesystem::remove(temp, ec);
            log::warning(kTag, "cannot write " + temp);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        log::warning(kTag, "cannot replace " + path_);
        return false;
    }
    return true;
}

}  // namespace engine
