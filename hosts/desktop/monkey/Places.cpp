/*
 * Builds one table of scenes, four fixed screens followed by the catalogue rows that have a scene,
 * and answers lookups by name, level or dish from it. The table is built on first use and never
 * changes, so the pointers that placeNamed and findPlace hand out stay valid. prepareGlobalsFor is
 * separate from the lookups: it writes the game's globals for a chosen place and has to run before
 * that place's scene is created.
 */
#include "monkey/Places.h"

#include <algorithm>
#include <charconv>

#include "app/Globals.h"
#include "shell/LevelCatalogue.h"
#include "shell/LevelScreenNew.h"
#include "shell/MainScreen.h"
#include "shell/StartScreen.h"
#include "shell/StartingPopup.h"

namespace host {
namespace {

std::vector<Place> makePlaces() {
    std::vector<Place> out = {
        {Place::Kind::Splash, "StartScreen", &StartScreen::createScene},
        {Place::Kind::Home, "MainScreen", &MainScreen::createScene},
        {Place::Kind::LevelMenu, "LevelScreenNew", &LevelScreenNew::createScene},
        {Place::Kind::Card, "StartingPopup", &StartingPopup::createScene},
    };
    for (const catalogue::Row& row : catalogue::rows()) {
        if (row.scene != nullptr) {
            out.push_back({Place::Kind::Row, row.name, row.scene, row.level, row.dish, row.part});
        }
    }
    return out;
}

// from_chars stops at the first character that doesn't fit, so the end check is what refuses
// "12x". Empty and overflowing text fail through ec; "-3" parses and is left to the catalogue
// lookup.
bool parseNumber(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Goes back through the name to reach the entry in places(), which relies on distinct names, as
// placeNamed returns the first match.
const Place* rowPlace(const catalogue::Row* row) {
    return row != nullptr && row->scene != nullptr ? placeNamed(row->name) : nullptr;
}

}  // namespace

const std::vector<Place>& places() {
    static const std::vector<Place> all = makePlaces();
    return all;
}

const Place* placeNamed(const std::string& name) {
    const auto& all = places();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Place& p) { return p.name == name; });
    return it == all.end() ? nullptr : &*it;
}

PlaceLookup findPlace(const std::vector<std::string>& words) {
    PlaceLookup r;
    // Two words are needed here; a lone "level" falls through and is looked up as a scene's name.
    if (words.size() == 2 && (words[0] == "level" || words[0] == "dish")) {
        int n = 0;
        if (!parseNumber(words[1], n)) {
            r.error = "--start " + words[0] + ": '" + words[1] + "' is not a whole number";
            return r;
        }
        r.place = rowPlace(words[0] == "level" ? catalogue::levelRow(n) : catalogue::dishRow(n));
        if (r.place == nullptr) {
            r.error = "--start " + words[0] + " " + words[1] + ": the catalogue has no scene for it";
        }
        return r;
    }
    if (words.size() == 1) {
        r.place = placeNamed(words[0]);
        if (r.place == nullptr) {
            r.error = "--start: no scene named '" + words[0] + "' (--list-scenes lists them)";
        }
        return r;
    }
    r.error = "--start takes 'level N', 'dish N' or a scene's name";
    return r;
}

std::vector<int> cardLevels() {
    std::vector<int> out;
    for (const catalogue::Row& row : catalogue::rows()) {
        if (row.opens == catalogue::Opens::ThroughCard) {
            out.push_back(row.level);
        }
    }
    return out;
}

void prepareGlobalsFor(const Place& place, int cardLevel) {
    if (place.kind == Place::Kind::Row) {
        whichLevel = place.level;
        whichDish = place.dish;
    } else if (place.kind == Place::Kind::Card) {
        // A Card place carries no level of its own (it stays 0), so the caller supplies it. The
        // splash, home and level menu leave both globals as they were.
        whichLevel = cardLevel;
        whichDish = 0;
    }
    isExitShow = false;
    isLvlComplete = false;
    isCommonPop = false;
    isSkipLvl = false;
    isFromLevelScreen = false;
}

}  // namespace host
