#pragma once
// Small textures built from pixels for the render tests.

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace render_test {

inline engine::Texture2D* solidTexture(int w, int h, engine::Image::Pixel p) {
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        data.insert(data.end(), {p.r, p.g, p.b, p.a});
    }
    return engine::Texture2D::createWithData(data.data(), data.size(), engine::Texture2D::PixelFormat::RGBA8888, w, h);
}

}  // namespace render_test
