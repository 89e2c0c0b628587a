// The shop's touches: scrolling the strip, picking an item up, buying it
// into a basket or sending it back, the refusal popup, the dress shop's
// ticks, the checkout and the cart view.

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/Hint.h"
#include "services/SceneChange.h"
#include "services/StageSpace.h"
#include "shopping/ShopPaymentScreen.h"
#include "shopping/ShopScene.h"
#include "shopping/shoppingpopup.h"

using namespace engine;

namespace {

constexpr int kPopupZ = 99;
// The copy has this height from the pick on. buy() lowers it to kInBasketZ at the basket, so
// tryPick() has to raise it again.
constexpr int kHeldZ = 10;
constexpr int kInBasketZ = 3;
constexpr float kLeaveFade = 0.5f;
constexpr float kArrowRise = 100.0f;
constexpr float kAboveTheBag = 250.0f;

void playEffect(const char* file) { AudioEngine::instance().playEffect(file); }

}  // namespace

// --- Touch began ---------------------------------------------------------------

bool ShopScene::onStepTouchBegan(const Vec2& point) {
    // The dress shop refuses the whole touch while a copy is in flight.
    if (table().gateOnDragCopy && dragProxy->getNumberOfRunningActions() > 0) {
        return true;
    }
    if (isCartOpen()) {
        cartTouchBegan(point);
        return true;
    }
    // Both start at the same point: lastTouchPos then follows the finger to give the scroll steps,
    // while touchStartPos stays put for the tap distance measured at the end.
    touchStartPos = lastTouchPos = point;
    openCheckout(point);
    tryPick(point);
    return true;
}

// Works in two stages. Until the payment button shows, the goods can be grabbed, and toolStartPos
// keeps the place cartGoodsReleased() returns them to. Once it shows, it alone answers.
void ShopScene::cartTouchBegan(const Vec2& point) {
    if (isPaymentButtonShown()) {
        if (stage::hits(goPaymentButton, this, point)) {
            playEffect("put.mp3");
            hintLayer->HideHandHint();
            replaceWithFade(kLeaveFade, &ShopPaymentScreen::createScene);
        }
        return;
    }
    if (stage::hits(cartGoods, this, point)) {
        isDragging = true;
        toolStartPos = cartGoods->getPosition();
    }
}

bool ShopScene::openCheckout(const Vec2& point) {
    // The bar must stand where the point is: before the first purchase it
    // waits above the screen.
    if (!stage::hits(topPanel, this, point) || !checkoutRect().containsPoint(point)) {
        return false;
    }
    playEffect("put.mp3");
    hintLayer->HideHandHint();
    cartLayer->runAction(ScaleTo::create(0.5f, 1.0f));
    hintLayer->OneWayHint(0.5f, cartGoods->getPosition(), bagBack->getPosition());
    return true;
}

// Counts kinds and instances from 1, so {0, 0} is free to mean no hit; the first match wins where
// items overlap. Items that are hidden or still run an action are passed over. The smaller of
// lastItem and itemCount ends the search: with lastItem 9, a shop of 12 is searched up to 9 and a
// shop of 6 up to 6.
std::pair<int, int> ShopScene::itemAt(const Vec2& stripPoint, int lastItem) const {
    for (int n = 1; n <= lastItem && n <= itemCount; ++n) {
        for (int k = 1; k <= instanceCount[static_cast<std::size_t>(n)]; ++k) {
            const Sprite* item = itemSprites[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
            if (isHit(item, stripPoint) && item->getNumberOfRunningActions() == 0 && item->isVisible()) {
                return {n, k};
            }
        }
    }
    return {0, 0};
}

// The item sprite stays in its place and is hidden; the one shared dragProxy takes its picture and
// does the travelling. pickedItem and pickedInstance act as the lock: they are set here and
// cleared by buy() or returnHeldItem().
void ShopScene::tryPick(const Vec2& point) {
    // One item at a time, and none while a copy is still in flight.
    if (pickedItem != 0 || pickedInstance != 0) {
        return;
    }
    const Vec2 at = inStrip(point);
    const auto [n, k] = itemAt(at, itemCount);
    if (n == 0) {
        return;
    }
    pickedItem = n;
    pickedInstance = k;
    dragProxy->setLocalZOrder(kHeldZ);
    dragProxy->setTexture(table().itemPicture(n));
    dragProxy->setPosition(at);
    itemSprites[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)]->setVisible(false);
    isDragging = true;
    stripHintLayer->HideHandHint();
    for (std::size_t b = 1; b < basketBacks.size(); ++b) {
        stripHintLayer->ShowMultiArrowHint(static_cast<int>(b),
                                           basketBacks[b]->getPosition() + Vec2{0, kArrowRise * designScaleY});
    }
    setLeftpanalItemAndPrice(n, itemPrice[static_cast<std::size_t>(n)]);
    playEffect("tool_pick_up.mp3");
}

// --- Touch moved ---------------------------------------------------------------

void ShopScene::onStepTouchMoved(const Vec2& point) {
    if (isCartOpen() && isDragging) {
        cartGoodsMoved(point);
        return;
    }
    // The strip moves by the finger's step, not to the finger. With the strip at -100 and the
    // finger going from 500 to 480, step is -20 and proposed -120; if stripLeftmost() is -110, the
    // strip stays at -100 and is not pushed to the limit.
    const float step = point.x - lastTouchPos.x;
    const float proposed = shopScrollLayer->getPositionX() + step;
    if (isItemHeld()) {
        dragProxy->setPosition(inStrip(point));
    }
    // The entry slide is not interrupted, and a step that would leave the
    // range is not taken at all.
    if (!isDragging && shopScrollLayer->getNumberOfRunningActions() == 0 && proposed >= stripLeftmost() &&
        proposed <= 0.0f) {
        shopScrollLayer->setPosition(proposed, 0.0f);
        // Remembered only once the strip has really taken it.
        ShopLevelSceneX[WhichShopSelected] = proposed;
    }
    // Moves on even when the step was refused, so the strip does not later jump by the sum of the
    // refused steps.
    lastTouchPos = point;
}

void ShopScene::cartGoodsMoved(const Vec2& point) {
    stage::placeAt(cartGoods, this, point);
    if (!stage::boxesMeet(cartGoods, bagBack, this)) {
        return;
    }
    // Ends the drag before the flight starts; otherwise the next move of the same touch would put
    // the goods under the finger again and start a second sequence.
    isDragging = false;
    cartGoods->setLocalZOrder(6);
    const Vec2 bag = bagBack->getPosition();
    // Three stages: 0.5 s up to 250 design units over the bag, then the callback, which takes no
    // time, then 0.5 s down into the bag while shrinking to half size. The payment button
    // therefore grows during the descent.
    cartGoods->runAction(Sequence::create(MoveTo::create(0.5f, bag + Vec2{0, kAboveTheBag * designScaleY}),
                                          CallFunc::create([this] {
                                              // Between the bag's back and front.
                                              cartGoods->setLocalZOrder(1);
                                              hintLayer->HideHandHint();
                                              goPaymentButton->runAction(ScaleTo::create(0.5f, 1.0f));
                                              hintLayer->pressHint(0.5f, goPaymentButton->getPosition());
                                          }),
                                          Spawn::create(MoveTo::create(0.5f, bag), ScaleTo::create(0.5f, 0.5f))));
}

// --- Touch ended ---------------------------------------------------------------

void ShopScene::onStepTouchEnded(const Vec2& point) {
    if (isCartOpen() && isDragging) {
        cartGoodsReleased();
        return;
    }
    // The straight distance between first and last point, not the length of the path: a finger
    // that wandered and came back still counts as a tap in tickItemAt().
    touchMoveDistance = point.distance(touchStartPos);
    ShopLevelSceneX[WhichShopSelected] = shopScrollLayer->getPositionX();
    if (table().gateOnDragCopy && dragProxy->getNumberOfRunningActions() > 0) {
        return;
    }
    if (isItemHeld()) {
        dropHeldItem();
    }
    isDragging = false;
    if (table().ticksItems) {
        tickItemAt(point);
    }
}

void ShopScene::cartGoodsReleased() {
    if (!isPaymentButtonShown()) {
        hintLayer->HideHandHint();
        cartGoods->runAction(MoveTo::create(0.5f, toolStartPos));
        hintLayer->OneWayHint(0.5f, toolStartPos, bagBack->getPosition());
    }
    isDragging = false;
}

// The copy's own position decides, not the finger's, and the first basket that contains it ends
// the loop. A miss and a refusal both leave the item held and so reach returnHeldItem() below,
// while buy() clears isDragging at once.
void ShopScene::dropHeldItem() {
    stripHintLayer->HideAllMultiArrowHint();
    const Vec2 copyAt = dragProxy->getPosition();
    for (std::size_t b = 1; b < basketBacks.size(); ++b) {
        if (!isHit(basketBacks[b], copyAt)) {
            continue;
        }
        // A purse equal to the price is enough: 50 coins buy a 50-coin item and leave 0, 49 are
        // refused. Popuptype has to be set before create(), since the popup's init() reads it to
        // choose text and buttons.
        if (EarnedCoins < itemPrice[static_cast<std::size_t>(pickedItem)]) {
            Popuptype = shoppingpopup::PopupNotEnoughCoins;
            if (shoppingpopup* popup = shoppingpopup::create()) {
                addChild(popup, kPopupZ);
            }
        } else {
            buy(static_cast<int>(b));
        }
        break;
    }
    if (isItemHeld()) {
        returnHeldItem();
    }
}

// Expects dropHeldItem() to have tested the purse. The coins are taken at once, but pickedItem
// stays set through both flight steps, so tryPick() refuses until the copy is parked. The last
// callback also restores the scale, without which the next copy would have size 0.
void ShopScene::buy(int basket) {
    const int price = itemPrice[static_cast<std::size_t>(pickedItem)];
    // The purse may reach 0, never below.
    EarnedCoins -= price;
    showCoins();
    isDragging = false;
    TotalPayment += price;
    dragProxy->runAction(Sequence::create(
        MoveTo::create(kFlightTime, basketBacks[static_cast<std::size_t>(basket)]->getPosition()),
        CallFunc::create([this] {
            dragProxy->setLocalZOrder(kInBasketZ);
            playEffect("drop_general_item.mp3");
        }),
        ScaleTo::create(kFlightTime, 0.0f), Place::create(stage::kParkPosition), CallFunc::create([this] {
            pickedItem = 0;
            pickedInstance = 0;
            dragProxy->setScale(1.0f);
            resetTopBarItem();
        })));
    ItemsSetFunc();
}

void ShopScene::returnHeldItem() {
    isDragging = false;
    // Sprite and home are read into locals first, because the branch below clears the two indices
    // before the flight has begun.
    Sprite* item = itemSprites[static_cast<std::size_t>(pickedItem)][static_cast<std::size_t>(pickedInstance)];
    const Vec2 home = itemPositions[static_cast<std::size_t>(pickedItem)][static_cast<std::size_t>(pickedInstance)];
    if (table().returnFreesAtOnce) {
        // Free at once; the item shows as its copy lands, and the copy's
        // last wait keeps the touch gate closed for 1 s in all.
        pickedItem = 0;
        pickedInstance = 0;
        item->runAction(Sequence::create(DelayTime::create(kFlightTime), Show::create()));
        dragProxy->runAction(Sequence::create(MoveTo::create(kFlightTime, home), Place::create(stage::kParkPosition),
                                              CallFunc::create([this] { resetTopBarItem(); }),
                                              DelayTime::create(kFlightTime)));
        return;
    }
    // Here the indices keep their values until the landing, so no other item can be picked during
    // the flight, and the item shows again once its copy is parked.
    dragProxy->runAction(Sequence::create(MoveTo::create(kFlightTime, home), Place::create(stage::kParkPosition),
                                          CallFunc::create([this, item] {
                                              resetTopBarItem();
                                              item->setVisible(true);
                                              pickedItem = 0;
                                              pickedInstance = 0;
                                          })));
}

void ShopScene::tickItemAt(const Vec2& point) {
    if (touchMoveDistance >= kTapDistance || shopScrollLayer->getNumberOfRunningActions() > 0 || pickedItem != 0 ||
        pickedInstance != 0) {
        return;
    }
    const auto [n, k] = itemAt(inStrip(point), 9);
    if (n == 0) {
        return;
    }
    Sprite* item = itemSprites[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
    // Tag 100 marks an item already ticked, so a second tap adds nothing to TotalPayment.
    if (item->getTag() == 100) {
        return;
    }
    isDragging = false;
    stripHintLayer->HideHandHint();
    tickMarks[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)]->setVisible(true);
    playEffect("drop_general_item.mp3");
    item->runAction(Sequence::create(ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.0f)));
    item->setTag(100);
    // The bill rises; the purse is neither tested nor charged.
    TotalPayment += itemPrice[static_cast<std::size_t>(n)];
    ItemsSetFunc();
}

void ShopScene::resetTopBarItem() {
    leftPanalPrice->setString("$0");
    leftPanalItem->setScale(0.0f);
}
