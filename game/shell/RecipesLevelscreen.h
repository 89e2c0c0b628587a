#pragma once
// The food menu of level 8: five dishes and a coming-soon tile over the
// garden, a way back to the level menu, more-apps buttons and the icon ad.
// A dish sets `whichDish` and opens its cooking activity through the dish
// switch.

#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "shell/LevelScreenNew.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class RecipesLevelscreen : public engine::Layer {
public:
    static constexpr int kDishes = 6;

    static engine::Scene* createScene();
    static RecipesLevelscreen* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    void callThisToRedirect();
    // The dish switch: opens the activity of `whichDish`.
    void redirToLvls();
    // Back to the level menu.
    void redirToMain();
    void MoreApp();
    void showFullAds();

    using SceneFactoryFn = engine::Scene* (*)();
    // The activity of a dish 1..5 (nullptr for any other number).
    static SceneFactoryFn sceneForDish(int dish);

    bool isLeaving() const { return leaving_; }
    bool touchesEnabled() const;

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* backgroundSprite = nullptr;
    GardenStage garden;
    int dishCount = kDishes;
    // By dish number - 1.
    std::array<std::string, kDishes> dishTitles{};
    std::array<engine::Sprite*, kDishes> dishTiles{};
    std::array<engine::Label*, kDishes> dishLabels{};
    std::array<engine::Vec2, kDishes> dishSlots{};
    engine::Sprite* comingSoonBadge = nullptr;
    engine::Sprite* moreAppsTile = nullptr;
    engine::Sprite* moreAppsIcon = nullptr;
    engine::Sprite* backButton = nullptr;

private:
    void buildDishes();
    void buildMoreAppsTile();
    void setTouchesEnabled(bool on);
    bool onDish(const engine::Vec2& point);
    void onMoreAppsTile(const engine::Vec2& point);

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> touchListener_;
    bool leaving_ = false;
};
