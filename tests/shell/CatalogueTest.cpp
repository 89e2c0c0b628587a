// The level catalogue: every row opens a scene of its own class, the menus'
// places are each taken once, and the routes that read the rows (Skip, the
// next part, the hubs the popups return to) lead where the rows say.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "app/Globals.h"
#include "shell/LevelCatalogue.h"
#include "shell/NavigationWorld.h"

using shell_test::NavigationWorld;

namespace {

// The class of the layer a factory's scene holds ("(none)" for no factory).
std::string layerOf(SceneFactoryFn factory) {
    if (factory == nullptr) {
        return "(none)";
    }
    engine::Scene* scene = factory();
    engine::Node* layer = scene != nullptr ? scene->getTopLayer() : nullptr;
    return layer != nullptr ? layer->getDescription() : "(empty)";
}

TEST(CatalogueTest, EveryRowOpensASceneOfItsOwnClass) {
    for (const catalogue::Row& row : catalogue::rows()) {
        SCOPED_TRACE(std::string("row ") + row.name + " level " + std::to_string(row.level));
        if (row.scene == nullptr) {
            // Only a tile that is coming soon has no scene, and it has no name.
            EXPECT_STREQ(row.name, "");
            EXPECT_NE(row.dish, 0);
            continue;
        }
        // Each scene is started the way the navigation starts it.
        NavigationWorld world;
        whichLevel = row.level;
        whichDish = row.dish;
        isVideo[row.level] = true;
        world.runScene(row.scene());
        world.advance(0.5);
        EXPECT_EQ(NavigationWorld::destinationName(), row.name);
    }
}

TEST(CatalogueTest, RowsAreUniqueAndEveryMenuPlaceIsTakenOnce) {
    std::set<std::tuple<int, int, int>> keys;
    std::set<int> levelPlaces;
    std::set<int> dishPlaces;
    for (const catalogue::Row& row : catalogue::rows()) {
        EXPECT_TRUE(keys.emplace(row.level, row.dish, row.part).second) << row.name;
        if (row.dish != 0) {
            EXPECT_TRUE(dishPlaces.insert(row.place).second) << row.name;
        } else if (row.part <= 1) {
            EXPECT_TRUE(levelPlaces.insert(row.place).second) << row.name;
            EXPECT_STRNE(row.title, "") << row.name;
            EXPECT_STRNE(row.tile, "") << row.name;
        } else {
            EXPECT_EQ(row.place, 0) << row.name << ": a later part has no tile";
        }
    }
    EXPECT_EQ(levelPlaces, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(dishPlaces, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (int level = 1; level <= 15; ++level) {
        ASSERT_NE(catalogue::levelRow(level), nullptr) << level;
        EXPECT_EQ(catalogue::levelAtPlace(catalogue::levelRow(level)->place)->level, level);
    }
    EXPECT_EQ(catalogue::levelRow(0), nullptr);
    EXPECT_EQ(catalogue::levelRow(16), nullptr);
    EXPECT_EQ(catalogue::levelAtPlace(0), nullptr);
    EXPECT_EQ(catalogue::levelAtPlace(16), nullptr);
}

TEST(CatalogueTest, SkipAndTheNextPartFollowTheRunningPart) {
    NavigationWorld world;
    struct Case {
        int level;
        int cakePart;
        const char* skip;
    };
    const Case cases[] = {
        {7, 1, "PinataCakeMaking"},
        {7, 2, "CakeDecoration"},
        {7, 3, "(none)"},
        {7, 0, "(none)"},
        // The rakhi keeps no part: each of its scenes skips to the decoration.
        {1, 0, "PanchmasiView_Decoration"},
        {1, 2, "PanchmasiView_Decoration"},
        {4, 1, "(none)"},
        {8, 1, "(none)"},
        {0, 1, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " part " + std::to_string(c.cakePart));
        whichCakePart = c.cakePart;
        EXPECT_EQ(layerOf(catalogue::skip(c.level)), c.skip);
    }
    whichCakePart = 3;
    EXPECT_EQ(layerOf(catalogue::skipFromFirstPart(7)), "PinataCakeMaking");
    EXPECT_EQ(layerOf(catalogue::skipFromFirstPart(1)), "PanchmasiView_Decoration");
    EXPECT_EQ(layerOf(catalogue::skipFromFirstPart(13)), "(none)");

    EXPECT_EQ(layerOf(catalogue::nextPart(1, 1)), "PanchmasiView_Hand");
    EXPECT_EQ(layerOf(catalogue::nextPart(1, 2)), "PanchmasiView_Decoration");
    EXPECT_EQ(layerOf(catalogue::nextPart(1, 3)), "(none)");
    EXPECT_EQ(layerOf(catalogue::nextPart(7, 1)), "PinataCakeMaking");
    EXPECT_EQ(layerOf(catalogue::nextPart(7, 2)), "CakeDecoration");
    EXPECT_EQ(layerOf(catalogue::nextPart(9, 0)), "(none)");
}

TEST(CatalogueTest, OnlyTheStreetAndTheFoodMenuOfADishAreHubs) {
    NavigationWorld world;
    EXPECT_EQ(layerOf(catalogue::hubOf(3, 0)->scene), "ShoplevelScreen");
    EXPECT_EQ(layerOf(catalogue::hubOf(8, 4)->scene), "RecipesLevelscreen");
    EXPECT_EQ(catalogue::hubOf(8, 0), nullptr);
    for (int level : {1, 2, 4, 7, 13, 15, 0, 99}) {
        EXPECT_EQ(catalogue::hubOf(level, 0), nullptr) << level;
    }
}

}  // namespace
