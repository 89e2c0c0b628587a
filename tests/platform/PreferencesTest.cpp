/*
 * Tests the preference store by writing values, flushing, and loading the file again. Calling
 * useFile() on the same path discards what is in memory and reads the file afresh, so a value seen
 * afterwards came from disk. Damaged files are written raw first, then loaded; they read as empty
 * with a single warning, and the next flush replaces them. Kinds matter on reading: numbers
 * convert among themselves, other mismatches give the caller's default.
 */
#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "PlatformTest.h"
#include "engine/platform/FileUtils.h"
#include "support/HostileInput.h"

namespace platform_test {
namespace {

using engine::Preferences;

class PreferencesTest : public PlatformTest {
protected:
    Preferences& prefs = Preferences::instance();
    TempDir folder;  // only the preferences file lives here
    // Built from folder, so it has to be declared after it.
    std::string file = folder / "preferences.json";

    // A failed ASSERT leaves just this helper; the calling test carries on.
    void writeRaw(const std::string& text) { ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(text, file)); }
};

TEST_F(PreferencesTest, EveryKindRoundTripsThroughTheFile) {
    prefs.useFile(file);
    prefs.setBool("banner_pos_top", true);
    prefs.setBool("rectads", false);
    prefs.setInt("level", -42);
    prefs.setFloat("scaleRate", 0.1f);
    prefs.setDouble("ratio", 1.0 / 3.0);
    prefs.setDouble("whole", 2.0);
    prefs.setString("CLASSNAME", "Home \"screen\"\n\u0A95\u0AC7\u0AB8\u0AB0");
    prefs.setString("empty", "");
    ASSERT_TRUE(prefs.flush());

    prefs.useMemory();  // forget what is in memory
    ASSERT_FALSE(prefs.has("level"));
    prefs.useFile(file);

    // Both flags are read with the opposite default, so a lost key would fail here.
    EXPECT_TRUE(prefs.getBool("banner_pos_top", false));
    EXPECT_FALSE(prefs.getBool("rectads", true));
    EXPECT_EQ(prefs.getInt("level"), -42);
    EXPECT_EQ(prefs.getFloat("scaleRate"), 0.1f);  // exact, not near
    EXPECT_EQ(prefs.getDouble("ratio"), 1.0 / 3.0);
    EXPECT_EQ(prefs.getDouble("whole"), 2.0);
    EXPECT_EQ(prefs.getString("CLASSNAME"), "Home \"screen\"\n\u0A95\u0AC7\u0AB8\u0AB0");
    EXPECT_TRUE(prefs.has("empty"));
    // An empty string is a stored value; treating it as missing would return the default.
    EXPECT_EQ(prefs.getString("empty", "default"), "");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"preferences.json"}) << "no temporary file is left";
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(PreferencesTest, MissingFileReadsEmptyWithoutWarning) {
    prefs.useFile(folder / "never-written.json");
    EXPECT_FALSE(prefs.has("anything"));
    EXPECT_EQ(prefs.getInt("anything", 7), 7);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(PreferencesTest, CorruptFileReadsEmptyWarnsOnceAndIsReplacedByTheNextFlush) {
    // The binary case gives its length explicitly, because a string built from the bare literal
    // would stop at the first zero byte.
    const std::vector<std::pair<const char*, std::string>> corrupt = {
        {"truncated", "{\"level\": 3, \"name\": \"ab"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 12)},
    };
    for (const auto& [what, text] : corrupt) {
        SCOPED_TRACE(what);
        // A capture per case, so each count starts at zero.
        LogCapture capture;
        writeRaw(text);
        prefs.useFile(file);
        EXPECT_FALSE(prefs.has("level"));
        EXPECT_EQ(prefs.getInt("level", -1), -1);
        // Two reads have been made by now, but the warning belongs to the load and is not repeated
        // for each read.
        EXPECT_EQ(capture.warnings().size(), 1u);

        prefs.setInt("level", 5);
        ASSERT_TRUE(prefs.flush());
        // Parsed independently of the preferences code, to show that the flush left a complete
        // JSON object on disk.
        rapidjson::Document doc;
        doc.Parse(engine::FileUtils::instance().getStringFromFile(file).c_str());
        ASSERT_FALSE(doc.HasParseError());
        ASSERT_TRUE(doc.IsObject());
        prefs.useFile(file);
        EXPECT_EQ(prefs.getInt("level"), 5);
        EXPECT_EQ(capture.warnings().size(), 1u) << "the replaced file loads cleanly";
    }
}

TEST_F(PreferencesTest, UnreadablePathReadsEmptyAndFlushFailsWithoutCrashing) {
    // A folder at that path can neither be read as a file nor be replaced by one, so both the load
    // and the flush meet an error.
    std::filesystem::create_directories(file);  // a folder where the file should be
    prefs.useFile(file);
    EXPECT_FALSE(prefs.has("x"));
    prefs.setInt("x", 1);
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(prefs.getInt("x"), 1) << "the value stays in memory";
}

TEST_F(PreferencesTest, ReadsOfAnotherKindGiveTheDefaultExceptBetweenNumbers) {
    // The text looks like a number but is not parsed: getInt() gives the default 9, not 12.
    prefs.setString("text", "12");
    prefs.setBool("flag", true);
    prefs.setInt("count", 3);
    prefs.setDouble("fraction", -2.75);
    // Far above 2147483647, the largest int, so getInt() gives its default instead of a wrapped or
    // clamped number.
    prefs.setDouble("huge", 1e12);

    EXPECT_EQ(prefs.getInt("text", 9), 9);
    EXPECT_EQ(prefs.getBool("count", false), false);
    EXPECT_EQ(prefs.getString("flag", "d"), "d");
    EXPECT_EQ(prefs.getInt("flag", 9), 9);
    EXPECT_EQ(prefs.getFloat("count"), 3.0f);
    EXPECT_EQ(prefs.getDouble("count"), 3.0);
    EXPECT_EQ(prefs.getInt("fraction"), -2) << "cut towards zero";
    EXPECT_EQ(prefs.getInt("huge", 9), 9) << "out of int range keeps the default";
    EXPECT_EQ(prefs.getFloat("fraction"), -2.75f);
}

TEST_F(PreferencesTest, SetReplacesKindAndEraseRemoves) {
    prefs.setInt("k", 1);
    prefs.setString("k", "now text");
    EXPECT_EQ(prefs.getInt("k", -1), -1);
    EXPECT_EQ(prefs.getString("k"), "now text");
    prefs.erase("k");
    EXPECT_FALSE(prefs.has("k"));
    // Erasing an unknown key must do nothing.
    prefs.erase("never there");
}

TEST_F(PreferencesTest, SwitchingBackEndStartsFresh) {
    prefs.useFile(file);
    prefs.setBool("AllowApplovin", true);
    ASSERT_TRUE(prefs.flush());
    prefs.useMemory();
    EXPECT_FALSE(prefs.has("AllowApplovin"));
    // The opposite of the value in the file. Had the memory back-end written it out, the last read
    // would give false.
    prefs.setBool("AllowApplovin", false);
    EXPECT_TRUE(prefs.flush());
    prefs.useFile(file);
    EXPECT_TRUE(prefs.getBool("AllowApplovin")) << "the memory back-end never wrote the file";
}

TEST_F(PreferencesTest, NonFiniteNumbersSurviveTheFile) {
    prefs.useFile(file);
    // Standard JSON has no way to write infinity. The key set after it shows that the rest of the
    // file still loads.
    prefs.setDouble("inf", std::numeric_limits<double>::infinity());
    prefs.setInt("after", 4);
    ASSERT_TRUE(prefs.flush());
    prefs.useFile(file);
    EXPECT_EQ(prefs.getDouble("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(prefs.getInt("after"), 4);
}

TEST_F(PreferencesTest, DeepNestingIsRefusedLikeACorruptFile) {
    using testing_support::nestedArrays;
    using testing_support::nestedObjects;
    // The readable level key comes before the nesting, so its absence later proves that the file
    // is refused as a whole and not loaded up to the point of failure.
    const std::vector<std::pair<const char*, std::string>> deep = {
        {"100000 levels", "{\"level\": 3, \"a\": " + nestedArrays(100000) + "}"},
        {"1000000 levels", "{\"level\": 3, \"a\": " + nestedArrays(1000000) + "}"},
        {"unclosed", "{\"level\": 3, \"a\": " + nestedArrays(200000, "", false)},
        {"objects", "{\"level\": 3, \"a\": " + nestedObjects(100000) + "}"},
    };
    for (const auto& [what, text] : deep) {
        SCOPED_TRACE(what);
        LogCapture capture;
        writeRaw(text);
        prefs.useFile(file);
        EXPECT_FALSE(prefs.has("level"));
        ASSERT_EQ(capture.warnings().size(), 1u);
        EXPECT_NE(capture.warnings()[0].find("nested deeper"), std::string::npos) << capture.warnings()[0];

        prefs.setInt("level", 5);
        ASSERT_TRUE(prefs.flush());
        prefs.useFile(file);
        EXPECT_EQ(prefs.getInt("level"), 5) << "the next flush replaced the file";
        EXPECT_EQ(capture.warnings().size(), 1u);
    }
}

TEST_F(PreferencesTest, NestingWithinTheBoundStillLoads) {
    // Together with the enclosing object this makes 256 levels.
    writeRaw("{\"level\": 3, \"a\": " + testing_support::nestedArrays(255) + "}");
    prefs.useFile(file);
    EXPECT_EQ(prefs.getInt("level"), 3);
    // The file loads, but an array is not a preference kind, so its key is left out.
    EXPECT_FALSE(prefs.has("a"));
}

TEST_F(PreferencesTest, AValueOfNoPreferenceKindCostsOnlyItsKey) {
    // 1e999 and -2.5e400 overflow a double and lose their keys, while the bare words NaN and
    // -Infinity are accepted as values. 1e-999 is too small for a double and is kept as zero.
    writeRaw(R"({"level": 3, "n": null, "big": 1e999, "small": -2.5e400, "list": [1, 2], "obj": {"x": 1},
                 "name": "ok", "nan": NaN, "inf": -Infinity, "tiny": 1e-999})");
    prefs.useFile(file);
    EXPECT_EQ(prefs.getInt("level"), 3);
    EXPECT_EQ(prefs.getString("name"), "ok");
    EXPECT_TRUE(std::isnan(prefs.getDouble("nan"))) << "the file's own way of writing a NaN";
    EXPECT_EQ(prefs.getDouble("inf"), -std::numeric_limits<double>::infinity());
    // The default of 1.0 tells a stored zero from a missing key.
    EXPECT_EQ(prefs.getDouble("tiny", 1.0), 0.0);
    for (const char* gone : {"n", "big", "small", "list", "obj"}) {
        EXPECT_FALSE(prefs.has(gone)) << gone;
    }
    // Five keys were dropped, yet there is one warning that names them all.
    ASSERT_EQ(log.warnings().size(), 1u);
    // Searched with their quotes, so that "n" is not satisfied by a letter in some other word.
    for (const char* named : {"\"n\"", "\"big\"", "\"small\"", "\"list\"", "\"obj\""}) {
        EXPECT_NE(log.warnings()[0].find(named), std::string::npos) << log.warnings()[0];
    }
}

}  // namespace
}  // namespace platform_test
