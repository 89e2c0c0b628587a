// What the host hands over is checked before use: icon file names, colour
// texts and the JSON lists.

#include <gtest/gtest.h>

#include <string>

#include "services/KivoMoreApps.h"
#include "services/MoreAppsConfig.h"
#include "services/MoreAppsInput.h"

namespace crosspromo_test {
namespace {

struct NameCase {
    std::string name;
    bool plain;
};

TEST(IconFileName, OnlyPlainNamesInsideTheFolderPass) {
    const NameCase cases[] = {
        {"icon.png", true},
        {"Sweet Shop 2.webp", true},
        {"a..png", false},
        {"", false},
        {"../x.png", false},
        {"..", false},
        {"sub/icon.png", false},
        {"/etc/passwd", false},
        {"sub\\icon.png", false},
        {".hidden.png", false},
        {"icon\n.png", false},
        {std::string("ic\0on.png", 9), false},
        {"tab\there.png", false},
        {"del\x7f.png", false},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(more_apps::isPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    }
}

struct ColourCase {
    std::string text;
    engine::Color3B colour;
};

TEST(AccentColour, HashAndSixHexDigitsOrTheDefaultBlue) {
    const engine::Color3B fallback{13, 71, 161};
    const ColourCase cases[] = {
        {"#0D47A1", {13, 71, 161}},
        {"#ff8000", {255, 128, 0}},
        {"#FfFfFf", {255, 255, 255}},
        {"#000000", {0, 0, 0}},
        {"#12", fallback},
        {"", fallback},
        {"#", fallback},
        {"0D47A1", fallback},
        {"#0D47A1FF", fallback},
        {"#0D47A", fallback},
        {"#GG0000", fallback},
        {"#12 456", fallback},
        {"##12345", fallback},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(KivoMoreApps::hex2rgb(c.text), c.colour) << '"' << c.text << '"';
    }
}

TEST(StringList, KeepsOrderCutsAtTheLimitAndBlanksNonStrings) {
    auto items = more_apps::parseStringList(R"(["a", 7, null, {"x":1}, ["y"], true, "b"])", 100);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(*items, (std::vector<std::string>{"a", "", "", "", "", "", "b"}));

    items = more_apps::parseStringList(R"(["a", "b", "c"])", 2);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(*items, (std::vector<std::string>{"a", "b"}));

    items = more_apps::parseStringList("[]", 100);
    ASSERT_TRUE(items.has_value());
    EXPECT_TRUE(items->empty());
}

TEST(StringList, TextThatIsNotAJsonArrayGivesNothing) {
    for (const char* text : {"", "not json", "{\"a\": 1}", "\"a\"", "[\"a\",", "42"}) {
        EXPECT_FALSE(more_apps::parseStringList(text, 100).has_value()) << text;
    }
}

TEST(DeveloperPage, EachKnownAccountHasItsPageAndOthersNone) {
    MoreAppsConfig config;
    config.storeHost = "https://store.test";
    config.tarnleyAccount = "T";
    config.velmontAccount = "V";
    config.ferrowindAccount = "F";
    EXPECT_EQ(config.developerPage("MoreAppsTarnley"), "https://store.test/store/apps/developer?id=T");
    EXPECT_EQ(config.developerPage("MoreAppsVelmont"), "https://store.test/store/apps/developer?id=V");
    EXPECT_EQ(config.developerPage("MoreAppsFerrowind"), "https://store.test/store/apps/developer?id=F");
    EXPECT_EQ(config.developerPage("MoreAppsOther"), "");
    EXPECT_EQ(config.developerPage(""), "");
}

}  // namespace
}  // namespace crosspromo_test
