#pragma once
// zlib or gzip decompression with a bound on the output.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::image {

// Nothing when the stream is broken, truncated or inflates past maxBytes.
std::optional<std::vector<std::uint8_t>> inflateBounded(std::span<const std::uint8_t> compressed, std::size_t maxBytes);

}  // namespace engine::image
