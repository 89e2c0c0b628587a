#pragma once
// The popup that closes a level: a character slides in, the board arrives,
// and three buttons offer the level menu, a replay and the more-apps list.

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class CompletePopupClass : public engine::Layer {
public:
    static CompletePopupClass* create();
    // Adds a popup to `parent` at `z`, unless the parent's scene is going
    // out: the popup would go with it and leave `isLvlComplete` set over the
    // scene coming in, which would then ignore every touch. Null then.
    static CompletePopupClass* openOn(engine::Node* parent, int z);
    ~CompletePopupClass() override = default;
    void update(float dt) override { (void)dt; }
    bool init() override;
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode, engine::Event*) {}

    // Opens the scene of `whichLevel` again (level 8: the dish itself).
    // False when the level or dish has no scene.
    static bool replayLevel();

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;
    int touchEndCount = 0;

    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* characterEyes = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* levelScreenButton = nullptr;
    engine::Sprite* playAgainButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Label* messageLabel = nullptr;

private:
    void buildPictures();
    void onLevelScreen();
    void onPlayAgain();
    void onMoreGames();

    // A button was accepted and its press is running: the popup waits.
    bool busy_ = false;
};
