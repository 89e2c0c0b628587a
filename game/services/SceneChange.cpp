/*
 * Gates scene replacement on the director's state: both replace functions get their scene through
 * `newSceneIfFree`, which gives none while a change is underway, and then hand it to the director,
 * wrapped in a fade or bare.
 */
#include "services/SceneChange.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"

using namespace engine;

bool sceneChangeUnderway() {
    Director& director = Director::getInstance();
    return director.hasPendingScene() || director.isTransitionRunning();
}

bool sceneIsLeaving(const Node* node) {
    const Director& director = Director::getInstance();
    const Scene* scene = node != nullptr ? node->getScene() : nullptr;
    if (scene == nullptr) {
        return false;
    }
    // During a fade the running scene is the transition itself, so the outgoing scene has to be
    // asked for. Fading from A to B, nodes of A give true and nodes of B false.
    if (const auto* fade = dynamic_cast<const TransitionScene*>(director.getRunningScene())) {
        return fade->getOutScene() == scene;
    }
    return director.hasPendingScene() && director.getRunningScene() == scene;
}

namespace {

Scene* newSceneIfFree(SceneFactoryFn factory) {
    // Tested before the factory is called, so a dropped request builds no scene.
    if (factory == nullptr || sceneChangeUnderway()) {
        return nullptr;
    }
    return factory();
}

}  // namespace

bool replaceWithFade(float duration, SceneFactoryFn factory) {
    Scene* scene = newSceneIfFree(factory);
    if (scene == nullptr) {
        return false;
    }
    Director::getInstance().replaceScene(TransitionFade::create(duration, scene));
    return true;
}

bool replaceAtOnce(SceneFactoryFn factory) {
    Scene* scene = newSceneIfFree(factory);
    if (scene == nullptr) {
        return false;
    }
    Director::getInstance().replaceScene(scene);
    return true;
}
