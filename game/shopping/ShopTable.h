#pragma once
// What makes each of the four shops its own: its number, its pictures, its
// pages, decor, baskets and items (with their copies and places), its price
// range, its intro, and the dress shop's three differences.

#include <span>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace shopping {

struct ShopDecor {
    std::string picture;
    engine::Vec2 at;
};

struct ShopTable {
    enum class IntroHint { OneWay, Press };

    // `WhichShopSelected`, 1..4.
    int number = 0;
    // The class name: the screen name and the prefix of its pictures.
    const char* name = "";
    int pages = 0;
    std::vector<ShopDecor> decor;
    // Design points on the strip.
    std::vector<engine::Vec2> baskets;
    // Item n (1-based) is items[n - 1]: the places of its copies.
    std::vector<std::vector<engine::Vec2>> items;
    int lowestPrice = 0;
    int highestPrice = 0;
    const char* introText = "";
    IntroHint introHint = IntroHint::OneWay;

    // The dress shop: a touch is refused while the drag copy flies; a
    // returned item is free again at once and shows itself as its copy
    // lands; a short tap on items 1 to 9 ticks them onto the bill.
    bool gateOnDragCopy = false;
    bool returnFreesAtOnce = false;
    bool ticksItems = false;

    int itemCount() const { return static_cast<int>(items.size()); }
    int copiesOf(int item) const { return static_cast<int>(items[static_cast<std::size_t>(item - 1)].size()); }
    std::string pagePicture(int page) const { return std::string(name) + "_Bg" + std::to_string(page) + ".png"; }
    std::string itemPicture(int item) const { return std::string(name) + "_Item_" + std::to_string(item) + ".png"; }
};

const ShopTable& jewelleryShop();
const ShopTable& dressShop();
const ShopTable& giftShop();
const ShopTable& ritualShop();
// The four, by number.
std::span<const ShopTable* const> shopTables();

}  // namespace shopping
