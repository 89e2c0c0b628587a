#include "render/ttf/FontCache.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"

namespace engine::ttf {
namespace {

constexpr const char* kTag = "Label";
// Shrinking tries several sizes of one font; keep the cache bounded.
constexpr std::size_t kMaxOpenFonts = 48;
// Widths remembered per font: strings up to this long, this many of them.
constexpr std::size_t kMaxRememberedBytes = 48;
constexpr std::size_t kMaxRememberedWidths = 4096;

struct CloseFont {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

bool ttfReady() {
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log::error(kTag, std::string("cannot start the font library: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, CloseFont>>& cache() {
    // The font library is never shut down, so closing fonts at exit is safe.
    static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, CloseFont>> fonts;
    return fonts;
}

// Cleared with the fonts, so a font opened later at the same address starts empty.
std::unordered_map<TTF_Font*, std::unordered_map<std::string, int>>& widths() {
    static std::unordered_map<TTF_Font*, std::unordered_map<std::string, int>> remembered;
    return remembered;
}

}  // namespace

TTF_Font* openFont(const std::string& path, int pointSize) {
    if (!ttfReady() || path.empty() || pointSize <= 0) {
        return nullptr;
    }
    auto& fonts = cache();
    const auto key = std::make_pair(path, pointSize);
    if (auto it = fonts.find(key); it != fonts.end()) {
        return it->second.get();
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (font == nullptr) {
        log::warningOnce(kTag, "font:" + path, "cannot open font '" + path + "': " + TTF_GetError());
        return nullptr;
    }
    if (fonts.size() >= kMaxOpenFonts) {
        widths().clear();
        fonts.clear();
    }
    fonts.emplace(key, std::unique_ptr<TTF_Font, CloseFont>(font));
    return font;
}

int textWidth(TTF_Font* font, const std::string& utf8) {
    auto measure = [&] {
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 ? w : 0;
    };
    if (utf8.size() > kMaxRememberedBytes) {
        return measure();
    }
    auto& known = widths()[font];
    if (auto it = known.find(utf8); it != known.end()) {
        return it->second;
    }
    if (known.size() >= kMaxRememberedWidths) {
        known.clear();
    }
    const int w = measure();
    known.emplace(utf8, w);
    return w;
}

}  // namespace engine::ttf
