/*
 * Decodes base64 text by collecting four 6-bit values at a time and writing them out as three
 * bytes. Whitespace is skipped anywhere, padding may be left out, and any other foreign character
 * rejects the whole text.
 */
#include "render/image/Base64.h"

#include <array>

namespace engine::image {
namespace {

// Both markers are negative, so they cannot clash with the values 0 to 63.
constexpr int kSkip = -2;
constexpr int kBad = -1;

constexpr std::array<int, 256> makeTable() {
    std::array<int, 256> t{};
    for (int& v : t) {
        v = kBad;
    }
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    }
    for (char c : std::string_view(" \t\r\n\f\v")) {
        t[static_cast<unsigned char>(c)] = kSkip;
    }
    return t;
}
constexpr std::array<int, 256> kTable = makeTable();

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    // Room for each full group plus a partial one, so the output does not reallocate.
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int count = 0;    // sextets in `bits`
    int padding = 0;  // '=' seen
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = kTable[c];
        if (v == kSkip) {
            continue;
        }
        if (v == kBad || padding > 0) {
            return std::nullopt;  // data after padding is not base64
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A final group of 2 or 3 sextets carries 1 or 2 bytes; padding, when
    // present, must complete it to 4.
    if (count == 1 || (padding > 0 && count + padding != 4) || padding > 2) {
        return std::nullopt;
    }
    if (count == 2) {
        // Two sextets hold 12 bits, the lowest 4 being filler: "TQ" gives 19 and 16, so 1232 >> 4
        // = 77, the letter M.
        out.push_back(static_cast<std::uint8_t>(bits >> 4));
    } else if (count == 3) {
        // Three sextets hold 18 bits with 2 of filler; the casts keep the low byte, so "TWE" gives
        // "Ma".
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return out;
}

}  // namespace engine::image
