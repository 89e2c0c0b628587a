#pragma once
// Texts an attacker would hand the game: nesting far deeper than any real
// file, and strings far longer than any real name.

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// `depth` arrays, one inside the other, around `inner`; unclosed when `closed` is false.
inline std::string nestedArrays(std::size_t depth, std::string_view inner = "", bool closed = true) {
    std::string text(depth, '[');
    text += inner;
    if (closed) {
        text.append(depth, ']');
    }
    return text;
}

// `depth` (at least 1) objects, each the value of key "k" in the one around it.
inline std::string nestedObjects(std::size_t depth) {
    std::string text;
    text.reserve(depth * 7);
    for (std::size_t i = 1; i < depth; ++i) {
        text += "{\"k\":";
    }
    text += "{}";
    text.append(depth - 1, '}');
    return text;
}

}  // namespace testing_support
