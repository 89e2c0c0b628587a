#pragma once
// Textures of picture files, process-wide, keyed by the file's full path
// (names go through the search paths of FileUtils).

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache& instance();

    // The cached texture, or a new one from the file; nullptr when the file
    // is missing or cannot be decoded (the decoder logs why).
    Texture2D* addImage(const std::string& name);
    // The same, refusing a picture beyond `limits` when it is not cached yet.
    Texture2D* addImage(const std::string& name, const ImageLimits& limits);
    // The texture cached under `key`, or a new one of the picture `decode`
    // gives (nullptr when it gives none, and then for that key until the
    // cache is emptied: a broken picture is decoded once). For pictures that
    // are not files of their own, such as the one a particle file embeds.
    Texture2D* addImage(const std::string& key, const std::function<std::optional<Image>()>& decode);
    // nullptr when the file's texture is not cached.
    Texture2D* getTextureForKey(const std::string& name) const;
    // The full path a texture is cached under (empty when it is not cached).
    std::string getKeyForTexture(const Texture2D* texture) const;
    void removeAllTextures();
    // Drops the textures only the cache holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    std::size_t size() const { return textures_.size(); }

    // What the cache holds, in textures and pixel bytes (the GPU copy; the
    // CPU copy is as large again). Unused: held by the cache alone.
    struct Usage {
        std::size_t textures = 0;
        std::size_t bytes = 0;
        std::size_t unusedTextures = 0;
        std::size_t unusedBytes = 0;
    };
    Usage getUsage() const;
    // A fresh cache (tests).
    void reset() { removeAllTextures(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> refusedKeys_;
};

}  // namespace engine
