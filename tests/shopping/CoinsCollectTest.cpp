// The coin-catching game: the intro popup, the turn's countdown with its
// last ticks and its two ends, catches into the trolley, the trolley under
// the finger, the pause under the exit popup.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "shopping/CoinsCollect.h"
#include "shopping/ShoppingWorld.h"

namespace shopping_test {
namespace {

using engine::Vec2;

constexpr Vec2 kStart{684, 334};

class CoinWorld : public ShoppingWorld<CoinsCollect> {
public:
    // START on the intro popup; the turn begins on the next frame.
    void start() {
        tap(kStart);
        step();
    }
    // Coin `i` held where the trolley catches it, for the next frame.
    void holdOnTrolley(int i) {
        a()->fallingCoins[static_cast<std::size_t>(i)]->setPosition(a()->catchBox->getPosition());
    }
    void catchAll() {
        for (int i = 0; i < CoinsCollect::kCoins; ++i) {
            holdOnTrolley(i);
        }
        step();
    }
    std::string clock() const { return a()->timerLabel->getString(); }
};

TEST(CoinsCollectTest, StartsBehindTheIntroPopupWithTheCoinsAboveTheScreen) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    ASSERT_NE(a->settingPanel, nullptr);
    EXPECT_EQ(a->settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(a->particleLayer->getLocalZOrder(), 100);
    EXPECT_EQ(a->hintLayer, nullptr);
    ASSERT_EQ(world.popups().size(), 1u);
    EXPECT_EQ(world.popups()[0]->getLocalZOrder(), 99);
    EXPECT_EQ(Popuptype, 1);
    // The panel clears the flag before the popup sets it.
    EXPECT_TRUE(isCommonPop);
    EXPECT_EQ(a->coinCount, 28);
    EXPECT_EQ(world.clock(), "01:40");
    EXPECT_EQ(a->scoreLabel->getString(), "0");
    for (int i = 0; i < CoinsCollect::kCoins; ++i) {
        EXPECT_EQ(a->fallingCoins[static_cast<std::size_t>(i)]->getPositionY(), 1300.0f) << i;
    }
    EXPECT_EQ(a->fallingCoins[7]->getPositionX(), 1312.0f);
    EXPECT_EQ(a->trolley->getPosition(), (Vec2{598, 131}));
    EXPECT_EQ(a->catchBox->getPosition(), (Vec2{628, 171}));
    EXPECT_FALSE(a->catchBox->isVisible());
    world.advance(0.4);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Collect atleast 200 coin to do shopping!"});
    // Nothing falls and the trolley stays while the popup waits.
    world.dragTo(Vec2{300, 300}, Vec2{900, 300});
    world.advance(10.0);
    EXPECT_EQ(a->trolley->getPositionX(), 598.0f);
    EXPECT_EQ(a->fallingCoins[0]->getPositionY(), 1300.0f);
    EXPECT_EQ(world.clock(), "01:40");
}

TEST(CoinsCollectTest, StartBeginsTheCoinsAndTheCountdownTwoSecondsLater) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.start();
    EXPECT_FALSE(isCommonPop);
    EXPECT_TRUE(a->isTurnStarted());
    world.advance(2.9);
    EXPECT_EQ(world.clock(), "01:40");
    world.advance(0.2);
    EXPECT_EQ(world.clock(), "01:39");
    // Coin 0 waits 2 s, then falls 1400 units in 6 s.
    EXPECT_LT(a->fallingCoins[0]->getPositionY(), 1300.0f);
    EXPECT_NEAR(a->fallingCoins[0]->getPositionY(), 1300.0f - 1400.0f / 6.0f * 1.1f, 15.0f);
    // Coin 9 waits 7 s.
    EXPECT_EQ(a->fallingCoins[9]->getPositionY(), 1300.0f);
    // The START popup is gone after 0.7 s.
    EXPECT_TRUE(world.popups().empty());
}

struct TimeUpCase {
    const char* name;
    int purseBefore;
    int kind;
    const char* text;
};

TEST(CoinsCollectTest, TheCountdownTicksItsLastSixAndEndsByThePurse) {
    const TimeUpCase cases[] = {
        {"an empty purse", 0, 3, "Time's Up!"},
        {"199 coins", 199, 3, "Time's Up!"},
        {"200 coins from earlier turns", 200, 4, "You have collected enough coins! Let's do shopping."},
    };
    for (const TimeUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoinWorld world;
        CoinsCollect* a = world.a();
        EarnedCoins = c.purseBefore;
        world.start();
        // No coin is caught: the trolley stands aside.
        world.dragTo(Vec2{600, 400}, Vec2{1302, 400});
        world.advance(2.0 + 94.05);
        EXPECT_EQ(world.clock(), "00:06");
        EXPECT_EQ(world.effects("SoundTick.mp3"), 0u);
        for (int left = 5; left >= 1; --left) {
            world.advance(1.0);
            EXPECT_EQ(a->secondsLeft, left);
            EXPECT_EQ(world.effects("SoundTick.mp3"), static_cast<std::size_t>(6 - left));
            EXPECT_TRUE(world.popups().empty());
        }
        world.advance(1.0);
        EXPECT_EQ(world.clock(), "00:00");
        EXPECT_EQ(world.effects("SoundTick.mp3"), 6u);
        EXPECT_EQ(Popuptype, c.kind);
        ASSERT_EQ(world.popups().size(), 1u);
        EXPECT_EQ(world.popups()[0]->messageLabel->getString(), c.text);
        EXPECT_TRUE(isCommonPop);
        EXPECT_TRUE(a->isTurnOver());
        // The game stands still from then on.
        const float y = a->fallingCoins[3]->getPositionY();
        world.advance(3.0);
        EXPECT_EQ(a->fallingCoins[3]->getPositionY(), y);
        EXPECT_EQ(world.clock(), "00:00");
        EXPECT_EQ(world.effects("SoundTick.mp3"), 6u);
    }
}

TEST(CoinsCollectTest, EachCatchCountsDipsTheTrolleyAndSendsTheCoinUp) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.start();
    EarnedCoins = 5;
    world.holdOnTrolley(4);
    world.step();
    EXPECT_EQ(a->caughtCount, 1);
    EXPECT_EQ(EarnedCoins, 6);
    EXPECT_EQ(a->scoreLabel->getString(), "1");
    EXPECT_EQ(world.effects("treasure_coin_drop_05.mp3"), 1u);
    EXPECT_EQ(a->lastCaughtCoin, 5);
    EXPECT_TRUE(a->trolleyCoins[0]->isVisible());
    EXPECT_FALSE(a->trolleyCoins[1]->isVisible());
    engine::Sprite* coin = a->fallingCoins[4];
    EXPECT_EQ(coin->getLocalZOrder(), 9);
    EXPECT_EQ(coin->getTag(), 0);
    // Back above the screen at once, falling again after 2 to 3 s.
    EXPECT_EQ(coin->getPosition(), (a->coinPosition(4) + Vec2{0, 1000}));
    world.advance(1.95);
    EXPECT_EQ(coin->getPositionY(), a->coinPosition(4).y + 1000.0f);
    world.advance(1.1);
    EXPECT_LT(coin->getPositionY(), a->coinPosition(4).y + 1000.0f);
}

TEST(CoinsCollectTest, TheTrolleyFollowsTheFingerAndItsDipMovesAlong) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.start();
    world.touchDown(Vec2{400, 300});
    world.step();
    world.touchMove(Vec2{500, 300});
    world.step();
    EXPECT_EQ(a->trolley->getPositionX(), 604.0f);
    EXPECT_EQ(a->trolleyFront->getPositionX(), 604.0f);
    EXPECT_EQ(a->catchBox->getPositionX(), 634.0f);
    // Beyond the finger's range the trolley stays.
    for (float x : {1303.0f, -1.0f}) {
        world.touchMove(Vec2{x, 300});
        world.step();
        EXPECT_EQ(a->trolley->getPositionX(), 604.0f) << x;
    }
    world.touchMove(Vec2{1302, 300});
    world.step();
    EXPECT_EQ(a->trolley->getPositionX(), 1406.0f);

    // A catch dips the trolley; the finger moves it meanwhile; the dip ends
    // at its height, under the finger.
    world.holdOnTrolley(0);
    world.step();
    world.step(10);
    EXPECT_LT(a->trolley->getPositionY(), 131.0f);
    world.touchMove(Vec2{700, 300});
    world.step();
    world.advance(0.6);
    EXPECT_FLOAT_EQ(a->trolley->getPositionY(), 131.0f);
    EXPECT_FLOAT_EQ(a->trolleyFront->getPositionY(), 131.0f);
    EXPECT_FLOAT_EQ(a->trolley->getPositionX(), 804.0f);
    EXPECT_FLOAT_EQ(a->trolleyFront->getPositionX(), 804.0f);
    world.touchUp(Vec2{700, 300});
    world.step();
}

TEST(CoinsCollectTest, OnlyTheFirstFortyCatchesShowInTheTrolley) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.start();
    world.catchAll();
    world.catchAll();
    EXPECT_EQ(a->caughtCount, 56);
    EXPECT_EQ(EarnedCoins, 56);
    for (int k = 0; k < CoinsCollect::kTrolleyCoins; ++k) {
        EXPECT_TRUE(a->trolleyCoins[static_cast<std::size_t>(k)]->isVisible()) << k;
    }
}

TEST(CoinsCollectTest, TheTwoHundredthCatchEndsTheTurnEarlyOnce) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.start();
    world.advance(4.5);
    // 28 catches a frame: the eighth frame passes 200 with coins to spare.
    for (int frame = 0; frame < 8; ++frame) {
        world.catchAll();
    }
    EXPECT_EQ(a->caughtCount, 200);
    EXPECT_EQ(EarnedCoins, 200);
    EXPECT_EQ(Popuptype, 4);
    ASSERT_EQ(world.popups().size(), 1u);
    EXPECT_TRUE(a->isTurnOver());
    world.catchAll();
    world.advance(2.0);
    EXPECT_EQ(world.popups().size(), 1u);
    EXPECT_EQ(EarnedCoins, 200);
    EXPECT_EQ(a->secondsLeft, 98);
    EXPECT_EQ(world.spoken().back(), "You have collected enough coins! Let's do shopping.");
}

TEST(CoinsCollectTest, TheLastTickAndTheTwoHundredthCatchInOneFrameEndTheTurnOnce) {
    for (bool withCatch : {false, true}) {
        SCOPED_TRACE(withCatch);
        CoinWorld world;
        CoinsCollect* a = world.a();
        world.start();
        // Frame by frame up to the first tick, then one second left.
        while (a->secondsLeft == 100) {
            world.step();
        }
        a->secondsLeft = 1;
        a->caughtCount = 199;
        EarnedCoins = 199;
        world.step(59);
        ASSERT_EQ(a->secondsLeft, 1);
        // The 200th coin reaches the trolley in the frame the last tick is due.
        if (withCatch) {
            world.holdOnTrolley(0);
        }
        world.step();
        EXPECT_EQ(a->caughtCount, withCatch ? 200 : 199);
        EXPECT_TRUE(a->isTurnOver());
        EXPECT_EQ(Popuptype, withCatch ? 4 : 3);
        world.advance(2.0);
        EXPECT_EQ(world.popups().size(), 1u);
    }
}

TEST(CoinsCollectTest, TheExitPopupPausesAStartedTurnAndResumesIt) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.start();
    world.advance(4.5);
    ASSERT_EQ(a->secondsLeft, 98);
    world.back();
    ASSERT_TRUE(isExitShow);
    const float y = a->fallingCoins[0]->getPositionY();
    world.advance(5.0);
    EXPECT_TRUE(a->isPaused);
    EXPECT_EQ(a->secondsLeft, 98);
    EXPECT_EQ(a->fallingCoins[0]->getPositionY(), y);
    world.tap(kExitNo);
    world.advance(0.3);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(a->isPaused);
    world.advance(1.0);
    EXPECT_EQ(a->secondsLeft, 97);
    EXPECT_NE(a->fallingCoins[0]->getPositionY(), y);
}

TEST(CoinsCollectTest, TheExitPopupBeforeStartLeavesTheCountdownToStart) {
    CoinWorld world;
    CoinsCollect* a = world.a();
    world.advance(0.5);
    world.back();
    ASSERT_TRUE(isExitShow);
    world.advance(0.5);
    EXPECT_TRUE(a->isPaused);
    world.tap(kExitNo);
    world.advance(5.0);
    EXPECT_FALSE(a->isPaused);
    EXPECT_EQ(a->secondsLeft, 100);
    EXPECT_FALSE(a->isScheduled("Timer"));
    // START still begins the turn as usual.
    world.start();
    world.advance(3.1);
    EXPECT_EQ(a->secondsLeft, 99);
}

}  // namespace
}  // namespace shopping_test
