/*
 * Builds particle files as strings in memory: burstPlist compresses the picture with zlib, turns
 * the bytes into base64 text and sets it among fixed emitter keys, and plist wraps the result in
 * its header and dictionary. The functions share no state, so they can be called alone and in any
 * order.
 */
#include "support/ParticleFiles.h"

#include <zlib.h>

namespace testing_support {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Three bytes form a 24-bit number that is cut into four 6-bit indexes. Missing bytes count as
// zero and their characters become '='. The single byte 0x4D gives n = 0x4D0000, indexes 19 and
// 16, and so "TQ==".
std::string base64(const std::vector<std::uint8_t>& data) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) |
                                (i + 1 < data.size() ? std::uint32_t{data[i + 1]} << 8 : 0) |
                                (i + 2 < data.size() ? std::uint32_t{data[i + 2]} : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data) {
    // compress reads size as the room available and overwrites it with the length written, so the
    // buffer starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

std::string burstPlist(const std::vector<std::uint8_t>& pictureFile, int maxParticles) {
    return plist("<key>maxParticles</key><integer>" + std::to_string(maxParticles) +
                 "</integer>"
                 "<key>particleLifespan</key><real>0.5</real>"
                 "<key>duration</key><real>-1</real>"
                 "<key>speed</key><real>120</real>"
                 "<key>angleVariance</key><real>180</real>"
                 "<key>startParticleSize</key><real>16</real>"
                 "<key>textureImageData</key><data>" +
                 base64(zlibCompress(pictureFile)) + "</data>");
}

}  // namespace testing_support
