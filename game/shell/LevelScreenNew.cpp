#include "shell/LevelScreenNew.h"

#include <algorithm>
#include <string>
#include <utility>

#include "activities/crafts/ColoringBook.h"
#include "activities/crafts/InvitationCardView.h"
#include "activities/crafts/RoomDecorationView.h"
#include "activities/grooming/Dressup.h"
#include "activities/grooming/MakeupView.h"
#include "activities/rituals/PanchmasiView.h"
#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/platform/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/DesignSprite.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"
#include "shell/MainScreen.h"
#include "shell/RecipesLevelscreen.h"
#include "shell/StartingPopup.h"
#include "shopping/ShoplevelScreen.h"

using namespace engine;

namespace {

void playEffect(const std::string& file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

constexpr int kTileLevels[LevelScreenNew::kPlaces] = {3, 8, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};

constexpr const char* kLevelTitles[16] = {
    "",
    "PANCHMASI MAKING",
    "INVITATION CARD \nMAKING",
    "BABY SHOWER \nSHOPPING",
    "RETURN GIFT \nPACKING",
    "ROOM DECORATION",
    "MEHNDI DECORATION",
    "CAKE MAKING",
    "FOOD MAKING",
    "RANDAL MATA \nNA LOTA",
    "HAIR WASH",
    "MAKE UP",
    "DRESS UP",
    "BABY SHOWER \nRITUALS",
    "TOE WASH RITUALS",
    "COLORING PAGE",
};

constexpr Vec2 kSlots[8] = {{250, 527}, {545, 527}, {837, 527}, {1110, 527},
                            {256, 222}, {552, 222}, {837, 222}, {1110, 222}};
constexpr Vec2 kMoreAppsTilePoint{1113, 259};
constexpr int kFirstPlaceOfPage2 = 8;

bool onPage1(int place) { return place < kFirstPlaceOfPage2; }

// Labels of the long titles are set smaller.
float labelSizeAt(int place) {
    return (place == 2 || place == 3 || place == 4 || place == 9 || place == 13) ? 12.0f : 14.0f;
}

}  // namespace

GardenStage addGardenStage(Node* layer, float sx, float sy) {
    GardenStage garden;
    auto add = [layer, sx, sy](const char* file, float x, float y) {
        return addDesignSprite(layer, file, x, y, sx, sy);
    };
    garden.background = add("DVT_MS_Bg.png", 683, 384);
    garden.bushes = add("DVT_MS_Bg_Bushes1.png", 683, 384);
    Animation* swaying = Animation::create(0.3f);
    swaying->addSpriteFrameWithFile("DVT_MS_Bg_Bushes2.png");
    swaying->addSpriteFrameWithFile("DVT_MS_Bg_Bushes1.png");
    garden.bushes->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), Animate::create(swaying))));
    garden.upper = add("DVT_MS_Bg_Upper.png", 683, 384);
    garden.clouds[0] = add("DVT_MS_Cloud.png", 182, 682);
    garden.clouds[0]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(25.0f, {1582 * sx, 682 * sy}), Place::create({-382 * sx, 682 * sy}))));
    garden.clouds[1] = add("DVT_MS_Cloud.png", 1322, 608);
    garden.clouds[1]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(35.0f, {-522 * sx, 608 * sy}), Place::create({1522 * sx, 608 * sy}))));
    return garden;
}

Sprite* addMoreAppsTile(Node* layer, float sx, float sy) {
    Sprite* tile = Sprite::create("LS_MoreApps.png");
    tile->setScale(sx, sy);
    layer->addChild(tile);
    const Size size = tile->getContentSize();
    Sprite* mandala = Sprite::create("LS_MoreMandala.png");
    mandala->setPosition(size.width / 2 - 3, size.height / 2 - 4);
    tile->addChild(mandala, -1);
    Sprite* flower = Sprite::create("LS_MoreFlower.png");
    flower->setPosition(size.width / 2, size.height / 2 - 10);
    tile->addChild(flower);
    flower->runAction(RepeatForever::create(RotateBy::create(5.0f, 180.0f)));
    Sprite* badge = Sprite::create("LS_MoreAD.png");
    badge->setPosition(154, 252);
    tile->addChild(badge);
    return tile;
}

void addTileBurst(Node* menu, Sprite* tile) {
    ParticleSystem* burst = ParticleSystem::create("flowerExplosion.plist");
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(tile->getPosition());
    menu->addChild(burst);
}

bool tapMoreAppsTile(Node* menu, Sprite* tile, Node* gate, const Vec2& point, std::function<void()> open) {
    if (!isHit(tile, point) || tile->getNumberOfRunningActions() > 0 || gate->getNumberOfRunningActions() > 0) {
        return false;
    }
    playEffect("buttons.mp3");
    gate->runAction(DelayTime::create(0.5f));
    tile->runAction(pressPulse(0.1f, 0.9f));
    menu->scheduleOnce([open = std::move(open)](float) { open(); }, 0.05f, "MoreApp");
    return true;
}

bool menuTakesBackKey(const Node* menu, KeyCode key, bool leaving) {
    if (key != KeyCode::Back) {
        return false;
    }
    // A change already started (an entry opening) is not followed by a
    // second one; the back button's own wait is cut short.
    if (sceneChangeUnderway()) {
        return false;
    }
    return !leaving || menu->isScheduled("redirToMain");
}

Scene* LevelScreenNew::createScene() { return createSceneWith<LevelScreenNew>(); }

LevelScreenNew* LevelScreenNew::create() { return makeAutoreleased<LevelScreenNew>(); }

bool LevelScreenNew::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);
    takeDesignScaleOfWindow(*this);

    resetRunState();

    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.1f, "banner");

    for (int level = 1; level <= 15; ++level) {
        strTitle[level] = kLevelTitles[level];
    }
    std::copy(std::begin(kTileLevels), std::end(kTileLevels), tileLevels.begin());
    std::copy(std::begin(kSlots), std::end(kSlots), tileSlots.begin());

    if (isExitYesTap) {
        isExitYesTap = false;
        scheduleOnce([this](float) { showFullAds(); }, 0.25f, "showFullAds");
    }

    garden = addGardenStage(this, designScaleX, designScaleY);
    backgroundSprite = garden.background;

    nextArrow = Sprite::create("LS_Next.png");
    nextArrow->setPosition(1303 * designScaleX, 397 * designScaleY);
    nextArrow->setScale(designScaleX, designScaleY);
    addChild(nextArrow, 1);
    prevArrow = Sprite::create("LS_Next.png");
    prevArrow->setFlippedX(true);
    prevArrow->setPosition(65 * designScaleX, 389 * designScaleY);
    prevArrow->setScale(designScaleX, designScaleY);
    addChild(prevArrow, 1);

    buildTiles();
    buildMoreAppsTile();
    layOutPages();

    backButton = Sprite::create("Setting_Back.png");
    backButton->setPosition(64 * designScaleX, 708 * designScaleY);
    backButton->setScale(designScaleX, designScaleY);
    addChild(backButton, 1);
    moreAppsIcon = Sprite::create("Setting_4.png");
    moreAppsIcon->setPosition(1300 * designScaleX, 708 * designScaleY);
    moreAppsIcon->setScale(designScaleX, designScaleY);
    addChild(moreAppsIcon, 1);

    startIdleTimer();
    touchListener_ = RefPtr<EventListenerTouchAllAtOnce>(listenForTouches(this));
    scheduleUpdate();
    return true;
}

void LevelScreenNew::resetRunState() {
    whichDish = 0;
    whichCakePart = 1;
    isSkipLvl = false;
    isExitShow = false;
    isFromLevelScreen = true;
    isVideo[3] = true;
    isVideo[8] = true;
    AudioEngine::instance().stopAllEffects();
    totalLevels = 15;
    isLvlComplete = false;
}

void LevelScreenNew::buildTiles() {
    for (int place = 1; place <= kPlaces; ++place) {
        const int level = levelAtPlace(place);
        Sprite* tile = Sprite::create("LS_Lvl" + std::to_string(level) + ".png");
        tile->setScale(designScaleX, designScaleY);
        addChild(tile);
        const Size size = tile->getContentSize();

        Label* label = Label::createWithTTF(levelTitle(level), "BIG_BOTTOM_TYPEFACE_NORMAL.TTF", labelSizeAt(place), {},
                                            Label::HAlign::Center, Label::VAlign::Center);
        if (label != nullptr) {
            label->setTextColor(Color4B::WHITE);
            label->setLineSpacing(-20.0f);
            label->setPosition(size.width / 2, size.height / 2 - 52);
            tile->addChild(label);
        }

        Sprite* shade = Sprite::create("LS_Lvl" + std::to_string(level) + ".png");
        shade->setColor(Color3B::BLACK);
        shade->setOpacity(100);
        shade->setPosition(size.width / 2, size.height / 2);
        tile->addChild(shade, 1);
        Sprite* lock = Sprite::create("lock1.png");
        lock->setPosition(70, shade->getContentSize().height / 2 + 80);
        shade->addChild(lock, 1);
        shade->setVisible(!isLevelUnlocked(level));

        levelTiles[place - 1] = tile;
        tileLabels[place - 1] = label;
        lockShades[place - 1] = shade;
    }
}

void LevelScreenNew::buildMoreAppsTile() { moreAppsTile = addMoreAppsTile(this, designScaleX, designScaleY); }

void LevelScreenNew::layOutPages() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    auto placeAt = [sx, sy](Node* node, Vec2 point, float shift) {
        node->setPosition((point.x + shift) * sx, point.y * sy);
    };
    if (whichScreenNo != 1 && whichScreenNo != 2) {
        whichScreenNo = 1;
    }
    if (isFromMainScreen) {
        isFromMainScreen = false;
        whichScreenNo = 1;
        nextArrow->setOpacity(255);
        prevArrow->setOpacity(100);
        for (int place = 1; place <= kPlaces; ++place) {
            placeAt(levelTiles[place - 1], slotOfPlace(place), kPageWidth);
        }
        placeAt(moreAppsTile, kMoreAppsTilePoint, kPageWidth);
        auto slideIn = [sx](float after) {
            return Sequence::create(DelayTime::create(after),
                                    EaseBackOut::create(MoveBy::create(1.5f, {-kPageWidth * sx, 0.0f})));
        };
        for (int place = 1; place < kFirstPlaceOfPage2; ++place) {
            levelTiles[place - 1]->runAction(slideIn(0.5f + 0.2f * static_cast<float>(place)));
        }
        moreAppsTile->runAction(slideIn(2.1f));
        // Touches wait until the slide-in is over.
        backgroundSprite->runAction(DelayTime::create(3.6f));
        return;
    }
    const bool page1 = whichScreenNo == 1;
    nextArrow->setOpacity(page1 ? 255 : 100);
    prevArrow->setOpacity(page1 ? 100 : 255);
    for (int place = 1; place <= kPlaces; ++place) {
        float shift = 0.0f;
        if (page1 && !onPage1(place)) {
            shift = kPageWidth;
        } else if (!page1 && onPage1(place)) {
            shift = -kPageWidth;
        }
        placeAt(levelTiles[place - 1], slotOfPlace(place), shift);
    }
    placeAt(moreAppsTile, kMoreAppsTilePoint, page1 ? 0.0f : -kPageWidth);
}

void LevelScreenNew::startIdleTimer() {
    unschedule("idleEffects");
    schedule([this](float) { idleEffects(); }, 3.0f, REPEAT_FOREVER, 3.0f, "idleEffects");
}

void LevelScreenNew::update(float dt) {
    (void)dt;
    hideUnlockedShades();
    unscheduleUpdate();
}

void LevelScreenNew::hideUnlockedShades() {
    for (int place = 1; place <= kPlaces; ++place) {
        if (isLevelUnlocked(levelAtPlace(place))) {
            lockShades[place - 1]->setVisible(false);
        }
    }
}

void LevelScreenNew::setTouchesEnabled(bool on) {
    if (touchListener_) {
        touchListener_->setEnabled(on);
    }
}

bool LevelScreenNew::touchesEnabled() const { return touchListener_ && touchListener_->isEnabled(); }

void LevelScreenNew::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || leaving_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (isExitShow || backgroundSprite->getNumberOfRunningActions() > 0) {
        return;
    }
    if (onButtons(point) || onArrow(point, true) || onArrow(point, false)) {
        return;
    }
    onTile(point);
    onMoreAppsTile(point);
}

bool LevelScreenNew::onButtons(const Vec2& point) {
    auto press = [](Sprite* button) { button->runAction(pressPulse(0.3f, 0.8f)); };
    if (isHit(moreAppsIcon, point)) {
        // A second tap while the list is about to open is not a second list.
        if (moreAppsIcon->getNumberOfRunningActions() > 0) {
            return true;
        }
        playEffect("tap.mp3");
        setTouchesEnabled(false);
        press(moreAppsIcon);
        scheduleOnce([this](float) { MoreApp(); }, 0.1f, "MoreApp");
        return true;
    }
    if (isHit(backButton, point)) {
        playEffect("tap.mp3");
        setTouchesEnabled(false);
        press(backButton);
        leaving_ = true;
        scheduleOnce([this](float) { redirToMain(); }, 0.8f, "redirToMain");
        return true;
    }
    return false;
}

bool LevelScreenNew::onArrow(const Vec2& point, bool next) {
    Sprite* arrow = next ? nextArrow : prevArrow;
    Sprite* other = next ? prevArrow : nextArrow;
    if (!isHit(arrow, point) || arrow->getOpacity() != 255 || nextArrow->getNumberOfRunningActions() > 0 ||
        prevArrow->getNumberOfRunningActions() > 0) {
        return false;
    }
    playEffect("btnClick.mp3");
    arrow->runAction(
        Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f), DelayTime::create(0.6f)));
    other->setOpacity(255);
    whichScreenNo += next ? 1 : -1;
    const int arrivedAt = next ? 2 : 1;
    if (whichScreenNo == arrivedAt) {
        arrow->setOpacity(100);
        const float shift = (next ? -kPageWidth : kPageWidth) * designScaleX;
        for (Sprite* tile : levelTiles) {
            tile->runAction(EaseBackOut::create(MoveBy::create(1.5f, {shift, 0.0f})));
        }
        moreAppsTile->runAction(EaseBackOut::create(MoveBy::create(1.5f, {shift, 0.0f})));
    } else {
        // Only two pages: an odd count is put back on one of them.
        whichScreenNo = std::clamp(whichScreenNo, 1, 2);
    }
    startIdleTimer();
    return true;
}

bool LevelScreenNew::onTile(const Vec2& point) {
    for (int place = 1; place <= kPlaces; ++place) {
        Sprite* tile = levelTiles[place - 1];
        if (!isHit(tile, point) || tile->getNumberOfRunningActions() > 0) {
            continue;
        }
        AudioEngine& audio = AudioEngine::instance();
        audio.stopAllEffects();
        playEffect("buttons.mp3");
        whichLevel = levelAtPlace(place);
        unschedule("showFullAds");
        playEffect("particles_" + std::to_string(Random::uniformInt(1, 8)) + ".mp3");
        backgroundSprite->runAction(DelayTime::create(0.5f));
        addTileBurst(this, tile);
        tile->runAction(pressPulse(0.1f, 0.9f));
        scheduleOnce([this](float) { callThisToRedirect(); }, 0.1f, "callThisToRedirect");
        return true;
    }
    return false;
}

void LevelScreenNew::onMoreAppsTile(const Vec2& point) {
    tapMoreAppsTile(this, moreAppsTile, backgroundSprite, point, [this] { MoreApp(); });
}

void LevelScreenNew::callThisToRedirect() {
    if (!isFirstTimeAds) {
        isFirstTimeAds = true;
    } else if (isLevelUnlocked(whichLevel)) {
        scheduleOnce([this](float) { showFullAds(); }, 0.2f, "showFullAds");
    }
    scheduleOnce([this](float) { redirToLvls(); }, 0.3f, "redirToLvls");
}

LevelScreenNew::SceneFactoryFn LevelScreenNew::sceneForLevel(int level) {
    switch (level) {
        case 1: return &PanchmasiView::createScene;
        case 2: return &InvitationCardView::createScene;
        case 3: return &ShoplevelScreen::createScene;
        case 5: return &RoomDecorationView::createScene;
        case 8: return &RecipesLevelscreen::createScene;
        case 11: return &MakeupView::createScene;
        case 12: return &Dressup::createScene;
        case 15: return &ColoringBook::createScene;
        case 4:
        case 6:
        case 7:
        case 9:
        case 10:
        case 13:
        case 14: return &StartingPopup::createScene;
        default: return nullptr;
    }
}

void LevelScreenNew::redirToLvls() {
    isFromLevelScreen = false;
    setTouchesEnabled(false);
    if (leaving_) {
        return;
    }
    const SceneFactoryFn factory = sceneForLevel(whichLevel);
    if (factory == nullptr) {
        return;
    }
    leaving_ = true;
    replaceWithFade(0.3f, factory);
}

void LevelScreenNew::redirToMain() {
    leaving_ = true;
    replaceWithFade(0.5f, &MainScreen::createScene);
}

void LevelScreenNew::goHome() {
    AudioEngine::instance().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    leaving_ = true;
    replaceWithFade(0.5f, &MainScreen::createScene);
}

void LevelScreenNew::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (menuTakesBackKey(this, key, leaving_)) {
        goHome();
    }
}

void LevelScreenNew::MoreApp() {
    setTouchesEnabled(true);
    GameApplication::sendLevelCompleteStatus("MoreClick");
    KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
}

void LevelScreenNew::showFullAds() { GameApplication::ShowInterstitial(); }

void LevelScreenNew::idleEffects() {
    const bool page1 = whichScreenNo != 2;
    const int last = std::clamp(totalLevels, kFirstPlaceOfPage2, kPlaces);
    const int place =
        page1 ? Random::uniformInt(1, kFirstPlaceOfPage2 - 1) : Random::uniformInt(kFirstPlaceOfPage2, last);
    levelTiles[place - 1]->runAction(
        Sequence::create(RotateTo::create(0.5f, -10.0f), RotateTo::create(0.5f, 10.0f), RotateTo::create(0.5f, 0.0f)));
}

int LevelScreenNew::placeOfLevel(int level) {
    for (int place = 1; place <= kPlaces; ++place) {
        if (kTileLevels[place - 1] == level) {
            return place;
        }
    }
    return 0;
}

int LevelScreenNew::levelAtPlace(int place) const {
    return (place >= 1 && place <= kPlaces) ? tileLevels[place - 1] : 0;
}

Vec2 LevelScreenNew::slotOfPlace(int place) {
    if (place < 1 || place > kPlaces) {
        return {};
    }
    return onPage1(place) ? kSlots[place - 1] : kSlots[place - kFirstPlaceOfPage2];
}

Sprite* LevelScreenNew::tileAtPlace(int place) const {
    return (place >= 1 && place <= kPlaces) ? levelTiles[place - 1] : nullptr;
}

Sprite* LevelScreenNew::lockShadeAtPlace(int place) const {
    return (place >= 1 && place <= kPlaces) ? lockShades[place - 1] : nullptr;
}
