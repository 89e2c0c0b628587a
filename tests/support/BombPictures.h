#pragma once
// Pictures whose header asks for far more pixels than their bytes hold (the
// data behind is junk or short), and real pictures of one colour, for the
// size bounds on decoding.

#include <cstdint>
#include <vector>

namespace testing_support {

// A real PNG header (signature, header chunk and its checksum) stating
// width x height, then the rest of a small picture.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height);
// A 32-bit BMP header.
std::vector<std::uint8_t> bmpClaiming(std::int32_t width, std::int32_t height);
// Start of image and a baseline frame header with three components.
std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height);
// A 1 x 1 screen whose first frame states width x height.
std::vector<std::uint8_t> gifFrameClaiming(std::uint16_t width, std::uint16_t height);

// A PNG that decodes to width x height opaque pixels of one colour.
std::vector<std::uint8_t> plainPng(int width, int height);

}  // namespace testing_support
