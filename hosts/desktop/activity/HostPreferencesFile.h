#pragma once
// Preferences the real activity would have written before the game starts
// (banner size and place, the cross-promotion lists, the accent colour), read
// from a JSON object of key -> value. Booleans, numbers and strings are stored
// as such; arrays and objects are stored as their JSON text in a string
// preference, which is how the game reads its lists.

#include <cstddef>
#include <string>

namespace host {

// A larger file is refused unread; a longer text value (or array or object
// written as text) costs its key.
constexpr std::size_t kMaxHostPreferencesBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxHostValueBytes = std::size_t{1} << 20;

// Writes every key into engine::Preferences; a value no preference can hold
// (null, NaN, an infinity, a number beyond a float, a text longer than
// kMaxHostValueBytes) costs only its key, with one warning for them all. Text that is not a JSON object, or nests
// deeper than engine::json::kMaxDepth, writes nothing: false, and `error` (when given) says why.
bool loadHostPreferences(const std::string& path, std::string* error = nullptr);
bool applyHostPreferences(const std::string& jsonText, std::string* error = nullptr);

}  // namespace host
