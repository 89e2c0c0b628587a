#include "support/GameWorld.h"

#include "activity/HostActivity.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"

namespace testing_support {

using engine::Director;
using engine::Node;
using engine::Scene;
using engine::TransitionScene;

// The class path is assigned after resetGlobals, so the reset cannot undo it.
GameWorld::GameWorld() : host_(std::make_unique<host::HostActivity>()) {
    resetGlobals();
    host::HostSettings settings;
    settings.packageName = kPackage;
    host_->install(settings);
    AndroidJniPackage = kActivityClass;
}

GameWorld::~GameWorld() {
    host_->uninstall();
    resetGlobals();
}

std::vector<GameWorld::HostCall> GameWorld::hostCalls() const {
    std::vector<HostCall> calls;
    for (const host::HostCall& call : host_->calls()) {
        // A call without an argument reads the same as one with an empty argument.
        calls.emplace_back(call.method, call.arg.value_or(std::string()));
    }
    return calls;
}

std::vector<std::string> GameWorld::hostMethods() const {
    std::vector<std::string> names;
    for (const host::HostCall& call : host_->calls()) {
        names.push_back(call.method);
    }
    return names;
}

void GameWorld::clearHostCalls() { host_->clearCalls(); }

void GameWorld::setPermission(bool given) { host_->setPermissionGiven(given); }

std::vector<std::string> GameWorld::spoken() const { return host_->spokenTexts(); }

void GameWorld::runScene(engine::Scene* scene) {
    engine::Director::getInstance().runWithScene(scene);
    step();
}

// During a fade the running scene is the transition itself, so the incoming scene is looked up
// instead. With no scene the result is nullptr.
Node* GameWorld::destination() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (auto* fade = dynamic_cast<TransitionScene*>(scene)) {
        scene = fade->getInScene();
    }
    return scene != nullptr ? scene->getTopLayer() : nullptr;
}

std::string GameWorld::destinationName() {
    Node* layer = destination();
    return layer != nullptr ? layer->getDescription() : std::string("(none)");
}

}  // namespace testing_support
