#pragma once
// Every scene the navigation opens, one row each: the fifteen levels, the
// dishes of the food menu and the parts of the levels that run through
// several scenes. The level menu, the food menu, the intro card, the
// level-complete popup, the exit popup and the settings panel's Skip all
// read their routes from here, so a new activity is wired by its row alone.

#include <span>

#include "services/SceneChange.h"

namespace catalogue {

// The intro card's texts for a level. Some levels carry texts although the
// level switch opens them without the card.
struct IntroCard {
    const char* title = "";
    const char* text = "";
    const char* background = "";
};

// How the level switch opens a level.
enum class Opens {
    Scene,        // its scene (its first part) at once
    ThroughCard,  // the intro card first, whose Next opens the scene
    DishMenu,     // its scene is the food menu; the dishes are rows of their own
};

struct Row {
    // The scene's layer class, which is also the screen name it reports.
    const char* name = "";
    int level = 0;  // `whichLevel`
    int dish = 0;   // `whichDish` on the food menu's level, else 0
    // The scene's place in a level that runs through several scenes (1, 2, ...),
    // 0 for a level of one scene. A level's own columns sit in its first row.
    int part = 0;

    // The tile: menu place (level menu 1..15, food menu 1..6), label and picture.
    int place = 0;
    const char* title = "";
    float titleSize = 14.0f;
    const char* tile = "";

    IntroCard card{};
    Opens opens = Opens::Scene;
    // The exit popup's Yes and the complete popup's Level Screen come back
    // to this level's scene instead of the level menu.
    bool hub = false;

    // nullptr: a tile that is coming soon and opens nothing.
    SceneFactoryFn scene = nullptr;
    // The part the scene leads on to, and the one the settings panel's
    // rewarded Skip jumps to (0: none).
    int nextPart = 0;
    int skipToPart = 0;
    // Where the running part of the level is kept (first row only); nullptr
    // when no global holds it, which reads as the first part.
    const int* runningPart = nullptr;
};

// All rows, levels in order with their parts and dishes after them.
std::span<const Row> rows();

// The level's own row (its first part); nullptr outside 1..15.
const Row* levelRow(int level);
// A dish of the food menu, by number.
const Row* dishRow(int dish);
// A part of a level of several scenes; for a level of one scene, part 0.
const Row* partRow(int level, int part);
// The level at a place of the level menu.
const Row* levelAtPlace(int place);

// The routes. Each is nullptr where nothing opens.
// The level menu's level switch: the level's scene, the intro card or the food menu.
SceneFactoryFn levelSwitch(int level);
// The food menu's dish switch.
SceneFactoryFn dishSwitch(int dish);
// The intro card's Next: the scene of a level that opens through the card.
SceneFactoryFn cardSwitch(int level);
// The complete popup's Play Again: the level switch, but a dish straight away.
SceneFactoryFn replay(int level, int dish);
// The settings panel's reward poll after Skip, from the level's running part.
SceneFactoryFn skip(int level);
// The settings panel's reward poll when the level has no record of its part (the unopened skip scene).
SceneFactoryFn skipFromFirstPart(int level);
// The part after `part` of a level of several scenes.
SceneFactoryFn nextPart(int level, int part);
// The hub a level is left for by the exit popup's Yes and the complete
// popup's Level Screen; nullptr: the level menu.
const Row* hubOf(int level, int dish);

}  // namespace catalogue
