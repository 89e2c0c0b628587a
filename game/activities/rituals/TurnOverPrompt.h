#pragma once
// The rakhi scenes' "turn it over" prompt: a shaded layer with the rotation
// icon, added closed (scale 0) until the scene opens it.

class ActivityScene;

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

struct TurnOverPrompt {
    // Adds it to `scene` at z 5 and hands back its parts.
    static void addTo(ActivityScene& scene, engine::Layer*& layer, engine::Sprite*& shade, engine::Sprite*& icon);
};
