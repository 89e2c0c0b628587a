#pragma once
// Reads a whole file into memory, refusing files larger than a bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::image {

enum class ReadError { Missing, TooLarge, Failed };

struct ReadResult {
    std::vector<std::uint8_t> bytes;
    std::optional<ReadError> error;
};

ReadResult readFile(const std::string& path, std::size_t maxBytes);
const char* describe(ReadError error);

}  // namespace engine::image
