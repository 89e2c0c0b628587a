/*
 * Builds a shop's scene from its table and keeps the top bar current while the visit lasts.
 * beforeFrameInit has to set WhichShopSelected before buildStage runs, since the list picture, the
 * cart's goods and the remembered strip position are looked up with it. Strip, items, bar, list
 * and cart view are all made up front; what has to wait is hidden by scale 0 or parked above the
 * screen, so showing it later is just a scale or a move. Afterwards update follows the purse, and
 * ItemsSetFunc brings the checkout down after a purchase.
 */
#include "shopping/ShopScene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "shopping/ShopLabel.h"

using namespace engine;
using shopping::ShopTable;

namespace {

constexpr int kHintZ = 90;
// A basket is two pictures at different depths, so goods drawn between them look as if they lie
// inside. The drag proxy at 20 passes in front of both.
constexpr int kBasketBackZ = 0;
constexpr int kBasketFrontZ = 5;
constexpr int kDragProxyZ = 20;
constexpr int kCartZ = 5;
constexpr int kListZ = 5;
constexpr int kListRows = 14;
// Where the cart and the checkout wait before the first purchase.
constexpr float kAboveTheBar = 200.0f;
constexpr float kStripSlide = 2.0f;
// Counted from the same moment as the strip's 2 s slide, so the intro starts while the strip is
// still moving.
constexpr float kIntroDelay = 1.0f;
constexpr float kIntroHintDelay = 0.5f;
constexpr float kScreenWidth = 1366.0f;

std::string coinsText(int coins) { return shopping::withNumber("Total Coins: \n$", coins); }

}  // namespace

// The table is kept by reference, not copied, so it has to outlive the scene; the shared tables of
// ShopTable.cpp do.
ShopScene::ShopScene(const ShopTable& table) : ActivityScene(frameOptions(table.name)), table_(table) {}

void ShopScene::beforeFrameInit() { WhichShopSelected = table_.number; }

// The order matters: the strip layer must exist before anything is added to it, buildItems fills
// the id list that buildShoppingList prints, and startVisit needs the strip's width and the places
// of the first item and basket.
void ShopScene::buildStage() {
    shopScrollLayer = Layer::create();
    addChild(shopScrollLayer);
    stripHintLayer = Hint::create();
    shopScrollLayer->addChild(stripHintLayer, kHintZ);
    hintLayer = Hint::create();
    addChild(hintLayer, kHintZ);

    buildStrip();
    buildItems();
    buildTopBar();
    buildShoppingList();
    buildCartView();
    startVisit();
}

void ShopScene::buildStrip() {
    // Pages edge to edge from x 0; the strip shows its right end at first.
    pages.assign(1, nullptr);
    // The running left edge stays in unscaled design units and is scaled only when a page is
    // placed. Two pages 1366 wide get their centres at 683 and 2049 times designScaleX, and
    // stripWidth becomes 2732.
    float left = 0.0f;
    for (int page = 1; page <= table_.pages; ++page) {
        Sprite* sprite = addSprite(table_.pagePicture(page), 0, 384, 0, shopScrollLayer);
        const float width = sprite->getContentSize().width;
        sprite->setPositionX((left + width / 2.0f) * designScaleX);
        left += width;
        pages.push_back(sprite);
    }
    stripWidth = left;
    shopScrollLayer->setPositionX(-(stripWidth - kScreenWidth));

    for (const shopping::ShopDecor& decor : table_.decor) {
        addSprite(decor.picture, decor.at.x, decor.at.y, 0, shopScrollLayer);
    }
    basketBacks.assign(1, nullptr);
    basketFronts.assign(1, nullptr);
    for (const Vec2& at : table_.baskets) {
        basketBacks.push_back(addSprite("Shopping_Basket_1.png", at.x, at.y, kBasketBackZ, shopScrollLayer));
        basketFronts.push_back(addSprite("Shopping_Basket_2.png", at.x, at.y, kBasketFrontZ, shopScrollLayer));
    }
}

void ShopScene::buildItems() {
    itemCount = table_.itemCount();
    // One slot more than there are items, so item numbers index the vectors directly; the inner
    // vectors have a spare entry 0 for the same reason.
    const auto slots = static_cast<std::size_t>(itemCount + 1);
    instanceCount.assign(slots, 0);
    itemSprites.assign(slots, {});
    itemPositions.assign(slots, {});
    tickMarks.assign(slots, {});
    itemIdList.assign(slots, 0);
    itemPrice.assign(slots, 0);
    for (int n = 1; n <= itemCount; ++n) {
        const auto item = static_cast<std::size_t>(n);
        const int copies = table_.copiesOf(n);
        instanceCount[item] = copies;
        itemSprites[item].assign(static_cast<std::size_t>(copies + 1), nullptr);
        itemPositions[item].assign(static_cast<std::size_t>(copies + 1), Vec2{});
        tickMarks[item].assign(static_cast<std::size_t>(copies + 1), nullptr);
        for (int k = 1; k <= copies; ++k) {
            const Vec2 at = table_.items[item - 1][static_cast<std::size_t>(k - 1)];
            Sprite* sprite = addSprite(table_.itemPicture(n), at.x, at.y, 0, shopScrollLayer);
            itemSprites[item][static_cast<std::size_t>(k)] = sprite;
            // Read back from the sprite, so the home place is in the strip layer's own coordinates
            // and can be compared with other node positions there, unlike the table's design
            // point.
            itemPositions[item][static_cast<std::size_t>(k)] = sprite->getPosition();
            // In shops without ticks these entries stay nullptr, so test them before use. As a
            // child of the item the tick moves and scales with it, and its centre is given in the
            // item's own space.
            if (table_.ticksItems) {
                Sprite* tick = Sprite::create("TickMarkPayment.png");
                const Size size = sprite->getContentSize();
                tick->setPosition(size.width / 2.0f, size.height / 2.0f);
                tick->setVisible(false);
                sprite->addChild(tick);
                tickMarks[item][static_cast<std::size_t>(k)] = tick;
            }
        }
        itemIdList[item] = n;
        // One draw per copy; the last is the item's price, so all its
        // copies cost the same.
        for (int k = 1; k <= copies; ++k) {
            itemPrice[item] = Random::uniformInt(table_.lowestPrice, table_.highestPrice);
        }
    }
    // Swapping entries 1 to itemCount among themselves keeps each id exactly once and leaves entry
    // 0 alone. Only the list order changes: itemPrice is still indexed by item number, not by
    // place in this list.
    for (int i = 1; i <= itemCount; ++i) {
        const int r = Random::uniformInt(1, itemCount);
        std::swap(itemIdList[static_cast<std::size_t>(i)], itemIdList[static_cast<std::size_t>(r)]);
    }

    dragProxy = Sprite::create();
    shopScrollLayer->addChild(dragProxy, kDragProxyZ);
    dragProxy->setPosition(stage::kParkPosition);
}

void ShopScene::buildTopBar() {
    coinPanel = addSprite("ShoppingTopPanal_Coins.png", 332, 727);
    coinLabel = shopping::boxedLabel(coinsText(EarnedCoins), shopping::kShopFont, 40, Size{170, 80});
    const Size panel = coinPanel->getContentSize();
    coinLabel->setPosition(panel.width / 2.0f, panel.height / 2.0f);
    coinPanel->addChild(coinLabel);
    // Remembers what the label shows, so that showCoins sets the text again only when the purse
    // has changed.
    shownCoins_ = coinLabel->getString();

    topPanel = addSprite("ShoppingTopPanal2.png", 683, 0);
    // Half its height below 768 would put the panel's top edge on the screen's top; the extra 200
    // lifts it out of view. At a height of 100 the centre is at 918 and the bottom edge at 868.
    topPanel->setPositionY(design(0, 768 - topPanel->getContentSize().height / 2.0f + kAboveTheBar).y);
    topPanelBase = addSprite("ShoppingTopPanal.png", 683, 0);
    topPanelBase->setPositionY(design(0, 768 - topPanelBase->getContentSize().height / 2.0f).y);
    cartIcon = addSprite("ShoppingTopPanal_Cart.png", 870, 742 + kAboveTheBar);
    checkoutButton = addSprite("ShoppingTopPanal_CheckOut.png", 870, 705 + kAboveTheBar);
    leftPanalItem = addSprite(table_.itemPicture(1), 525, 730);
    // Scale 0 hides the icon until setLeftpanalItemAndPrice gives it an item and a fitting scale.
    leftPanalItem->setScale(0.0f);
    leftPanalPrice = shopping::boxedLabel("$0", shopping::kShopFont, 40, Size{80, 40});
    leftPanalPrice->setPosition(design(734, 726));
    addChild(leftPanalPrice);
}

void ShopScene::buildShoppingList() {
    // Built in every shop and never shown.
    shoppingListLayer = Layer::create();
    shoppingListLayer->setScale(0.0f);
    addChild(shoppingListLayer, kListZ);
    addSprite("DVT_ShoppingList_Bg.png", 683, 384, 0, shoppingListLayer);
    addSprite(shopping::withNumber("DVT_ShoppingList_", WhichShopSelected, ".png"), 683, 384, 0, shoppingListLayer);
    Label* title = shopping::boxedLabel("Jewellery", shopping::kShopFont, 40, Size{300, 50});
    title->setPosition(design(683, 640));
    shoppingListLayer->addChild(title);
    addSprite("DVT_ShoppingList_Close.png", 960, 640, 0, shoppingListLayer);
    for (int row = 0; row < kListRows; ++row) {
        const float y = 590.0f - 32.0f * static_cast<float>(row);
        addSprite("DVT_ShoppingList_CheckBox.png", 520, y, 0, shoppingListLayer);
        // Row 0 takes entry 1, because entry 0 is unused. A shop with fewer than 14 items would
        // show id 0 in the rows left over instead of reading past the end.
        const int id =
            row + 1 < static_cast<int>(itemIdList.size()) ? itemIdList[static_cast<std::size_t>(row + 1)] : 0;
        Label* label =
            shopping::boxedLabel(shopping::withNumber("item x ", id), shopping::kShopFont, 24, Size{200, 30});
        label->setPosition(design(660, y));
        shoppingListLayer->addChild(label);
    }
}

void ShopScene::buildCartView() {
    cartLayer = Layer::create();
    cartLayer->setScale(0.0f);
    addChild(cartLayer, kCartZ);
    cartBackground = addSprite("ShoppingCart_Bg.png", 683, 384, 0, cartLayer);
    cartBasketBack = addSprite("Shopping_Basket_1.png", 354, 401, 0, cartLayer);
    cartGoods = addSprite(shopping::withNumber("DVT_ShoppingList_", WhichShopSelected, ".png"), 354, 0, 0, cartLayer);
    // Its bottom edge on the basket's centre.
    cartGoods->setPositionY(design(0, 401 + cartGoods->getContentSize().height / 2.0f).y);
    // Depth 5 puts this half in front of the goods at depth 0, which then seem to stand in the
    // basket; the bag's halves below work alike.
    cartBasketFront = addSprite("Shopping_Basket_2.png", 354, 401, 5, cartLayer);
    cartArrow = addSprite("ArrowHint.png", 634, 404, 0, cartLayer);
    cartArrow->setRotation(-90.0f);
    goPaymentButton = addSprite("Shopping_GoPayment.png", 659, 214, 0, cartLayer);
    // isPaymentButtonShown reads this scale, so 0 means hidden in the logic as well as on screen.
    goPaymentButton->setScale(0.0f);
    bagBack = addSprite("Shopping_Bag_1.png", 1021, 389, 0, cartLayer);
    bagFront = addSprite("Shopping_Bag_2.png", 1021, 389, 5, cartLayer);
}

// With stripWidth 4098 and a designScaleX of 1 this is -2732; the strip's x then runs from there
// to 0, where its left end meets the screen's.
float ShopScene::stripLeftmost() const { return -(stripWidth - kScreenWidth) * designScaleX; }

void ShopScene::startVisit() {
    // A position remembered from an earlier visit is read back inside the
    // strip's range.
    const float remembered = ShopLevelSceneX[WhichShopSelected];
    // std::clamp needs its lower bound no higher than its upper one; the min ensures that even for
    // a strip narrower than the screen. In a range of -2732 to 0, a remembered -5000 becomes -2732
    // and 300 becomes 0.
    const float x = std::clamp(remembered, std::min(stripLeftmost(), 0.0f), 0.0f);
    shopScrollLayer->runAction(MoveTo::create(kStripSlide, Vec2{x, 0.0f}));

    scheduleOnce(
        [this](float) {
            TextToSpeechController::text_To_Speech(table_.introText, strVocalLang);
            // The hint layer is a child of the strip, so strip coordinates fit as they are and the
            // hint scrolls along with the item. The table must give at least one item with a copy,
            // and a basket for the one-way hint.
            const Vec2 item = itemPositions[1][1];
            if (table_.introHint == ShopTable::IntroHint::Press) {
                stripHintLayer->pressHint(kIntroHintDelay, item);
            } else {
                stripHintLayer->OneWayHint(kIntroHintDelay, item, basketBacks[1]->getPosition());
            }
        },
        kIntroDelay, "shopIntro");
}

void ShopScene::update(float dt) {
    (void)dt;
    showCoins();
}

void ShopScene::showCoins() {
    std::string text = coinsText(EarnedCoins);
    // update comes here each frame, so comparing the strings first spares the label a new text
    // while the purse is unchanged.
    if (text != shownCoins_) {
        coinLabel->setString(text);
        shownCoins_ = std::move(text);
    }
}

void ShopScene::setLeftpanalItemAndPrice(int item, int price) {
    leftPanalItem->setTexture(table_.itemPicture(item));
    // The size is read after the texture change, so that the scale fits the new picture. One of
    // 140 x 100 gives 0.5 and 0.7; the smaller, 0.5, shows it at 70 x 50. One of 60 x 50 keeps
    // scale 1.
    const Size size = leftPanalItem->getContentSize();
    const float fitX = size.width >= 70.0f ? 70.0f / size.width : 1.0f;
    const float fitY = size.height >= 70.0f ? 70.0f / size.height : 1.0f;
    leftPanalItem->setScale(std::min(fitX, fitY));
    leftPanalPrice->setString(shopping::withNumber("$", price));
}

void ShopScene::ItemsSetFunc() {
    hintLayer->HideHandHint();
    // Once: later purchases find the cart in place and pulsing already.
    if (isCartOffered_) {
        return;
    }
    isCartOffered_ = true;
    // The targets are the places from buildTopBar without the extra 200, so a layout change has to
    // be made in both. Each piece waits 0.5 s and then slides for 0.5 s.
    auto slideDown = [this](Node* node, float x, float y) {
        node->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, design(x, y))));
    };
    slideDown(topPanel, 683, 768 - topPanel->getContentSize().height / 2.0f);
    slideDown(cartIcon, 870, 742);
    slideDown(checkoutButton, 870, 705);
    for (Sprite* button : {cartIcon, checkoutButton}) {
        // The pulse changes scale and the slide changes position, so both can run on one node. It
        // has no end, which is why a second start must be prevented.
        button->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1.0f))));
    }
}

bool ShopScene::isCartOpen() const { return cartLayer->getScaleX() > 0.0f; }

bool ShopScene::isPaymentButtonShown() const { return goPaymentButton->getScaleX() != 0.0f; }

// A fixed area, not taken from the sprites: design x 808 to 928 and y 685 to 769, around the
// lowered cart icon at (870, 742) and checkout button at (870, 705).
Rect ShopScene::checkoutRect() const {
    return Rect{808 * designScaleX, 685 * designScaleY, 120 * designScaleX, 84 * designScaleY};
}

// Goes through world space, so the strip's scroll is taken into account. With the scene at the
// origin and the strip at x -1000, a touch at x 300 becomes 1300.
Vec2 ShopScene::inStrip(const Vec2& point) const {
    return shopScrollLayer->convertToNodeSpace(convertToWorldSpace(point));
}
