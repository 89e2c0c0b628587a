#pragma once
// The icon pictures of the cross-promotion views: one texture per icon file,
// shared by every card and the icon ad. Icons come from the network, so a
// file whose header states more than kMaxIconSide pixels on a side is
// refused before any pixel is decoded, like a file that does not decode
// (deleted, one warning), and the icon textures held at once stay within
// kBudgetBytes.

#include <cstddef>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

class MoreAppsIcons {
public:
    static constexpr int kMaxIconSide = 512;
    // Room for 32 icons of the largest size, or a hundred of a usual one.
    static constexpr std::size_t kBudgetBytes = std::size_t{32} << 20;
    static engine::ImageLimits limits();

    MoreAppsIcons() = default;
    ~MoreAppsIcons();
    MoreAppsIcons(const MoreAppsIcons&) = delete;
    MoreAppsIcons& operator=(const MoreAppsIcons&) = delete;

    // The texture of the icon file at `path` (an absolute path), decoded on
    // first use and kept in the engine's texture cache, so that a sprite of
    // the same path shows it. nullptr when the file is missing, does not
    // decode or is too large (then the file is deleted), or when the budget
    // has no room for it even after the unused icons are let go.
    engine::Texture2D* texture(const std::string& path);
    // Lets go of the icon textures no sprite shows any more.
    void releaseUnused();
    std::size_t heldBytes() const;
    std::size_t heldCount() const { return held_.size(); }

private:
    std::map<std::string, engine::RefPtr<engine::Texture2D>> held_;
};
