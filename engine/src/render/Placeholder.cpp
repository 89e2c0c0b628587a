/*
 * Turns a file path into a caption and paints a checker box with that caption on it, entirely in
 * memory and without GL calls. The shortened name is split into pieces, the pieces are packed into
 * lines, and the lines are laid out at falling font sizes until one fits. A light band is then
 * blended over the checker and the letters over the band, so both blends rely on the checker being
 * opaque already. Nothing is kept between calls.
 */
#include "render/Placeholder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "render/ttf/TextLayout.h"

namespace engine::placeholder {
namespace {

// A limit in bytes, not characters, so the cut has to look out for multi-byte UTF-8 characters.
constexpr std::size_t kMaxNameBytes = 48;
// The name is a caption in the lower half, inside the frame: the upper half
// stays a plain checker, so the box still reads as one at a glance.
constexpr int kTextLeft = 3;
constexpr int kTextTop = 30;
// With a side of 64 this gives 64 - 2 * 3 = 58 pixels of width, and the height below gives 64 - 30
// - 2 = 32.
constexpr int kTextWidth = kSide - 2 * kTextLeft;
constexpr int kTextHeight = kSide - kTextTop - 2;
constexpr int kLargestSize = 12;
constexpr int kSmallestSize = 7;
constexpr Image::Pixel kMagenta{255, 0, 255, 255};
constexpr Image::Pixel kWhite{255, 255, 255, 255};
constexpr Image::Pixel kFrame{64, 64, 64, 255};
constexpr std::uint8_t kBandAlpha = 210;

// The cast matters: std::isupper and std::islower are undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
bool isUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool isLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }

// Pieces a line may break between: after a separator, and before a capital
// that follows a small letter ("PlayCircle" -> "Play", "Circle").
std::vector<std::string_view> piecesOf(std::string_view name) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool afterSeparator = c == '_' || c == '-' || c == '.' || c == ' ';
        const bool beforeCapital = i + 1 < name.size() && isLower(c) && isUpper(name[i + 1]);
        if (afterSeparator || beforeCapital) {
            // The separator stays at the end of its piece, so joining the pieces gives the name
            // back unchanged. "btn_playBig" becomes "btn_", "play" and "Big".
            pieces.push_back(name.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    // A name ending in a separator has start == size here, and no empty piece is added.
    if (start < name.size()) {
        pieces.push_back(name.substr(start));
    }
    return pieces;
}

// Greedy lines of whole pieces; a piece wider than the text area is left to
// the layout, which cuts it between characters.
std::string linesAt(const std::vector<std::string_view>& pieces, int size) {
    std::string text;
    std::string line;
    for (std::string_view piece : pieces) {
        std::string longer = line + std::string(piece);
        // An empty line accepts its piece whatever the width. This avoids a blank line ahead of a
        // piece that is too wide by itself.
        if (!line.empty() && ttf::measureLine(DOVETIDE_FALLBACK_FONT, size, longer) > kTextWidth) {
            text += line + "\n";
            longer = std::string(piece);
        }
        line = std::move(longer);
    }
    return text + line;
}

// The sizes tried differ in nothing but fontSize, so the width given to the layout matches the one
// linesAt measures against.
ttf::TextStyle styleAt(int size) {
    ttf::TextStyle style;
    style.fontPath = DOVETIDE_FALLBACK_FONT;
    style.fontSize = size;
    style.dimensions = Size(kTextWidth, kTextHeight);
    style.hAlign = Label::HAlign::Center;
    style.vAlign = Label::VAlign::Center;
    style.color = Color4B(0, 0, 0, 255);
    return style;
}

void blend(Image::Pixel& d, std::uint8_t r, std::uint8_t g, std::uint8_t b, int alpha) {
    // Premultiplied source over an opaque destination.
    const int keep = 255 - alpha;
    // r, g and b must already be multiplied by alpha: a channel above alpha could push the sum
    // past 255 and wrap in the cast. Adding 127 rounds to the nearest value. The destination's
    // alpha is left as it is.
    d.r = static_cast<std::uint8_t>((r * 255 + d.r * keep + 127) / 255);
    d.g = static_cast<std::uint8_t>((g * 255 + d.g * keep + 127) / 255);
    d.b = static_cast<std::uint8_t>((b * 255 + d.b * keep + 127) / 255);
}

void writeName(Image& box, std::string_view name) {
    const std::vector<std::string_view> pieces = piecesOf(name);
    ttf::TextStyle style;
    ttf::TextLayout layout;
    // Lines are packed anew for each size, because smaller letters let more pieces share a line.
    // After a loop without a fit, style and layout hold the smallest size, which the fallback
    // below builds on.
    for (int size = kLargestSize; size >= kSmallestSize; --size) {
        style = styleAt(size);
        layout = ttf::layoutText(linesAt(pieces, size), style);
        if (layout.fits) {
            break;
        }
    }
    // The first line takes lineSkip and each further one lineAdvance. With both at 9, floor((32 -
    // 9) / 9) + 1 = 3 lines are kept, using 27 of 32 rows. At least one line stays even if it is
    // too tall.
    if (!layout.fits) {
        // Even the smallest letters overflow: the lines that fit, from the start.
        const auto room = static_cast<std::size_t>(
            std::max(1.0f, std::floor((kTextHeight - layout.lineSkip) / layout.lineAdvance) + 1.0f));
        std::string kept;
        for (std::size_t i = 0; i < std::min(room, layout.lines.size()); ++i) {
            kept += (i == 0 ? "" : "\n") + layout.lines[i].text;
        }
        layout = ttf::layoutText(kept, style);
    }
    if (!layout.hasInk()) {
        return;
    }
    const ttf::Picture text = ttf::rasterise(layout, style);
    // A light band behind the lines' rows, then the letters.
    const int n = static_cast<int>(layout.lines.size());
    const int bandTop = std::max(kTextTop - 1, kTextTop + layout.blockTop(style.vAlign) - 1);
    const int bandBottom = std::min(kSide - 1, kTextTop + layout.blockTop(style.vAlign) + layout.lineSkip +
                                                   static_cast<int>(std::lround((n - 1) * layout.lineAdvance)) + 1);
    for (int y = bandTop; y < bandBottom; ++y) {
        for (int x = 2; x < kSide - 2; ++x) {
            Image::Pixel p = box.at(x, y);
            // The colour equals the alpha because this is white premultiplied by 210. Over magenta
            // it gives (255, 210, 255), and white stays white.
            blend(p, kBandAlpha, kBandAlpha, kBandAlpha, kBandAlpha);
            box.set(x, y, p);
        }
    }
    for (int y = 0; y < text.image.height(); ++y) {
        for (int x = 0; x < text.image.width(); ++x) {
            const int bx = kTextLeft + text.left + x;
            const int by = kTextTop + text.top + y;
            const Image::Pixel s = text.image.at(x, y);
            // Skips transparent pixels and clips the letters to the inside of the frame and to
            // rows from the band's top down, which matters when a single kept line is still too
            // large.
            if (s.a == 0 || bx < 1 || by < bandTop || bx >= kSide - 1 || by >= kSide - 1) {
                continue;
            }
            Image::Pixel p = box.at(bx, by);
            blend(p, s.r, s.g, s.b, s.a);
            box.set(bx, by, p);
        }
    }
}

}  // namespace

std::string shownName(std::string_view file) {
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    // A dot in first place is part of the name, so ".hidden" stays whole, while
    // "ui/PlayButton.png" gives "PlayButton" and "a.tar.gz" gives "a.tar".
    if (const std::size_t dot = file.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        file = file.substr(0, dot);
    }
    if (file.size() > kMaxNameBytes) {
        std::size_t end = kMaxNameBytes;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts
        // at byte 47, file[48] is such a byte, so end steps back to 47 and the whole character is
        // dropped.
        while (end > 0 && (static_cast<unsigned char>(file[end]) & 0xC0) == 0x80) {
            --end;
        }
        file = file.substr(0, end);
    }
    return std::string(file);
}

Image draw(std::string_view name) {
    Image box(kSide, kSide, std::vector<std::uint8_t>(static_cast<std::size_t>(kSide * kSide * 4)), true);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool frame = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            // Squares of 8 pixels: plainly not a real picture.
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            // The frame wins over the checker. Inside it, pixel (1, 1) is magenta, (8, 1) is white
            // and (8, 8) is magenta again.
            box.set(x, y, frame ? kFrame : (magenta ? kMagenta : kWhite));
        }
    }
    if (!name.empty()) {
        writeName(box, name);
    }
    return box;
}

}  // namespace engine::placeholder
