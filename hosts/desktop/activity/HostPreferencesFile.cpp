#include "activity/HostPreferencesFile.h"

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/platform/Preferences.h"

namespace host {
namespace {

bool fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace

bool applyHostPreferences(const std::string& text, std::string* error) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        return fail(error, "not valid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                               rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) {
        return fail(error, "expected a JSON object of key -> value");
    }
    for (const auto& member : doc.GetObject()) {
        if (member.value.IsNull()) {
            return fail(error, std::string("null value for \"") + member.name.GetString() + "\"");
        }
    }
    auto& prefs = engine::Preferences::instance();
    for (const auto& member : doc.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        if (v.IsBool()) {
            prefs.setBool(key, v.GetBool());
        } else if (v.IsInt()) {
            prefs.setInt(key, v.GetInt());
        } else if (v.IsNumber()) {
            prefs.setFloat(key, static_cast<float>(v.GetDouble()));
        } else if (v.IsString()) {
            prefs.setString(key, std::string(v.GetString(), v.GetStringLength()));
        } else {
            prefs.setString(key, jsonText(v));
        }
    }
    prefs.flush();
    return true;
}

bool loadHostPreferences(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail(error, path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (!applyHostPreferences(text.str(), &why)) {
        return fail(error, path + ": " + why);
    }
    return true;
}

}  // namespace host
