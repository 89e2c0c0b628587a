// The shop scene on the four shops' tables: the strip and its entry slide,
// prices, picking and buying into baskets, the refusal popup, items sent
// back, the strip's range and remembered place, the coin label, the cart
// and the checkout, and the popup flag over all three handlers.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "shopping/DressShop.h"
#include "shopping/GiftShop.h"
#include "shopping/JewelleryShop.h"
#include "shopping/RitualShop.h"
#include "shopping/ShoppingWorld.h"

namespace shopping_test {
namespace {

using engine::Vec2;
using Pictures = ShopWorld<GiftShop>::Pictures;

constexpr Vec2 kCheckout{868, 720};

struct ShopCase {
    const shopping::ShopTable* table;
    int pages;
    int baskets;
    int items;
    int low;
    int high;
    const char* intro;
};

template <class Shop>
void expectShopFollowsItsTable(const ShopCase& c) {
    ShopWorld<Shop> world;
    Shop* a = world.a();
    const shopping::ShopTable& t = *c.table;
    EXPECT_EQ(WhichShopSelected, t.number);
    EXPECT_EQ(world.hostCount("storeScreenName"), 1u);
    EXPECT_EQ(a->settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(a->particleLayer->getLocalZOrder(), 100);
    EXPECT_EQ(a->hintLayer->getLocalZOrder(), 90);
    EXPECT_EQ(a->stripHintLayer->getParent(), a->shopScrollLayer);
    ASSERT_EQ(static_cast<int>(a->pages.size()), c.pages + 1);
    EXPECT_EQ(a->pages[1]->getPictureName(), std::string(t.name) + "_Bg1.png");
    ASSERT_EQ(static_cast<int>(a->basketBacks.size()), c.baskets + 1);
    EXPECT_EQ(a->itemCount, c.items);
    std::set<int> ids;
    for (int n = 1; n <= a->itemCount; ++n) {
        SCOPED_TRACE(n);
        const int price = a->itemPrice[static_cast<std::size_t>(n)];
        EXPECT_GE(price, c.low);
        EXPECT_LE(price, c.high);
        ids.insert(a->itemIdList[static_cast<std::size_t>(n)]);
        for (int k = 1; k <= a->instanceCount[static_cast<std::size_t>(n)]; ++k) {
            const engine::Sprite* item = a->itemSprites[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
            EXPECT_EQ(item->getPictureName(), std::string(t.name) + "_Item_" + std::to_string(n) + ".png");
            EXPECT_EQ(item->getParent(), a->shopScrollLayer);
            // On a shelf of the strip, below the top bar.
            EXPECT_GT(item->getPositionX(), 0.0f);
            EXPECT_GT(item->getPositionY(), 100.0f);
            EXPECT_LT(item->getPositionY(), 660.0f);
        }
    }
    // The shopping list's order is a shuffle of every item.
    EXPECT_EQ(static_cast<int>(ids.size()), c.items);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), c.items);
    EXPECT_EQ((t.number == 2), t.ticksItems && t.gateOnDragCopy && t.returnFreesAtOnce);
    EXPECT_EQ(a->tickMarks[1][1] != nullptr, t.ticksItems);

    world.advance(1.05);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{c.intro});
    world.advance(0.5);
    ASSERT_TRUE(ShopWorld<Shop>::handShown(a) || a->stripHintLayer->hand()->getPositionX() < 50000.0f);
    EXPECT_FALSE(ShopWorld<Shop>::handShown(a)) << "the intro hint is on the strip's own layer";
}

TEST(ShopSceneTest, EachShopFollowsItsTable) {
    const ShopCase jewellery{&shopping::jewelleryShop(), 3, 2, 32, 50, 100, "Lets buy Jewellery"};
    const ShopCase dress{&shopping::dressShop(), 4, 4, 25, 50, 100, "Lets buy Dresses"};
    const ShopCase gift{&shopping::giftShop(), 2, 3, 60, 50, 100, "Time to buy Gifts"};
    const ShopCase ritual{&shopping::ritualShop(), 2, 2, 38, 10, 60, "Lets buy some ritual items"};
    expectShopFollowsItsTable<JewelleryShop>(jewellery);
    expectShopFollowsItsTable<DressShop>(dress);
    expectShopFollowsItsTable<GiftShop>(gift);
    expectShopFollowsItsTable<RitualShop>(ritual);
    // Every copy in a shop has a place of its own.
    for (const shopping::ShopTable* t : shopping::shopTables()) {
        std::set<std::pair<float, float>> places;
        int copies = 0;
        for (const auto& item : t->items) {
            for (const Vec2& at : item) {
                places.insert({at.x, at.y});
                ++copies;
            }
        }
        EXPECT_EQ(static_cast<int>(places.size()), copies) << t->name;
    }
}

TEST(ShopSceneTest, TheRitualShopsFiveCopiesOfItemThirteenCostTheSameAndSellOnceEach) {
    ShopWorld<RitualShop> world;
    RitualShop* a = world.a();
    ASSERT_EQ(a->instanceCount[13], 5);
    EXPECT_EQ(shopping::ritualShop().copiesOf(13), 5);
    world.settle();
    // The copies stand right of the screen: the strip is moved there.
    a->shopScrollLayer->setPositionX(-400.0f);
    EarnedCoins = 1000;
    const int price = a->itemPrice[13];
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        world.carry(13, k, world.basketPoint(1));
        world.advance(1.1);
        EXPECT_FALSE(a->itemSprites[13][static_cast<std::size_t>(k)]->isVisible());
    }
    EXPECT_EQ(EarnedCoins, 1000 - 5 * price);
    EXPECT_EQ(TotalPayment, 5 * price);
    // A bought copy is gone from its shelf for the visit.
    world.dragTo(world.itemPoint(13, 3), world.basketPoint(1));
    world.advance(1.1);
    EXPECT_EQ(TotalPayment, 5 * price);
}

struct PurchaseCase {
    int purse;
    int price;
    bool bought;
};

TEST(ShopSceneTest, APurchaseNeedsThePriceInThePurseAndMaySpendItToZero) {
    const PurchaseCase cases[] = {{75, 75, true}, {74, 75, false}, {200, 75, true}, {0, 10, false}};
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.purse) + " for " + std::to_string(c.price));
        ShopWorld<GiftShop> world;
        GiftShop* a = world.a();
        world.settle();
        EarnedCoins = c.purse;
        TotalPayment = 10;
        a->itemPrice[2] = c.price;
        world.grab(world.itemPoint(2), world.basketPoint(1));
        EXPECT_EQ(a->leftPanalPrice->getString(), "$" + std::to_string(c.price));
        EXPECT_FLOAT_EQ(a->leftPanalItem->getScale(), 1.0f);
        world.release(world.basketPoint(1));
        EXPECT_EQ(EarnedCoins, c.bought ? c.purse - c.price : c.purse);
        EXPECT_EQ(TotalPayment, c.bought ? 10 + c.price : 10);
        EXPECT_EQ(Popuptype, c.bought ? 1 : 2);
        EXPECT_EQ(world.popups().size(), c.bought ? 0u : 1u);
        EXPECT_EQ(isCommonPop, !c.bought);
        // The coin label shows the purse at once.
        EXPECT_EQ(a->coinLabel->getString(), "Total Coins: \n$" + std::to_string(EarnedCoins));
        world.advance(1.1);
        EXPECT_EQ(a->itemSprites[2][1]->isVisible(), !c.bought);
        EXPECT_EQ(a->pickedItem, 0);
        EXPECT_EQ(a->leftPanalPrice->getString(), "$0");
        EXPECT_EQ(a->leftPanalItem->getScale(), 0.0f);
        if (c.bought) {
            EXPECT_EQ(world.effects("drop_general_item.mp3"), 1u);
        } else {
            // The shelf, the purse and the bill as they were; the popup
            // speaks its text.
            EXPECT_EQ(world.spoken().back(), "Oh no! You don't have enough coins. Collect it!");
        }
    }
}

TEST(ShopSceneTest, ABoughtItemLandsBetweenItsBasketsBackAndFront) {
    ShopWorld<JewelleryShop> world;
    JewelleryShop* a = world.a();
    world.settle();
    EarnedCoins = 500;
    // Basket 2 stands far right: the strip is moved to it.
    a->shopScrollLayer->setPositionX(-2700.0f);
    world.carry(19, 1, world.basketPoint(2));
    world.advance(0.52);
    EXPECT_EQ(a->dragProxy->getPosition(), (Vec2{3583, 222}));
    EXPECT_EQ(a->dragProxy->getLocalZOrder(), 3);
    EXPECT_GT(a->dragProxy->getLocalZOrder(), a->basketBacks[2]->getLocalZOrder());
    EXPECT_LT(a->dragProxy->getLocalZOrder(), a->basketFronts[2]->getLocalZOrder());
    world.advance(0.6);
    EXPECT_EQ(a->dragProxy->getPosition(), stage::kParkPosition);
    EXPECT_FLOAT_EQ(a->dragProxy->getScale(), 1.0f);
}

TEST(ShopSceneTest, AnItemLetGoOutsideEveryBasketComesBack) {
    ShopWorld<GiftShop> world;
    GiftShop* a = world.a();
    world.settle();
    EarnedCoins = 500;
    const Vec2 home = world.itemPoint(3);
    world.grab(home, Vec2{700, 600});
    EXPECT_FALSE(a->itemSprites[3][1]->isVisible());
    // Arrows bob over every basket while an item is held.
    EXPECT_LT(a->stripHintLayer->arrow(3)->getPositionX(), 50000.0f);
    world.release(Vec2{700, 600});
    EXPECT_GT(a->stripHintLayer->arrow(3)->getPositionX(), 50000.0f);
    world.advance(0.3);
    EXPECT_FALSE(a->itemSprites[3][1]->isVisible());
    // Nothing can be picked while the copy flies home.
    world.grab(world.itemPoint(4), Vec2{700, 600});
    EXPECT_EQ(a->pickedItem, 3);
    world.release(Vec2{700, 600});
    world.advance(0.3);
    EXPECT_TRUE(a->itemSprites[3][1]->isVisible());
    EXPECT_EQ(a->pickedItem, 0);
    EXPECT_EQ(a->dragProxy->getPosition(), stage::kParkPosition);
    EXPECT_EQ(EarnedCoins, 500);
    EXPECT_EQ(TotalPayment, 0);
    // Visible again: it can be carried once more.
    world.carry(3, 1, world.basketPoint(1));
    EXPECT_EQ(TotalPayment, a->itemPrice[3]);
}

TEST(ShopSceneTest, ASecondFingerPicksNoSecondItem) {
    ShopWorld<GiftShop> world;
    GiftShop* a = world.a();
    world.settle();
    world.grab(world.itemPoint(1), Vec2{600, 500});
    world.touchDown(world.itemPoint(2), 1);
    world.step();
    EXPECT_EQ(a->pickedItem, 1);
    EXPECT_TRUE(a->itemSprites[2][1]->isVisible());
    world.touchUp(world.itemPoint(2), 1);
    world.release(Vec2{600, 500});
}

TEST(ShopSceneTest, TheFirstVisitSlidesToTheLeftEndAndALaterOneToWhereTheChildLeftIt) {
    ShopWorld<GiftShop> world(Pictures::RealSizes);
    GiftShop* a = world.a();
    EXPECT_EQ(a->stripWidth, 3800.0f);
    EXPECT_EQ(a->pages[2]->getPositionX(), 2850.0f);
    // The right end shows for an instant, then the strip slides in 2 s.
    EXPECT_NEAR(a->shopScrollLayer->getPositionX(), -2434.0f, 25.0f);
    world.advance(1.0);
    EXPECT_NEAR(a->shopScrollLayer->getPositionX(), -1217.0f, 25.0f);
    world.settle();
    EXPECT_EQ(a->shopScrollLayer->getPositionX(), 0.0f);
    world.dragTo(Vec2{1200, 400}, Vec2{600, 400});
    EXPECT_NEAR(a->shopScrollLayer->getPositionX(), -600.0f, 0.01f);
    EXPECT_EQ(ShopLevelSceneX[3], a->shopScrollLayer->getPositionX());
    const float left = ShopLevelSceneX[3];

    GiftShop* again = world.revisit();
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->shopScrollLayer->getPositionX(), -2434.0f, 25.0f);
    world.settle();
    EXPECT_FLOAT_EQ(again->shopScrollLayer->getPositionX(), left);
}

TEST(ShopSceneTest, TheStripScrollsInsideItsRangeAndRemembersOnlyPlacesItTook) {
    ShopWorld<GiftShop> world(Pictures::RealSizes);
    GiftShop* a = world.a();
    const float leftmost = a->stripLeftmost();
    EXPECT_EQ(leftmost, -2434.0f);
    // The entry slide is not interrupted by a drag, and the drag's steps
    // are not remembered.
    world.dragHeld(Vec2{1200, 400}, Vec2{300, 400});
    EXPECT_EQ(ShopLevelSceneX[3], 0.0f);
    world.release(Vec2{300, 400});
    world.settle();
    EXPECT_EQ(a->shopScrollLayer->getPositionX(), 0.0f);
    // Leftwards in steps of 200: it stops within one step of the end and
    // every place remembered is one it had.
    for (int drag = 0; drag < 3; ++drag) {
        world.dragHeld(Vec2{1300, 400}, Vec2{100, 400});
        EXPECT_EQ(ShopLevelSceneX[3], a->shopScrollLayer->getPositionX());
        world.release(Vec2{100, 400});
    }
    const float stopped = a->shopScrollLayer->getPositionX();
    EXPECT_GE(stopped, leftmost);
    EXPECT_LT(stopped, leftmost + 200.0f);
    EXPECT_EQ(a->shopScrollLayer->getPositionY(), 0.0f);
    EXPECT_EQ(ShopLevelSceneX[3], stopped);
    // Rightwards past the left end of the strip: it stops short of 0.
    for (int drag = 0; drag < 3; ++drag) {
        world.dragTo(Vec2{100, 400}, Vec2{1300, 400});
    }
    EXPECT_LE(a->shopScrollLayer->getPositionX(), 0.0f);
    EXPECT_GT(a->shopScrollLayer->getPositionX(), -200.0f);
    EXPECT_EQ(ShopLevelSceneX[3], a->shopScrollLayer->getPositionX());
    // Holding an item, the strip stays and its place is not rewritten.
    world.advance(1.1);
    const float before = a->shopScrollLayer->getPositionX();
    world.dragHeld(world.itemPoint(9), Vec2{200, 300});
    EXPECT_EQ(a->pickedItem, 9);
    EXPECT_EQ(a->shopScrollLayer->getPositionX(), before);
    EXPECT_EQ(ShopLevelSceneX[3], before);
    world.release(Vec2{200, 300});
}

TEST(ShopSceneTest, ARememberedPlaceOutsideTheRangeIsReadInsideIt) {
    struct Case {
        float remembered;
        float slidTo;
    };
    ShopWorld<GiftShop> world(Pictures::RealSizes);
    for (const Case c : {Case{-99999.0f, -2434.0f}, Case{500.0f, 0.0f}, Case{-1000.0f, -1000.0f}}) {
        SCOPED_TRACE(c.remembered);
        ShopLevelSceneX[3] = c.remembered;
        GiftShop* a = world.revisit();
        world.settle();
        EXPECT_FLOAT_EQ(a->shopScrollLayer->getPositionX(), c.slidTo);
    }
}

TEST(ShopSceneTest, PagesOfPlaceholderSizeMakeAStripThatNeverScrolls) {
    ShopWorld<GiftShop> world;
    EXPECT_EQ(world.a()->stripWidth, 128.0f);
    world.settle();
    EXPECT_EQ(world.a()->shopScrollLayer->getPositionX(), 0.0f);
    world.dragTo(Vec2{1200, 400}, Vec2{600, 400});
    EXPECT_EQ(world.a()->shopScrollLayer->getPositionX(), 0.0f);
}

TEST(ShopSceneTest, TheCoinLabelFollowsThePurseEveryFrame) {
    ShopWorld<GiftShop> world;
    GiftShop* a = world.a();
    EXPECT_EQ(a->coinLabel->getString(), "Total Coins: \n$0");
    EarnedCoins = 230;
    world.step();
    EXPECT_EQ(a->coinLabel->getString(), "Total Coins: \n$230");
}

TEST(ShopSceneTest, ThePopupFlagSilencesAllThreeHandlers) {
    ShopWorld<GiftShop> world(Pictures::RealSizes);
    GiftShop* a = world.a();
    world.settle();
    EarnedCoins = 500;
    isCommonPop = true;
    world.dragTo(world.itemPoint(1), world.basketPoint(1));
    world.dragTo(Vec2{1200, 400}, Vec2{600, 400});
    EXPECT_EQ(a->pickedItem, 0);
    EXPECT_EQ(a->shopScrollLayer->getPositionX(), 0.0f);
    isCommonPop = false;
    // An item in the finger when the flag comes up neither follows nor drops.
    world.grab(world.itemPoint(1), Vec2{600, 500});
    const Vec2 copy = a->dragProxy->getPosition();
    isCommonPop = true;
    world.touchMove(world.basketPoint(1));
    world.step();
    EXPECT_EQ(a->dragProxy->getPosition(), copy);
    world.release(world.basketPoint(1));
    EXPECT_EQ(EarnedCoins, 500);
    EXPECT_EQ(TotalPayment, 0);
    EXPECT_EQ(a->pickedItem, 1);
    isCommonPop = false;
}

TEST(ShopSceneTest, WithoutTheBarsRealSizeTheCheckoutNeverOpens) {
    ShopWorld<GiftShop> world;
    GiftShop* a = world.a();
    world.settle();
    EarnedCoins = 500;
    world.carry(1, 1, world.basketPoint(1));
    world.advance(1.2);
    EXPECT_EQ(a->cartIcon->getPosition(), (Vec2{870, 742}));
    world.tap(kCheckout);
    world.tap(Vec2{870, 705});
    EXPECT_FALSE(a->isCartOpen());
}

TEST(ShopSceneTest, TheCheckoutOpensTheCartOnlyOnceTheBarIsDown) {
    ShopWorld<GiftShop> world(Pictures::RealSizes);
    GiftShop* a = world.a();
    world.settle();
    // Before a purchase the bar waits above the screen.
    world.tap(kCheckout);
    EXPECT_FALSE(a->isCartOpen());
    EarnedCoins = 500;
    world.carry(1, 1, world.basketPoint(1));
    world.advance(1.1);
    EXPECT_EQ(a->topPanel->getPosition(), (Vec2{683, 718}));
    EXPECT_EQ(a->checkoutButton->getPosition(), (Vec2{870, 705}));
    // The cart and the checkout pulse once each, not once per purchase.
    world.carry(2, 1, world.basketPoint(1));
    world.advance(1.2);
    EXPECT_EQ(TotalPayment, a->itemPrice[1] + a->itemPrice[2]);
    EXPECT_EQ(a->cartIcon->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(a->checkoutButton->getNumberOfRunningActions(), 1u);
    // The point must lie in the checkout rectangle too.
    world.tap(Vec2{700, 720});
    EXPECT_FALSE(a->isCartOpen());
    world.tap(kCheckout);
    EXPECT_TRUE(a->isCartOpen());
    EXPECT_EQ(world.effects("put.mp3"), 1u);
    world.advance(0.6);
    EXPECT_FLOAT_EQ(a->cartLayer->getScale(), 1.0f);
    EXPECT_TRUE(ShopWorld<GiftShop>::handShown(a));
}

TEST(ShopSceneTest, TheGoodsGoIntoTheBagAndThePaymentButtonLeadsToThePayment) {
    ShopWorld<GiftShop> world(Pictures::RealSizes);
    GiftShop* a = world.a();
    world.settle();
    EarnedCoins = 500;
    world.carry(1, 1, world.basketPoint(1));
    world.advance(1.2);
    world.tap(kCheckout);
    world.advance(0.6);
    const Vec2 goods = a->cartGoods->getPosition();
    EXPECT_EQ(goods, (Vec2{354, 433}));
    // Let go before the bag: back with the hand's hint.
    world.dragTo(goods, Vec2{700, 420});
    world.advance(0.6);
    EXPECT_EQ(a->cartGoods->getPosition(), goods);
    EXPECT_TRUE(ShopWorld<GiftShop>::handShown(a));
    // Nothing of the shelves answers while the cart is open.
    EXPECT_EQ(a->pickedItem, 0);
    // Onto the bag: up over it, in between its back and front, and the
    // payment button comes with a press hint.
    world.dragHeld(goods, a->bagBack->getPosition());
    EXPECT_FALSE(a->isDragging);
    world.release(a->bagBack->getPosition());
    world.advance(0.55);
    EXPECT_EQ(a->cartGoods->getLocalZOrder(), 1);
    EXPECT_TRUE(a->isPaymentButtonShown());
    world.advance(0.6);
    EXPECT_EQ(a->cartGoods->getPosition(), a->bagBack->getPosition());
    EXPECT_FLOAT_EQ(a->cartGoods->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(a->goPaymentButton->getScale(), 1.0f);
    EXPECT_EQ(ShopWorld<GiftShop>::handAt(a), a->goPaymentButton->getPosition());
    // The goods in the bag take no touch; the button leads on.
    world.dragTo(a->bagBack->getPosition(), Vec2{300, 300});
    EXPECT_EQ(a->cartGoods->getPosition(), a->bagBack->getPosition());
    const int bill = a->itemPrice[1];
    world.tap(a->goPaymentButton->getPosition());
    world.advance(0.6);
    EXPECT_EQ(ShopWorld<GiftShop>::destinationName(), "ShopPaymentScreen");
    EXPECT_EQ(TotalPayment, bill);
}

}  // namespace
}  // namespace shopping_test
