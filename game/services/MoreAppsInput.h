#pragma once
// Checks and readers for what the host activity hands the cross-promotion
// object: icon file names, colour texts and the JSON lists of strings.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace more_apps {

constexpr std::size_t kMaxIconNameBytes = 128;

// A bare file name that stays inside the folder it is joined to: not empty,
// at most kMaxIconNameBytes, no "/" or "\", no "..", no leading "." and no
// control characters.
bool isPlainFileName(std::string_view name);

// "#" and exactly six hexadecimal digits; nothing for anything else.
std::optional<engine::Color3B> parseHexColour(std::string_view text);

// Longest elements of the host's lists, in bytes: a text (an app's name,
// bundle, account, age or flag) and a link (store, tracking and icon links).
// A longer element reads as "": no label is laid out from megabytes of text.
constexpr std::size_t kMaxTextBytes = 256;
constexpr std::size_t kMaxLinkBytes = 2048;
// Longest list text: a hundred links at their cap, written with escapes,
// fit. A longer text is refused unread, so that no list costs a long parse.
constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;

struct StringList {
    std::vector<std::string> items;
    // Elements longer than the cap, read as "".
    std::size_t tooLong = 0;
};

// The elements of a JSON array, at most `limit`; an element that is not a
// string, or is longer than `maxBytes`, reads as "". Nothing, and the reason
// in `why` when given, when the text is longer than kMaxListBytes, is not
// JSON, nests deeper than engine::json::kMaxDepth or its root is not an array.
std::optional<StringList> parseStringList(const std::string& json, std::size_t limit, std::size_t maxBytes,
                                          std::string* why = nullptr);

}  // namespace more_apps
