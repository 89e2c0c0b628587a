#pragma once
// The home screen: the garden, a swaying character, a title that builds
// itself piece by piece, Play (to the level menu) and more-apps buttons that
// slide in, and the icon ad. The back key ends the app.

#include <array>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "shell/GardenStage.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class MainScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    static MainScreen* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    void idleEffect();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* backgroundSprite = nullptr;
    GardenStage garden;
    engine::Sprite* characterSprite = nullptr;
    engine::Sprite* blinkSprite = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* moreButtonRing = nullptr;
    engine::Sprite* moreShadow = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* playIcon = nullptr;
    engine::Sprite* playRing = nullptr;
    engine::Sprite* playShadow = nullptr;
    std::array<engine::Sprite*, 2> pots{};
    engine::Sprite* garland = nullptr;
    std::array<engine::Sprite*, 8> titlePieces{};
    std::array<engine::Sprite*, 3> titleMandalas{};

private:
    void buildButtons();
    void buildTitle();
    void onPlay();
    void onMore();

    // Play was accepted or the app is ending: nothing else navigates.
    bool leaving_ = false;
    // The more-apps press is running: a second tap does not open a second list.
    bool morePressing_ = false;
};
