/*
 * Runs one timed turn of catching falling coins with a trolley that follows the finger. The coins
 * wait above the screen until isCoinLvlStart is raised, which update turns into startTimer. In
 * each frame update also pauses or resumes the turn by isExitShow and compares the coins with an
 * invisible catch box. A catch counts for the turn and for the purse EarnedCoins, and sends the
 * coin back up. Enough catches or a countdown at zero lead to showPopup, which ends the turn once,
 * with the outcome already set in Popuptype.
 */
#include "shopping/CoinsCollect.h"

#include <cstdio>
#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "shopping/ShopLabel.h"
#include "shopping/shoppingpopup.h"

using namespace engine;

namespace {

constexpr int kPopupZ = 99;
// Falling coins pass in front of the trolley at 10, while a coin once caught is moved to 9 and
// from then on falls behind it.
constexpr int kCoinZ = 12;
constexpr int kCaughtCoinZ = 9;
constexpr int kTrolleyZ = 10;
constexpr float kFallTime = 6.0f;
// Unscaled: the first fall starts above the screen, every fall ends below it.
constexpr float kFirstHeight = 1300.0f;
constexpr float kBelow = -100.0f;
constexpr float kRestartAbove = 1000.0f;
constexpr float kTimerStartDelay = 2.0f;
constexpr float kDipHeight = -10.0f;
constexpr float kDipTime = 0.5f;
// The finger's x range the trolley follows (unscaled).
constexpr float kFingerMaxX = 1302.0f;
// The test is "less than", made after the countdown step, so the sound plays at 5, 4, 3, 2, 1 and
// 0 seconds left.
constexpr int kLastTicks = 6;

// Only x is a place on the screen, the coin's column. The y merely varies the height from which
// later falls start, by being added to kRestartAbove.
constexpr Vec2 kCoinPositions[CoinsCollect::kCoins] = {
    {83, 440},   {115, 559}, {199, 437},  {287, 501}, {390, 432},  {497, 459}, {598, 461},
    {1312, 409}, {791, 501}, {1289, 491}, {949, 430}, {113, 332},  {257, 324}, {449, 335},
    {551, 353},  {645, 346}, {786, 352},  {883, 349}, {1175, 271}, {671, 285}, {764, 299},
    {843, 301},  {925, 249}, {1147, 170}, {208, 195}, {1112, 205}, {425, 482}, {571, 489}};
// The first delay of coin i is kFirstDelays[i % 12].
constexpr float kFirstDelays[12] = {2, 2.5f, 4, 4.5f, 3, 3.5f, 5.5f, 5, 6, 7, 6.5f, 7};
// Measured inside trolleyFront and shown in this order, one more for each catch.
constexpr Vec2 kTrolleyCoinSpots[CoinsCollect::kTrolleyCoins] = {
    {97, 40},   {126, 40}, {172, 34},  {219, 32},  {253, 30},  {69, 50},   {104, 61},  {136, 61},
    {160, 61},  {190, 66}, {220, 66},  {247, 65},  {79, 62},   {112, 76},  {161, 83},  {209, 85},
    {262, 82},  {54, 101}, {87, 100},  {134, 103}, {176, 101}, {208, 102}, {232, 101}, {256, 100},
    {274, 107}, {79, 120}, {120, 131}, {160, 133}, {190, 133}, {213, 136}, {238, 138}, {276, 138},
    {54, 148},  {77, 154}, {99, 152},  {130, 157}, {161, 158}, {190, 160}, {225, 160}, {263, 156}};

// Minutes and seconds with two digits each: 75 gives "01:15".
std::string clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

void CoinsCollect::addOwnOverlays() {
    Popuptype = shoppingpopup::PopupCoinIntro;
    addPopup();
}

// The popup is created without arguments; callers put its kind into Popuptype first.
void CoinsCollect::addPopup() {
    if (shoppingpopup* popup = shoppingpopup::create()) {
        addChild(popup, kPopupZ);
    }
}

void CoinsCollect::buildStage() {
    coinCount = kCoins;
    buildBoards();
    for (int i = 0; i < kCoins; ++i) {
        const Vec2 p = kCoinPositions[i];
        coinPositions[static_cast<std::size_t>(i)] = design(p.x, p.y);
        Sprite* coin = addSprite("CC_Coins.png", p.x, 0, kCoinZ);
        // Replaces the height 0 passed to addSprite, so the coin waits out of sight until
        // startTimer gives it a fall.
        coin->setPositionY(kFirstHeight);
        fallingCoins[static_cast<std::size_t>(i)] = coin;
    }
    buildTrolley();
    secondsLeft = kTurnSeconds;
}

void CoinsCollect::buildBoards() {
    timeBoard = addSprite("CC_Time.png", 397, 689, 20);
    timerLabel = Label::createWithTTF(clock(kTurnSeconds), shopping::kPopupFont, 22);
    timerLabel->setPosition(109, 43);
    timeBoard->addChild(timerLabel);

    scoreBoard = addSprite("CC_Score.png", 960, 690, 20);
    scoreLabel = Label::createWithTTF("0", shopping::kPopupFont, 26);
    // Anchored at its left edge, so the number grows to the right as it gets more digits.
    scoreLabel->setAnchorPoint(Vec2{0.0f, 0.5f});
    scoreLabel->setHorizontalAlignment(Label::HAlign::Center);
    scoreLabel->setPosition(90, 48);
    scoreBoard->addChild(scoreLabel);

    textBoard = addSprite("CC_Text.png", 683, 690, 20);
    textLabel = Label::createWithTTF("You need to collect 200 coins to pay for shopping.", shopping::kPopupFont, 16,
                                     Size{252 * designScaleX, 105 * designScaleY}, Label::HAlign::Center,
                                     Label::VAlign::Center);
    textLabel->setLineSpacing(-25.0f);
    textLabel->setScale(designScale);
    const Size board = textBoard->getContentSize();
    textLabel->setPosition(board.width / 2.0f, board.height / 2.0f + 2.0f);
    textBoard->addChild(textLabel);
}

void CoinsCollect::buildTrolley() {
    trolley = addSprite("CC_Trolly.png", 598, 131, kTrolleyZ);
    trolleyFront = addSprite("CC_Trolly1.png", 598, 131, kTrolleyZ);
    for (int k = 0; k < kTrolleyCoins; ++k) {
        Sprite* coin = Sprite::create("CC_Coins.png");
        coin->setScale(0.8f * designScaleX, 0.8f * designScaleY);
        coin->setPosition(design(kTrolleyCoinSpots[k].x, kTrolleyCoinSpots[k].y));
        coin->setVisible(false);
        // As children of the front picture the coins travel and dip with it, and z -1 draws them
        // behind it.
        trolleyFront->addChild(coin, -1);
        trolleyCoins[static_cast<std::size_t>(k)] = coin;
    }
    // Never seen: only its bounding box matters, as the area where a coin counts as caught. It
    // stands 30 to the right of the trolley's position and 40 above it, in design units.
    catchBox = Sprite::create("dummydot.png");
    catchBox->setScale(2.5f * designScaleX, designScaleY);
    catchBox->setPosition(trolley->getPosition() + Vec2{30 * designScaleX, 40 * designScaleY});
    catchBox->setVisible(false);
    addChild(catchBox, -1);
}

void CoinsCollect::update(float dt) {
    (void)dt;
    // isPaused remembers which state was last applied, so pausing and resuming each act once per
    // change of isExitShow and not in every frame.
    if (isExitShow) {
        pauseTurn();
    } else if (isPaused) {
        resumeTurn();
    }
    if (isCoinLvlStart) {
        // The flag is a one-time request. Left set, it would add another set of falls in every
        // frame.
        isCoinLvlStart = false;
        startTimer();
    }
    catchCoins();
}

void CoinsCollect::pauseTurn() {
    if (isPaused) {
        return;
    }
    isPaused = true;
    // A timer start still pending goes too.
    backgroundSprite->stopAllActions();
    unschedule("Timer");
    for (Sprite* coin : fallingCoins) {
        // Paused rather than stopped, so that each coin later goes on from the same height with
        // its loop intact.
        coin->pause();
    }
}

// The coins continue where they were, but the countdown is scheduled anew: its next tick comes a
// full second after resuming, whatever part of a second or of the start delay had already passed.
void CoinsCollect::resumeTurn() {
    isPaused = false;
    for (Sprite* coin : fallingCoins) {
        coin->resume();
    }
    // A turn not started yet has no countdown to resume: START starts it.
    if (isTurnStarted_) {
        backgroundSprite->runAction(CallFunc::create([this] { scheduleTimer(); }));
    }
}

void CoinsCollect::scheduleTimer() {
    // Every second, the first a second from now.
    schedule([this](float) { Timer(); }, 1.0f, engine::Node::REPEAT_FOREVER, 1.0f, "Timer");
}

void CoinsCollect::startTimer() {
    isTurnStarted_ = true;
    // The background sprite only carries the delay. With the timer's own first second added, the
    // first tick comes 3 s after the start.
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(kTimerStartDelay), CallFunc::create([this] { scheduleTimer(); })));
    for (int i = 0; i < kCoins; ++i) {
        // The twelve delays are reused in turn: coin 14 takes entry 2, which is 4 s.
        fallForever(i, kFirstDelays[i % 12]);
    }
}

void CoinsCollect::fallForever(int i, float delay) {
    Sprite* coin = fallingCoins[static_cast<std::size_t>(i)];
    const Vec2 spot = coinPositions[static_cast<std::size_t>(i)];
    // The delay is inside the loop, so it comes before each fall and not just the first: coin 0
    // waits 2 s and falls for 6 s, an 8 s round. The time is fixed and the height is not, so coins
    // differ in speed. At scale 1 coin 0 first falls 1400 units, from 1300 to -100, and later
    // 1540, from 1440.
    coin->runAction(RepeatForever::create(Sequence::create(DelayTime::create(delay),
                                                           MoveTo::create(kFallTime, Vec2{spot.x, kBelow}),
                                                           Place::create(Vec2{spot.x, spot.y + kRestartAbove}))));
}

void CoinsCollect::restartObjAction(int coinNumber) {
    // Coins are numbered from 1 here, unlike the array index; other numbers are ignored.
    if (coinNumber < 1 || coinNumber > kCoins) {
        return;
    }
    const int i = coinNumber - 1;
    Sprite* coin = fallingCoins[static_cast<std::size_t>(i)];
    const Vec2 spot = coinPositions[static_cast<std::size_t>(i)];
    // The old endless loop has to go first, or two loops would move the same coin.
    coin->stopAllActions();
    coin->setPosition(spot.x, spot.y + kRestartAbove);
    fallForever(i, 2.0f + Random::uniformFloat());
}

void CoinsCollect::catchCoins() {
    const Rect box = catchBox->getBoundingBox();
    for (int i = 0; i < kCoins; ++i) {
        // Nothing more is caught once the turn has ended in this frame.
        if (isTurnOver_) {
            return;
        }
        Sprite* coin = fallingCoins[static_cast<std::size_t>(i)];
        if (!coin->getBoundingBox().intersectsRect(box)) {
            continue;
        }
        AudioEngine::instance().playEffect("treasure_coin_drop_05.mp3");
        // Two separate counts: caughtCount is for this turn and drives the score board, while
        // EarnedCoins is the purse that the countdown's end is judged on.
        ++caughtCount;
        ++EarnedCoins;
        scoreLabel->setString(std::to_string(caughtCount));
        // A dip in place; it moves along with the finger's moves.
        trolley->runAction(JumpBy::create(kDipTime, Vec2{}, kDipHeight, 1));
        trolleyFront->runAction(JumpBy::create(kDipTime, Vec2{}, kDipHeight, 1));
        lastCaughtCoin = i + 1;
        coin->stopAllActions();
        coin->setTag(0);
        coin->setLocalZOrder(kCaughtCoinZ);
        // Moves the coin above the screen at once, so it no longer touches the box and is not
        // counted again in the next frame.
        restartObjAction(i + 1);
        // The first catch shows coin 0 of the trolley. Once all kTrolleyCoins are visible, further
        // catches only raise the numbers.
        if (caughtCount <= kTrolleyCoins) {
            trolleyCoins[static_cast<std::size_t>(caughtCount - 1)]->setVisible(true);
        }
        // Here the turn's own catches decide, not the purse. showPopup sets isTurnOver_, so the
        // loop ends before the next coin.
        if (caughtCount >= kEnoughCoins) {
            Popuptype = shoppingpopup::PopupEnoughCoins;
            showPopup();
        }
    }
}

void CoinsCollect::Timer() {
    if (isTurnOver_) {
        return;
    }
    --secondsLeft;
    timerLabel->setString(clock(secondsLeft));
    if (secondsLeft < kLastTicks) {
        AudioEngine::instance().playEffect("SoundTick.mp3");
    }
    if (secondsLeft <= 0) {
        // Judged on the purse, which holds earlier turns and rewards too.
        Popuptype = EarnedCoins >= kEnoughCoins ? shoppingpopup::PopupEnoughCoins : shoppingpopup::PopupTimeUp;
        showPopup();
    }
}

void CoinsCollect::showPopup() {
    // The 200th catch and the last tick may fall together: one end, one popup.
    if (isTurnOver_) {
        return;
    }
    // Set before the clean-up, so that a later call or tick finds the turn over and does nothing.
    isTurnOver_ = true;
    unschedule("Timer");
    for (Sprite* coin : fallingCoins) {
        coin->stopAllActions();
    }
    unscheduleAllCallbacks();
    // Without update there is no more catching, pausing or resuming, and the stage stands still
    // behind the popup.
    unscheduleUpdate();
    addPopup();
}

void CoinsCollect::onStepTouchMoved(const Vec2& point) {
    // Outside the range the trolley keeps its last place. The finger's height is not used at all.
    if (point.x < 0.0f || point.x > kFingerMaxX) {
        return;
    }
    trolley->setPositionX(point.x + 104 * designScaleX);
    trolleyFront->setPositionX(point.x + 104 * designScaleX);
    // 134 is the trolley's 104 plus the 30 by which buildTrolley set the box apart, so the two
    // stay aligned. At scale 1 a finger at 500 puts the trolley at 604 and the box at 634.
    catchBox->setPositionX(point.x + 134 * designScaleX);
}
