#pragma once
// Return-gift packing, level 4, in three stages: a gift dragged from the
// item panel into the open box (the lid closes over it); the glue stick run
// over the box and the paper tapped into place in four taps; then, in any
// order, a wrapper, a ribbon, a sticker and a bag from four categories. The
// scene's own Done comes up once all four were used; the wrapped box then
// goes into the bag, and 2 s later the level-complete popup opens.
//
// The steps are rows: 1 the gift, 2 the glue start (category button 2,
// the panel's own), 3 the glue stick, 4 to 7 the wrapping taps, 8 Done,
// 9 the box into the bag. The category panel, the item pages and the
// stage-3 choices are the scene's own.

#include <array>
#include <string>
#include <vector>

#include "activities/crafts/CraftPages.h"
#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ReturnGiftPackingView : public ActivityScene {
public:
    static constexpr int kCategories = 6;
    static constexpr int kGifts = 19;
    static constexpr int kItemFrames = 15;
    static constexpr int kWrappers = 14;
    static constexpr int kStickerGroups = 3;
    static constexpr int kStickersPerGroup = 8;
    static constexpr int kWrapTaps = 4;
    static constexpr int kGluePoints = 15;
    // Category numbers.
    static constexpr int kGift = 1, kGlue = 2, kWrapper = 3, kRibbon = 4, kSticker = 5, kBag = 6;

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.backgroundPicture = "ReturnGiftPackingView_Bg.png";
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.driver = ActivityOptions::Driver::HintOnly;
        o.voiceOn = ActivityOptions::VoiceOn::Own;
        o.busyGate = ActivityOptions::BusyGate::None;
        o.pickHides = ActivityOptions::PickHides::Hand;
        o.missGateDelay = 0.0f;
        o.missHint = ActivityOptions::MissHint::AtOnce;
        return o;
    }

    ReturnGiftPackingView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<ReturnGiftPackingView>(); }

    // The item pages.
    void showGiftThumb();
    void showWrapperThumb();
    void showRibbonThumb();
    void showBagThumb();
    void showMainStickerThumb();
    void showStickersThumb();
    void hideAllThumb();
    // The box's one sticker: the open group's chosen one.
    void CreateSticker();

    // Wrapper, ribbon, sticker and bag were all used.
    bool isAllCategoriesUsed() const { return decoration.isAllCategoriesUsed; }

    // 1 gift, 2 glue and paper, 3 decoration.
    int packingStage = 1;
    // 1..4 while the paper is tapped into place, 5 once wrapped.
    int wrapTapStep = 0;
    std::array<int, kStickerGroups> stickerGroupCounts{};
    // 0 while the group frames show.
    int selectedStickerGroup = 0;
    int selectedStickerIndex = 0;
    bool isDoneTapped = false;
    // selectedCategory, thumbPage and the four categories used.
    DecorationPanels decoration;

    engine::Sprite* doneButton = nullptr;
    engine::Sprite* categoryPanel = nullptr;
    std::array<engine::Sprite*, kCategories> categoryButtons{};
    std::array<engine::Sprite*, kCategories> categoryIcons{};
    engine::Sprite* itemPanel = nullptr;
    craft::PageArrows arrows;
    std::array<engine::Sprite*, kItemFrames> itemFrames{};
    // Inside the item frames; frame 15 holds no wrapper.
    std::array<engine::Sprite*, kWrappers> wrapperIcons{};
    std::array<engine::Sprite*, kItemFrames> ribbonIcons{};
    std::array<engine::Sprite*, kItemFrames> bagIcons{};
    std::array<engine::Sprite*, kGifts> giftThumbs{};
    std::array<engine::Sprite*, kStickerGroups> stickerGroupThumbs{};
    std::array<std::array<engine::Sprite*, kStickersPerGroup>, kStickerGroups> stickerThumbs{};

    engine::Sprite* boxBase = nullptr;
    engine::Sprite* boxInside = nullptr;
    engine::Sprite* boxLid = nullptr;
    engine::Sprite* wrappedBox = nullptr;
    engine::Sprite* boxRibbon = nullptr;
    engine::Sprite* boxSticker = nullptr;
    engine::Sprite* giftSprite = nullptr;
    std::array<engine::Sprite*, 3> glueLayers{};
    engine::Sprite* glueStick = nullptr;
    std::array<engine::Vec2, kGluePoints> gluePath{};
    engine::Sprite* wrapPaper = nullptr;
    engine::Sprite* wrapFlapLeft = nullptr;
    engine::Sprite* wrapFlapRight = nullptr;
    engine::Sprite* wrapFront = nullptr;
    // Where the first three wrapping taps must land.
    std::array<engine::Node*, 3> wrapTapAreas{};
    engine::Sprite* bagBack = nullptr;
    engine::Sprite* bagFront = nullptr;
    // A sticker editing set like the invitation card's: the box carries
    // one sticker, so it never comes up.
    std::array<engine::Sprite*, 4> stickerButtons{};
    engine::Sprite* dustbinButton = nullptr;

protected:
    void buildStage() override;
    void describeSteps() override;
    void startFirstStep() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    engine::Sprite* addFrame(engine::Vec2 place);
    engine::Node* addTapArea(float x, float y, float w, float h);
    void speakAfter(float delay, const std::string& text);
    void pressHand(float delay, float x, float y);

    bool tapCategory(const engine::Vec2& point);
    void openCategory(int k);
    void layoutPage();
    bool tapItem(const engine::Vec2& point);
    bool tapSticker(const engine::Vec2& point);
    void markUsed(int category);

    void giftIntoBox(const StepDrop& drop);
    void runGlue();
    void wrapTap(int tap);
    void boxIntoBag();
    // The pages of the three kinds of items in the shared frames.
    void showFramesWith(const std::vector<engine::Sprite*>& icons, float iconScale);
};
