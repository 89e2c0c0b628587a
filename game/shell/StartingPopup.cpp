#include "shell/StartingPopup.h"

#include "activities/crafts/ReturnGiftPackingView.h"
#include "activities/grooming/HairWashView.h"
#include "activities/grooming/MehndiDecorationView.h"
#include "activities/rituals/BabyShowerRitual.h"
#include "activities/rituals/RandalMatanaLotaView.h"
#include "activities/rituals/ToeWashView.h"
#include "activities/sweets/CakeMakingView.h"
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

using namespace engine;

namespace {

struct CardEntry {
    int level;
    const char* title;
    const char* background;
};

constexpr CardEntry kCards[] = {
    {2, "Invitation Card Making", "PanchmasiView_Bg.png"},
    {4, "Return Gift Packing", "ReturnGiftPackingView_Bg.png"},
    {5, "Room Decoration", "RDV_BG1.png"},
    {6, "Mehndi", "MehndiDecorationView_Bg.png"},
    {7, "Cake Making", "CakeMaking_Bg.png"},
    {9, "RandalMata na Lota", "RandalMatanaLotaView_Bg.png"},
    {10, "Hair Wash", "HairWashView_Bg.png"},
    {11, "Makeup", "MakeupView_Bg.png"},
    {12, "Dressup", "DressupBg.png"},
    {13, "Baby Shower Rituals", "BR_SupdaBG.png"},
    {14, "Toe Wash Rituals", "ToeWashView_Bg.png"},
};

struct DescriptionEntry {
    int level;
    const char* text;
};

// Level 11 has no description.
constexpr DescriptionEntry kDescriptions[] = {
    {2, "Make Baby Shower Invitations with attractive card designs, stickers and beautiful messages."},
    {4,
     "Giving return gifts in baby shower is considered as an auspicious return gift. An idol, pooja item and many more "
     "items would make a perfect babyshower return gift."},
    {5,
     "The perfect baby shower starts with balloons , decorative curtains , banners and more! Let's decorate the room "
     "to bring more abundant joys."},
    {6,
     "A baby shower is a cultural innovation where mothers often puts mehndi on her hands with numerous attractive "
     "designs of a new baby depicting bond between mother and her unborn child."},
    {7,
     "The baby shower is basically a ceremony that is thrown to celebrate the imminent birth of a new baby. And to add "
     "more sweetness into this ceremony, cakes are designed welcoming the child."},
    {9,
     "Any function or festival is incomplete without worshipping the God. The expectant mother worship the Lord "
     "Ganesha and Randal Maa and has to keep fast and is allowed to eat only after all rituals are finished."},
    {10,
     "In some tradition, it is believed that the expectant women shouldn’t wash the hair until her baby shower. On the "
     "day of the baby shower, mom-to-be is supposed to go to her mumma’s home to wash the hair. After washing the "
     "hair, she is not supposed to tie her hair until the rest of the rituals are completed."},
    {12,
     "Babyshowers has it's traditional roots to Indian history. Mother would be dressed up with Indian traditional "
     "dress and a pooja would be performed for the wellbeing of the entire family."},
    {13,
     "The mom-to-be is supposed to exchange a whole coconut with water- Nadiyer, rice which symbolizes the prosperity, "
     "abundance and health. They exchange this for four times."},
    {14,
     "The married or unmarried lady whose toe is supposed to be washed by the expectant mom in honor of Randal Maa. "
     "Mom-to-be washes the toe with warm water, followed by milk and again with water and applies kanku and rice "
     "grains on the toe. Also it is to be done on forehead."},
};

}  // namespace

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
    if (settingPanel != nullptr) {
        addChild(settingPanel, 100);
    }
    particleLayer = Particle::create();
    if (particleLayer != nullptr) {
        addChild(particleLayer, 100);
    }

    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.1f, "banner");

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
    for (const CardEntry& card : kCards) {
        introTitles[card.level] = card.title;
        introBackgrounds[card.level] = card.background;
    }
    for (const DescriptionEntry& description : kDescriptions) {
        introDescriptions[description.level] = description.text;
    }
}

void StartingPopup::buildCard() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    levelBackground = Sprite::create(entry(introBackgrounds, whichLevel));
    levelBackground->setScale(sx, sy);
    levelBackground->setPosition(683 * sx, 384 * sy);
    addChild(levelBackground);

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
        titleLabel->setPosition(453, 561);
        introCard->addChild(titleLabel);
    }
    descriptionLabel = Label::createWithTTF(entry(introDescriptions, whichLevel), "REDRESSED.TTF", 40.0f, {710, 350},
                                            Label::HAlign::Left, Label::VAlign::Top);
    if (descriptionLabel != nullptr) {
        descriptionLabel->setTextColor(Color4B::WHITE);
        descriptionLabel->setPosition(card.width / 2, card.height / 2 - 20);
        introCard->addChild(descriptionLabel);
    }

    nextButton = Sprite::create("IntroPopup_Close.png");
    nextButton->setScale(sx, sy);
    nextButton->setPosition(1084 * sx, 624 * sy);
    introLayer->addChild(nextButton);
}

const std::string& StartingPopup::entry(const Table& table, int level) {
    static const std::string kEmpty;
    return (level >= 0 && level < kTableSize) ? table[static_cast<std::size_t>(level)] : kEmpty;
}

void StartingPopup::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || isExitShow || leaving_) {
        return;
    }
    if (introLayer->getScaleX() != 1.0f || introLayer->getScaleY() != 1.0f) {
        return;
    }
    const Vec2 point = introLayer->convertToNodeSpace(touches.front()->getLocation());
    if (!isHit(nextButton, point) || nextButton->getOpacity() != 255) {
        return;
    }
    // Opacity 250 marks the button as used: it answers once.
    nextButton->setOpacity(250);
    nextButton->runAction(pressPulse(0.1f, 0.8f, designScaleX, designScaleY));
    AudioEngine::instance().playEffect("tap.mp3", false, 1.0f, 0.0f, 1.0f);
    introLayer->runAction(ScaleTo::create(0.2f, 0.0f));
    scheduleOnce([this](float) { redirToLvls(); }, 0.3f, "redirToLvls");
}

StartingPopup::SceneFactoryFn StartingPopup::sceneForLevel(int level) {
    switch (level) {
        case 4: return &ReturnGiftPackingView::createScene;
        case 6: return &MehndiDecorationView::createScene;
        case 7: return &CakeMakingView::createScene;
        case 9: return &RandalMatanaLotaView::createScene;
        case 10: return &HairWashView::createScene;
        case 13: return &BabyShowerRitual::createScene;
        case 14: return &ToeWashView::createScene;
        default: return nullptr;
    }
}

void StartingPopup::redirToLvls() {
    const SceneFactoryFn factory = sceneForLevel(whichLevel);
    if (leaving_ || factory == nullptr || sceneChangeUnderway()) {
        return;
    }
    leaving_ = true;
    replaceWithFade(0.3f, factory);
}
