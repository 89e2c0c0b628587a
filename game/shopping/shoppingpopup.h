#pragma once
// The one popup of the shopping mode, of the kind `Popuptype` holds when it
// is built: 1 the coin game's intro (START), 2 not enough coins in a shop
// (watch a video, collect coins), 3 the coin game's time is up (TRY AGAIN,
// MOREAPPS), 4 enough coins (GO SHOPPING, MOREAPPS). While it is up
// `isCommonPop` is set and the shopping scenes ignore touches. A finished
// rewarded video pays 200 coins and closes it: any such video in kind 2,
// only one asked for from the popup in the other kinds.

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class shoppingpopup : public engine::Layer {
public:
    enum Kind { PopupCoinIntro = 1, PopupNotEnoughCoins = 2, PopupTimeUp = 3, PopupEnoughCoins = 4 };
    static constexpr int kRewardCoins = 200;

    static shoppingpopup* create();
    // A scene holding a new popup (nothing opens the popup so).
    static engine::Scene* createScene();

    bool init() override;
    // Pays a finished rewarded video (see above).
    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    // The text of a kind, empty for any other number.
    static const std::string& textOf(int kind);
    // A rewarded video was asked for from this popup and not paid yet.
    bool isRewardAsked() const { return isRewardAsked_; }

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Sprite* dimBackground = nullptr;
    engine::Sprite* watchVideoButton = nullptr;
    engine::Sprite* collectCoinButton = nullptr;
    engine::Sprite* tryAgainButton = nullptr;
    engine::Label* tryAgainLabel = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Label* moreAppsLabel = nullptr;
    engine::Sprite* startButton = nullptr;
    engine::Label* startLabel = nullptr;
    engine::Sprite* goShoppingButton = nullptr;
    engine::Label* goShoppingLabel = nullptr;
    engine::Sprite* coinBox = nullptr;
    engine::Sprite* popupBoard = nullptr;
    std::array<std::string, 50> popupTexts;
    engine::Label* messageLabel = nullptr;

private:
    engine::Sprite* addButton(const char* file, float x, float y);
    engine::Label* addButtonLabel(engine::Sprite* button, const char* text);
    void showButtonsOf(int kind);
    // The button's press: to 0.8 and back to its own scale, 0.2 s each.
    void pulse(engine::Sprite* button, float scaleX, float scaleY);
    bool acts(const engine::Sprite* button, const engine::Vec2& point, std::initializer_list<int> kinds) const;

    bool isRewardAsked_ = false;
    // The kind it was built as.
    int kind_ = 0;
    // START was tapped: the popup is on its way out and takes no more taps.
    bool isLeaving_ = false;
};
