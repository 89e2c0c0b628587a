/*
 * Holds the fixed data of the four shops. Each make function fills a ShopTable, and its accessor
 * builds that table on first use and then hands out the same object, so scenes can keep references
 * to it. Fields a shop doesn't set keep their defaults, which leaves the three behaviour flags off
 * outside the dress shop. Positions are design points measured from the left end of the whole
 * strip, not of a page.
 */
#include "shopping/ShopTable.h"

namespace shopping {
namespace {

using engine::Vec2;

// clang-format off
ShopTable makeJewellery() {
    ShopTable t;
    t.number = 1;
    t.name = "JewelleryShop";
    // Page pictures are named from 1 up to this count, here JewelleryShop_Bg1.png to
    // JewelleryShop_Bg3.png, so the count and the pictures must change together.
    t.pages = 3;
    t.decor = {{"JewelleryShop_Table1.png", {642, 328}}, {"JewelleryShop_Table2.png", {2686, 328}},
               {"JewelleryShop_Table3.png", {4439, 328}}, {"JewelleryShop_Stand.png", {1687, 422}},
               {"JewelleryShop_Stand.png", {3621, 377}}};
    t.baskets = {{1414, 222}, {3583, 222}};
    // The order is part of the data: the entry's place gives the item number and so its picture.
    // The fifth entry, at (1045, 401), shows JewelleryShop_Item_5.png; inserting one earlier would
    // shift the pictures of those after it. The first entry is also where the intro hint points.
    t.items = {
        {{206, 415}}, {{375, 378}}, {{553, 424}}, {{810, 407}},
        {{1045, 401}}, {{234, 152}}, {{461, 158}}, {{667, 161}},
        {{889, 162}}, {{1082, 176}}, {{1406, 522}}, {{1521, 523}},
        {{1693, 520}}, {{1910, 521}}, {{3339, 482}}, {{3554, 482}},
        {{3754, 499}}, {{3887, 482}}, {{2422, 409}}, {{2719, 403}},
        {{2973, 410}}, {{2400, 187}}, {{2576, 186}}, {{2750, 187}},
        {{2916, 191}}, {{4231, 424}}, {{4474, 425}}, {{4665, 384}},
        {{4225, 182}}, {{4402, 181}}, {{4568, 181}}, {{4698, 182}},
    };
    // Prices are drawn anew whenever the scene builds its items, so they can differ between
    // visits.
    t.lowestPrice = 50;
    t.highestPrice = 100;
    t.introText = "Lets buy Jewellery";
    t.introHint = ShopTable::IntroHint::OneWay;
    return t;
}

ShopTable makeDress() {
    ShopTable t;
    t.number = 2;
    t.name = "DressShop";
    t.pages = 4;
    t.baskets = {{1127, 282}, {2717, 289}, {5157, 286}, {6941, 283}};
    t.items = {
        {{208, 395}}, {{494, 408}}, {{675, 409}}, {{881, 401}},
        {{1487, 432}}, {{1966, 397}}, {{2370, 445}}, {{3038, 395}},
        {{3385, 379}}, {{3680, 377}}, {{3977, 390}}, {{4817, 398}},
        {{5557, 413}}, {{5977, 412}}, {{6322, 403}}, {{6647, 422}},
        {{7231, 421}}, {{7564, 410}}, {{7919, 415}}, {{4286, 544}},
        {{4388, 540}}, {{4471, 535}}, {{4277, 378}}, {{4382, 372}},
        {{4486, 391}},
    };
    t.lowestPrice = 50;
    t.highestPrice = 100;
    t.introText = "Lets buy Dresses";
    // A press hint on the first item alone; the other shops' one-way hint leads from that item to
    // the first basket.
    t.introHint = ShopTable::IntroHint::Press;
    t.gateOnDragCopy = true;
    t.returnFreesAtOnce = true;
    // Also makes buildItems give each copy a hidden tick mark.
    t.ticksItems = true;
    return t;
}

ShopTable makeGift() {
    ShopTable t;
    t.number = 3;
    t.name = "GiftShop";
    t.pages = 2;
    t.baskets = {{945, 223}, {1974, 223}, {3077, 223}};
    t.items = {
        {{316, 463}}, {{534, 479}}, {{290, 293}}, {{427, 335}},
        {{568, 337}}, {{293, 196}}, {{438, 203}}, {{566, 200}},
        {{859, 586}}, {{960, 586}}, {{1053, 584}}, {{839, 445}},
        {{916, 475}}, {{1040, 444}}, {{1313, 457}}, {{1429, 455}},
        {{1538, 462}}, {{1629, 461}}, {{1366, 332}}, {{1297, 341}},
        {{1433, 340}}, {{1511, 318}}, {{1618, 336}}, {{1303, 198}},
        {{1405, 198}}, {{1504, 197}}, {{1606, 208}}, {{1849, 590}},
        {{1958, 589}}, {{2058, 602}}, {{2153, 590}}, {{1887, 461}},
        {{1981, 464}}, {{2070, 466}}, {{2337, 583}}, {{2440, 587}},
        {{2546, 601}}, {{2643, 608}}, {{2362, 456}}, {{2467, 457}},
        {{2566, 463}}, {{2669, 463}}, {{2366, 332}}, {{2469, 334}},
        {{2563, 331}}, {{2678, 323}}, {{2340, 203}}, {{2426, 205}},
        {{2511, 206}}, {{2600, 208}}, {{2690, 209}}, {{3012, 611}},
        {{3170, 614}}, {{3010, 479}}, {{3153, 472}}, {{3411, 390}},
        {{3546, 416}}, {{3717, 415}}, {{3457, 223}}, {{3660, 227}},
    };
    t.lowestPrice = 50;
    t.highestPrice = 100;
    t.introText = "Time to buy Gifts";
    t.introHint = ShopTable::IntroHint::OneWay;
    return t;
}

ShopTable makeRitual() {
    ShopTable t;
    t.number = 4;
    t.name = "RitualShop";
    t.pages = 2;
    t.baskets = {{1061, 223}, {2472, 173}};
    // Item 13 is the one entry in the four shops with several copies: five places, hence five
    // sprites with one picture and one price. Its inner braces list copies, not items, so the shop
    // has 38 items.
    t.items = {
        {{415, 528}}, {{530, 574}}, {{662, 576}}, {{451, 436}},
        {{630, 439}}, {{308, 318}}, {{450, 316}}, {{604, 318}},
        {{740, 318}}, {{1284, 506}}, {{1367, 506}}, {{1447, 508}},
        {{1305, 379}, {1377, 377}, {1450, 380}, {1513, 380}, {1561, 377}}, {{1304, 221}}, {{1426, 218}}, {{1544, 220}},
        {{851, 512}}, {{887, 511}}, {{943, 509}}, {{996, 509}},
        {{1049, 510}}, {{1119, 509}}, {{1525, 508}}, {{1589, 514}},
        {{1986, 572}}, {{2083, 575}}, {{2183, 572}}, {{2270, 588}},
        {{1974, 455}}, {{2086, 451}}, {{2202, 463}}, {{2298, 452}},
        {{2256, 371}}, {{1867, 352}}, {{1993, 304}}, {{2081, 293}},
        {{2211, 305}}, {{2354, 288}},
    };
    t.lowestPrice = 10;
    t.highestPrice = 60;
    t.introText = "Lets buy some ritual items";
    t.introHint = ShopTable::IntroHint::OneWay;
    return t;
}
// clang-format on

}  // namespace

const ShopTable& jewelleryShop() {
    // A local static is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid across scenes.
    static const ShopTable table = makeJewellery();
    return table;
}

const ShopTable& dressShop() {
    static const ShopTable table = makeDress();
    return table;
}

const ShopTable& giftShop() {
    static const ShopTable table = makeGift();
    return table;
}

const ShopTable& ritualShop() {
    static const ShopTable table = makeRitual();
    return table;
}

std::span<const ShopTable* const> shopTables() {
    // Static because the span only points at the array and would dangle if it were a plain local.
    // Shop n is at index n - 1, and the first call builds whichever tables don't exist yet.
    static const ShopTable* const all[] = {&jewelleryShop(), &dressShop(), &giftShop(), &ritualShop()};
    return all;
}

}  // namespace shopping
