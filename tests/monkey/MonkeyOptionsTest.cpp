// The monkey's command line and the scenes it is meant to reach: every
// scene of the level catalogue joins by its row, `--start` takes a level,
// a dish or a name, and a wrong one says what was wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "monkey/MonkeyOptions.h"
#include "monkey/Places.h"
#include "shell/LevelCatalogue.h"

namespace {

// Fixes the second argument to one folder, so a case spells out only the words of its command
// line.
host::MonkeyCommandLine parse(std::vector<std::string> args) { return host::parseMonkeyCommandLine(args, "/assets"); }

// Goes from the catalogue to the places: each row with a scene is looked up by name, and the place
// found must agree in scene, level, dish and part. Two rows sharing a name would get the same
// place back, so one of them would fail a field.
TEST(MonkeyPlaces, EveryCatalogueSceneAndEveryMenuIsAPlace) {
    for (const catalogue::Row& row : catalogue::rows()) {
        if (row.scene == nullptr) {
            continue;
        }
        const host::Place* place = host::placeNamed(row.name);
        // Has to stop the test here, because the checks below read through the pointer.
        ASSERT_NE(place, nullptr) << row.name;
        EXPECT_EQ(place->scene, row.scene) << row.name;
        EXPECT_EQ(place->level, row.level) << row.name;
        EXPECT_EQ(place->dish, row.dish) << row.name;
        EXPECT_EQ(place->part, row.part) << row.name;
    }
    // The menus are checked for presence only; no field of theirs is compared.
    for (const char* menu : {"StartScreen", "MainScreen", "LevelScreenNew", "StartingPopup"}) {
        EXPECT_NE(host::placeNamed(menu), nullptr) << menu;
    }
    // The coming-soon dish has no scene and no place.
    EXPECT_EQ(host::placeNamed(""), nullptr);
    std::vector<std::string> names;
    for (const host::Place& p : host::places()) {
        names.push_back(p.name);
    }
    // Sorting brings equal names side by side, which is all adjacent_find looks at; it returns
    // end() when no neighbours match. A doubled name would leave a lookup by name with two
    // candidates.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
}

TEST(MonkeyOptions, StartTakesALevelADishOrAName) {
    // One of the two pointers is null in each case: a case either names the place it opens or the
    // text its refusal must contain.
    struct Case {
        std::vector<std::string> start;
        const char* place;  // nullptr: refused
        const char* error;  // part of the message when refused
    };
    // Covers one-word and two-word starts. A number without a scene (levels 0 and 16, dish 6) is
    // refused in the same terms, while a word in place of the number gets a message of its own.
    const Case cases[] = {
        {{"level", "1"}, "PanchmasiView", nullptr},
        {{"level", "8"}, "RecipesLevelscreen", nullptr},
        {{"level", "3"}, "ShoplevelScreen", nullptr},
        {{"dish", "2"}, "DumAloo", nullptr},
        {{"PinataCakeMaking"}, "PinataCakeMaking", nullptr},
        {{"LevelScreenNew"}, "LevelScreenNew", nullptr},
        {{"level", "16"}, nullptr, "no scene"},
        {{"level", "0"}, nullptr, "no scene"},
        {{"dish", "6"}, nullptr, "no scene"},  // coming soon
        {{"level", "x"}, nullptr, "not a whole number"},
        {{"NoSuchScene"}, nullptr, "no scene named 'NoSuchScene'"},
    };
    for (const Case& c : cases) {
        // The start words go last, so the first case reads `... --events 10 --start level 1` and
        // nothing follows that could be taken for part of the value.
        std::vector<std::string> args{"--headless", "--monkey", "3", "--events", "10", "--start"};
        args.insert(args.end(), c.start.begin(), c.start.end());
        const host::MonkeyCommandLine r = parse(args);
        SCOPED_TRACE(args.back());
        if (c.place == nullptr) {
            // The message is read through the optional below, so a missing error must end the test
            // first.
            ASSERT_TRUE(r.error.has_value());
            EXPECT_NE(r.error->find(c.error), std::string::npos) << *r.error;
            continue;
        }
        ASSERT_FALSE(r.error.has_value()) << *r.error;
        ASSERT_NE(r.options.start, nullptr);
        EXPECT_EQ(r.options.start->name, c.place);
    }
}

// Three stages: the defaults of a plain run, a line with every option of the run set, and lines
// that must be refused.
TEST(MonkeyOptions, BudgetRevisitSoakAndTheirRefusals) {
    const host::MonkeyCommandLine plain = parse({"--headless", "--monkey", "7", "--events", "500"});
    ASSERT_FALSE(plain.error.has_value());
    EXPECT_EQ(plain.options.seed, 7u);
    EXPECT_EQ(plain.options.events, 500);
    // Not given on the line, so this and the checks below pin the defaults: a budget of 1000, no
    // start, and both switches off.
    EXPECT_EQ(plain.options.budget, 1000);
    EXPECT_EQ(plain.options.start, nullptr);
    EXPECT_FALSE(plain.options.revisit);
    EXPECT_FALSE(plain.options.soak);

    const host::MonkeyCommandLine all = parse({"--headless", "--monkey", "7", "--events", "500", "--start", "dish", "5",
                                               "--budget", "120", "--revisit", "--soak"});
    ASSERT_FALSE(all.error.has_value()) << *all.error;
    EXPECT_EQ(all.options.start->name, "PuriMaking");
    // The words are kept as typed, joined by a space, beside the place they led to.
    EXPECT_EQ(all.options.startWords, "dish 5");
    EXPECT_EQ(all.options.budget, 120);
    EXPECT_TRUE(all.options.revisit);
    EXPECT_TRUE(all.options.soak);

    struct Refused {
        std::vector<std::string> args;
        const char* error;
    };
    // The second case does give a start, but its budget of 0 still makes `--revisit` refused, and
    // with the same message as having no start. A budget of -1 is refused under the name of
    // `--budget` itself.
    const Refused refused[] = {
        {{"--headless", "--monkey", "7", "--events", "5", "--revisit"}, "--revisit needs --start"},
        {{"--headless", "--monkey", "7", "--events", "5", "--start", "MainScreen", "--budget", "0", "--revisit"},
         "--revisit needs --start"},
        {{"--headless", "--monkey", "7", "--events", "5", "--budget", "-1"}, "--budget"},
        {{"--headless", "--monkey", "7", "--events", "5", "--start"}, "--start needs a value"},
        {{"--monkey", "7", "--events", "5"}, "goes with --headless"},
        {{"--headless", "--monkey", "7", "--events", "5", "--list-scenes"}, "--list-scenes goes alone"},
    };
    for (const Refused& r : refused) {
        const host::MonkeyCommandLine parsed = parse(r.args);
        ASSERT_TRUE(parsed.error.has_value()) << r.error;
        // Matches a part of the message, so the wording around it may change without breaking the
        // case.
        EXPECT_NE(parsed.error->find(r.error), std::string::npos) << *parsed.error;
    }
}

TEST(MonkeyOptions, ListScenesGoesAlone) {
    // Must be recognised without `--monkey` or `--headless`, unlike a run, which is refused when
    // `--headless` is absent.
    EXPECT_TRUE(host::isMonkeyCommandLine({"--list-scenes"}));
    const host::MonkeyCommandLine r = parse({"--list-scenes"});
    ASSERT_FALSE(r.error.has_value());
    EXPECT_TRUE(r.options.listScenes);
}

}  // namespace
