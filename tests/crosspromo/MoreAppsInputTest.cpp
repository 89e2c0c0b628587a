// What the host hands over is checked before use: icon file names, colour
// texts and the JSON lists.

#include <gtest/gtest.h>

#include <string>

#include "PromoWorld.h"
#include "services/KivoMoreApps.h"
#include "services/MoreAppsConfig.h"
#include "services/MoreAppsInput.h"
#include "support/HostileInput.h"

namespace crosspromo_test {
namespace {

// One file name and whether isPlainFileName should accept it.
struct NameCase {
    std::string name;
    bool plain;
};

// The rule covers the whole name, not just path separators: two dots in a row fail even in
// "a..png", and so do a leading dot and the control characters tried here, including DEL. Length
// counts too, since 128 characters pass and 129 fail.
TEST(IconFileName, OnlyPlainNamesInsideTheFolderPass) {
    // The name with a NUL in it is built with an explicit length of 9, because a plain literal
    // would end at "ic" and the NUL would never reach the check.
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
        // The name is printed in quotes so that an empty one can still be seen in a failure
        // message.
        EXPECT_EQ(more_apps::isPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    }
}

struct ColourCase {
    std::string text;
    engine::Color3B colour;
};

// Each pair of hex digits is one channel, in either case: "#ff8000" gives ff = 255, 80 = 128 and
// 00 = 0. Text of another length, without the hash or with a character that is not a hex digit
// gives the default as a whole, never a partly read colour.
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

// The second argument limits the number of elements and the third the bytes in one element. A
// value that is not a string becomes an empty string instead of being dropped, so "b" stays at
// index 6 and still lines up with the other lists.
TEST(StringList, KeepsOrderCutsAtTheLimitAndBlanksNonStrings) {
    auto items = more_apps::parseStringList(R"(["a", 7, null, {"x":1}, ["y"], true, "b"])", 100, 8);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->items, (std::vector<std::string>{"a", "", "", "", "", "", "b"}));

    // A list over the limit is cut to its first elements, not refused.
    items = more_apps::parseStringList(R"(["a", "b", "c"])", 2, 8);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->items, (std::vector<std::string>{"a", "b"}));

    // An empty array is a valid list with no items, which is a different answer from the empty
    // optional given for bad text.
    items = more_apps::parseStringList("[]", 100, 8);
    ASSERT_TRUE(items.has_value());
    EXPECT_TRUE(items->items.empty());
}

TEST(StringList, TextThatIsNotAJsonArrayGivesNothing) {
    for (const char* text : {"", "not json", "{\"a\": 1}", "\"a\"", "[\"a\",", "42"}) {
        EXPECT_FALSE(more_apps::parseStringList(text, 100, 8).has_value()) << text;
    }
}

// With a cap of 8 bytes, the 8-byte string is kept while those of 9 and 500000 bytes turn empty
// and make tooLong 2. Their places remain, so "d" is still at index 3.
TEST(StringList, ElementsOverTheCapReadAsEmptyAndAreCounted) {
    const std::string atCap(8, 'a');
    const std::string overCap(9, 'b');
    auto list = more_apps::parseStringList(jsonList({atCap, overCap, std::string(500000, 'c'), "d"}), 100, 8);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->items, (std::vector<std::string>{atCap, "", "", "d"}));
    EXPECT_EQ(list->tooLong, 2u);

    list = more_apps::parseStringList(jsonList({overCap, overCap, overCap}), 2, 8);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->tooLong, 2u) << "elements past the limit are not counted";
}

// The brackets and quotes around a single element take 4 bytes, so an element of kMaxListBytes - 4
// makes a text of exactly the cap. That text is still parsed, and its one element is then blanked
// by the 8-byte cap and counted.
TEST(StringList, ATextOverTheListCapIsRefusedUnread) {
    const std::string atCap = jsonList({std::string(more_apps::kMaxListBytes - 4, 'a')});
    ASSERT_EQ(atCap.size(), more_apps::kMaxListBytes);
    auto list = more_apps::parseStringList(atCap, 100, 8);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->tooLong, 1u);
    std::string why;
    EXPECT_FALSE(more_apps::parseStringList(jsonList({std::string(20 << 20, 'N')}), 100, 8, &why).has_value());
    EXPECT_EQ(why, "longer than 1048576 bytes");
}

TEST(StringList, DeepNestingIsRefusedWithItsReason) {
    using testing_support::nestedArrays;
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"100000 levels", nestedArrays(100000)},
        {"500000 levels", nestedArrays(500000)},
        {"200000 unclosed", nestedArrays(200000, "", false)},
        {"in an element", "[\"a\", " + nestedArrays(300) + "]"},
        {"objects", "[" + testing_support::nestedObjects(100000) + "]"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(more_apps::parseStringList(c.text, 100, 8, &why).has_value()) << c.what;
        // The reason is checked as well as the refusal, because the unclosed text would fail as
        // bad JSON anyway. Only the message shows that the depth stopped it.
        EXPECT_NE(why.find("nested deeper"), std::string::npos) << c.what << ": " << why;
    }
    // 250 levels inside an element pass where 300 were refused above, so the bound lies between
    // the two.
    auto list = more_apps::parseStringList("[\"a\", " + nestedArrays(250) + "]", 100, 8);
    ASSERT_TRUE(list.has_value()) << "nesting within the bound is one element";
    EXPECT_EQ(list->items, (std::vector<std::string>{"a", ""}));
}

// Both numbers are outside the range of a double, which ends near 1.8e308. They must count as
// ordinary non-string elements and not make the whole list unreadable.
TEST(StringList, ANumberBeyondADoubleIsOneEmptyElement) {
    auto list = more_apps::parseStringList(R"(["a", 1e999, -5e400, "b"])", 100, 8);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->items, (std::vector<std::string>{"a", "", "", "b"}));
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
