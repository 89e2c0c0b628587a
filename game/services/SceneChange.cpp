#include "services/SceneChange.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"

using namespace engine;

bool sceneChangeUnderway() {
    Director& director = Director::getInstance();
    return director.hasPendingScene() || director.isTransitionRunning();
}

bool replaceWithFade(float duration, SceneFactoryFn factory) {
    if (factory == nullptr || sceneChangeUnderway()) {
        return false;
    }
    Scene* scene = factory();
    if (scene == nullptr) {
        return false;
    }
    Director::getInstance().replaceScene(TransitionFade::create(duration, scene));
    return true;
}
