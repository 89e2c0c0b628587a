/*
 * Walks UTF-8 text one code point at a time; counting and cutting are both built on split(), so
 * they agree on what is a character.
 */
#include "ui/Utf8.h"

#include <cstdint>

namespace engine::ui::utf8 {
namespace {

// Length of the well-formed sequence at `i`, or 0 (overlongs, surrogates and
// values past U+10FFFF are refused).
std::size_t sequenceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xe0) == 0xc0) {
        n = 2;
        cp = c & 0x1fu;
    } else if ((c & 0xf0) == 0xe0) {
        n = 3;
        cp = c & 0x0fu;
    } else if ((c & 0xf8) == 0xf0) {
        n = 4;
        cp = c & 0x07u;
    } else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3fu);
    }
    // Indexed by sequence length, this gives the smallest value that needs so many bytes. C0 AF
    // decodes to 0x2f, below 0x80 for two bytes, so it is refused as overlong.
    static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

}  // namespace

// The views point into `text`, which has to outlive them.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) {
            // Skipping a single byte lets a good sequence right after a bad byte still be found.
            ++i;
            continue;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t length(std::string_view text) { return split(text).size(); }

std::string head(std::string_view text, std::size_t count) {
    std::string out;
    std::size_t taken = 0;
    for (std::string_view cp : split(text)) {
        if (taken++ == count)
            break;
        out.append(cp);
    }
    return out;
}

}  // namespace engine::ui::utf8
