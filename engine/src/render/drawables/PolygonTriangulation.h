#pragma once
// Ear clipping of a simple polygon into triangles.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine::drawables {

// Index triples into `points`; either winding; a degenerate or
// self-crossing outline still gives triangles (best effort), never a hang.
std::vector<std::array<std::size_t, 3>> triangulatePolygon(const std::vector<Vec2>& points);

}  // namespace engine::drawables
