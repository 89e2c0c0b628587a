/*
 * Turns icon files into textures while keeping the total held within a byte budget. texture()
 * answers from held_ first; on a miss it decodes through the engine's texture cache and keeps the
 * result only if it fits, letting idle icons go before it gives up. An idle texture has exactly
 * two references, one in held_ and one in the cache, and releaseUnused() depends on that count.
 */
#include "services/MoreAppsIcons.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "KivoMoreApps";

// Counts four bytes a pixel, so a 512 by 512 icon costs 1 MiB.
std::size_t bytesOf(const Texture2D& texture) {
    return static_cast<std::size_t>(texture.getPixelsWide()) * static_cast<std::size_t>(texture.getPixelsHigh()) * 4;
}

// Held here and by the texture cache, by nothing else.
bool unused(const Texture2D& texture) { return texture.getReferenceCount() <= 2; }

}  // namespace

ImageLimits MoreAppsIcons::limits() {
    ImageLimits limits;
    limits.maxWidth = kMaxIconSide;
    limits.maxHeight = kMaxIconSide;
    return limits;
}

MoreAppsIcons::~MoreAppsIcons() {
    releaseUnused();
    held_.clear();
}

Texture2D* MoreAppsIcons::texture(const std::string& path) {
    if (auto it = held_.find(path); it != held_.end()) {
        return it->second.get();
    }
    FileUtils& files = FileUtils::instance();
    if (path.empty() || !files.isFileExist(path)) {
        return nullptr;
    }
    Texture2D* texture = TextureCache::instance().addImage(path, limits());
    if (texture == nullptr) {
        // The decoder said why; a later download may bring a good file.
        files.removeFile(path);
        return nullptr;
    }
    // The new texture is not in held_ yet, so its size is added by hand and releaseUnused() cannot
    // drop it.
    if (heldBytes() + bytesOf(*texture) > kBudgetBytes) {
        releaseUnused();
    }
    if (heldBytes() + bytesOf(*texture) > kBudgetBytes) {
        log::warningOnce(kTag, "icon budget:" + path,
                         "no room for icon " + path + " within " + std::to_string(kBudgetBytes >> 20) +
                             " MiB of icons; showing the placeholder");
        // held_ never took this texture, so a count of 1 means that only the cache has it. With a
        // higher count something else still uses it, and the cache entry stays.
        if (texture->getReferenceCount() == 1) {
            TextureCache::instance().removeTexture(texture);
        }
        return nullptr;
    }
    held_.emplace(path, texture);
    return texture;
}

void MoreAppsIcons::releaseUnused() {
    for (auto it = held_.begin(); it != held_.end();) {
        if (unused(*it->second)) {
            // The cache entry goes first, while held_ still keeps the pointer valid.
            TextureCache::instance().removeTexture(it->second.get());
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t MoreAppsIcons::heldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, texture] : held_) {
        bytes += bytesOf(*texture);
    }
    return bytes;
}
