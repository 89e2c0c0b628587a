/*
 * Decides from the text alone whether a string is an http or https link with a host in it.
 */
#include "engine/platform/WebUrl.h"

#include <cctype>

namespace engine {
namespace {

// prefix must be in lower case, as only text is lowered.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isWebUrl(std::string_view url) {
    for (char c : url) {
        // Without the cast, bytes above 0x7f could be negative and be refused as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {  // an IPv6 literal
        const auto close = authority.find(']');
        // "[]" closes at position 1 and is refused; "[::1]" closes at 4 and passes.
        return close != std::string_view::npos && close > 1;
    }
    // A port alone is no host: ":80" leaves nothing before the colon.
    return !authority.substr(0, authority.find(':')).empty();
}

}  // namespace engine
