/*
 * Builds a two-page menu of level tiles and turns a tap on a tile into a scene change. init fills
 * the tables from the catalogue, creates the sprites, has layOutPages place them for
 * whichScreenNo, and starts listening last. Taps come from the base class through onMenuTouch,
 * which tries the arrows and then the tiles. A tile stores its level in whichLevel, and two timed
 * callbacks, callThisToRedirect and then redirToLvls, carry it on to the level's scene.
 */
#include "shell/LevelScreenNew.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/SceneFactory.h"
#include "shell/LevelCatalogue.h"
#include "shell/MainScreen.h"

using namespace engine;

namespace {

void playEffect(const std::string& file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

constexpr Vec2 kSlots[8] = {{250, 527}, {545, 527}, {837, 527}, {1110, 527},
                            {256, 222}, {552, 222}, {837, 222}, {1110, 222}};
// Stands close to the eighth slot, (1110, 222), which page 1 leaves free because its levels end at
// place 7.
constexpr Vec2 kMoreAppsTilePoint{1113, 259};
constexpr int kFirstPlaceOfPage2 = 8;

bool onPage1(int place) { return place < kFirstPlaceOfPage2; }

}  // namespace

Scene* LevelScreenNew::createScene() { return createSceneWith<LevelScreenNew>(); }

LevelScreenNew* LevelScreenNew::create() { return makeAutoreleased<LevelScreenNew>(); }

bool LevelScreenNew::init() {
    if (!Layer::init()) {
        return false;
    }
    startMenu();

    resetRunState();

    startBannerAdjustment();

    // The rows are used unchecked, so the catalogue needs one for each level from 1 to 15.
    // strTitle is indexed by the level itself, not by level - 1.
    for (int level = 1; level <= 15; ++level) {
        strTitle[level] = catalogue::levelRow(level)->title;
    }
    for (int place = 1; place <= kPlaces; ++place) {
        tileLevels[place - 1] = catalogue::levelAtPlace(place)->level;
    }
    std::copy(std::begin(kSlots), std::end(kSlots), tileSlots.begin());

    // The flag is cleared as it is read, so the ad is asked for once. Its key lets onTile cancel
    // it when a tile is tapped first.
    if (isExitYesTap) {
        isExitYesTap = false;
        scheduleOnce([this](float) { showFullAds(); }, 0.25f, "showFullAds");
    }

    addGarden();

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
    addMoreAppsTile();
    layOutPages();
    addMenuButtons();

    startIdleTimer();
    startListening();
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

// The title and the shade are children of the tile, and the lock is a child of the shade: they
// move with the tile, and hiding the shade hides the lock too. layOutPages sets the tile
// positions.
void LevelScreenNew::buildTiles() {
    for (int place = 1; place <= kPlaces; ++place) {
        const catalogue::Row& row = *catalogue::levelAtPlace(place);
        const int level = row.level;
        Sprite* tile = Sprite::create(row.tile);
        tile->setScale(designScaleX, designScaleY);
        addChild(tile);
        const Size size = tile->getContentSize();

        Label* label = Label::createWithTTF(levelTitle(level), "BIG_BOTTOM_TYPEFACE_NORMAL.TTF", row.titleSize, {},
                                            Label::HAlign::Center, Label::VAlign::Center);
        if (label != nullptr) {
            label->setTextColor(Color4B::WHITE);
            label->setLineSpacing(-20.0f);
            label->setPosition(size.width / 2, size.height / 2 - 52);
            tile->addChild(label);
        }

        Sprite* shade = Sprite::create(row.tile);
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

void LevelScreenNew::layOutPages() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    auto placeAt = [sx, sy](Node* node, Vec2 point, float shift) {
        node->setPosition((point.x + shift) * sx, point.y * sy);
    };
    if (whichScreenNo != 1 && whichScreenNo != 2) {
        whichScreenNo = 1;
    }
    // Tiles start one page width to the right, and page 1 then slides in. Page 2's tiles stay
    // there, which is their resting position while page 1 shows.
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
        // Place 1 starts at 0.7 s and place 7 at 1.9 s. The more-apps tile follows at 2.1 s and,
        // after its 1.5 s move, stops at 3.6 s, the length of the pause put on the background.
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
    // The hidden page waits one width away on its own side: with page 2 showing, place 1 stands at
    // 250 - 1366 = -1116.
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
    // Restarts the count, so after a page turn the next wobble waits until the 1.5-second slide is
    // over.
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

// An action on the background means busy. DelayTime moves nothing, so it serves purely as a timer
// here.
bool LevelScreenNew::takesTouches() const { return backgroundSprite->getNumberOfRunningActions() == 0; }

bool LevelScreenNew::onMenuTouch(const Vec2& point) {
    if (onArrow(point, true) || onArrow(point, false)) {
        return true;
    }
    // A tile press still reports false, so the base class goes on to its more-apps check; the
    // pause onTile has just put on the background makes that check refuse.
    onTile(point);
    return false;
}

bool LevelScreenNew::onArrow(const Vec2& point, bool next) {
    Sprite* arrow = next ? nextArrow : prevArrow;
    Sprite* other = next ? prevArrow : nextArrow;
    // A dimmed arrow has no page to go to. A press lasts 0.2 + 0.2 + 0.6 = 1.0 s, and for that
    // time both arrows refuse.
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
    // From page 1, next gives 1 + 1 = 2, which matches: the arrow dims and both pages move left
    // together by 1366 * designScaleX.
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
        // A tile still sliding or wobbling is passed over. A locked one is not: the lock matters
        // later, when callThisToRedirect decides about the ad.
        if (!isHit(tile, point) || tile->getNumberOfRunningActions() > 0) {
            continue;
        }
        AudioEngine& audio = AudioEngine::instance();
        audio.stopAllEffects();
        playEffect("buttons.mp3");
        whichLevel = levelAtPlace(place);
        unschedule("showFullAds");
        playEffect("particles_" + std::to_string(Random::uniformInt(1, 8)) + ".mp3");
        // Holds touches off for 0.5 s, longer than the 0.1 + 0.3 = 0.4 s until redirToLvls runs,
        // so no second tap changes whichLevel meanwhile.
        backgroundSprite->runAction(DelayTime::create(0.5f));
        addTileBurst(tile);
        tile->runAction(pressPulse(0.1f, 0.9f));
        scheduleOnce([this](float) { callThisToRedirect(); }, 0.1f, "callThisToRedirect");
        return true;
    }
    return false;
}

// The first pass finds isFirstTimeAds false and just sets it, without an ad. Later passes ask for
// one if the level is unlocked, 0.1 s before redirToLvls runs.
void LevelScreenNew::callThisToRedirect() {
    if (!isFirstTimeAds) {
        isFirstTimeAds = true;
    } else if (isLevelUnlocked(whichLevel)) {
        scheduleOnce([this](float) { showFullAds(); }, 0.2f, "showFullAds");
    }
    scheduleOnce([this](float) { redirToLvls(); }, 0.3f, "redirToLvls");
}

void LevelScreenNew::redirToLvls() {
    isFromLevelScreen = false;
    setTouchesEnabled(false);
    if (isLeaving()) {
        return;
    }
    const SceneFactoryFn factory = catalogue::levelSwitch(whichLevel);
    if (factory == nullptr) {
        return;
    }
    markLeaving();
    replaceWithFade(0.3f, factory);
}

SceneFactoryFn LevelScreenNew::backScene() const { return &MainScreen::createScene; }

void LevelScreenNew::idleEffects() {
    const bool page1 = whichScreenNo != 2;
    // The clamp keeps the range for page 2 valid whatever totalLevels holds: 15 gives places 8 to
    // 15, and 5 would give 8 to 8.
    const int last = std::clamp(totalLevels, kFirstPlaceOfPage2, kPlaces);
    const int place =
        page1 ? Random::uniformInt(1, kFirstPlaceOfPage2 - 1) : Random::uniformInt(kFirstPlaceOfPage2, last);
    levelTiles[place - 1]->runAction(
        Sequence::create(RotateTo::create(0.5f, -10.0f), RotateTo::create(0.5f, 10.0f), RotateTo::create(0.5f, 0.0f)));
}

int LevelScreenNew::placeOfLevel(int level) {
    const catalogue::Row* row = catalogue::levelRow(level);
    return row != nullptr ? row->place : 0;
}

int LevelScreenNew::levelAtPlace(int place) const {
    return (place >= 1 && place <= kPlaces) ? tileLevels[place - 1] : 0;
}

// Both pages count from the first slot: place 7 uses index 6, place 8 index 0 and place 15 index
// 7.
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
