#pragma once
// Room decoration by free choice, level 5: one of nine pictures for each of
// eight room elements (balloons, cake, banner, curtains, steps, table, wall,
// background), chosen in any order from a paged column of categories and a
// panel of item frames. Once all eight were used, Done pulses and Save comes
// up; Save keeps a picture of the room's elements.

#include <array>
#include <string>

#include "activities/ThumbnailPanel.h"
#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class RoomDecorationView : public ActivityScene, public PictureScene {
public:
    static constexpr int kCategories = 9;
    static constexpr int kItems = 9;
    // The flower's button is parked: it is never opened and never tested.
    static constexpr int kFlowerCategory = 3;

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "RoomDecoration";
        o.backgroundPicture = "RDV_BG1.png";
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.hasHintLayer = false;
        o.particleZ = 100;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    RoomDecorationView();
    static engine::Scene* createScene() { return createSceneWith<RoomDecorationView>(); }

    // The settings panel's Save: the nine room elements, nothing else.
    PhotoSave::Picture picture() override;

    // The category column of `decoration.categoryPage`.
    void showMainThumb();
    // Every item frame and thumbnail to scale 0.
    void hideAllThumb();
    // The frames of `category` (its item count of them) and its thumbnails.
    void showThumbsOf(int category);
    void showBallonThumb() { showThumbsOf(1); }
    void showCakeThumb() { showThumbsOf(2); }
    void showFlowerThumb() { showThumbsOf(3); }
    void showBannerThumb() { showThumbsOf(4); }
    void showCurtainThumb() { showThumbsOf(5); }
    void showStepThumb() { showThumbsOf(6); }
    void showTableThumb() { showThumbsOf(7); }
    void showWallThumb() { showThumbsOf(8); }
    void showBGThumb() { showThumbsOf(9); }

    // Items of `category`: 9, the steps 8, none outside 1..9.
    static int itemCount(int category);
    // The element `category` changes (the flower's is never changed).
    engine::Sprite* elementOf(int category) const;

    engine::Sprite* wallSprite = nullptr;
    engine::Sprite* curtainSprite = nullptr;
    engine::Sprite* stepsSprite = nullptr;
    engine::Sprite* tableSprite = nullptr;
    engine::Sprite* cakeSprite = nullptr;
    engine::Sprite* bannerSprite = nullptr;
    engine::Sprite* balloonSprite = nullptr;
    engine::Sprite* flowerSprite = nullptr;
    // Index = category or item number; 0 unused.
    std::array<engine::Sprite*, kCategories + 1> categoryButtons{};
    std::array<engine::Sprite*, kItems + 1> itemFrames{};
    engine::Sprite* nextPageArrow = nullptr;
    engine::Sprite* prevPageArrow = nullptr;
    // Inside the item frames, by category.
    ThumbnailPanel thumbnails;
    // No category is open at the start.
    DecorationPanels decoration;

protected:
    void buildStage() override;
    void startFirstStep() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    bool tapArrow(const engine::Vec2& point);
    bool tapCategory(const engine::Vec2& point);
    void tapItem(const engine::Vec2& point);
    void apply(int category, int item);
    void pulse(engine::Sprite* node, float down, float up);
};
