#pragma once
// A 6-second loading scene with a filling bar. Nothing in the navigation
// opens it; while it runs `isLoadingScreen` is set.

#include <array>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine

class LoadingScreen : public engine::Layer {
public:
    static constexpr float kLoadingSeconds = 6.0f;

    static engine::Scene* createScene();
    static LoadingScreen* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    // Ends the loading: no scene follows.
    void levelRedirect();
    // Asks a fixed host class for an interstitial; nothing calls it.
    static void ads_show();

    // Touches are not listened to here.
    void onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* spinner = nullptr;
    engine::Sprite* loadingCaption = nullptr;
    std::array<engine::Sprite*, 3> loadingDots{};
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
};
