#pragma once
// A stand-in activity for the overlay tests: a plain layer under the
// settings panel with its own all-at-once listener that, like every
// activity, ignores touches while a popup guard is set. It offers the
// photo capture and the back-key pause the panel and its popups call.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activity/HostActivity.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "services/SceneHooks.h"
#include "services/setting_penal.h"
#include "support/HostCallWorld.h"

namespace overlay_test {

// The game test world with a host activity that never ends a rewarded
// video by itself and refuses the permission until a test changes that, so
// that each test says when the reward and the answer come.
class OverlayWorld : public testing_support::HostCallWorld {
public:
    static constexpr const char* kClass = kActivityClass;

    OverlayWorld() {
        host::HostSettings settings;
        settings.packageName = kPackage;
        settings.rewardDelay = std::nullopt;
        settings.permissionGiven = false;
        host().install(settings);
    }

    bool sent(const std::string& event) const {
        for (const std::string& e : events()) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
};

class StubActivity : public engine::Layer, public PhotoCaptureScene, public BackKeyPausable {
public:
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        panel = setting_penal::create();
        addChild(panel, 100);
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) {
            if (!isExitShow && !isLvlComplete) {
                ++touchesSeen;
            }
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }

    void capturePhotoToSave() override { ++captures; }
    void setShareRequested(bool requested) override { shareRequests.push_back(requested); }
    void resumeAfterExitPopup() override { ++resumes; }

    setting_penal* panel = nullptr;
    int touchesSeen = 0;
    int captures = 0;
    int resumes = 0;
    std::vector<bool> shareRequests;
};

// A scene holding a new stand-in activity (handed to the director in the
// same frame by the caller).
inline engine::Scene* stubScene(StubActivity** activity) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = engine::makeAutoreleased<StubActivity>();
    scene->addChild(layer);
    *activity = layer;
    return scene;
}

using Is = std::function<bool(engine::Node*)>;

// Whether a node is of class T.
template <class T>
Is isA() {
    return [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; };
}

// The layer of the scene the director is fading to, when the running scene
// is a fade of `duration`; nullptr otherwise.
inline engine::Node* fadeTarget(float duration) {
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    if (fade == nullptr || fade->getDuration() != duration || fade->getInScene() == nullptr) {
        return nullptr;
    }
    return fade->getInScene()->getTopLayer();
}

}  // namespace overlay_test
