/*
 * Unpacks a compressed block into a vector that grows chunk by chunk up to the caller's bound, and
 * returns it only if zlib saw the stream's proper end.
 */
#include "render/image/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine::image {

std::optional<std::vector<std::uint8_t>> inflateBounded(std::span<const std::uint8_t> compressed,
                                                        std::size_t maxBytes) {
    // The input length is handed to zlib as a uInt, so a longer span would be silently cut by the
    // cast below.
    if (compressed.empty() || compressed.size() > std::numeric_limits<uInt>::max()) {
        return std::nullopt;
    }
    z_stream stream{};
    // 15 + 32: the window of any zlib or gzip stream, format found from its header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::vector<std::uint8_t> out;
    constexpr std::size_t kChunk = 64 * 1024;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() >= maxBytes) {
            break;
        }
        const std::size_t used = out.size();
        const std::size_t grow = std::min(kChunk, maxBytes - used);
        out.resize(used + grow);
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(grow);
        rc = inflate(&stream, Z_NO_FLUSH);
        // Drop the tail zlib left unwritten: with 65536 bytes offered and 536 still free, 65000
        // are kept.
        out.resize(used + (grow - stream.avail_out));
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // truncated input
        }
    }
    inflateEnd(&stream);
    // Stopping at the bound leaves rc at Z_OK, so partial output is refused here just like
    // truncated or corrupt input.
    if (rc != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

}  // namespace engine::image
