// The accent colour text: "#" and six hexadecimal digits, anything else the
// default colour.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "services/KivoMoreApps.h"

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads the two hexadecimal digits at a position; the caller must already know that both exist. In
// "#0D47A1" positions 1, 3 and 5 give 13, 71 and 161.
int pair(const std::string& text, std::size_t at) {
    int v = 0;
    std::from_chars(text.data() + at, text.data() + at + 2, v, 16);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Color3B got = KivoMoreApps::hex2rgb(text);
    bool wellFormed = text.size() == 7 && text[0] == '#';
    // The loop runs only while the text is still well formed, so a text of another length is not
    // indexed and the first bad digit ends the scan.
    for (std::size_t i = 1; wellFormed && i < 7; ++i) {
        wellFormed = isHex(text[i]);
    }
    if (wellFormed) {
        fuzz::check(got.r == pair(text, 1) && got.g == pair(text, 3) && got.b == pair(text, 5),
                    "a well-formed colour reads digit pair by digit pair");
    } else {
        fuzz::check(got == (engine::Color3B{13, 71, 161}), "anything else gives the default colour");
    }
    return 0;
}
