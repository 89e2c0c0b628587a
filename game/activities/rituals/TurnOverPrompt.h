#pragma once
// The rakhi scenes' "turn it over" prompt: a shaded layer with the rotation
// icon, added closed (scale 0) until the scene opens it.

class ActivityScene;

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

struct TurnOverPrompt {
    engine::Layer* layer = nullptr;
    engine::Sprite* shade = nullptr;
    engine::Sprite* icon = nullptr;

    // Adds it to `scene` at z 5.
    static TurnOverPrompt addTo(ActivityScene& scene);
};
