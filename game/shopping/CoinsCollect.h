#pragma once
// The coin-catching game: 28 coins fall in fixed columns and the child
// catches them with a trolley that follows the finger; each catch adds a
// coin to the purse. A turn starts behind the intro popup's START, lasts
// 100 s (the last six ticks sound), ends early after 200 catches, pauses
// while the exit popup is up, and always ends in a shopping popup: enough
// coins, or time up.

#include <array>

#include "app/Globals.h"
#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class CoinsCollect : public ActivityScene {
public:
    static constexpr int kCoins = 28;
    static constexpr int kTrolleyCoins = 40;
    static constexpr int kTurnSeconds = 100;
    static constexpr int kEnoughCoins = 200;

    static ActivityOptions frameOptions() {
        using Part = ActivityOptions::InitPart;
        ActivityOptions o;
        o.screenName = "CoinsCollect";
        o.backgroundPicture = "CoinsCollect_Bg.png";
        o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
        // The intro popup comes between the panel and the particle layer.
        o.initOrder = {Part::Panel, Part::Own, Part::Particle, Part::Screen};
        o.particleZ = 100;
        o.hasHintLayer = false;
        o.bannerInterval = 0.5f;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        o.modalFlags = {&isCommonPop};
        o.switchesInputOn = true;
        return o;
    }

    CoinsCollect() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<CoinsCollect>(); }

    void update(float dt) override;
    // The turn's start (the intro's START): the countdown 2 s later and the
    // coins' falls.
    void startTimer();
    // One second of the countdown.
    void Timer();
    // Sends caught coin `coinNumber` (1..28) back to the top; 0 does nothing.
    void restartObjAction(int coinNumber);
    // Ends the turn with the popup of `Popuptype`, once.
    void showPopup();

    bool isTurnStarted() const { return isTurnStarted_; }
    bool isTurnOver() const { return isTurnOver_; }
    // Where coin `i` (0-based) falls and restarts, in scene units.
    engine::Vec2 coinPosition(int i) const { return coinPositions[static_cast<std::size_t>(i)]; }

    int coinCount = 0;
    bool isPaused = false;
    engine::Sprite* timeBoard = nullptr;
    engine::Sprite* scoreBoard = nullptr;
    engine::Label* timerLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Sprite* textBoard = nullptr;
    engine::Label* textLabel = nullptr;
    // Coin k of the trolley (1..40) is trolleyCoins[k - 1].
    std::array<engine::Sprite*, kTrolleyCoins> trolleyCoins{};
    int lastCaughtCoin = 0;
    int caughtCount = 0;
    engine::Sprite* trolley = nullptr;
    engine::Sprite* trolleyFront = nullptr;
    std::array<engine::Sprite*, kCoins> fallingCoins{};
    engine::Sprite* catchBox = nullptr;
    std::array<engine::Vec2, kCoins> coinPositions{};
    int secondsLeft = kTurnSeconds;

protected:
    void addOwnOverlays() override;
    void buildStage() override;
    void onStepTouchMoved(const engine::Vec2& point) override;

private:
    void buildBoards();
    void buildTrolley();
    void catchCoins();
    void pauseTurn();
    void resumeTurn();
    void scheduleTimer();
    // A fall from the coin's place to below the screen and back up, forever,
    // each after `delay`.
    void fallForever(int i, float delay);
    void addPopup();

    bool isTurnStarted_ = false;
    bool isTurnOver_ = false;
};
