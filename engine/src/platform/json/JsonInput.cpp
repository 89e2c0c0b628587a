/*
 * Repeats a JSON parse so that one number too large for a double does not make the whole text
 * unreadable. Each such number is overwritten with null in a private copy and the parse starts
 * again from the beginning, so attempt must discard what it gathered before. The result is empty
 * on success and otherwise the reason for the failure.
 */
#include "engine/platform/JsonInput.h"

#include <rapidjson/error/en.h>

namespace engine::json {
namespace {

// Overwrites the number starting at `offset` with null and blanks; false
// when no number that long starts there.
bool nullOut(std::string& text, std::size_t offset) {
    std::size_t end = offset;
    while (end < text.size() && std::string_view("+-.0123456789eE").find(text[end]) != std::string_view::npos) {
        ++end;
    }
    // Four is the length of "null". The text keeps its length, so "1e999" becomes "null" and one
    // blank.
    if (end - offset < 4) {
        return false;
    }
    text.replace(offset, 4, "null");
    text.replace(offset + 4, end - offset - 4, end - offset - 4, ' ');
    return true;
}

}  // namespace

std::string parseTolerant(std::string_view text, const std::function<Attempt(std::string_view)>& attempt) {
    std::string patched;
    std::string_view current = text;
    for (int huge = 0;; ++huge) {
        const Attempt result = attempt(current);
        if (result.tooDeep) {
            return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        }
        if (!result.result.IsError()) {
            return {};
        }
        const std::string why = std::string("not JSON at offset ") + std::to_string(result.result.Offset()) + ": " +
                                rapidjson::GetParseError_En(result.result.Code());
        // Allows kMaxHugeNumbers replacements, so attempt runs at most once more than that.
        if (result.result.Code() != rapidjson::kParseErrorNumberTooBig || huge == kMaxHugeNumbers) {
            return why;
        }
        // The copy is made at the first oversized number; ordinary input is parsed in place.
        if (patched.empty()) {
            patched.assign(text);
            current = patched;
        }
        if (!nullOut(patched, result.result.Offset())) {
            return why;
        }
        current = patched;
    }
}

}  // namespace engine::json
