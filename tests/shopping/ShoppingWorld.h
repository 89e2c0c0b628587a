#pragma once
// The game world running one shopping scene on level 3, with what the
// shopping tests read beside the activity world's readers: the scene on
// show (or arriving through a fade), the shopping popups, analytics events.

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "shopping/shoppingpopup.h"
#include "support/ActivityWorld.h"

namespace shopping_test {

// The exit popup's buttons, design points.
constexpr engine::Vec2 kExitYes{920, 290};
constexpr engine::Vec2 kExitNo{1148, 289};

template <class Scene>
class ShoppingWorld : public testing_support::ActivityWorld<Scene> {
public:
    ShoppingWorld() : testing_support::ActivityWorld<Scene>(3) {}

    // The layer of the running scene, or of the one a fade leads to.
    static engine::Node* destination() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) {
            scene = fade->getInScene();
        }
        return scene != nullptr ? scene->getTopLayer() : nullptr;
    }
    static std::string destinationName() {
        engine::Node* layer = destination();
        return layer != nullptr ? layer->getDescription() : std::string("(none)");
    }
    static bool inputOn() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }

    // The shopping popups among `parent`'s children, in the order added.
    static std::vector<shoppingpopup*> popupsOn(const engine::Node* parent) {
        std::vector<shoppingpopup*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* popup = dynamic_cast<shoppingpopup*>(child)) {
                found.push_back(popup);
            }
        }
        return found;
    }
    std::vector<shoppingpopup*> popups() const { return popupsOn(this->a()); }

    // The analytics events sent so far.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& [method, arg] : this->hostCalls()) {
            if (method == "sendLevelCompleteStatus") {
                out.push_back(arg);
            }
        }
        return out;
    }
};

}  // namespace shopping_test
