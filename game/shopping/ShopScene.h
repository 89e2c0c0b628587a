#pragma once
// The scene all four shops share: a strip of pages that scrolls sideways
// with the items on their shelves and the baskets on the floor, a top bar
// with the purse, the held item and its price, and, after the first
// purchase, the cart and the checkout into a cart view whose goods go into
// the bag before the payment button leads to the payment screen. A shop is
// this scene on its table (ShopTable.h); the dress shop's differences are
// the table's three flags.
//
// Every item number, copy and basket is 1-based (entry 0 unused), as the
// shop's table counts them.

#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"
#include "shopping/ShopTable.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ShopScene : public ActivityScene {
public:
    // Below this a touch's travel is a tap (the dress shop's tick).
    static constexpr float kTapDistance = 15.0f;
    static constexpr float kFlightTime = 0.5f;

    static ActivityOptions frameOptions(const char* screenName) {
        using Part = ActivityOptions::InitPart;
        ActivityOptions o;
        o.screenName = screenName;
        o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
        // The hint layers come with the strip.
        o.initOrder = {Part::Panel, Part::Particle, Part::Screen};
        o.particleZ = 100;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        o.modalFlags = {&isCommonPop};
        o.switchesInputOn = true;
        return o;
    }

    explicit ShopScene(const shopping::ShopTable& table);

    // The coin label follows the purse.
    void update(float dt) override;
    // The top bar's icon and price of the held item; the icon fits 70 x 70
    // and is never enlarged.
    void setLeftpanalItemAndPrice(int item, int price);
    // After each purchase: the cart and the checkout slide into the bar and
    // pulse.
    void ItemsSetFunc();

    const shopping::ShopTable& table() const { return table_; }
    // The cart view is open while its layer's scale is above 0; the payment
    // button is shown while its scale is not 0.
    bool isCartOpen() const;
    bool isPaymentButtonShown() const;
    // An item is in the finger.
    bool isItemHeld() const { return isDragging && pickedItem != 0 && pickedInstance != 0; }
    // The strip's lowest x: its right end on the screen's.
    float stripLeftmost() const;
    // The checkout rectangle, scene units.
    engine::Rect checkoutRect() const;

    engine::Layer* shopScrollLayer = nullptr;
    Hint* stripHintLayer = nullptr;
    std::vector<engine::Sprite*> pages;
    float stripWidth = 0.0f;
    engine::Vec2 touchStartPos;
    engine::Vec2 lastTouchPos;
    float touchMoveDistance = 0.0f;
    int itemCount = 0;
    std::vector<int> instanceCount;
    // [item][copy]
    std::vector<std::vector<engine::Sprite*>> itemSprites;
    std::vector<std::vector<engine::Vec2>> itemPositions;
    std::vector<std::vector<engine::Sprite*>> tickMarks;
    int pickedItem = 0;
    int pickedInstance = 0;
    std::vector<engine::Sprite*> basketFronts;
    std::vector<engine::Sprite*> basketBacks;
    engine::Sprite* topPanelBase = nullptr;
    engine::Sprite* topPanel = nullptr;
    engine::Sprite* cartIcon = nullptr;
    engine::Sprite* checkoutButton = nullptr;
    engine::Sprite* leftPanalItem = nullptr;
    engine::Label* leftPanalPrice = nullptr;
    engine::Sprite* coinPanel = nullptr;
    engine::Label* coinLabel = nullptr;
    std::vector<int> itemIdList;
    std::vector<int> itemPrice;
    engine::Layer* shoppingListLayer = nullptr;
    engine::Sprite* dragProxy = nullptr;
    engine::Layer* cartLayer = nullptr;
    engine::Sprite* cartBackground = nullptr;
    engine::Sprite* cartBasketBack = nullptr;
    engine::Sprite* cartGoods = nullptr;
    engine::Sprite* cartBasketFront = nullptr;
    engine::Sprite* cartArrow = nullptr;
    engine::Sprite* goPaymentButton = nullptr;
    engine::Sprite* bagBack = nullptr;
    engine::Sprite* bagFront = nullptr;

protected:
    void beforeFrameInit() override;
    void buildStage() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onStepTouchMoved(const engine::Vec2& point) override;
    void onStepTouchEnded(const engine::Vec2& point) override;

private:
    void buildStrip();
    void buildItems();
    void buildTopBar();
    void buildShoppingList();
    void buildCartView();
    void startVisit();

    engine::Vec2 inStrip(const engine::Vec2& point) const;
    // The first copy under `stripPoint` that stands still and shows, among
    // items 1..`lastItem`; {0, 0} for none.
    std::pair<int, int> itemAt(const engine::Vec2& stripPoint, int lastItem) const;
    void tryPick(const engine::Vec2& point);
    bool openCheckout(const engine::Vec2& point);
    void cartTouchBegan(const engine::Vec2& point);
    void cartGoodsMoved(const engine::Vec2& point);
    void cartGoodsReleased();
    void dropHeldItem();
    void buy(int basket);
    void returnHeldItem();
    void tickItemAt(const engine::Vec2& point);
    void resetTopBarItem();
    void showCoins();

    const shopping::ShopTable& table_;
    bool isCartOffered_ = false;
    std::string shownCoins_;
};
