#include "platform/json/JsonPreferenceFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <type_traits>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Preferences";
constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag;
constexpr unsigned kWriteFlags = rapidjson::kWriteNanAndInfFlag;

void warnIgnored(const std::string& path, const std::string& why) {
    log::warning(kTag, "ignoring " + path + " (" + why + "); it is replaced on the next flush");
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

    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError()) {
        warnIgnored(path_, std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
        return values;
    }
    if (!doc.IsObject()) {
        warnIgnored(path_, "not a JSON object");
        return values;
    }
    for (const auto& member : doc.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const auto& v = member.value;
        if (v.IsBool()) {
            values.emplace(std::move(key), v.GetBool());
        } else if (v.IsInt()) {
            values.emplace(std::move(key), v.GetInt());
        } else if (v.IsNumber()) {
            values.emplace(std::move(key), v.GetDouble());
        } else if (v.IsString()) {
            values.emplace(std::move(key), std::string(v.GetString(), v.GetStringLength()));
        }
        // Nested values are not something this store writes; they are skipped.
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
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
        out.close();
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
