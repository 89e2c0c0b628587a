/*
 * Applies a JSON object to the engine preferences in two layers: the loader checks the file and
 * reads its bytes, then the apply function parses the text, picks a setter for each member by its
 * JSON type and flushes once at the end. Refusals travel as a false return with a message, to
 * which the loader adds the path. Parsing ends before the first write, so refused text changes no
 * preference.
 */
#include "activity/HostPreferencesFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/Preferences.h"

namespace host {
namespace {

constexpr const char* kTag = "HostPreferences";

// Gives false in every case, so a caller can report and leave with one return statement; a null
// `error` just drops the message.
bool fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// The parse bounds the nesting, so this recursive write is bounded too.
// False when the value holds what JSON cannot write (NaN).
bool jsonText(const rapidjson::Value& value, std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer stops at a NaN or infinity at whatever depth, so {"a":[1,NaN]} loses the whole of
    // "a", not just the one element.
    if (!value.Accept(writer)) {
        return false;
    }
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

// A number that is no finite float (NaN, an infinity, 1e39) has no preference to go in.
bool finiteFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }

std::string quotedList(const std::vector<std::string>& keys) {
    constexpr std::size_t kNamed = 5;
    std::string text;
    // Keeps the warning short: seven dropped keys give five quoted names, each cut to 64 bytes,
    // and " and 2 more".
    for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i) {
        text += (i == 0 ? "\"" : ", \"") + keys[i].substr(0, 64) + "\"";
    }
    return keys.size() > kNamed ? text + " and " + std::to_string(keys.size() - kNamed) + " more" : text;
}

}  // namespace

bool applyHostPreferences(const std::string& text, std::string* error) {
    rapidjson::Document doc;
    const std::string why = engine::json::parseTolerant(text, [&doc](std::string_view current) {
        engine::json::Attempt attempt;
        auto generate = [&](rapidjson::Document& handler) {
            attempt = engine::json::parseOnce<rapidjson::kParseNanAndInfFlag>(current, handler);
            return !attempt.result.IsError();
        };
        // Populate() takes the parsed value into `doc` only when the generator returns true, so a
        // failed attempt leaves `doc` as it was. The parse result leaves through the captured
        // `attempt`, since Populate() returns the document.
        doc.Populate(generate);
        return attempt;
    });
    if (!why.empty()) {
        return fail(error, why);
    }
    if (!doc.IsObject()) {
        return fail(error, "expected a JSON object of key -> value");
    }
    auto& prefs = engine::Preferences::instance();
    std::vector<std::string> dropped;
    for (const auto& member : doc.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        std::string nested;
        if (v.IsBool()) {
            prefs.setBool(key, v.GetBool());
        } else if (v.IsInt()) {
            // Has to come before the general number case, which would take integers too: 3 is
            // stored as an int, 3.0 as a float, and 3000000000, too large for an int, also as a
            // float.
            prefs.setInt(key, v.GetInt());
        } else if (v.IsNumber() && finiteFloat(v.GetDouble())) {
            prefs.setFloat(key, static_cast<float>(v.GetDouble()));
        } else if (v.IsString() && v.GetStringLength() <= kMaxHostValueBytes) {
            prefs.setString(key, std::string(v.GetString(), v.GetStringLength()));
        } else if ((v.IsArray() || v.IsObject()) && jsonText(v, nested) && nested.size() <= kMaxHostValueBytes) {
            // jsonText() fills `nested` before its size is tested, so the order of these
            // conditions matters. The limit counts the compact text written here, not the spacing
            // in the source.
            prefs.setString(key, std::move(nested));
        } else {
            dropped.push_back(key);
        }
    }
    if (!dropped.empty()) {
        engine::log::warning(
            kTag, "dropped " + std::to_string(dropped.size()) +
                      " value(s) no preference can hold (null, NaN, out of range, too long): " + quotedList(dropped));
    }
    prefs.flush();
    return true;
}

bool loadHostPreferences(const std::string& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // On failure file_size() sets `ec` and returns the largest possible value, so this test must
    // precede the size check; otherwise a missing file would be reported as too large.
    if (ec || !in) {
        return fail(error, path + ": cannot be read");
    }
    if (size > kMaxHostPreferencesBytes) {
        return fail(error, path + ": larger than " + std::to_string(kMaxHostPreferencesBytes) + " bytes");
    }
    // Read in one piece: the text may be large, and every copy of it counts.
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return fail(error, path + ": cannot be read");
    }
    std::string why;
    // The reason goes into a local string first so that the path can be put before it, whether or
    // not the caller asked for the message.
    if (!applyHostPreferences(text, &why)) {
        return fail(error, path + ": " + why);
    }
    return true;
}

}  // namespace host
