#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Renderer;

// Covers the whole design area with a colour at the given opacity (0 to 1).
void drawFadeOverlay(Renderer& renderer, Color3B color, float alpha);

}  // namespace engine
