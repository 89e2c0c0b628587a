#pragma once
// The animated garden behind the home screen and both menus.

#include <array>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

struct GardenStage {
    engine::Sprite* background = nullptr;
    engine::Sprite* bushes = nullptr;
    engine::Sprite* upper = nullptr;
    std::array<engine::Sprite*, 2> clouds{};
};

// Adds the garden to `layer` (background first) with its endless motions.
GardenStage addGardenStage(engine::Node* layer, float designScaleX, float designScaleY);
