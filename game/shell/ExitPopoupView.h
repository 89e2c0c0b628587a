#pragma once
// The modal popup that asks whether to leave the activity: Yes leaves to the
// menu the level came from, No closes it, More opens the more-apps list.

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class ExitPopoupView : public engine::Layer {
public:
    static ExitPopoupView* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void more_app();

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Layer* popupLayer = nullptr;
    engine::Sprite* dimBackground = nullptr;
    engine::Sprite* popupFrame = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* mandalaSprite = nullptr;
    engine::Sprite* thumbSprite = nullptr;
    engine::Sprite* charSprite = nullptr;
    engine::Sprite* yesButton = nullptr;
    engine::Sprite* noButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;

private:
    void leave();
    void close();

    // Yes or No was accepted: the popup answers nothing more.
    bool decided_ = false;
    // More was accepted and its press is running.
    bool morePending_ = false;
};
