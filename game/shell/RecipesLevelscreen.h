#pragma once
// The food menu of level 8: five dishes and a coming-soon tile over the
// garden, a way back to the level menu, more-apps buttons and the icon ad.
// A dish sets `whichDish` and opens its cooking activity through the dish
// switch.

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "shell/MenuScreen.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class RecipesLevelscreen : public MenuScreen {
public:
    static constexpr int kDishes = 6;

    static engine::Scene* createScene();
    static RecipesLevelscreen* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    void callThisToRedirect();
    // The dish switch: opens the activity of `whichDish`.
    void redirToLvls();

    int dishCount = kDishes;
    // By dish number - 1.
    std::array<std::string, kDishes> dishTitles{};
    std::array<engine::Sprite*, kDishes> dishTiles{};
    std::array<engine::Label*, kDishes> dishLabels{};
    std::array<engine::Vec2, kDishes> dishSlots{};
    engine::Sprite* comingSoonBadge = nullptr;

protected:
    // Back to the level menu.
    SceneFactoryFn backScene() const override;
    bool onMenuTouch(const engine::Vec2& point) override;

private:
    void buildDishes();
    bool onDish(const engine::Vec2& point);
};
