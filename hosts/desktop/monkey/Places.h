#pragma once
// The scenes a monkey session is meant to reach: the menus, the intro card
// and every scene of the level catalogue, so that a scene that lands joins by
// its catalogue row alone.

#include <optional>
#include <string>
#include <vector>

#include "services/SceneChange.h"

namespace host {

struct Place {
    enum class Kind {
        Splash,     // StartScreen
        Home,       // MainScreen
        LevelMenu,  // LevelScreenNew
        Card,       // StartingPopup, of whichever level opens through it
        Row,        // a scene of the catalogue
    };
    Kind kind = Kind::Row;
    std::string name;  // the layer class, which is also the screen name
    SceneFactoryFn scene = nullptr;
    int level = 0;  // Row: the row's level, dish and part
    int dish = 0;
    int part = 0;
};

// The menus first, then the catalogue rows that have a scene, in their order.
const std::vector<Place>& places();
// By name (nullptr for none).
const Place* placeNamed(const std::string& name);

// `level N`, `dish N` or a scene's name, as --start takes it; the error says
// what was wrong.
struct PlaceLookup {
    const Place* place = nullptr;
    std::optional<std::string> error;
};
PlaceLookup findPlace(const std::vector<std::string>& words);

// Puts the globals where the navigation would have left them for `place`
// (level, dish, cake part, no popup up); `cardLevel` is the level whose intro
// card a Card place shows.
void prepareGlobalsFor(const Place& place, int cardLevel);
// The levels whose intro card the level switch opens.
std::vector<int> cardLevels();

}  // namespace host
