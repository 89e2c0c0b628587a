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

// The elements of a JSON array, at most `limit`; an element that is not a
// string reads as "". Nothing when the text is not JSON or its root is not
// an array.
std::optional<std::vector<std::string>> parseStringList(const std::string& json, std::size_t limit);

}  // namespace more_apps
