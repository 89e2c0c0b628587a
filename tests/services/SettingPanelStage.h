#pragma once
// A stand-in activity for the overlay tests: a plain layer under the
// settings panel with its own all-at-once listener that, like every
// activity, ignores touches while a popup guard is set. It offers the
// photo capture and the back-key pause the panel and its popups call.

#include <string>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "services/SceneHooks.h"
#include "services/setting_penal.h"
#include "support/World.h"

namespace overlay_test {

// A fresh world with the game's globals at their load values and a host
// activity that writes down every call it gets.
class OverlayWorld : public testing_support::World {
public:
    using HostCall = std::pair<std::string, std::string>;  // method, argument
    static constexpr const char* kClass = "com/test/Dovetide/AppActivity";

    OverlayWorld() {
        resetGlobals();
        AndroidJniPackage = kClass;
        auto& bridge = engine::HostBridge::instance();
        for (const char* name : {"showInterstitial", "ShowRewardedVideo", "RequestPermission", "Open_Share_Sheet"}) {
            bridge.registerMethod(kClass, name, "()V", [this, name] { calls.emplace_back(name, std::string()); });
        }
        for (const char* name : {"sendLevelCompleteStatus", "storeScreenName", "SaveImageToGallery"}) {
            bridge.registerMethod(kClass, name, "(Ljava/lang/String;)V",
                                  [this, name](const std::string& arg) { calls.emplace_back(name, arg); });
        }
        bridge.registerMethod(kClass, "isPermissionGiven", "()Z", [this]() -> bool {
            calls.emplace_back("isPermissionGiven", std::string());
            return permission;
        });
    }
    ~OverlayWorld() {
        engine::HostBridge::instance().clear();
        resetGlobals();
    }

    std::size_t count(const std::string& method) const {
        std::size_t n = 0;
        for (const HostCall& call : calls) {
            n += call.first == method ? 1 : 0;
        }
        return n;
    }
    // The analytics events sent, in order.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const HostCall& call : calls) {
            if (call.first == "sendLevelCompleteStatus") {
                out.push_back(call.second);
            }
        }
        return out;
    }
    bool sent(const std::string& event) const {
        for (const std::string& e : events()) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
    void runScene(engine::Scene* scene) {
        engine::Director::getInstance().runWithScene(scene);
        step();
    }

    std::vector<HostCall> calls;
    bool permission = false;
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
