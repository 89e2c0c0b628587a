/*
 * Checks texts from the host before the rest of the object uses them. isPlainFileName() and
 * parseHexColour() judge a single value. parseStringList() streams JSON events through a
 * ListReader, which tracks nesting depth and fills a StringList without building a document. Odd
 * elements become "" instead of vanishing, so an element's index still matches its position in the
 * array.
 */
#include "services/MoreAppsInput.h"

#include <cstdint>

#include <rapidjson/reader.h>

#include "engine/platform/JsonInput.h"

namespace more_apps {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxIconNameBytes || name.front() == '.') {
        return false;
    }
    if (name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        // Without the cast, bytes above 0x7f would be negative where char is signed, and UTF-8
        // names would be refused as control characters.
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
        // For "#0D47A1" the pairs give 0 * 16 + 13 = 13, 4 * 16 + 7 = 71 and 10 * 16 + 1 = 161.
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return engine::Color3B{channels[0], channels[1], channels[2]};
}

namespace {

// Collects the top-level elements of an array; anything nested in them
// counts as one element "" and is skipped.
class ListReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ListReader> {
public:
    ListReader(StringList& out, std::size_t limit, std::size_t maxBytes)
        : out_(out), limit_(limit), maxBytes_(maxBytes) {}
    bool notAnArray() const { return notArray_; }

    // depth_ is still the depth outside this bracket: 0 for the root array, which adds no element,
    // and 1 for an array directly inside it. The list ["a",["b"],3] therefore reads as "a", "",
    // "".
    bool StartArray() {
        if (depth_ == 1) {
            element({});
        }
        ++depth_;
        return true;
    }
    bool StartObject() {
        if (depth_ == 0) {
            return refuse();
        }
        if (depth_ == 1) {
            element({});
        }
        ++depth_;
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return --depth_, true; }
    bool EndObject(rapidjson::SizeType) { return --depth_, true; }
    bool Key(const char*, rapidjson::SizeType, bool) { return true; }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (depth_ != 1) {
            // Deeper strings are skipped, but a string at depth 0 is the root itself, so the text
            // is no array.
            return depth_ > 1 || refuse();
        }
        if (n > maxBytes_) {
            // Counted before element() adds the item, and only while there is room, so elements
            // beyond the limit do not show up in tooLong.
            out_.tooLong += out_.items.size() < limit_ ? 1 : 0;
            element({});
        } else {
            element({s, n});
        }
        return true;
    }
    bool Default() {  // null, booleans, numbers
        if (depth_ == 1) {
            element({});
        }
        return depth_ > 0 || refuse();
    }

private:
    // Elements past the limit are dropped without stopping the parse, so the rest of the text
    // still has to be read.
    void element(std::string_view text) {
        if (out_.items.size() < limit_) {
            out_.items.emplace_back(text);
        }
    }
    // Returning false makes the reader stop; notArray_ keeps the reason, which the parser's own
    // error would not tell.
    bool refuse() {
        notArray_ = true;
        return false;
    }

    StringList& out_;
    std::size_t limit_;
    std::size_t maxBytes_;
    // 0 outside the root, 1 directly inside the root array, more within nested values.
    int depth_ = 0;
    bool notArray_ = false;
};

}  // namespace

std::optional<StringList> parseStringList(const std::string& json, std::size_t limit, std::size_t maxBytes,
                                          std::string* why) {
    if (json.size() > kMaxListBytes) {
        if (why != nullptr) {
            *why = "longer than " + std::to_string(kMaxListBytes) + " bytes";
        }
        return std::nullopt;
    }
    StringList list;
    bool notArray = false;
    std::string refusal = engine::json::parseTolerant(json, [&](std::string_view current) {
        // Each attempt starts from an empty list, so that elements from a failed one cannot mix
        // with those of the next.
        list = {};
        ListReader reader(list, limit, maxBytes);
        const engine::json::Attempt attempt = engine::json::parseOnce<rapidjson::kParseDefaultFlags>(current, reader);
        notArray = reader.notAnArray();
        return attempt;
    });
    // Replaces the parser's message about a stopped parse with the actual cause.
    if (notArray) {
        refusal = "not a JSON array";
    }
    if (refusal.empty()) {
        return list;
    }
    if (why != nullptr) {
        *why = std::move(refusal);
    }
    return std::nullopt;
}

}  // namespace more_apps
