#pragma once
// The level menu: fifteen tiles on two pages over the garden, lock shades on
// the levels not unlocked for this run, page arrows, back and more-apps
// buttons. A tile sets `whichLevel` and opens the level through the level
// switch. Entering the menu starts a clean selection for the run.

#include <array>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

// The animated garden behind the home screen and both menus.
struct GardenStage {
    engine::Sprite* background = nullptr;
    engine::Sprite* bushes = nullptr;
    engine::Sprite* upper = nullptr;
    std::array<engine::Sprite*, 2> clouds{};
};

// Adds the garden to `layer` (background first) with its endless motions.
GardenStage addGardenStage(engine::Node* layer, float designScaleX, float designScaleY);

// Adds the more-apps tile of both menus to `layer`, unplaced, with its
// turning flower.
engine::Sprite* addMoreAppsTile(engine::Node* layer, float designScaleX, float designScaleY);

// The flower burst over a tapped tile of a menu.
void addTileBurst(engine::Node* menu, engine::Sprite* tile);

// Whether the back key leaves a menu now: not while a scene change is on its
// way, nor once the menu is leaving, unless by its back button still waiting
// ("redirToMain").
bool menuTakesBackKey(const engine::Node* menu, engine::KeyCode key, bool leaving);

// A tap on a menu's more-apps tile: unless it or the `gate` is busy, the tile
// pulses, the gate holds for half a second and `open` runs shortly after.
// True when the tap was the tile's.
bool tapMoreAppsTile(engine::Node* menu, engine::Sprite* tile, engine::Node* gate, const engine::Vec2& point,
                     std::function<void()> open);

class LevelScreenNew : public engine::Layer {
public:
    static constexpr int kPlaces = 15;
    static constexpr int kPageWidth = 1366;

    static engine::Scene* createScene();
    static LevelScreenNew* create();
    bool init() override;
    // First frame only: hides the shades of unlocked levels.
    void update(float dt) override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    void idleEffects();
    void callThisToRedirect();
    // The level switch: opens the scene of `whichLevel`.
    void redirToLvls();
    void redirToMain();
    void MoreApp();
    void showFullAds();

    // The scene the level switch opens for `level` (nullptr outside 1..15).
    using SceneFactoryFn = engine::Scene* (*)();
    static SceneFactoryFn sceneForLevel(int level);
    // Menu place 1..15 of a level (0 when it has none); level of a place.
    static int placeOfLevel(int level);
    int levelAtPlace(int place) const;
    // Design point of a place on page 1 or 2 (where it stands when its page shows).
    static engine::Vec2 slotOfPlace(int place);

    engine::Sprite* tileAtPlace(int place) const;
    engine::Sprite* lockShadeAtPlace(int place) const;
    bool isLeaving() const { return leaving_; }
    bool touchesEnabled() const;

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* backgroundSprite = nullptr;
    GardenStage garden;
    // By place - 1.
    std::array<int, kPlaces> tileLevels{};
    std::array<engine::Sprite*, kPlaces> levelTiles{};
    std::array<engine::Label*, kPlaces> tileLabels{};
    std::array<engine::Sprite*, kPlaces> lockShades{};
    std::array<engine::Vec2, 8> tileSlots{};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* moreAppsTile = nullptr;
    engine::Sprite* moreAppsIcon = nullptr;
    engine::Sprite* backButton = nullptr;

private:
    void resetRunState();
    void buildTiles();
    void buildMoreAppsTile();
    void layOutPages();
    void startIdleTimer();
    void setTouchesEnabled(bool on);
    void hideUnlockedShades();
    bool onButtons(const engine::Vec2& point);
    bool onArrow(const engine::Vec2& point, bool next);
    bool onTile(const engine::Vec2& point);
    void onMoreAppsTile(const engine::Vec2& point);
    void goHome();

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> touchListener_;
    // A scene change was started from here: nothing else navigates.
    bool leaving_ = false;
};
