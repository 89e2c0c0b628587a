/*
 * Holds the navigation table and answers route questions from it. Lookups such as levelRow and
 * partRow find one row by level, part, dish or place, and the route functions turn that row into a
 * scene factory. A missing row, a row without a scene and a route that does not exist all come out
 * as nullptr, so callers have one case to test. The table is constant; the one changing value read
 * here is the running part that a row may point to.
 */
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <array>

#include "activities/cooking/DumAloo.h"
#include "activities/cooking/PuriMaking.h"
#include "activities/cooking/VegDiwaniHandi.h"
#include "activities/crafts/ColoringBook.h"
#include "activities/crafts/InvitationCardView.h"
#include "activities/crafts/ReturnGiftPackingView.h"
#include "activities/crafts/RoomDecorationView.h"
#include "activities/grooming/Dressup.h"
#include "activities/grooming/HairWashView.h"
#include "activities/grooming/MakeupView.h"
#include "activities/grooming/MehndiDecorationView.h"
#include "activities/rituals/BabyShowerRitual.h"
#include "activities/rituals/PanchmasiView.h"
#include "activities/rituals/PanchmasiView_Decoration.h"
#include "activities/rituals/PanchmasiView_Hand.h"
#include "activities/rituals/RandalMatanaLotaView.h"
#include "activities/rituals/ToeWashView.h"
#include "activities/sweets/CakeDecoration.h"
#include "activities/sweets/CakeMakingView.h"
#include "activities/sweets/GulabJamunMaking.h"
#include "activities/sweets/Mohanthalview.h"
#include "activities/sweets/PinataCakeMaking.h"
#include "app/Globals.h"
#include "shell/RecipesLevelscreen.h"
#include "shell/StartingPopup.h"
#include "shopping/CoinsCollect.h"
#include "shopping/DressShop.h"
#include "shopping/GiftShop.h"
#include "shopping/JewelleryShop.h"
#include "shopping/RitualShop.h"
#include "shopping/ShopPaymentScreen.h"
#include "shopping/ShoplevelScreen.h"

namespace catalogue {
namespace {

// Rows that name it replace the default label size of 14 from Row.
constexpr float kLongTitle = 12.0f;

// clang-format off
constexpr Row kRows[] = {
    {.name = "PanchmasiView", .level = 1, .part = 1,
     .place = 3, .title = "PANCHMASI MAKING", .titleSize = kLongTitle, .tile = "LS_Lvl1.png",
     .scene = &PanchmasiView::createScene, .nextPart = 2, .skipToPart = 3},
    {.name = "PanchmasiView_Hand", .level = 1, .part = 2,
     .scene = &PanchmasiView_Hand::createScene, .nextPart = 3, .skipToPart = 3},
    {.name = "PanchmasiView_Decoration", .level = 1, .part = 3,
     .scene = &PanchmasiView_Decoration::createScene},

    {.name = "InvitationCardView", .level = 2,
     .place = 4, .title = "INVITATION CARD \nMAKING", .titleSize = kLongTitle, .tile = "LS_Lvl2.png",
     .card = {"Invitation Card Making",
              "Make Baby Shower Invitations with attractive card designs, stickers and beautiful messages.",
              "PanchmasiView_Bg.png"},
     .scene = &InvitationCardView::createScene},

    // The street; the coin game, the shops and the payment are opened from inside the level.
    {.name = "ShoplevelScreen", .level = 3, .part = 1,
     .place = 1, .title = "BABY SHOWER \nSHOPPING", .tile = "LS_Lvl3.png",
     .hub = true, .scene = &ShoplevelScreen::createScene},
    {.name = "CoinsCollect", .level = 3, .part = 2, .scene = &CoinsCollect::createScene},
    {.name = "JewelleryShop", .level = 3, .part = 3, .scene = &JewelleryShop::createScene},
    {.name = "DressShop", .level = 3, .part = 4, .scene = &DressShop::createScene},
    {.name = "GiftShop", .level = 3, .part = 5, .scene = &GiftShop::createScene},
    {.name = "RitualShop", .level = 3, .part = 6, .scene = &RitualShop::createScene},
    {.name = "ShopPaymentScreen", .level = 3, .part = 7, .scene = &ShopPaymentScreen::createScene},

    {.name = "ReturnGiftPackingView", .level = 4,
     .place = 5, .title = "RETURN GIFT \nPACKING", .tile = "LS_Lvl4.png",
     .card = {"Return Gift Packing",
              "Giving return gifts in baby shower is considered as an auspicious return gift. An idol, pooja item "
              "and many more items would make a perfect babyshower return gift.",
              "ReturnGiftPackingView_Bg.png"},
     .opens = Opens::ThroughCard, .scene = &ReturnGiftPackingView::createScene},

    {.name = "RoomDecorationView", .level = 5,
     .place = 6, .title = "ROOM DECORATION", .tile = "LS_Lvl5.png",
     .card = {"Room Decoration",
              "The perfect baby shower starts with balloons , decorative curtains , banners and more! Let's "
              "decorate the room to bring more abundant joys.",
              "RDV_BG1.png"},
     .scene = &RoomDecorationView::createScene},

    {.name = "MehndiDecorationView", .level = 6,
     .place = 7, .title = "MEHNDI DECORATION", .tile = "LS_Lvl6.png",
     .card = {"Mehndi",
              "A baby shower is a cultural innovation where mothers often puts mehndi on her hands with numerous "
              "attractive designs of a new baby depicting bond between mother and her unborn child.",
              "MehndiDecorationView_Bg.png"},
     .opens = Opens::ThroughCard, .scene = &MehndiDecorationView::createScene},

    {.name = "CakeMakingView", .level = 7, .part = 1,
     .place = 8, .title = "CAKE MAKING", .tile = "LS_Lvl7.png",
     .card = {"Cake Making",
              "The baby shower is basically a ceremony that is thrown to celebrate the imminent birth of a new "
              "baby. And to add more sweetness into this ceremony, cakes are designed welcoming the child.",
              "CakeMaking_Bg.png"},
     .opens = Opens::ThroughCard, .scene = &CakeMakingView::createScene, .nextPart = 2, .skipToPart = 2,
     .runningPart = &whichCakePart},
    {.name = "PinataCakeMaking", .level = 7, .part = 2,
     .scene = &PinataCakeMaking::createScene, .nextPart = 3, .skipToPart = 3},
    {.name = "CakeDecoration", .level = 7, .part = 3,
     .scene = &CakeDecoration::createScene},

    {.name = "RecipesLevelscreen", .level = 8,
     .place = 2, .title = "FOOD MAKING", .titleSize = kLongTitle, .tile = "LS_Lvl8.png",
     .opens = Opens::DishMenu, .hub = true, .scene = &RecipesLevelscreen::createScene},
    {.name = "VegDiwaniHandi", .level = 8, .dish = 1,
     .place = 1, .title = "DIWANI HANDI", .tile = "RecipesLS1.png", .scene = &VegDiwaniHandi::createScene},
    {.name = "DumAloo", .level = 8, .dish = 2,
     .place = 2, .title = "DUM ALOO", .tile = "RecipesLS2.png", .scene = &DumAloo::createScene},
    {.name = "GulabJamunMaking", .level = 8, .dish = 3,
     .place = 3, .title = "GULAB JAMUN", .tile = "RecipesLS3.png", .scene = &GulabJamunMaking::createScene},
    {.name = "Mohanthalview", .level = 8, .dish = 4,
     .place = 4, .title = "MOHAN THAL", .tile = "RecipesLS4.png", .scene = &Mohanthalview::createScene},
    {.name = "PuriMaking", .level = 8, .dish = 5,
     .place = 5, .title = "PURI", .tile = "RecipesLS5.png", .scene = &PuriMaking::createScene},
    // Coming soon: the tile shows, nothing opens.
    {.name = "", .level = 8, .dish = 6,
     .place = 6, .title = "RASMALAAI", .tile = "RecipesLS6.png"},

    {.name = "RandalMatanaLotaView", .level = 9,
     .place = 9, .title = "RANDAL MATA \nNA LOTA", .titleSize = kLongTitle, .tile = "LS_Lvl9.png",
     .card = {"RandalMata na Lota",
              "Any function or festival is incomplete without worshipping the God. The expectant mother worship the "
              "Lord Ganesha and Randal Maa and has to keep fast and is allowed to eat only after all rituals are "
              "finished.",
              "RandalMatanaLotaView_Bg.png"},
     .opens = Opens::ThroughCard, .scene = &RandalMatanaLotaView::createScene},

    {.name = "HairWashView", .level = 10,
     .place = 10, .title = "HAIR WASH", .tile = "LS_Lvl10.png",
     .card = {"Hair Wash",
              "In some tradition, it is believed that the expectant women shouldn\u2019t wash the hair until her baby "
              "shower. On the day of the baby shower, mom-to-be is supposed to go to her mumma\u2019s home to wash "
              "the hair. After washing the hair, she is not supposed to tie her hair until the rest of the rituals "
              "are completed.",
              "HairWashView_Bg.png"},
     .opens = Opens::ThroughCard, .scene = &HairWashView::createScene},

    {.name = "MakeupView", .level = 11,
     .place = 11, .title = "MAKE UP", .tile = "LS_Lvl11.png",
     .card = {"Makeup", "", "MakeupView_Bg.png"},
     .scene = &MakeupView::createScene},

    {.name = "Dressup", .level = 12,
     .place = 12, .title = "DRESS UP", .tile = "LS_Lvl12.png",
     .card = {"Dressup",
              "Babyshowers has it's traditional roots to Indian history. Mother would be dressed up with Indian "
              "traditional dress and a pooja would be performed for the wellbeing of the entire family.",
              "DressupBg.png"},
     .scene = &Dressup::createScene},

    {.name = "BabyShowerRitual", .level = 13,
     .place = 13, .title = "BABY SHOWER \nRITUALS", .titleSize = kLongTitle, .tile = "LS_Lvl13.png",
     .card = {"Baby Shower Rituals",
              "The mom-to-be is supposed to exchange a whole coconut with water- Nadiyer, rice which symbolizes the "
              "prosperity, abundance and health. They exchange this for four times.",
              "BR_SupdaBG.png"},
     .opens = Opens::ThroughCard, .scene = &BabyShowerRitual::createScene},

    {.name = "ToeWashView", .level = 14,
     .place = 14, .title = "TOE WASH RITUALS", .tile = "LS_Lvl14.png",
     .card = {"Toe Wash Rituals",
              "The married or unmarried lady whose toe is supposed to be washed by the expectant mom in honor of "
              "Randal Maa. Mom-to-be washes the toe with warm water, followed by milk and again with water and "
              "applies kanku and rice grains on the toe. Also it is to be done on forehead.",
              "ToeWashView_Bg.png"},
     .opens = Opens::ThroughCard, .scene = &ToeWashView::createScene},

    {.name = "ColoringBook", .level = 15,
     .place = 15, .title = "COLORING PAGE", .tile = "LS_Lvl15.png",
     .scene = &ColoringBook::createScene},
};
// clang-format on

template <class Match>
const Row* findRow(Match match) {
    // Scans from the top and stops at the first match, so a condition that fits several rows
    // depends on the table's order. The conditions below are narrow enough to fit one row each,
    // and a new row should keep it so.
    const auto* it = std::find_if(std::begin(kRows), std::end(kRows), match);
    // The pointer leads into a table with static storage, so callers may keep it without owning
    // anything.
    return it == std::end(kRows) ? nullptr : it;
}

// Folds two cases into one nullptr: no such row, and a row whose scene is not there yet, such as
// dish 6.
SceneFactoryFn sceneOf(const Row* row) { return row != nullptr ? row->scene : nullptr; }

// Follows skipToPart, which may pass over parts: from level 1, part 1 it leads to part 3, while
// nextPart leads to part 2. The test for 0 matters for levels of one scene. Their own row has part
// 0, so looking up "part 0" for level 2 would find InvitationCardView and open the same scene
// again.
SceneFactoryFn skipFrom(int level, int part) {
    const Row* from = partRow(level, part);
    return from != nullptr && from->skipToPart != 0 ? sceneOf(partRow(level, from->skipToPart)) : nullptr;
}

}  // namespace

// Includes later parts, dishes and the dish without a scene, so a caller that wants only level
// tiles must filter by dish and part.
std::span<const Row> rows() { return kRows; }

// "part <= 1" accepts both kinds of level: part 0 for one of a single scene, part 1 for the first
// of several. Level 7 thus gives CakeMakingView and not its two later parts. "dish == 0" keeps the
// six dishes of level 8 from standing in for their menu.
const Row* levelRow(int level) {
    return findRow([level](const Row& r) { return r.level == level && r.dish == 0 && r.part <= 1; });
}

const Row* dishRow(int dish) {
    const Row* level = levelRow(8);
    // Dish 0 must be turned away, because the food menu's own row carries dish 0 and would match
    // below as if it were a dish.
    if (level == nullptr || level->opens != Opens::DishMenu || dish == 0) {
        return nullptr;
    }
    // Dish 6 is found here although it opens nothing, so its tile can still be drawn; dish 7 gives
    // nullptr.
    return findRow([dish](const Row& r) { return r.level == 8 && r.dish == dish; });
}

// The part has to match exactly. partRow(1, 0) is nullptr since that level counts from 1, while
// partRow(2, 0) is the level itself.
const Row* partRow(int level, int part) {
    return findRow([level, part](const Row& r) { return r.level == level && r.dish == 0 && r.part == part; });
}

const Row* levelAtPlace(int place) {
    // 0 is the default of rows without a tile and so never counts as a place.
    if (place < 1) {
        return nullptr;
    }
    // Places are not level numbers: place 1 is level 3 and place 2 is level 8. The dish test is
    // needed because the food menu counts its places from 1 too, and VegDiwaniHandi also has place
    // 1.
    return findRow([place](const Row& r) { return r.dish == 0 && r.part <= 1 && r.place == place; });
}

// Level 7 gives the intro card, and cardSwitch(7) then gives CakeMakingView. Level 5 gives its
// scene at once. Level 8 needs no case of its own, since the scene in its row is the food menu.
SceneFactoryFn levelSwitch(int level) {
    const Row* row = levelRow(level);
    if (row == nullptr) {
        return nullptr;
    }
    return row->opens == Opens::ThroughCard ? &StartingPopup::createScene : row->scene;
}

SceneFactoryFn dishSwitch(int dish) { return sceneOf(dishRow(dish)); }

// The route is decided by opens and not by the card's texts: level 5 has texts but opens directly,
// so it gives nullptr here.
SceneFactoryFn cardSwitch(int level) {
    const Row* row = levelRow(level);
    return row != nullptr && row->opens == Opens::ThroughCard ? row->scene : nullptr;
}

// Starts the level over from its entrance, whichever part was finished last: level 7 goes through
// the intro card again. On the food menu's level the dish decides, so replay(8, 2) gives DumAloo,
// while replay(8, 0) gives nullptr and the complete popup stays up.
SceneFactoryFn replay(int level, int dish) {
    const Row* row = levelRow(level);
    if (row == nullptr) {
        return nullptr;
    }
    return row->opens == Opens::DishMenu ? dishSwitch(dish) : levelSwitch(level);
}

SceneFactoryFn skip(int level) {
    const Row* row = levelRow(level);
    if (row == nullptr) {
        return nullptr;
    }
    // The table cannot hold a value that changes, so the row keeps a pointer and the part is read
    // at each call. Only level 7 has one: with whichCakePart at 2 the result is part 3, and at 3
    // it is nullptr, as the last part skips nowhere. Level 1 has no pointer and is taken to be at
    // part 1, which leads to part 3.
    return skipFrom(level, row->runningPart != nullptr ? *row->runningPart : row->part);
}

// Ignores runningPart on purpose of its contract: level 7 gives PinataCakeMaking whatever
// whichCakePart holds.
SceneFactoryFn skipFromFirstPart(int level) {
    const Row* row = levelRow(level);
    return row != nullptr ? skipFrom(level, row->part) : nullptr;
}

// nextPart(1, 1) gives PanchmasiView_Hand, and nextPart(7, 3) gives nullptr because the chain ends
// there. The parts of level 3 name no successor, so they give nullptr too. As in skipFrom, the
// test for 0 keeps a level of one scene from leading to itself.
SceneFactoryFn nextPart(int level, int part) {
    const Row* from = partRow(level, part);
    return from != nullptr && from->nextPart != 0 ? sceneOf(partRow(level, from->nextPart)) : nullptr;
}

const Row* hubOf(int level, int dish) {
    const Row* row = levelRow(level);
    // A dish menu is left for from one of its dishes, not from itself.
    if (row != nullptr && row->hub && row->scene != nullptr && (row->opens != Opens::DishMenu || dish != 0)) {
        // A returned row is sure to have a scene, so callers use hub->scene after testing the row
        // alone. Level 3 gives the street whatever the dish, and level 8 with dish 4 gives the
        // food menu.
        return row;
    }
    // Covers unknown levels, levels that are no hub and the food menu with dish 0; both popups
    // then open the level menu.
    return nullptr;
}

}  // namespace catalogue
