/*
 * Loads a regular file whole, checking its size before allocating, and reports failure as a code
 * that describe turns into text.
 */
#include "render/image/ReadFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::image {

ReadResult readFile(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    std::error_code ec;
    // With an error code passed, a failed lookup yields false instead of throwing, so it counts as
    // Missing, as does a directory.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        result.error = ReadError::Missing;
        return result;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = ReadError::Failed;
        return result;
    }
    if (size > maxBytes) {
        result.error = ReadError::TooLarge;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = ReadError::Failed;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(size));
    // The file may have shrunk since its size was taken; a short read drops the bytes rather than
    // return a partial file.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        result.bytes.clear();
        result.error = ReadError::Failed;
    }
    return result;
}

const char* describe(ReadError error) {
    switch (error) {
        case ReadError::Missing: return "file not found";
        case ReadError::TooLarge: return "file too large";
        case ReadError::Failed: return "file could not be read";
    }
    // Reached only by a value outside the enumerators.
    return "file could not be read";
}

}  // namespace engine::image
