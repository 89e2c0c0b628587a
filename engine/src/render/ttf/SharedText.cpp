/*
 * Hands out one layout or picture to all callers whose inputs match. Each request is packed into a
 * byte string and looked up in a registry that builds the object on a miss. Pictures are keyed by
 * the layout's address, so labels share a picture only if they first got the same layout from
 * sharedLayout.
 */
#include "render/ttf/SharedText.h"

#include <cstring>
#include <unordered_map>

namespace engine::ttf {
namespace {

template <class T>
void append(std::string& key, const T& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// Entries by key, held weakly: they go with the last label that holds them.
template <class T>
class Registry {
public:
    template <class Make>
    std::shared_ptr<T> get(const std::string& key, Make&& make) {
        if (auto it = live_.find(key); it != live_.end()) {
            if (std::shared_ptr<T> found = it->second.lock()) {
                return found;
            }
        }
        std::shared_ptr<T> made = make();
        live_[key] = made;
        // Expired entries still hold their keys, so they are swept once the map outgrows a limit
        // that follows the live count: if 10 of 65 survive, the next sweep waits for more than 84.
        if (live_.size() > sweepAt_) {
            std::erase_if(live_, [](const auto& entry) { return entry.second.expired(); });
            sweepAt_ = 2 * live_.size() + 64;
        }
        return made;
    }

private:
    std::unordered_map<std::string, std::weak_ptr<T>> live_;
    std::size_t sweepAt_ = 64;
};

}  // namespace

std::shared_ptr<const TextLayout> sharedLayout(const std::string& text, const TextStyle& style) {
    auto make = [&] { return std::make_shared<const TextLayout>(layoutText(text, style)); };
    // Each caller gets its own layout here, and so its own picture too.
    if (text.size() > kMaxSharedTextBytes) {
        return make();
    }
    std::string key = text;
    // The separator keeps text "ab" with path "c" apart from "a" with "bc".
    key += '\0';
    key += style.fontPath;
    key += '\0';
    append(key, style.fontSize);
    append(key, style.lineSpacing);
    append(key, style.dimensions.width);
    append(key, style.dimensions.height);
    append(key, style.shrinkToFit);
    static Registry<const TextLayout> layouts;
    return layouts.get(key, make);
}

std::shared_ptr<SharedPicture> sharedPicture(const std::shared_ptr<const TextLayout>& layout, const TextStyle& style) {
    auto make = [&] {
        auto made = std::make_shared<SharedPicture>();
        made->layout = layout;
        made->picture = rasterise(*layout, style);
        return made;
    };
    // The layout's address stands for its text and style: the picture keeps
    // the layout alive, so no other layout can take that address meanwhile.
    std::string key;
    append(key, layout.get());
    key += style.fontPath;
    key += '\0';
    append(key, style.lineSpacing);
    append(key, style.hAlign);
    append(key, style.vAlign);
    append(key, style.color);
    static Registry<SharedPicture> pictures;
    return pictures.get(key, make);
}

}  // namespace engine::ttf
