#include "render/ttf/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "render/ttf/FontCache.h"

namespace engine::ttf {
namespace {

// The font shapes a whole string at once, holding a few dozen bytes per
// glyph; longer strings are measured in pieces of this size.
constexpr std::size_t kMeasureChunk = 16 * 1024;
// A wrapped line holds at most this many bytes per pixel of the box (plus a
// little): more than any script needs, and it bounds the work of a line.
constexpr std::size_t kLineBytesPerPixel = 4;
constexpr std::size_t kLineBytesSlack = 256;
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// Exact measurements of a growing line near the box's edge cost at most this
// many times the line's bytes (plus a little); past that the sum of the word
// widths decides.
constexpr std::size_t kCheckBytesPerLineByte = 8;
constexpr std::size_t kCheckBytesSlack = 512;
// How far, in pixels, the sum of the widths may drift from the line's own
// width with each word joined (rounding, kerning around a space).
constexpr float kJoinSlack = 1.0f;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Length in bytes of the UTF-8 sequence starting at s[i] (1 for a stray byte).
std::size_t charLength(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

// The largest character boundary of s at or before `limit`.
std::size_t boundaryAtOrBefore(std::string_view s, std::size_t limit) {
    if (limit >= s.size()) {
        return s.size();
    }
    while (limit > 0 && (static_cast<unsigned char>(s[limit]) & 0xC0) == 0x80) {
        --limit;
    }
    return limit;
}

class Measurer {
public:
    explicit Measurer(TTF_Font* font) : font_(font) {}

    int width(std::string_view s) {
        int total = 0;
        while (!s.empty()) {
            std::size_t n = boundaryAtOrBefore(s, kMeasureChunk);
            if (n == 0) {
                n = charLength(s, 0);
            }
            buffer_.assign(s.substr(0, n));
            total += measureBuffer();
            s.remove_prefix(n);
        }
        return total;
    }

    // The width of `line + " " + word`, as one line.
    int joined(std::string_view line, std::string_view word) {
        if (line.size() + 1 + word.size() > kMeasureChunk) {
            return width(line) + width(" ") + width(word);
        }
        buffer_.assign(line);
        buffer_ += ' ';
        buffer_.append(word);
        return measureBuffer();
    }

    std::size_t bytes() const { return bytes_; }

private:
    int measureBuffer() {
        bytes_ += buffer_.size();
        return textWidth(font_, buffer_);
    }

    TTF_Font* font_;
    std::string buffer_;
    std::size_t bytes_ = 0;
};

int textHeightOf(int lines, int lineSkip, float spacing) {
    return std::max(0, lines * lineSkip + static_cast<int>(std::lround((lines - 1) * spacing)));
}

// Builds the lines of one size. In a fit check it stops as soon as the text
// is known not to fit; every layout stops once further lines would start
// beyond the largest picture.
class LineBuilder {
public:
    LineBuilder(TTF_Font* font, const TextStyle& style, int size, bool fitCheck)
        : measure_(font), style_(style), fitCheck_(fitCheck) {
        layout_.fontSize = size;
        layout_.lineSkip = TTF_FontLineSkip(font);
        layout_.lineAdvance = std::max(static_cast<float>(layout_.lineSkip) + style.lineSpacing,
                                       static_cast<float>(TTF_FontAscent(font)));
        layout_.lineAdvance = std::max(layout_.lineAdvance, 1.0f);
        fixedWidth_ = style.dimensions.width > 0.0f ? static_cast<int>(std::ceil(style.dimensions.width)) : 0;
        fixedHeight_ = style.dimensions.height > 0.0f ? static_cast<int>(std::ceil(style.dimensions.height)) : 0;
        const auto perWidth = static_cast<std::size_t>(fixedWidth_) * kLineBytesPerPixel + kLineBytesSlack;
        maxLineBytes_ = std::min(perWidth, kMaxLineBytes);
        spaceAdvance_ = static_cast<float>(measure_.width(" "));
        margin_ = 2.0f + static_cast<float>(size) / 8.0f;
        // Heights only grow line by line when the advance is positive.
        heightGrows_ = static_cast<float>(layout_.lineSkip) + style.lineSpacing >= 1.0f;
    }

    void paragraph(std::string_view text) {
        if (stopped_) {
            return;
        }
        if (fixedWidth_ <= 0) {
            // Whether the lines fit depends on their number only: a fit check
            // measures them once it knows they do.
            addLine(std::string(text), fitCheck_ ? kUnmeasured : measure_.width(text));
            return;
        }
        wrap(text);
    }

    bool stopped() const { return stopped_; }

    TextLayout finish(bool textLeftOut) {
        layout_.truncated = layout_.truncated || textLeftOut;
        const int textHeight =
            textHeightOf(static_cast<int>(layout_.lines.size()), layout_.lineSkip, style_.lineSpacing);
        const bool mayFit =
            !doesNotFit_ && !cutWord_ && !layout_.truncated && (fixedHeight_ <= 0 || textHeight <= fixedHeight_);
        if (mayFit) {
            for (auto& line : layout_.lines) {
                if (line.width == kUnmeasured) {
                    line.width = measure_.width(line.text);
                }
            }
        }
        layout_.measuredBytes = measure_.bytes();
        int widest = 0;
        for (const auto& line : layout_.lines) {
            widest = std::max(widest, line.width);
        }
        layout_.boxWidth = fixedWidth_ > 0 ? fixedWidth_ : widest;
        layout_.boxHeight = fixedHeight_ > 0 ? fixedHeight_ : textHeight;
        layout_.fits = !doesNotFit_ && !cutWord_ && !layout_.truncated && widest <= layout_.boxWidth &&
                       textHeight <= layout_.boxHeight;
        return std::move(layout_);
    }

private:
    static constexpr int kUnmeasured = -1;

    void addLine(std::string text, int width) {
        if (static_cast<float>(layout_.lines.size()) * layout_.lineAdvance >= static_cast<float>(kMaxPictureSide)) {
            layout_.truncated = true;  // this line could not be seen
            stopped_ = true;
            return;
        }
        layout_.lines.push_back({std::move(text), width});
        const int n = static_cast<int>(layout_.lines.size());
        if (fitCheck_ && ((fixedWidth_ > 0 && width > fixedWidth_) ||
                          (fixedHeight_ > 0 && heightGrows_ &&
                           textHeightOf(n, layout_.lineSkip, style_.lineSpacing) > fixedHeight_))) {
            doesNotFit_ = true;
            stopped_ = true;
        }
    }

    // Greedy word wrap: a word joins the line when the line with it fits the
    // box. The sum of the measured widths decides, except near the edge,
    // where the joined line is measured itself (a few times per line).
    void wrap(std::string_view paragraph) {
        std::string line;
        float lineWidth = 0;      // exact while joins is 0, else an estimate
        int joins = 0;            // words added since lineWidth was last measured
        std::size_t checked = 0;  // bytes measured to check this line
        auto flush = [&] {
            addLine(std::move(line), joins == 0 ? static_cast<int>(lineWidth) : measure_.width(line));
            line.clear();
            lineWidth = 0;
            joins = 0;
            checked = 0;
        };
        std::size_t start = 0;
        while (!stopped_) {
            const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
            const std::string_view word = paragraph.substr(start, end - start);
            std::optional<int> measured;
            auto wordWidth = [&] {
                if (!measured) {
                    measured = measure_.width(word);
                }
                return *measured;
            };
            bool joinsLine = false;
            if (!line.empty() && line.size() + 1 + word.size() <= maxLineBytes_) {
                const float estimate = lineWidth + spaceAdvance_ + static_cast<float>(wordWidth());
                const std::size_t joined = line.size() + 1 + word.size();
                if (std::abs(estimate - static_cast<float>(fixedWidth_)) <= margin_ + kJoinSlack * joins &&
                    checked + joined <= joined * kCheckBytesPerLineByte + kCheckBytesSlack) {
                    checked += joined;
                    const int exact = measure_.joined(line, word);
                    joinsLine = exact <= fixedWidth_;
                    if (joinsLine) {
                        lineWidth = static_cast<float>(exact);
                        joins = 0;
                    }
                } else {
                    joinsLine = estimate <= static_cast<float>(fixedWidth_);
                    if (joinsLine) {
                        lineWidth = estimate;
                        ++joins;
                    }
                }
            }
            if (joinsLine) {
                line += ' ';
                line.append(word);
            } else {
                if (!line.empty()) {
                    flush();
                }
                if (word.size() <= maxLineBytes_ && wordWidth() <= fixedWidth_) {
                    line.assign(word);
                    lineWidth = static_cast<float>(wordWidth());
                    joins = 0;
                } else if (!stopped_) {
                    cut(word, line, lineWidth);
                    joins = 0;
                }
            }
            if (end >= paragraph.size()) {
                break;
            }
            start = end + 1;
        }
        if (!stopped_) {
            flush();
        }
    }

    // A word wider than the box, cut between characters: every line holds the
    // longest start of the rest that fits (at least one character). The last
    // piece is left in `line` for the next words.
    void cut(std::string_view word, std::string& line, float& lineWidth) {
        cutWord_ = true;
        if (fitCheck_) {
            stopped_ = true;
            return;
        }
        std::size_t i = 0;
        while (i < word.size() && !stopped_) {
            const std::string_view rest = word.substr(i);
            const auto [bytes, width] = longestFit(rest);
            if (bytes == rest.size()) {
                line.assign(rest);
                lineWidth = static_cast<float>(width);
                return;
            }
            addLine(std::string(rest.substr(0, bytes)), width);
            i += bytes;
        }
    }

    // Bytes of the longest start of `s` (whole characters, at least one, at
    // most a line's bytes) that fits the box, and its width. The search
    // starts from the previous piece's length (or a sample's), then steps
    // out by doubling and halves back, so a line costs a few measurements of
    // its own length.
    std::pair<std::size_t, int> longestFit(std::string_view s) {
        const std::size_t limit = std::max(boundaryAtOrBefore(s, maxLineBytes_), charLength(s, 0));
        std::vector<std::size_t> ends;  // ends[k - 1]: the bytes of the first k characters
        for (std::size_t at = 0; at < limit; at += charLength(s, at)) {
            ends.push_back(at + charLength(s, at));
        }
        const std::size_t count = ends.size();
        std::vector<int> widths(count + 1, -1);
        auto fits = [&](std::size_t k) {
            if (widths[k] < 0) {
                widths[k] = measure_.width(s.substr(0, ends[k - 1]));
            }
            return widths[k] <= fixedWidth_;
        };
        std::size_t guess = lastCutChars_;
        if (guess == 0) {
            const std::size_t sample = std::min<std::size_t>(count, 16);
            const int sampleWidth = measure_.width(s.substr(0, ends[sample - 1]));
            guess = sampleWidth > 0
                        ? sample * static_cast<std::size_t>(fixedWidth_) / static_cast<std::size_t>(sampleWidth)
                        : count;
        }
        guess = std::clamp<std::size_t>(guess, 1, count);
        std::size_t lo = 1;          // fits (one character always goes in)
        std::size_t hi = count + 1;  // does not fit, or past the end
        if (guess == 1 || fits(guess)) {
            lo = guess;
            for (std::size_t step = 1; lo < count; step *= 2) {
                const std::size_t next = std::min(count, lo + step);
                if (!fits(next)) {
                    hi = next;
                    break;
                }
                lo = next;
            }
        } else {
            hi = guess;
            for (std::size_t step = 1; hi - 1 > lo; step *= 2) {
                const std::size_t next = hi - std::min(step, hi - 1 - lo);
                if (fits(next)) {
                    lo = next;
                    break;
                }
                hi = next;
            }
        }
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        lastCutChars_ = lo;
        if (widths[lo] < 0) {
            widths[lo] = measure_.width(s.substr(0, ends[lo - 1]));
        }
        return {ends[lo - 1], widths[lo]};
    }

    Measurer measure_;
    const TextStyle& style_;
    const bool fitCheck_;
    TextLayout layout_;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    std::size_t maxLineBytes_ = 0;
    float spaceAdvance_ = 0;
    float margin_ = 0;
    bool heightGrows_ = true;
    std::size_t lastCutChars_ = 0;
    bool cutWord_ = false;
    bool doesNotFit_ = false;
    bool stopped_ = false;
};

TextLayout layoutAt(std::string_view utf8, const TextStyle& style, int size, bool fitCheck) {
    const bool textLeftOut = utf8.size() > kMaxTextBytes;
    utf8 = utf8.substr(0, boundaryAtOrBefore(utf8, kMaxTextBytes));
    TTF_Font* font = openFont(style.fontPath, size);
    if (font == nullptr || utf8.empty()) {
        TextLayout layout;
        layout.fontSize = size;
        layout.boxWidth = style.dimensions.width > 0.0f ? static_cast<int>(std::ceil(style.dimensions.width)) : 0;
        layout.boxHeight = style.dimensions.height > 0.0f ? static_cast<int>(std::ceil(style.dimensions.height)) : 0;
        layout.truncated = textLeftOut;
        return layout;
    }
    LineBuilder builder(font, style, size, fitCheck);
    std::size_t start = 0;
    while (!builder.stopped()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        builder.paragraph(utf8.substr(start, end - start));
        if (end >= utf8.size()) {
            break;
        }
        start = end + 1;
    }
    return builder.finish(textLeftOut);
}

// Where a line of `width` starts in a box of `boxWidth`.
int lineStart(Label::HAlign hAlign, int boxWidth, int width) {
    if (hAlign == Label::HAlign::Center) {
        return (boxWidth - width) / 2;
    }
    if (hAlign == Label::HAlign::Right) {
        return boxWidth - width;
    }
    return 0;
}

// The start of `text` that reaches at least `width` pixels (all of it when shorter).
std::string_view visibleStart(TTF_Font* font, std::string_view text, int lineWidth, int width) {
    if (lineWidth <= width || text.size() <= 1) {
        return text;
    }
    Measurer measure(font);
    std::size_t bytes = 64;
    while (bytes < text.size()) {
        const std::size_t end = boundaryAtOrBefore(text, bytes);
        if (measure.width(text.substr(0, end)) >= width) {
            return text.substr(0, std::max<std::size_t>(end, 1));
        }
        bytes *= 2;
    }
    return text;
}

// A 32-bit surface with an 8-bit alpha channel (what the font renders).
bool hasByteAlpha(const SDL_Surface& surface) {
    const SDL_PixelFormat& f = *surface.format;
    return f.BytesPerPixel == 4 && f.Amask != 0 && f.Aloss == 0 && (f.Amask >> f.Ashift) == 0xFF;
}

// The text colour drawn over a picture, premultiplied: coverage per glyph
// alpha, and the result over an empty pixel (most of them) taken from a table
// made with the very same arithmetic as the general case.
struct Blend {
    explicit Blend(const Color4B& c) : colour(c) {
        const float alphaScale = c.a / 255.0f;
        for (int a = 0; a < 256; ++a) {
            cover[a] = a / 255.0f * alphaScale;
            const float k = cover[a];
            overEmpty[a] = {
                static_cast<std::uint8_t>(std::lround(c.r * k)), static_cast<std::uint8_t>(std::lround(c.g * k)),
                static_cast<std::uint8_t>(std::lround(c.b * k)), static_cast<std::uint8_t>(std::lround(255.0f * k))};
        }
    }
    // Source over destination; a destination of alpha 0 holds no colour either.
    void over(std::uint8_t* d, std::uint8_t alpha) const {
        if (d[3] == 0) {
            std::memcpy(d, overEmpty[alpha].data(), 4);
            return;
        }
        const float k = cover[alpha];
        const float keep = 1.0f - k;
        d[0] = static_cast<std::uint8_t>(std::lround(colour.r * k + d[0] * keep));
        d[1] = static_cast<std::uint8_t>(std::lround(colour.g * k + d[1] * keep));
        d[2] = static_cast<std::uint8_t>(std::lround(colour.b * k + d[2] * keep));
        d[3] = static_cast<std::uint8_t>(std::lround(255.0f * k + d[3] * keep));
    }

    Color4B colour;
    std::array<float, 256> cover{};
    std::array<std::array<std::uint8_t, 4>, 256> overEmpty{};
};

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

std::size_t& measuredTotal() {
    static std::size_t total = 0;
    return total;
}

TextLayout layoutAtBestSize(std::string_view utf8, const TextStyle& style) {
    const int size = std::max(1, style.fontSize);
    const bool fixedBox = style.dimensions.width > 0.0f || style.dimensions.height > 0.0f;
    if (!style.shrinkToFit || !fixedBox) {
        return layoutAt(utf8, style, size, false);
    }
    if (utf8.size() > kMaxTextBytes) {
        return layoutAt(utf8, style, 1, false);  // cannot be shown whole at any size
    }
    // A layout that passes its fit check is complete.
    TextLayout first = layoutAt(utf8, style, size, true);
    if (first.fits) {
        return first;
    }
    std::size_t work = first.measuredBytes;
    // Largest size that fits; size 1 when none does.
    std::optional<TextLayout> best;
    int lo = 1;
    int hi = size - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // Size 1 is tried last and is the answer whether or not it fits.
        TextLayout candidate = layoutAt(utf8, style, mid, mid > 1);
        work += candidate.measuredBytes;
        if (candidate.fits) {
            best = std::move(candidate);
            lo = mid + 1;
        } else {
            if (mid == 1) {
                best = std::move(candidate);
            }
            hi = mid - 1;
        }
    }
    if (!best) {
        best = layoutAt(utf8, style, 1, false);
        work += best->measuredBytes;
    }
    best->measuredBytes = work;
    return std::move(*best);
}

}  // namespace

bool TextLayout::hasInk() const {
    return std::any_of(lines.begin(), lines.end(), [](const Line& l) { return !l.text.empty(); });
}

int TextLayout::blockTop(Label::VAlign vAlign) const {
    const int n = static_cast<int>(lines.size());
    const int blockHeight = n == 0 ? 0 : lineSkip + static_cast<int>(std::lround((n - 1) * lineAdvance));
    if (vAlign == Label::VAlign::Center) {
        return (boxHeight - blockHeight) / 2;
    }
    if (vAlign == Label::VAlign::Bottom) {
        return boxHeight - blockHeight;
    }
    return 0;
}

TextLayout layoutText(std::string_view utf8, const TextStyle& style) {
    TextLayout layout = layoutAtBestSize(utf8, style);
    measuredTotal() += layout.measuredBytes;
    return layout;
}

std::size_t measuredBytesSoFar() { return measuredTotal(); }

int measureLine(const std::string& fontPath, int fontSize, std::string_view utf8) {
    TTF_Font* font = openFont(fontPath, fontSize);
    return font == nullptr ? 0 : Measurer(font).width(utf8);
}

Picture rasterise(const TextLayout& layout, const TextStyle& style) {
    const int w = layout.boxWidth;
    const int h = layout.boxHeight;
    if (!layout.hasInk()) {
        return {};
    }
    TTF_Font* font = openFont(style.fontPath, layout.fontSize);
    if (font == nullptr) {
        return {};
    }
    const int n = static_cast<int>(layout.lines.size());
    const int top = layout.blockTop(style.vAlign);
    auto lineTop = [&](int i) { return top + static_cast<int>(std::lround(i * layout.lineAdvance)); };

    // A canvas that holds the box and every line's row (with room for
    // glyphs that reach past it), cut to the largest picture; the picture is
    // then the part of it that covers the box and the ink.
    const int pad = layout.lineSkip / 2 + 2;
    PixelRect canvas{0, 0, w, h};
    for (int i = 0; i < n; ++i) {
        const auto& line = layout.lines[static_cast<std::size_t>(i)];
        const int x0 = lineStart(style.hAlign, w, line.width);
        canvas.left = std::min(canvas.left, x0 - pad);
        canvas.right = std::max(canvas.right, x0 + line.width + pad);
        canvas.top = std::min(canvas.top, lineTop(i) - pad);
        canvas.bottom = std::max(canvas.bottom, lineTop(i) + layout.lineSkip + pad);
    }
    canvas.right = std::min(canvas.right, canvas.left + kMaxPictureSide);
    canvas.bottom = std::min(canvas.bottom, canvas.top + kMaxPictureSide);
    canvas.bottom = std::min(canvas.bottom, canvas.top + static_cast<int>(kMaxPicturePixels / canvas.width()));

    const auto cw = static_cast<std::size_t>(canvas.width());
    std::vector<std::uint8_t> px(cw * static_cast<std::size_t>(canvas.height()) * 4, 0);
    PixelRect ink{canvas.right, canvas.bottom, canvas.left, canvas.top};
    const Blend blend(style.color);
    for (int i = 0; i < n; ++i) {
        const auto& line = layout.lines[static_cast<std::size_t>(i)];
        const int y0 = lineTop(i);
        if (line.text.empty() || y0 >= canvas.bottom) {
            continue;
        }
        const int x0 = lineStart(style.hAlign, w, line.width);
        const std::string text(visibleStart(font, line.text, line.width, canvas.right - x0));
        SurfacePtr rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
        if (!rendered) {
            continue;
        }
        // The glyphs' coverage is the surface's alpha, read in its own format.
        SurfacePtr converted(nullptr, SDL_FreeSurface);
        SDL_Surface* glyphs = rendered.get();
        if (!hasByteAlpha(*glyphs)) {
            converted.reset(SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0));
            glyphs = converted.get();
        }
        if (glyphs == nullptr || SDL_LockSurface(glyphs) != 0) {
            continue;
        }
        const SDL_PixelFormat& format = *glyphs->format;
        const auto* src = static_cast<const std::uint8_t*>(glyphs->pixels);
        for (int sy = 0; sy < glyphs->h; ++sy) {
            const int dy = y0 + sy;
            if (dy < canvas.top || dy >= canvas.bottom) {
                continue;
            }
            const std::uint8_t* row = src + static_cast<std::ptrdiff_t>(sy) * glyphs->pitch;
            for (int sx = 0; sx < glyphs->w; ++sx) {
                const int dx = x0 + sx;
                if (dx < canvas.left || dx >= canvas.right) {
                    continue;
                }
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(sx) * 4, 4);
                const auto alpha = static_cast<std::uint8_t>((pixel & format.Amask) >> format.Ashift);
                if (blend.cover[alpha] <= 0.0f) {
                    continue;
                }
                ink.left = std::min(ink.left, dx);
                ink.right = std::max(ink.right, dx + 1);
                ink.top = std::min(ink.top, dy);
                ink.bottom = std::max(ink.bottom, dy + 1);
                blend.over(
                    &px[(static_cast<std::size_t>(dy - canvas.top) * cw + static_cast<std::size_t>(dx - canvas.left)) *
                        4],
                    alpha);
            }
        }
        SDL_UnlockSurface(glyphs);
    }

    PixelRect picture{std::min(0, ink.left), std::min(0, ink.top), std::max(w, ink.right), std::max(h, ink.bottom)};
    picture.left = std::max(picture.left, canvas.left);
    picture.top = std::max(picture.top, canvas.top);
    picture.right = std::min(picture.right, canvas.right);
    picture.bottom = std::min(picture.bottom, canvas.bottom);
    if (picture.width() <= 0 || picture.height() <= 0) {
        return {};
    }
    const auto pw = static_cast<std::size_t>(picture.width());
    std::vector<std::uint8_t> out(pw * static_cast<std::size_t>(picture.height()) * 4);
    for (int y = picture.top; y < picture.bottom; ++y) {
        const std::uint8_t* from =
            &px[(static_cast<std::size_t>(y - canvas.top) * cw + static_cast<std::size_t>(picture.left - canvas.left)) *
                4];
        std::copy(from, from + pw * 4, &out[static_cast<std::size_t>(y - picture.top) * pw * 4]);
    }
    return {Image(picture.width(), picture.height(), std::move(out), true), picture.left, picture.top};
}

}  // namespace engine::ttf
