/*
 * Shows an intro card for the level in whichLevel and leads on to that level's activity. init
 * copies the card texts from the catalogue into tables by level number, then builds the card from
 * the entry of the current level. A touch on the button shrinks the card and starts a timer, and
 * redirToLvls then asks the catalogue for the scene. whichLevel is read both when building and
 * when leaving, so it must not change in between.
 */
#include "shell/StartingPopup.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/Particle.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"
#include "services/setting_penal.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

Scene* StartingPopup::createScene() { return createSceneWith<StartingPopup>(); }

StartingPopup* StartingPopup::create() { return makeAutoreleased<StartingPopup>(); }

bool StartingPopup::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);
    takeDesignScaleOfWindow(*this);

    settingPanel = setting_penal::create();
    // The panel and the particle layer are optional: if either cannot be created, the card is
    // still built and usable.
    if (settingPanel != nullptr) {
        addChild(settingPanel, 100);
    }
    particleLayer = Particle::create();
    if (particleLayer != nullptr) {
        addChild(particleLayer, 100);
    }

    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.1f, "banner");

    // Must come before buildCard, which reads its texts and picture names from these tables.
    fillTables();
    buildCard();

    listenForTouches(this);
    scheduleUpdate();
    return true;
}

void StartingPopup::fillTables() {
    introTitles.fill({});
    introDescriptions.fill({});
    introBackgrounds.fill({});
    for (int level = 0; level < kTableSize; ++level) {
        // Levels without a catalogue row are passed over and keep the empty strings filled in
        // above.
        if (const catalogue::Row* row = catalogue::levelRow(level)) {
            const auto at = static_cast<std::size_t>(level);
            introTitles[at] = row->card.title;
            introDescriptions[at] = row->card.text;
            introBackgrounds[at] = row->card.background;
        }
    }
}

void StartingPopup::buildCard() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    levelBackground = Sprite::create(entry(introBackgrounds, whichLevel));
    levelBackground->setScale(sx, sy);
    levelBackground->setPosition(683 * sx, 384 * sy);
    addChild(levelBackground);

    // Shade, card and button hang on this one layer, so scaling it makes them shrink together. The
    // level background is outside it and stays.
    introLayer = Layer::create();
    addChild(introLayer, 5);
    Sprite* shade = Sprite::create("IntroPopup_Bg.png");
    shade->setScale(sx, sy);
    shade->setPosition(683 * sx, 384 * sy);
    introLayer->addChild(shade);
    introCard = Sprite::create("IntroPopup.png");
    introCard->setScale(sx, sy);
    introCard->setPosition(683 * sx, 384 * sy);
    introLayer->addChild(introCard);

    const Size card = introCard->getContentSize();
    titleLabel = Label::createWithTTF(entry(introTitles, whichLevel), "REDRESSED.TTF", 40.0f);
    if (titleLabel != nullptr) {
        titleLabel->setTextColor(Color4B::WHITE);
        // In the card's own units, as the label is its child and is scaled with it.
        titleLabel->setPosition(453, 561);
        introCard->addChild(titleLabel);
    }
    descriptionLabel = Label::createWithTTF(entry(introDescriptions, whichLevel), "REDRESSED.TTF", 40.0f, {710, 350},
                                            Label::HAlign::Left, Label::VAlign::Top);
    if (descriptionLabel != nullptr) {
        descriptionLabel->setTextColor(Color4B::WHITE);
        // Centres the 710 by 350 text box on the card, 20 units lower, which leaves room for the
        // title.
        descriptionLabel->setPosition(card.width / 2, card.height / 2 - 20);
        introCard->addChild(descriptionLabel);
    }

    nextButton = Sprite::create("IntroPopup_Close.png");
    nextButton->setScale(sx, sy);
    nextButton->setPosition(1084 * sx, 624 * sy);
    introLayer->addChild(nextButton);
}

const std::string& StartingPopup::entry(const Table& table, int level) {
    // A reference is returned, so the empty string must be static to outlive the call.
    static const std::string kEmpty;
    return (level >= 0 && level < kTableSize) ? table[static_cast<std::size_t>(level)] : kEmpty;
}

void StartingPopup::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || isExitShow || leaving_) {
        return;
    }
    // Touches count only at exactly full size; once the card begins to shrink they are ignored.
    if (introLayer->getScaleX() != 1.0f || introLayer->getScaleY() != 1.0f) {
        return;
    }
    // The button is a child of introLayer, so the point has to be in that layer's space for the
    // hit test.
    const Vec2 point = introLayer->convertToNodeSpace(touches.front()->getLocation());
    if (!isHit(nextButton, point) || nextButton->getOpacity() != 255) {
        return;
    }
    // Opacity 250 marks the button as used: it answers once.
    nextButton->setOpacity(250);
    // The button rests at the design scale and not at 1, so the pulse is given both factors.
    nextButton->runAction(pressPulse(0.1f, 0.8f, designScaleX, designScaleY));
    AudioEngine::instance().playEffect("tap.mp3", false, 1.0f, 0.0f, 1.0f);
    introLayer->runAction(ScaleTo::create(0.2f, 0.0f));
    // The 0.3 s are longer than the 0.2 s of shrinking, so the card is gone before the fade
    // begins.
    scheduleOnce([this](float) { redirToLvls(); }, 0.3f, "redirToLvls");
}

void StartingPopup::redirToLvls() {
    const SceneFactoryFn factory = catalogue::cardSwitch(whichLevel);
    // Looked at again here because another scene change may have begun during the 0.3 s after the
    // touch. A level without a scene in the switch also ends here.
    if (leaving_ || factory == nullptr || sceneChangeUnderway()) {
        return;
    }
    leaving_ = true;
    replaceWithFade(0.3f, factory);
}
