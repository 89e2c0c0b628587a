#pragma once
// Particle files in the common property-list format, written by tests:
// the pieces (a plist around some keys, base64, zlib) and a whole burst with
// its picture embedded.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A property-list document whose dictionary holds `body` (keys and values).
std::string plist(const std::string& body);
std::string base64(const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data);

// A gravity emitter of `maxParticles` living 0.5 s each and emitting until
// stopped, its picture (`pictureFile`, e.g. PNG bytes) embedded as zlib in base64.
std::string burstPlist(const std::vector<std::uint8_t>& pictureFile, int maxParticles = 50);

}  // namespace testing_support
