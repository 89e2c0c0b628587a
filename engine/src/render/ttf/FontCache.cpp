#include "render/ttf/FontCache.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <utility>

#include "engine/base/Log.h"

namespace engine::ttf {
namespace {

constexpr const char* kTag = "Label";
// Shrinking tries several sizes of one font; keep the cache bounded.
constexpr std::size_t kMaxOpenFonts = 48;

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
        fonts.clear();
    }
    fonts.emplace(key, std::unique_ptr<TTF_Font, CloseFont>(font));
    return font;
}

}  // namespace engine::ttf
