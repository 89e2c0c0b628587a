#pragma once
// Lays text out in lines for a font and a box, and rasterises it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"

namespace engine::ttf {

struct TextStyle {
    std::string fontPath;
    int fontSize = 12;
    float lineSpacing = 0.0f;
    // 0 on a side: that side follows the text.
    Size dimensions;
    Label::HAlign hAlign = Label::HAlign::Left;
    Label::VAlign vAlign = Label::VAlign::Top;
    bool shrinkToFit = false;
    Color4B color = Color4B::WHITE;
};

// A picture is at most this many pixels on a side, and lines that would
// start beyond it are not laid out: no text can ask for an unbounded picture.
constexpr int kMaxPictureSide = 4096;
constexpr long kMaxPicturePixels = 4096L * 1024L;
// Only this much of a text is laid out (cut between characters): far more
// than any label shows, and it bounds the work of one layout.
constexpr std::size_t kMaxTextBytes = 64 * 1024;

struct TextLayout {
    struct Line {
        std::string text;
        int width = 0;
    };
    std::vector<Line> lines;
    int fontSize = 0;  // after shrinking
    int lineSkip = 0;
    // From one line's top to the next: the line skip plus the spacing, but
    // never less than the font's ascent, so lines may overlap but never
    // cover each other's capitals or run backwards.
    float lineAdvance = 0.0f;
    int boxWidth = 0;
    int boxHeight = 0;
    // The text fits the fixed box (always true without one).
    bool fits = true;
    // Part of the text was left out: beyond kMaxTextBytes, or lines that
    // would start beyond the largest picture.
    bool truncated = false;
    // Bytes handed to the font to be measured, over every size tried.
    std::size_t measuredBytes = 0;
    bool hasInk() const;
    // Top of the first line's row, relative to the box's top.
    int blockTop(Label::VAlign vAlign) const;
};

// "\n" breaks lines; with a fixed width, words wrap (a word wider than the
// box is cut between characters). With shrinking on and a fixed box, the
// largest size up to the style's size whose layout fits is chosen, by a
// binary search over sizes (a text too long to be read whole fits at no
// size: size 1). Each word is measured once per size tried and each line
// about once more, so the work is linear in the text's length, and bounded:
// only kMaxTextBytes are read, and a size that does not fit is given up as
// soon as its lines overflow the box.
// A font that cannot be opened gives a layout without lines.
TextLayout layoutText(std::string_view utf8, const TextStyle& style);

// The measuredBytes of every layoutText so far, added up: the work of all
// layouts, which tests read to see work saved.
std::size_t measuredBytesSoFar();

// The width of a single line of text in a font, 0 when it cannot be opened.
int measureLine(const std::string& fontPath, int fontSize, std::string_view utf8);

struct Picture {
    // Premultiplied RGBA; empty when there is no ink.
    Image image;
    // The picture's top-left corner relative to the box's top-left corner,
    // in pixels, y down: the picture covers the box and every line's ink.
    int left = 0;
    int top = 0;
};

Picture rasterise(const TextLayout& layout, const TextStyle& style);

}  // namespace engine::ttf
