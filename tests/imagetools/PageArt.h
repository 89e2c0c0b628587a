#pragma once
// Coloring pages drawn as text, one character a pixel, and read back the
// same way, so a fill's fixture and its expected result read as pictures.
//   '.' white   '#' black outline   '_' transparent (0, 0, 0, 0)
//   'r' red     'g' green           'd' (20, 15, 15), the paint for dark colours
//   'h' white at half alpha (premultiplied picture pixels keep R, G, B)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "imaging/PixelFormat.h"

namespace imagetools_test {

struct ArtColour {
    char symbol;
    imaging::Rgba colour;
};

inline const std::vector<ArtColour>& artLegend() {
    static const std::vector<ArtColour> legend = {
        {'.', {255, 255, 255, 255}}, {'#', {0, 0, 0, 255}},    {'_', {0, 0, 0, 0}},         {'r', {255, 0, 0, 255}},
        {'g', {0, 255, 100, 255}},   {'d', {20, 15, 15, 255}}, {'h', {255, 255, 255, 128}},
    };
    return legend;
}

inline engine::Image pageFromArt(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    const int w = h == 0 ? 0 : static_cast<int>(rows[0].size());
    engine::Image image(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4)), true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            imaging::Rgba c{1, 2, 3, 4};
            for (const ArtColour& entry : artLegend()) {
                if (entry.symbol == rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                    c = entry.colour;
                }
            }
            image.set(x, y, {c.r, c.g, c.b, c.a});
        }
    }
    return image;
}

// Rows of an RGBA8888 buffer as art; a colour outside the legend is '?'.
inline std::vector<std::string> artOf(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = rgba + static_cast<std::size_t>((y * w + x) * 4);
            char symbol = '?';
            for (const ArtColour& entry : artLegend()) {
                if (entry.colour == imaging::Rgba{p[0], p[1], p[2], p[3]}) {
                    symbol = entry.symbol;
                }
            }
            row += symbol;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace imagetools_test
