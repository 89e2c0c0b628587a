#pragma once
// The shopping street, level 3: four shop fronts, drifting clouds, two
// driving cars, the lights, a back button to the level menu, the more-apps
// button and the icon ad. A touch that ends on a front opens its shop; the
// first front of a run opens the coin-catching game instead. The street has
// no settings panel: its back key leads straight to the level menu.

#include <array>

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class ShoplevelScreen : public ActivityScene {
public:
    static constexpr int kFronts = 4;

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.backgroundPicture = "DVT_ShoppingBg2.png";
        o.hasSettingPanel = false;
        o.particleZ = 100;
        o.hintZ = 90;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Own;
        o.switchesInputOn = true;
        return o;
    }

    ShoplevelScreen() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<ShoplevelScreen>(); }

    // The coin game on the run's first front, else the chosen shop.
    void RedirectToLevel();

    // The street picture is the frame's background sprite.
    engine::Sprite* streetBackground = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* streetLights = nullptr;
    // Index = front number 1..4 (0 unused).
    std::array<engine::Sprite*, kFronts + 1> shopFront{};
    float streetWidth = 0.0f;
    std::array<engine::Sprite*, 4> clouds{};
    std::array<engine::Sprite*, 2> trees{};
    std::array<engine::Sprite*, 2> cars{};
    std::array<std::array<engine::Sprite*, 2>, 2> carWheels{};

protected:
    void beforeFrameInit() override;
    void buildStage() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onStepTouchEnded(const engine::Vec2& point) override;
    void onOwnBackKey() override;

private:
    void buildDecor();
    void driveCars();
};
