#pragma once
// One scene change at a time: a request while another is on its way is
// dropped, whether it fades or replaces at once.

namespace engine {
class Node;
class Scene;
}  // namespace engine

using SceneFactoryFn = engine::Scene* (*)();

// A scene is waiting to be shown or a transition is running.
bool sceneChangeUnderway();

// The scene of `node` is on its way out: a fade from it runs, or another
// scene replaces it at the end of this frame. What it opens now is released
// with it.
bool sceneIsLeaving(const engine::Node* node);

// Fades to a new scene of `factory`; false (and nothing changes) for no
// factory, a change underway or a scene that could not be made.
bool replaceWithFade(float duration, SceneFactoryFn factory);

// Replaces the running scene with a new scene of `factory` without a
// transition, under the same one-change-at-a-time rule.
bool replaceAtOnce(SceneFactoryFn factory);
