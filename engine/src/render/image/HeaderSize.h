#pragma once
// The picture size a file's header states, read before decoding so that a
// forged header cannot make a decoder allocate gigabytes.

#include <cstdint>
#include <optional>
#include <span>

namespace engine::image {

struct StatedSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Nothing when the header is too short or has no size where the format puts it.
std::optional<StatedSize> jpegSize(std::span<const std::uint8_t> data);
std::optional<StatedSize> bmpSize(std::span<const std::uint8_t> data);
std::optional<StatedSize> gifSize(std::span<const std::uint8_t> data);
std::optional<StatedSize> webpSize(std::span<const std::uint8_t> data);

}  // namespace engine::image
