#pragma once
// The splash: icon, animated timer, a "loading" caption with three dots and
// a bar that fills for 10 s; then the cross-promotion object starts and the
// home screen fades in. It takes no input.

#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine

class StartScreen : public engine::Layer {
public:
    static constexpr float kSplashSeconds = 10.0f;

    static engine::Scene* createScene();
    static StartScreen* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    void levelRedirect();

    // The splash takes no input.
    void onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    engine::Size winSize;
    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* timerSprite = nullptr;
    engine::Sprite* loadingCaption = nullptr;
    engine::Sprite* iconSprite = nullptr;
    std::array<engine::Sprite*, 3> loadingDots{};
    std::array<engine::Vec2, 3> dotPositions{};
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* progressBar = nullptr;

private:
    void buildStage();
    void startDots();

    // The hand-over ran: it never runs twice.
    bool redirected_ = false;
};
