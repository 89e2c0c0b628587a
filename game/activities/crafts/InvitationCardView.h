#pragma once
// The invitation card, level 2, by free choice: a card, a quote, a title,
// stickers and props from five categories that open one after another,
// two texts typed on the card and the quote tinted with a colour picker.
// Placed items are dragged and resized; stickers are also turned and thrown
// into the dustbin. Once every category was used, the panel's Done and Save
// and the scene's own Share come up; Save and Share make a picture of the
// card (Share ends in the host's share sheet).

#include <array>
#include <string>
#include <vector>

#include "activities/crafts/CraftPages.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Label;
class Node;
class Ref;
namespace ui {
class ColorPicker;
class TextField;
}  // namespace ui
}  // namespace engine

class InvitationCardView : public ActivityScene, public PictureScene {
public:
    static constexpr int kCategories = 6;
    // Category numbers (3 is never offered).
    static constexpr int kCard = 1, kQuote = 2, kTitle = 4, kSticker = 5, kProps = 6;
    static constexpr int kCardCount = 24, kQuoteCount = 15, kTitleCount = 16, kPropsCount = 15;
    static constexpr int kStickerGroups = 7;
    static constexpr int kMaxStickersInGroup = 12;
    static constexpr int kDates = 15;
    static constexpr int kFirstStickerTag = 101;
    static constexpr std::size_t kTextLength = 25;

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.backgroundPicture = "InvitationView_Bg.png";
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.busyGate = ActivityOptions::BusyGate::AnyAction;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    InvitationCardView();
    static engine::Scene* createScene() { return createSceneWith<InvitationCardView>(); }

    // The card and what lies on it: the picture of Save and Share.
    PhotoSave::Picture picture() override;
    // The placed sticker with `tag`, or nullptr when that tag names no
    // sticker of this scene.
    engine::Sprite* stickerWithTag(int tag) const;

    void update(float dt) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // The item pages.
    void hideAllThumb();
    void showCardThumb();
    void showQuoteThumb();
    void showTitleThumb();
    void showPropsThumb();
    void showMainStickerThumb();
    void showStickersThumb();
    // A sticker of the open group onto the card.
    void CreateSticker();
    // The text plus and minus buttons come up.
    void showButtons();
    // Both fields (and the colour picker) take touches and typing or not.
    void setEditingEnabled(bool enabled);

    // The picker's value changed: the quote takes its colour.
    void valueChangedCallback(engine::Ref* sender);

    // selectedCategory (0 until one is opened), thumbPage, categoryUsed
    // and isAllCategoriesUsed.
    DecorationPanels decoration;
    std::array<int, kStickerGroups> stickerGroupCounts{};
    // 0 while the item panel shows the sticker groups.
    int selectedStickerGroup = 0;
    int selectedStickerIndex = 0;
    // What the finger moves and the plus and minus act on: 2 quote,
    // 4 title, 5 sticker, 6 props.
    int editTarget = 0;
    int stickerTag = 100;
    int stickerCount = 0;
    int selectedStickerTag = 0;
    int cardCount = kCardCount;
    int titleCount = kTitleCount;
    int propsCount = kPropsCount;
    bool isDragArmed = false;
    bool isButtonsHintShown = false;
    bool isFirstStickerPlaced = false;

    engine::ui::ColorPicker* colourPicker = nullptr;
    engine::Sprite* categoryPanel = nullptr;
    std::array<engine::Sprite*, kCategories> categoryButtons{};
    std::array<engine::Sprite*, kCategories> categoryIcons{};
    engine::Sprite* itemPanel = nullptr;
    craft::PageArrows arrows;
    std::array<engine::Sprite*, kCardCount> cardThumbs{};
    std::array<engine::Sprite*, kQuoteCount> quoteThumbs{};
    std::array<engine::Sprite*, kTitleCount> titleThumbs{};
    std::array<engine::Sprite*, kPropsCount> propsThumbs{};
    std::array<engine::Sprite*, kStickerGroups> stickerGroupThumbs{};
    std::array<std::vector<engine::Sprite*>, kStickerGroups> stickerThumbs{};
    // The date page no category opens.
    std::array<engine::Label*, kDates> dateLabels{};

    engine::Sprite* cardSprite = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* quoteSprite = nullptr;
    engine::Sprite* propsSprite = nullptr;
    engine::Sprite* dateTimePanel = nullptr;
    engine::Label* dateTimeLabel = nullptr;
    engine::ui::TextField* cardTextField = nullptr;
    engine::ui::TextField* dateTextField = nullptr;

    engine::Sprite* stickerPlusButton = nullptr;
    engine::Sprite* stickerMinusButton = nullptr;
    engine::Sprite* rotateLeftButton = nullptr;
    engine::Sprite* rotateRightButton = nullptr;
    engine::Sprite* dustbinButton = nullptr;
    engine::Sprite* textPlusButton = nullptr;
    engine::Sprite* textMinusButton = nullptr;
    engine::Sprite* shareButton = nullptr;

protected:
    void buildStage() override;
    void startFirstStep() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onStepTouchMoved(const engine::Vec2& point) override;

private:
    void buildThumbs();
    void buildEditingButtons();
    engine::ui::TextField* addTextField(float fontSize, engine::Vec2 at, int z);

    bool tapShare(const engine::Vec2& point);
    bool tapCategory(const engine::Vec2& point);
    void layoutPage();
    void startPage();
    void tapItem(const engine::Vec2& point);
    void chooseCard(int i);
    void chooseQuote(int i);
    void chooseTitle(int i);
    void chooseProps(int i);
    void tapPlacedItem(const engine::Vec2& point);
    void tapResize(const engine::Vec2& point);
    void tapStickerPage(const engine::Vec2& point);
    void tapPlacedSticker(const engine::Vec2& point);
    void tapStickerButtons(const engine::Vec2& point);
    void tapDustbin(const engine::Vec2& point);
    void offerWhenComplete();

    // The picker comes in (back-out easing) or leaves (back-in easing).
    void sliderEnter();
    void sliderExit();
    bool isPickerIn() const;
    void unlock(int category);
    void markUsed(int category);
    // The four sticker buttons, and the dustbin with them.
    void hideStickerButtons();
    // The four sticker buttons at full size, plus and minus live.
    void showStickerButtons();
    void hideTextButtons();
    // The text buttons' opacities by the scale of the item they act on.
    void dimTextButtonsFor(const engine::Node* item);
    engine::Sprite* resizedItem() const;
    bool isShown(const engine::Node* button) const;
    // The absolute pulse of a chosen item: to (1.05, 1.0) and back to 1.
    void pulseItem(engine::Node* item);
    void burstAt(const engine::Node* node);

    // Sticker tag - 101 -> the sticker placed under that tag, held so that
    // a tag is only ever taken for the sticker it was given to.
    std::vector<engine::RefPtr<engine::Sprite>> placedStickers_;
};
