#pragma once
// Code-point counting and cutting for text fields. Bytes that do not start
// a well-formed UTF-8 sequence are dropped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui::utf8 {

// Each well-formed code point of `text`, as its bytes.
std::vector<std::string_view> split(std::string_view text);
std::size_t length(std::string_view text);
// The first `count` code points (all of them when fewer).
std::string head(std::string_view text, std::size_t count);

}  // namespace engine::ui::utf8
