#pragma once
// Off-screen pictures of the scene graph, for tests, screenshots and the
// headless runner. Each makes the headless GL context when none exists.

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class Node;
class Renderer;
class Scene;

// The scene at the design size (rows top first); nothing without GL.
std::optional<Image> captureScene(Scene* scene);
// `node` with its children, where it stands on screen, into an image of the
// design rectangle `area`, cleared to `background` first.
std::optional<Image> captureNode(Node* node, const Rect& area, Color4F background = {0, 0, 0, 1});

// The pixel of a design-size picture under design point `p` (y up).
Image::Pixel pixelAt(const Image& image, Vec2 p);

// The frame the views draw: clear, the scene, pending render work.
void drawSceneFrame(Renderer& renderer, Scene* scene);

}  // namespace engine
