/*
 * Shares textures by key, so a picture is decoded once for as long as its entry stays. Files are
 * stored under their resolved full path, while pictures from a decode callback use the caller's
 * key as it is; both kinds sit in one map. The cache holds a reference to each entry, and a
 * reference count of 1 therefore marks a texture nobody else uses.
 */
#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) { return addImage(name, ImageLimits{}); }

Texture2D* TextureCache::addImage(const std::string& name, const ImageLimits& limits) {
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) {
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        return it->second.get();
    }
    // A failed load is not remembered, so the next call for this name tries the file again.
    std::optional<Image> image = Image::load(path, limits);
    if (!image) {
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(*image);
    if (texture != nullptr) {
        textures_.emplace(path, texture);
    }
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& key, const std::function<std::optional<Image>()>& decode) {
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second.get();
    }
    // Unlike files, a key whose decode gave no image is remembered and decode is not run for it
    // again until removeAllTextures.
    if (refusedKeys_.count(key) != 0) {
        return nullptr;
    }
    std::optional<Image> image = decode();
    if (!image) {
        refusedKeys_.insert(key);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(*image);
    if (texture != nullptr) {
        textures_.emplace(key, texture);
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    // Falls back to the bare name, which finds callback textures whose key resolves to no file.
    auto it = textures_.find(path.empty() ? name : path);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Searches linearly by pointer; an uncached texture gives an empty string.
std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& [path, cached] : textures_) {
        if (cached.get() == texture) {
            return path;
        }
    }
    return {};
}

TextureCache::Usage TextureCache::getUsage() const {
    Usage usage;
    for (const auto& [path, texture] : textures_) {
        const std::size_t bytes = static_cast<std::size_t>(texture->getPixelsWide()) *
                                  static_cast<std::size_t>(texture->getPixelsHigh()) *
                                  static_cast<std::size_t>(Texture2D::bytesPerPixel(texture->getPixelFormat()));
        ++usage.textures;
        usage.bytes += bytes;
        if (texture->getReferenceCount() == 1) {
            ++usage.unusedTextures;
            usage.unusedBytes += bytes;
        }
    }
    return usage;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    // Forgets the refusals too, so failed keys get another try.
    refusedKeys_.clear();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

// Drops only the cache's reference; a texture held elsewhere lives on, and the next addImage
// builds a second one.
void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

}  // namespace engine
