#pragma once
// What the level menu and the food menu share: the garden, the back button
// and the more-apps icon with their presses, the more-apps tile, the tile
// burst, the touch switch and the back key. A menu adds its tiles and says
// where its back button leads.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "services/SceneChange.h"
#include "shell/GardenStage.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class MenuScreen : public engine::Layer {
public:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    // The back key leaves for the back button's screen at once.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Leaves for the back button's screen.
    void redirToMain();
    void MoreApp();
    void showFullAds();

    bool isLeaving() const { return leaving_; }
    bool touchesEnabled() const;

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* backgroundSprite = nullptr;
    GardenStage garden;
    engine::Sprite* moreAppsTile = nullptr;
    engine::Sprite* moreAppsIcon = nullptr;
    engine::Sprite* backButton = nullptr;

protected:
    // The steps of a menu's init, in the order the menu calls them.
    void startMenu();
    void startBannerAdjustment();
    void addGarden();
    // The tile unplaced; the menu places it.
    void addMoreAppsTile();
    void addMenuButtons();
    void startListening();

    void setTouchesEnabled(bool on);
    // The flower burst over a tapped tile.
    void addTileBurst(engine::Sprite* tile);
    // A scene change was started from here: nothing else navigates.
    void markLeaving() { leaving_ = true; }

    // Where the back button and the back key lead.
    virtual SceneFactoryFn backScene() const = 0;
    // Whether a touch is taken at all (besides the exit popup's guard).
    virtual bool takesTouches() const { return true; }
    // The menu's own part of a touch that hit neither button; true when the
    // more-apps tile is not to be tried after it.
    virtual bool onMenuTouch(const engine::Vec2& point) = 0;

private:
    bool onMenuButtons(const engine::Vec2& point);
    void onMoreAppsTile(const engine::Vec2& point);
    bool takesBackKey(engine::KeyCode key) const;

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> touchListener_;
    bool leaving_ = false;
};
