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
#include "services/SceneChange.h"
#include "services/StageSpace.h"
#include "shopping/shoppingpopup.h"
#include "support/ActivityWorld.h"

namespace shopping_test {

// The exit popup's buttons, design points.
constexpr engine::Vec2 kExitYes{920, 290};
constexpr engine::Vec2 kExitNo{1148, 289};

template <class Scene>
class ShoppingWorld : public testing_support::ActivityWorld<Scene> {
public:
    explicit ShoppingWorld(bool realSizes = false)
        : testing_support::ActivityWorld<Scene>(3, realSizes ? kRealSizes : "") {}

    static constexpr const char* kRealSizes = DOVETIDE_TEST_ASSETS "/shopping";

    static bool inputOn() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }

    // The scene opened again in the same run (the globals as they are now):
    // the new layer, once it runs.
    Scene* reopen() {
        replaceAtOnce(&Scene::createScene);
        this->step(2);
        return dynamic_cast<Scene*>(this->scene()->getTopLayer());
    }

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

// A shop on level 3, optionally with the pictures of real size of
// tests/assets/shopping (the top bar, the gift shop's pages).
template <class Shop>
class ShopWorld : public ShoppingWorld<Shop> {
public:
    enum class Pictures { Placeholders, RealSizes };

    explicit ShopWorld(Pictures pictures = Pictures::Placeholders)
        : ShoppingWorld<Shop>(pictures == Pictures::RealSizes) {}

    // Waits out the strip's entry slide.
    void settle() { this->advance(2.1); }
    // Where item `n`'s copy `k` is on the screen now.
    engine::Vec2 itemPoint(int n, int k = 1) const {
        return stage::positionIn(this->a()->itemSprites[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)],
                                 this->a());
    }
    engine::Vec2 basketPoint(int b) const {
        return stage::positionIn(this->a()->basketBacks[static_cast<std::size_t>(b)], this->a());
    }
    Shop* revisit() { return this->reopen(); }
    // The finger takes copy k of item n and lets it go at `to`.
    void carry(int n, int k, engine::Vec2 to) { this->dragTo(itemPoint(n, k), to); }
};

}  // namespace shopping_test
