/*
 * Builds a popup whose text and buttons follow the kind in the global Popuptype, and turns taps on
 * it into scene changes, a rewarded video or its own removal. init() creates the buttons at scale
 * 0, then showButtonsOf() enlarges those of the kind and has the text spoken. Taps pass through
 * acts(), which admits a button just for its kinds. A video is paid apart from touches: update()
 * polls the reward flag in the preferences, adds the coins and removes the popup.
 */
#include "shopping/shoppingpopup.h"

#include <algorithm>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Touch.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"
#include "services/TextToSpeechController.h"
#include "shopping/CoinsCollect.h"
#include "shopping/ShopLabel.h"
#include "shopping/ShopRoutes.h"

using namespace engine;

namespace {

constexpr float kLeaveFade = 0.5f;
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kRewardFlag = "AllowApplovin";

void playButtonSound() { AudioEngine::instance().playEffect(kButtonSound); }

}  // namespace

shoppingpopup* shoppingpopup::create() { return makeAutoreleased<shoppingpopup>(); }

Scene* shoppingpopup::createScene() { return createSceneWith<shoppingpopup>(); }

// Returns a reference into a static table, so it stays valid after the popup is gone. Kinds 1 to 4
// index the table directly; 0, 5 or any other number gets the first entry.
const std::string& shoppingpopup::textOf(int kind) {
    static const std::string texts[] = {
        "",
        "Collect atleast 200 coin to do shopping!",
        "Oh no! You don't have enough coins. Collect it!",
        "Time's Up!",
        "You have collected enough coins! Let's do shopping.",
    };
    return kind >= PopupCoinIntro && kind <= PopupEnoughCoins ? texts[kind] : texts[0];
}

bool shoppingpopup::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);
    // Must come before the sprites: addButton() and the positions below use the scale it stores.
    takeDesignScaleOfWindow(*this);
    const float sx = designScaleX;
    const float sy = designScaleY;

    isCoinLvlStart = false;
    isCommonPop = true;

    dimBackground = Sprite::create("loading_LandScape_background.png");
    dimBackground->setPosition(683 * sx, 384 * sy);
    dimBackground->setScale(2.0f);
    addChild(dimBackground);
    popupBoard = Sprite::create("Shoppingpopup.png");
    popupBoard->setPosition(682 * sx, 383 * sy);
    addChild(popupBoard);

    for (int kind = PopupCoinIntro; kind <= PopupEnoughCoins; ++kind) {
        popupTexts[static_cast<std::size_t>(kind)] = textOf(kind);
    }
    // The kind is read once here; a number outside the table shows no text.
    const int kind = Popuptype;
    // kind_ keeps this popup's own kind for update(), while acts() tests the global Popuptype as
    // it stands at the tap.
    kind_ = kind;
    messageLabel = shopping::boxedLabel("Collect 200 coins ", shopping::kPopupFont, 60, Size{520, 150}, Color4B::WHITE);
    messageLabel->setString(textOf(kind));
    messageLabel->setPosition(680, 482);
    addChild(messageLabel);

    // Several buttons share a place: three stand at 562, 337 and two at 812, 337. Their zero scale
    // keeps them out of sight until showButtonsOf() picks the ones needed.
    watchVideoButton = addButton("shoppingpopup_watchvideoad.png", 812, 337);
    collectCoinButton = addButton("shoppingpopup_collectcoin.png", 562, 337);
    tryAgainButton = addButton("Shopping_popup_btn.png", 562, 337);
    tryAgainLabel = addButtonLabel(tryAgainButton, "TRY AGAIN");
    moreAppsButton = addButton("Shopping_popup_btn.png", 812, 337);
    moreAppsLabel = addButtonLabel(moreAppsButton, "MOREAPPS");
    goShoppingButton = addButton("Shopping_popup_btn.png", 562, 337);
    goShoppingLabel = addButtonLabel(goShoppingButton, "GO SHOPPING");
    startButton = addButton("Shopping_popup_btn.png", 684, 334);
    startLabel = addButtonLabel(startButton, "START");
    coinBox = addButton("shopping_coinBox.png", 674, 450);

    showButtonsOf(kind);

    listenForTouches(this);
    scheduleUpdate();
    return true;
}

Sprite* shoppingpopup::addButton(const char* file, float x, float y) {
    Sprite* button = Sprite::create(file);
    button->setPosition(x * designScaleX, y * designScaleY);
    button->setScale(0.0f);
    addChild(button);
    return button;
}

// The label is the button's child, so it is scaled with it and needs no showing of its own.
Label* shoppingpopup::addButtonLabel(Sprite* button, const char* text) {
    Label* label = Label::createWithTTF(text, shopping::kPopupFont, 15);
    const Size size = button->getContentSize();
    label->setPosition(size.width / 2.0f, size.height / 2.0f + 5.0f);
    button->addChild(label);
    return label;
}

void shoppingpopup::showButtonsOf(int kind) {
    switch (kind) {
        case PopupCoinIntro: startButton->setScale(1.0f); break;
        case PopupNotEnoughCoins:
            watchVideoButton->setScale(1.1f);
            collectCoinButton->setScale(1.1f);
            watchVideoButton->setPosition(812 * designScaleX - 5, 337 * designScaleY);
            collectCoinButton->setPosition(562 * designScaleX - 5, 337 * designScaleY);
            break;
        case PopupTimeUp:
            tryAgainButton->setScale(1.0f);
            moreAppsButton->setScale(1.0f);
            coinBox->setScale(1.0f);
            messageLabel->setScale(0.7f);
            messageLabel->setPosition(670, 620);
            break;
        case PopupEnoughCoins:
            goShoppingButton->setScale(1.0f);
            moreAppsButton->setScale(1.0f);
            break;
        default: return;  // no button, nothing spoken
    }
    const std::string text = textOf(kind);
    // The lambda holds its own copy of the text because it runs 0.3 s later, when this call has
    // returned.
    dimBackground->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([text] {
                                                  TextToSpeechController::text_To_Speech(text, strVocalLang);
                                              })));
}

void shoppingpopup::pulse(Sprite* button, float scaleX, float scaleY) {
    button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, scaleX, scaleY)));
}

// The list of kinds tells apart buttons that share a place: a tap at 562, 337 with Popuptype 3 is
// accepted for TRY AGAIN, while the collect and GO SHOPPING buttons refuse it.
bool shoppingpopup::acts(const Sprite* button, const Vec2& point, std::initializer_list<int> kinds) const {
    return isHit(button, point) && button->getOpacity() == 255 &&
           std::find(kinds.begin(), kinds.end(), Popuptype) != kinds.end();
}

void shoppingpopup::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    // Under the exit popup nothing here answers, as in every other handler.
    if (touches.empty() || isExitShow || isLeaving_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    const float sx = designScaleX;
    const float sy = designScaleY;
    if (acts(collectCoinButton, point, {PopupCoinIntro, PopupNotEnoughCoins})) {
        pulse(collectCoinButton, 1.1f, 1.1f);
        isCommonPop = false;
        playButtonSound();
        replaceWithFade(kLeaveFade, &CoinsCollect::createScene);
    } else if (acts(watchVideoButton, point, {PopupCoinIntro, PopupNotEnoughCoins})) {
        pulse(watchVideoButton, 1.1f, 1.1f);
        playButtonSound();
        // Noted before the request; the answer comes later through the preference flag, which
        // update() looks for. isCommonPop stays set meanwhile, so the shopping scenes keep
        // ignoring touches.
        isRewardAsked_ = true;
        GameApplication::ShowRewardVideo();
    } else if (acts(tryAgainButton, point, {PopupTimeUp})) {
        isCommonPop = false;
        pulse(tryAgainButton, sx, sy);
        playButtonSound();
        replaceWithFade(kLeaveFade, &CoinsCollect::createScene);
    } else if (acts(startButton, point, {PopupCoinIntro})) {
        isCoinLvlStart = true;
        playButtonSound();
        isCommonPop = false;
        pulse(startButton, sx, sy);
        // The popup stays in the scene for another 0.7 s, 0.4 waiting and 0.3 shrinking, and this
        // flag keeps further taps from running the branch again.
        isLeaving_ = true;
        runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.3f, 0.0f), RemoveSelf::create()));
    } else if (acts(moreAppsButton, point, {PopupTimeUp, PopupEnoughCoins})) {
        pulse(moreAppsButton, sx, sy);
        isCommonPop = false;
        playButtonSound();
        KivoMoreApps::createMoreAppLayout(this, Vec2{683, 384}, 1.0f, 200);
    } else if (acts(goShoppingButton, point, {PopupEnoughCoins})) {
        pulse(goShoppingButton, sx, sy);
        playButtonSound();
        isCommonPop = false;
        replaceWithFade(kLeaveFade, shopping::shopSceneOf(WhichShopSelected));
    }
}

void shoppingpopup::update(float dt) {
    (void)dt;
    // The refusal popup, the one that offers the video, takes a finished
    // video whoever asked; another kind only the one it asked for itself:
    // a coin game's intro or end popup paid and closed would leave the
    // game with no way on.
    const bool takesReward = isRewardAsked_ || kind_ == PopupNotEnoughCoins;
    // A flag left set by a video asked for elsewhere is paid by a refusal popup in its first
    // update, whereas an intro popup leaves it untouched.
    if (!takesReward || !Preferences::instance().getBool(kRewardFlag, false)) {
        return;
    }
    isRewardAsked_ = false;
    EarnedCoins += kRewardCoins;
    isCommonPop = false;
    // Cleared before the popup goes, or the next popup to look would be paid for the same video.
    // removeFromParent() comes last because it may destroy this object.
    Preferences::instance().setBool(kRewardFlag, false);
    unscheduleUpdate();
    removeFromParent();
}
