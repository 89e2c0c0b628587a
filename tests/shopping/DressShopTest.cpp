// The dress shop's differences: the drag copy's flight refuses the whole
// touch, a returned item is free at once and shows as its copy lands, and a
// short tap on items 1 to 9 ticks them onto the bill without charging the
// purse (a second finger's tap, since the first finger's picks the item up).

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "shopping/DressShop.h"
#include "shopping/GiftShop.h"
#include "shopping/ShoppingWorld.h"

namespace shopping_test {
namespace {

using engine::Vec2;

constexpr Vec2 kAside{700, 600};

// Finger 0 holds item `held`; finger 1 taps item `tapped`; finger 0 lifts.
template <class Shop>
void tapWithASecondFinger(ShopWorld<Shop>& world, int held, int tapped) {
    world.grab(world.itemPoint(held), kAside);
    world.tap(world.itemPoint(tapped), 1);
    world.release(kAside);
}

TEST(DressShopTest, ASecondFingersTapTicksAnItemOntoTheBillWithoutCharging) {
    ShopWorld<DressShop> world;
    DressShop* a = world.a();
    world.settle();
    EarnedCoins = 40;
    const int price = a->itemPrice[2];
    tapWithASecondFinger(world, 1, 2);
    EXPECT_TRUE(a->tickMarks[2][1]->isVisible());
    EXPECT_EQ(a->itemSprites[2][1]->getTag(), 100);
    EXPECT_EQ(TotalPayment, price);
    EXPECT_EQ(EarnedCoins, 40);
    EXPECT_EQ(world.effects("drop_general_item.mp3"), 1u);
    EXPECT_EQ(a->pickedItem, 0);
    world.advance(0.5);
    EXPECT_NEAR(a->itemSprites[2][1]->getScale(), 0.9f, 0.01f);
    world.advance(0.6);
    EXPECT_FLOAT_EQ(a->itemSprites[2][1]->getScale(), 1.0f);
    // The cart and the checkout come as after a purchase.
    EXPECT_EQ(a->cartIcon->getPosition(), (Vec2{870, 742}));
    // A second tick of the same item adds nothing.
    tapWithASecondFinger(world, 3, 2);
    world.advance(1.1);
    EXPECT_EQ(TotalPayment, price);
    EXPECT_EQ(world.effects("drop_general_item.mp3"), 1u);
}

TEST(DressShopTest, AOneFingerTapPicksTheItemUpAndTicksNothing) {
    ShopWorld<DressShop> world;
    DressShop* a = world.a();
    world.settle();
    world.tap(world.itemPoint(4));
    world.advance(1.1);
    EXPECT_FALSE(a->tickMarks[4][1]->isVisible());
    EXPECT_EQ(TotalPayment, 0);
    EXPECT_TRUE(a->itemSprites[4][1]->isVisible());
}

TEST(DressShopTest, ATickedItemCanStillBeBoughtInABasket) {
    ShopWorld<DressShop> world;
    DressShop* a = world.a();
    world.settle();
    EarnedCoins = 500;
    const int price = a->itemPrice[2];
    tapWithASecondFinger(world, 1, 2);
    world.advance(1.1);
    world.carry(2, 1, world.basketPoint(1));
    EXPECT_EQ(TotalPayment, 2 * price);
    EXPECT_EQ(EarnedCoins, 500 - price);
}

TEST(DressShopTest, AReturnedItemIsFreeAtOnceButTheCopysFlightRefusesTouchesForASecond) {
    ShopWorld<DressShop> world;
    DressShop* a = world.a();
    world.settle();
    world.dragTo(world.itemPoint(3), kAside);
    EXPECT_EQ(a->pickedItem, 0);
    EXPECT_FALSE(a->itemSprites[3][1]->isVisible());
    world.advance(0.55);
    EXPECT_TRUE(a->itemSprites[3][1]->isVisible());
    // Until 1 s after the release no touch is taken: no pick, no scroll.
    world.grab(world.itemPoint(4), kAside);
    EXPECT_EQ(a->pickedItem, 0);
    world.release(kAside);
    world.advance(0.5);
    world.grab(world.itemPoint(4), kAside);
    EXPECT_EQ(a->pickedItem, 4);
    world.release(kAside);
}

TEST(DressShopTest, ItsIntroPressesOnItemOne) {
    ShopWorld<DressShop> world;
    DressShop* a = world.a();
    world.advance(1.6);
    EXPECT_EQ(a->stripHintLayer->hand()->getPosition(), a->itemPositions[1][1]);
    world.advance(0.5);
    EXPECT_LT(a->stripHintLayer->hand()->getScale(), 1.0f);
}

TEST(DressShopTest, OtherShopsTickNothingAndKeepAReturningItemTaken) {
    ShopWorld<GiftShop> world;
    GiftShop* a = world.a();
    world.settle();
    tapWithASecondFinger(world, 1, 2);
    world.advance(1.1);
    EXPECT_EQ(TotalPayment, 0);
    EXPECT_TRUE(a->tickMarks[2].empty() || a->tickMarks[2][1] == nullptr);
    // During the return flight the item is still taken, and the touch goes on.
    world.dragTo(world.itemPoint(3), kAside);
    EXPECT_EQ(a->pickedItem, 3);
    world.advance(0.55);
    EXPECT_EQ(a->pickedItem, 0);
    EXPECT_TRUE(a->itemSprites[3][1]->isVisible());
}

}  // namespace
}  // namespace shopping_test
