#pragma once
// Lays text out in lines for a font and a box, and rasterises it.

#include <string>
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

struct TextLayout {
    struct Line {
        std::string text;
        int width = 0;
    };
    std::vector<Line> lines;
    int fontSize = 0;  // after shrinking
    int lineSkip = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    bool hasInk() const;
};

// "\n" breaks lines; with a fixed width, words wrap (a word wider than the
// box is cut between characters). With shrinking on and a fixed box, the
// largest size up to the style's size whose layout fits is chosen.
// A font that cannot be opened gives a layout without lines.
TextLayout layoutText(const std::string& utf8, const TextStyle& style);

// Premultiplied RGBA of the box; lines outside the box are clipped.
Image rasterise(const TextLayout& layout, const TextStyle& style);

}  // namespace engine::ttf
