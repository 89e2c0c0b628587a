#pragma once
// The layouts and pictures of the labels alive at once, shared by identical
// labels: a grid of cards with one caption lays it out, rasterises it and
// uploads it once. An entry lives as long as a label holds it. Texts longer
// than kMaxSharedTextBytes are never shared (their keys would cost as much
// as the text). Engine thread only.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "render/ttf/TextLayout.h"

namespace engine::ttf {

constexpr std::size_t kMaxSharedTextBytes = 1024;

struct SharedPicture {
    std::shared_ptr<const TextLayout> layout;  // what was drawn; kept alive with the picture
    Picture picture;
    // Made on first use; nullptr when the picture is empty.
    RefPtr<Texture2D> texture;
    bool textureMade = false;
};

// The layout of `text` in `style` (its colour and alignment do not count).
std::shared_ptr<const TextLayout> sharedLayout(const std::string& text, const TextStyle& style);

// The picture of `layout` in `style`'s colour and alignment.
std::shared_ptr<SharedPicture> sharedPicture(const std::shared_ptr<const TextLayout>& layout, const TextStyle& style);

}  // namespace engine::ttf
