#pragma once
// Dress-up by free choice, level 12: eleven categories (saree, choli, hair,
// bindi, earring, necklace, tikka, bracelet, kamarbandh, purse, prop) in a
// paged column on the left, fifteen items of the selected one in a paged
// grid on the right. A tapped item's picture flies onto the bride and she
// wears it 0.3 s later. Once every category had an item, Done pulses and
// Save shows; Save keeps a picture of the dressed bride.

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class Dressup : public ActivityScene, public PictureScene {
public:
    static constexpr int kCategories = 11;
    static constexpr int kItems = 15;
    static constexpr int kCategoriesPerPage = 5;
    static constexpr int kItemsPerPage = 8;
    enum Category { Saree = 1, Choli, Hair, Bindi, Earring, Necklace, Tikka, Bracelet, Kamarbandh, Purse, Prop };

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "Dressup";
        o.backgroundPicture = "DressupBg.png";
        o.writeRectAds = false;
        o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
        using Part = ActivityOptions::InitPart;
        o.initOrder = {Part::Hint, Part::Panel, Part::Particle, Part::Screen};
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        o.countEndsUnderPopups = true;
        return o;
    }

    Dressup() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<Dressup>(); }

    // The settings panel's Save: the bride with what she wears now.
    PhotoSave::Picture picture() override;

    // The category column of `decoration.categoryPage`.
    void showMainThumbNextPrev();
    // The item grid of the selected category at `decoration.thumbPage`.
    void showSubThumbNextPrev();

    // The picture category k shows for item n (the hair counts from 2).
    static std::string wornPicture(int category, int item);

    int selectedItem = 0;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* eyeBlinkLayer = nullptr;
    engine::Sprite* flyingCopy = nullptr;
    // Index = category or item number; 0 unused.
    std::array<engine::Sprite*, kCategories + 1> wornLayers{};
    engine::Sprite* categoryPanelBack = nullptr;
    std::array<engine::Sprite*, kCategories + 1> categoryIcons{};
    std::array<engine::Sprite*, kCategories + 1> categoryButtons{};
    engine::Sprite* categoryNextArrow = nullptr;
    engine::Sprite* categoryPrevArrow = nullptr;
    engine::Sprite* itemPanelBack = nullptr;
    std::array<engine::Sprite*, kItems + 1> itemIcons{};
    std::array<engine::Sprite*, kItems + 1> itemButtons{};
    engine::Sprite* itemNextArrow = nullptr;
    engine::Sprite* itemPrevArrow = nullptr;
    // Pages, the selected category (1 from the start) and what was used.
    DecorationPanels decoration;

protected:
    void buildStage() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    bool tapArrow(const engine::Vec2& point);
    bool tapCategory(const engine::Vec2& point);
    void tapItem(const engine::Vec2& point);
    void apply(int category, int item);
    void wear(int category);
    // The item arrows as the page shows them.
    void setItemArrows();
    void comeIn(engine::Sprite* button, float scale);
};
