/*
 * Covers the whole window with one untextured quad of the given colour, as for a fade between
 * scenes; an alpha of 0 or less draws nothing.
 */
#include "engine/render/FadeOverlay.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

void drawFadeOverlay(Renderer& renderer, Color3B color, float alpha) {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (a <= 0.0f) {
        return;
    }
    const Size win = Director::getInstance().getWinSize();
    // Premultiplies and rounds to the nearest byte: at alpha 0.5, 255 becomes 128.
    const auto scale = [a](std::uint8_t v) { return static_cast<std::uint8_t>(v * a + 0.5f); };
    const Color4B premultiplied(scale(color.r), scale(color.g), scale(color.b), scale(255));
    // Corner order must match the two triangles of drawQuad, 0-1-2 and 2-1-3.
    const Vertex quad[4] = {{{0.0f, 0.0f}, premultiplied, {}},
                            {{win.width, 0.0f}, premultiplied, {}},
                            {{0.0f, win.height}, premultiplied, {}},
                            {{win.width, win.height}, premultiplied, {}}};
    renderer.drawQuad(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, quad);
}

}  // namespace engine
