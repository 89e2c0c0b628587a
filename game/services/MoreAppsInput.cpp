#include "services/MoreAppsInput.h"

#include <cstdint>

#include <rapidjson/document.h>

namespace more_apps {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxIconNameBytes || name.front() == '.') {
        return false;
    }
    if (name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<engine::Color3B> parseHexColour(std::string_view text) {
    if (text.size() != 7 || text.front() != '#') {
        return std::nullopt;
    }
    std::uint8_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = hexValue(text[1 + 2 * i]);
        const int low = hexValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return engine::Color3B{channels[0], channels[1], channels[2]};
}

std::optional<std::vector<std::string>> parseStringList(const std::string& json, std::size_t limit) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsArray()) {
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (const auto& element : document.GetArray()) {
        if (items.size() >= limit) {
            break;
        }
        if (element.IsString()) {
            items.emplace_back(element.GetString(), element.GetStringLength());
        } else {
            items.emplace_back();
        }
    }
    return items;
}

}  // namespace more_apps
