#pragma once
// A scene offering to skip part of the rakhi or cake level by a rewarded
// video. Nothing in the navigation opens it.

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class SkipView : public engine::Layer {
public:
    static engine::Scene* createScene();
    static SkipView* create();
    bool init() override;
    // The reward poll, running only after the video button.
    void update(float dt) override;

    void onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    bool isRewardPollRunning() const { return isUpdateScheduled(); }

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* dimBackground = nullptr;
    engine::Sprite* popupFrame = nullptr;
    engine::Sprite* popupText = nullptr;
    engine::Sprite* videoButton = nullptr;
    engine::Sprite* closeButton = nullptr;

private:
    void closeSelf();

    // A button was accepted: the other one no longer answers.
    bool decided_ = false;
};
