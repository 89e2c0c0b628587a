#pragma once
// The level menu: fifteen tiles on two pages over the garden, lock shades on
// the levels not unlocked for this run, page arrows, back and more-apps
// buttons. A tile sets `whichLevel` and opens the level through the level
// switch. Entering the menu starts a clean selection for the run.

#include <array>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "shell/MenuScreen.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class LevelScreenNew : public MenuScreen {
public:
    static constexpr int kPlaces = 15;
    static constexpr int kPageWidth = 1366;

    static engine::Scene* createScene();
    static LevelScreenNew* create();
    bool init() override;
    // First frame only: hides the shades of unlocked levels.
    void update(float dt) override;

    void idleEffects();
    void callThisToRedirect();
    // The level switch: opens the scene of `whichLevel`.
    void redirToLvls();

    // Menu place 1..15 of a level (0 when it has none); level of a place.
    static int placeOfLevel(int level);
    int levelAtPlace(int place) const;
    // Design point of a place on page 1 or 2 (where it stands when its page shows).
    static engine::Vec2 slotOfPlace(int place);

    engine::Sprite* tileAtPlace(int place) const;
    engine::Sprite* lockShadeAtPlace(int place) const;

    // By place - 1.
    std::array<int, kPlaces> tileLevels{};
    std::array<engine::Sprite*, kPlaces> levelTiles{};
    std::array<engine::Label*, kPlaces> tileLabels{};
    std::array<engine::Sprite*, kPlaces> lockShades{};
    std::array<engine::Vec2, 8> tileSlots{};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;

protected:
    SceneFactoryFn backScene() const override;
    // Not while the slide-in or a tile's burst holds the background.
    bool takesTouches() const override;
    bool onMenuTouch(const engine::Vec2& point) override;

private:
    void resetRunState();
    void buildTiles();
    void layOutPages();
    void startIdleTimer();
    void hideUnlockedShades();
    bool onArrow(const engine::Vec2& point, bool next);
    bool onTile(const engine::Vec2& point);
};
