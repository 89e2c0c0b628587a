#pragma once
// One scene change at a time: a request while another is on its way is
// dropped, whether it fades or replaces at once.

namespace engine {
class Scene;
}  // namespace engine

using SceneFactoryFn = engine::Scene* (*)();

// A scene is waiting to be shown or a transition is running.
bool sceneChangeUnderway();

// Fades to a new scene of `factory`; false (and nothing changes) for no
// factory, a change underway or a scene that could not be made.
bool replaceWithFade(float duration, SceneFactoryFn factory);

// Replaces the running scene with a new scene of `factory` without a
// transition, under the same one-change-at-a-time rule.
bool replaceAtOnce(SceneFactoryFn factory);
