#pragma once
// Writes a small valid PCM wav (16-bit mono sine) for the sound tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace audiotest {

inline void writeLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

inline bool writeSineWav(const std::filesystem::path& path, double seconds, int rate = 22050) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    writeLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    writeLe(out, 16, 4);                                    // fmt chunk size
    writeLe(out, 1, 2);                                     // PCM
    writeLe(out, 1, 2);                                     // mono
    writeLe(out, static_cast<std::uint32_t>(rate), 4);      // sample rate
    writeLe(out, static_cast<std::uint32_t>(rate) * 2, 4);  // byte rate
    writeLe(out, 2, 2);                                     // block align
    writeLe(out, 16, 2);                                    // bits per sample
    out.write("data", 4);
    writeLe(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate) * 8000.0;
        writeLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(s)) & 0xFFFFu, 2);
    }
    return static_cast<bool>(out);
}

}  // namespace audiotest
