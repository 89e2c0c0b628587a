#include "engine/render/FadeOverlay.h"

namespace engine {

// Placeholder until the renderer draws it.
void drawFadeOverlay(Renderer& renderer, Color3B color, float alpha) {
    (void)renderer;
    (void)color;
    (void)alpha;
}

}  // namespace engine
