#include "render/ttf/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "render/ttf/FontCache.h"

namespace engine::ttf {
namespace {

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
}

std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find(sep, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Length in bytes of the UTF-8 sequence starting at s[i] (1 for a stray byte).
std::size_t charLength(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

struct Wrapped {
    std::vector<TextLayout::Line> lines;
    bool cutWord = false;
};

void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth, Wrapped& out) {
    if (maxWidth <= 0) {
        out.lines.push_back({paragraph, textWidth(font, paragraph)});
        return;
    }
    std::string line;
    auto flush = [&] {
        out.lines.push_back({line, textWidth(font, line)});
        line.clear();
    };
    for (const std::string& word : splitOn(paragraph, ' ')) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            flush();
        }
        if (textWidth(font, word) <= maxWidth) {
            line = word;
            continue;
        }
        out.cutWord = true;
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t n = charLength(word, i);
            const std::string next = line + word.substr(i, n);
            if (!line.empty() && textWidth(font, next) > maxWidth) {
                flush();
                continue;
            }
            line = next;
            i += n;
        }
    }
    flush();
}

TextLayout layoutAt(const std::string& utf8, const TextStyle& style, int size, bool* fits) {
    TextLayout layout;
    layout.fontSize = size;
    const int fixedW = style.dimensions.width > 0.0f ? static_cast<int>(std::ceil(style.dimensions.width)) : 0;
    const int fixedH = style.dimensions.height > 0.0f ? static_cast<int>(std::ceil(style.dimensions.height)) : 0;
    layout.boxWidth = fixedW;
    layout.boxHeight = fixedH;
    TTF_Font* font = openFont(style.fontPath, size);
    if (font == nullptr || utf8.empty()) {
        *fits = true;
        return layout;
    }
    layout.lineSkip = TTF_FontLineSkip(font);
    Wrapped wrapped;
    for (const std::string& paragraph : splitOn(utf8, '\n')) {
        wrapParagraph(font, paragraph, fixedW, wrapped);
    }
    layout.lines = std::move(wrapped.lines);
    int widest = 0;
    for (const auto& line : layout.lines) {
        widest = std::max(widest, line.width);
    }
    const int n = static_cast<int>(layout.lines.size());
    const int textHeight =
        std::max(0, n * layout.lineSkip + static_cast<int>(std::lround((n - 1) * style.lineSpacing)));
    if (fixedW == 0) {
        layout.boxWidth = widest;
    }
    if (fixedH == 0) {
        layout.boxHeight = textHeight;
    }
    *fits = !wrapped.cutWord && widest <= layout.boxWidth && textHeight <= layout.boxHeight;
    return layout;
}

}  // namespace

bool TextLayout::hasInk() const {
    return std::any_of(lines.begin(), lines.end(), [](const Line& l) { return !l.text.empty(); });
}

TextLayout layoutText(const std::string& utf8, const TextStyle& style) {
    bool fits = true;
    TextLayout best = layoutAt(utf8, style, std::max(1, style.fontSize), &fits);
    const bool fixedBox = style.dimensions.width > 0.0f || style.dimensions.height > 0.0f;
    if (!style.shrinkToFit || !fixedBox || fits) {
        return best;
    }
    // Largest size that fits; size 1 when none does.
    int lo = 1;
    int hi = std::max(1, style.fontSize) - 1;
    best = layoutAt(utf8, style, 1, &fits);
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        TextLayout candidate = layoutAt(utf8, style, mid, &fits);
        if (fits) {
            best = std::move(candidate);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

Image rasterise(const TextLayout& layout, const TextStyle& style) {
    const int w = layout.boxWidth;
    const int h = layout.boxHeight;
    if (w <= 0 || h <= 0 || !layout.hasInk()) {
        return {};
    }
    Image image(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0), true);
    TTF_Font* font = openFont(style.fontPath, layout.fontSize);
    if (font == nullptr) {
        return image;
    }
    const int n = static_cast<int>(layout.lines.size());
    const int textHeight = n * layout.lineSkip + static_cast<int>(std::lround((n - 1) * style.lineSpacing));
    int top = 0;
    if (style.vAlign == Label::VAlign::Center) {
        top = (h - textHeight) / 2;
    } else if (style.vAlign == Label::VAlign::Bottom) {
        top = h - textHeight;
    }
    const float alphaScale = style.color.a / 255.0f;
    auto& px = image.pixels();
    for (int i = 0; i < n; ++i) {
        const auto& line = layout.lines[static_cast<std::size_t>(i)];
        if (line.text.empty()) {
            continue;
        }
        const int y0 = top + static_cast<int>(std::lround(i * (layout.lineSkip + style.lineSpacing)));
        int x0 = 0;
        if (style.hAlign == Label::HAlign::Center) {
            x0 = (w - line.width) / 2;
        } else if (style.hAlign == Label::HAlign::Right) {
            x0 = w - line.width;
        }
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rendered(
            TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
        if (!rendered) {
            continue;
        }
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
            SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
            continue;
        }
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int sy = 0; sy < rgba->h; ++sy) {
            const int dy = y0 + sy;
            if (dy < 0 || dy >= h) {
                continue;
            }
            for (int sx = 0; sx < rgba->w; ++sx) {
                const int dx = x0 + sx;
                if (dx < 0 || dx >= w) {
                    continue;
                }
                const float cover = src[sy * rgba->pitch + sx * 4 + 3] / 255.0f * alphaScale;
                if (cover <= 0.0f) {
                    continue;
                }
                // Source over destination, premultiplied.
                std::uint8_t* d = &px[(static_cast<std::size_t>(dy) * w + dx) * 4];
                const float keep = 1.0f - cover;
                d[0] = static_cast<std::uint8_t>(std::lround(style.color.r * cover + d[0] * keep));
                d[1] = static_cast<std::uint8_t>(std::lround(style.color.g * cover + d[1] * keep));
                d[2] = static_cast<std::uint8_t>(std::lround(style.color.b * cover + d[2] * keep));
                d[3] = static_cast<std::uint8_t>(std::lround(255.0f * cover + d[3] * keep));
            }
        }
        SDL_UnlockSurface(rgba.get());
    }
    return image;
}

}  // namespace engine::ttf
