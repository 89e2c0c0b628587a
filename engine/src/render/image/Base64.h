#pragma once
// Standard base64 (RFC 4648) decoding; white space is skipped.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::image {

// Nothing for a character outside the alphabet or misplaced padding.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace engine::image
