/*
 * Calls HostActivity's methods through the process-wide HostBridge, by class path, name and JNI
 * signature, and checks what the activity records, what it writes to Preferences and which overlay
 * it reports. An activity answers on the bridge once it is installed with a HostSettings. Time
 * moves when a World is stepped or advanced, and a due reward arrives with the frames. The later
 * tests hand JSON to applyHostPreferences and read the outcome from the same Preferences
 * singleton, so a key left over from earlier work would spoil their checks.
 */
#include "activity/HostActivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "activity/HostPreferencesFile.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Image.h"
#include "support/HostileInput.h"
#include "support/LogCapture.h"
#include "support/World.h"

namespace {

using host::HostActivity;
using host::HostCall;
using host::HostSettings;

// The class path that an activity installed with default settings answers on; tests that set
// another package name use it to show what did not move.
constexpr const char* kActivity = "com/tovanry/Dovetide/AppActivity";

engine::HostBridge& bridge() { return engine::HostBridge::instance(); }
engine::Preferences& prefs() { return engine::Preferences::instance(); }

class HostActivityTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the activity is taken down
    // while the World still exists.
    testing_support::World world;
    HostActivity activity;
};

TEST_F(HostActivityTest, InstallWritesThePackageAndOffersEveryMethod) {
    HostSettings settings;
    settings.packageName = "org/example/Game";
    // The package name takes effect at install: it goes to Preferences and becomes the front part
    // of the class path, giving "org/example/Game" + "/AppActivity".
    activity.install(settings);
    EXPECT_EQ(prefs().getString("PackageNameKivo"), "org/example/Game");
    EXPECT_EQ(activity.className(), "org/example/Game/AppActivity");

    // Signatures are in JNI notation: "()V" takes nothing and returns nothing,
    // "(Ljava/lang/String;)V" takes one string, and "()Z" returns a boolean.
    struct Method {
        const char* name;
        const char* signature;
    };
    const Method onActivity[] = {
        {"showInterstitial", "()V"},
        {"ShowRewardedVideo", "()V"},
        {"sendLevelCompleteStatus", "(Ljava/lang/String;)V"},
        {"storeScreenName", "(Ljava/lang/String;)V"},
        {"RequestPermission", "()V"},
        {"isPermissionGiven", "()Z"},
        {"SaveImageToGallery", "(Ljava/lang/String;)V"},
        {"Open_Share_Sheet", "()V"},
        {"ShowLoadingDialog", "()V"},
        {"DismissLoadingDialog", "()V"},
    };
    for (const Method& m : onActivity) {
        EXPECT_TRUE(bridge().hasMethod("org/example/Game/AppActivity", m.name, m.signature)) << m.name;
        // The default path must not answer as well, or a caller using the wrong package would go
        // unnoticed.
        EXPECT_FALSE(bridge().hasMethod(kActivity, m.name, m.signature)) << m.name;
    }
    // The voice-over's path does not follow the package name.
    EXPECT_TRUE(bridge().hasMethod(kActivity, "StopTextToSpeech", "()V"));
    EXPECT_TRUE(bridge().hasMethod(kActivity, "PlayTextToSpeech", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(bridge().hasMethod("org/example/Game/AppActivity", "PlayTextToSpeech", "(Ljava/lang/String;)V"));
}

TEST_F(HostActivityTest, RecordsCallsInOrderWithEngineTimeAndArgument) {
    activity.install({});
    // Stepping first moves the clock on from where it started, so a record that ignored engine
    // time would not match t.
    world.step(3);
    const double t = world.time();
    EXPECT_TRUE(bridge().callStaticVoid(kActivity, "StopTextToSpeech", "()V"));
    EXPECT_TRUE(bridge().callStaticVoid(kActivity, "PlayTextToSpeech", "(Ljava/lang/String;)V", "Wash the hands"));
    // One more frame gives the third call a time other than t; the two calls before it share a
    // frame and so share a time.
    world.step();
    EXPECT_TRUE(bridge().callStaticVoid(kActivity, "storeScreenName", "(Ljava/lang/String;)V", "MainScreen"));

    // Comparing whole vectors checks order, time, method and argument together. A call without an
    // argument holds nullopt, which differs from an empty string.
    const std::vector<HostCall> expected = {
        {t, "StopTextToSpeech", std::nullopt},
        {t, "PlayTextToSpeech", "Wash the hands"},
        {world.time(), "storeScreenName", "MainScreen"},
    };
    EXPECT_EQ(activity.calls(), expected);
    EXPECT_EQ(activity.spokenTexts(), std::vector<std::string>{"Wash the hands"});
    ASSERT_EQ(activity.calls("storeScreenName").size(), 1u);
}

TEST_F(HostActivityTest, CallsOnAnotherPathOrSignatureDoNothing) {
    activity.install({});
    EXPECT_FALSE(bridge().callStaticVoid("/AppActivity", "showInterstitial", "()V"));
    // The method exists on this path, but with "()V". The bridge looks up path, name and signature
    // together, so one mismatch is enough to find nothing.
    EXPECT_FALSE(bridge().callStaticVoid(kActivity, "showInterstitial", "(Ljava/lang/String;)V", "x"));
    // False is also what a refused permission returns, so this line alone cannot tell the two
    // apart; the empty record below shows that the call never reached the activity.
    EXPECT_FALSE(bridge().callStaticBool("/AppActivity", "isPermissionGiven", "()Z"));
    EXPECT_TRUE(activity.calls().empty());
}

TEST_F(HostActivityTest, ListenerHearsEachCall) {
    activity.install({});
    std::vector<std::string> heard;
    // The "-" marks a missing argument, so the expected strings show whether the listener got one.
    activity.setListener([&](const HostCall& c) { heard.push_back(c.method + ":" + c.arg.value_or("-")); });
    bridge().callStaticVoid(kActivity, "showInterstitial", "()V");
    bridge().callStaticVoid(kActivity, "sendLevelCompleteStatus", "(Ljava/lang/String;)V", "Level_3");
    EXPECT_EQ(heard, (std::vector<std::string>{"showInterstitial:-", "sendLevelCompleteStatus:Level_3"}));
}

TEST_F(HostActivityTest, RewardArrivesAtTheStartOfTheFrameItFallsDue) {
    struct Case {
        // Seconds from the call to the reward. At 60 frames a second, 1.0 falls due in frame 60,
        // hence 59 frames without it; 0.5 falls due in frame 30, hence 29; and 0.0 in the very
        // next frame, hence none.
        double delay;
        int framesBefore;  // frames after the call in which the reward is still absent
    };
    for (const Case c : {Case{1.0, 59}, Case{0.5, 29}, Case{0.0, 0}}) {
        SCOPED_TRACE(c.delay);
        // The round before leaves AllowApplovin true, while this one must first see it false, so
        // the rounds cannot share their state.
        testing_support::World fresh;
        HostActivity a;
        HostSettings s;
        s.rewardDelay = c.delay;
        a.install(s);
        bridge().callStaticVoid(kActivity, "ShowRewardedVideo", "()V");
        // This holds for a delay of zero too: the reward is not granted inside the call but waits
        // for the next frame.
        EXPECT_TRUE(a.isRewardPending());
        world.step(c.framesBefore);
        EXPECT_FALSE(prefs().getBool("AllowApplovin"));
        // No update() call: the reward comes by itself.
        world.step();
        EXPECT_TRUE(prefs().getBool("AllowApplovin"));
        EXPECT_FALSE(a.isRewardPending());
    }
}

TEST_F(HostActivityTest, RewardThatNeverFinishes) {
    HostSettings s;
    // rewardDelay is optional, and an empty one means that the video never ends. That is different
    // from 0.0, which pays in the next frame.
    s.rewardDelay.reset();
    activity.install(s);
    bridge().callStaticVoid(kActivity, "ShowRewardedVideo", "()V");
    world.advance(30.0);
    // Even an explicit update after 30 seconds must neither grant the reward nor take the video's
    // overlay away.
    activity.update();
    EXPECT_FALSE(prefs().getBool("AllowApplovin"));
    EXPECT_EQ(activity.overlay(), "rewarded video");
}

TEST_F(HostActivityTest, UninstallDropsAPendingRewardAndTheMethods) {
    activity.install({});
    bridge().callStaticVoid(kActivity, "ShowRewardedVideo", "()V");
    activity.uninstall();
    // Time runs on after the uninstall, so that a reward still on a timer would get the chance to
    // arrive and be caught by the next check.
    world.advance(2.0);
    EXPECT_FALSE(prefs().getBool("AllowApplovin"));
    EXPECT_FALSE(bridge().callStaticVoid(kActivity, "showInterstitial", "()V"));
    // Uninstalling keeps the record. The one entry is ShowRewardedVideo; the call made afterwards
    // found no method and added nothing.
    EXPECT_EQ(activity.calls().size(), 1u);
}

TEST_F(HostActivityTest, DestroyedStandInLeavesNothingBehind) {
    {
        // The fixture's own activity is not installed in this test, so the methods can come from
        // this one alone. Leaving the block without uninstall() leaves the clean-up to the
        // destructor.
        HostActivity gone;
        gone.install({});
        bridge().callStaticVoid(kActivity, "ShowRewardedVideo", "()V");
    }
    world.advance(2.0);
    EXPECT_FALSE(bridge().hasMethod(kActivity, "showInterstitial", "()V"));
    EXPECT_FALSE(prefs().getBool("AllowApplovin"));
}

TEST_F(HostActivityTest, PermissionGivenOrRefused) {
    for (bool given : {true, false}) {
        HostSettings s;
        s.permissionGiven = given;
        // The second round installs again over the first without an uninstall between them, so the
        // newer settings have to replace the older ones.
        activity.install(s);
        bridge().callStaticVoid(kActivity, "RequestPermission", "()V");
        EXPECT_EQ(bridge().callStaticBool(kActivity, "isPermissionGiven", "()Z"), given);
    }
    // The loop ended with permission refused. The setter changes the answer at once, with no new
    // install or request.
    activity.setPermissionGiven(true);
    EXPECT_TRUE(bridge().callStaticBool(kActivity, "isPermissionGiven", "()Z"));
}

TEST_F(HostActivityTest, OverlayFollowsAdsAndLoadingDialog) {
    activity.install({});
    EXPECT_EQ(activity.overlay(), "");
    bridge().callStaticVoid(kActivity, "ShowLoadingDialog", "()V");
    EXPECT_EQ(activity.overlay(), "loading");
    // The dialog is dismissed before the ad starts, so the next check sees one overlay and does
    // not depend on which of two would win.
    bridge().callStaticVoid(kActivity, "DismissLoadingDialog", "()V");
    bridge().callStaticVoid(kActivity, "showInterstitial", "()V");
    EXPECT_EQ(activity.overlay(), "interstitial");
    world.advance(2.5);
    // This overlay is switched on by a preference rather than by a bridge call, and it is looked
    // for after update().
    prefs().setBool("rectads", true);
    activity.update();
    EXPECT_EQ(activity.overlay(), "rectads");
}

// Gives the gallery tests an activity that saves under the World's writable path, and one real
// picture to save. The fixture does not create the gallery folder itself.
class GalleryTest : public HostActivityTest {
protected:
    void SetUp() override {
        gallery = world.writablePath() + "gallery";
        HostSettings s;
        s.galleryDir = gallery;
        activity.install(s);
        picture = world.writablePath() + "DovetideGame.png";
        // Two by two pixels of four bytes make the 16 bytes passed here. Encoding a real PNG
        // matters because the activity turns away files that it cannot read as pictures.
        ASSERT_TRUE(engine::Image(2, 2, std::vector<std::uint8_t>(16, 255), true).savePng(picture));
    }
    std::string gallery;
    std::string picture;
};

TEST_F(GalleryTest, CopiesThePictureAfterStrippingTheLeadingSlash) {
    bridge().callStaticVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", "/" + picture);
    // Saving the same picture twice must not overwrite the first copy: the second gets "-1" before
    // its extension, so DovetideGame.png becomes DovetideGame-1.png.
    bridge().callStaticVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", "/" + picture);
    const std::vector<std::string> expected = {gallery + "/DovetideGame.png", gallery + "/DovetideGame-1.png"};
    ASSERT_EQ(activity.savedPictures(), expected);
    auto copy = engine::Image::load(expected[1]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 2);
    // The record keeps the argument exactly as the caller sent it; the slash is dropped just for
    // finding the file.
    EXPECT_EQ(activity.calls("SaveImageToGallery").at(0).arg, "/" + picture);
}

TEST_F(GalleryTest, RefusesWhatIsNotAPicture) {
    // The name ends in .png though the content is plain text, so a check of the extension would
    // let it through.
    const std::string text = world.writablePath() + "notes.png";
    ASSERT_TRUE(std::filesystem::path(text).has_filename());
    {
        std::FILE* f = std::fopen(text.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("not a png", f);
        std::fclose(f);
    }
    // The capture has to start before the calls, since it is what gathers their warnings.
    testing_support::LogCapture log;
    bridge().callStaticVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", "/" + text);
    bridge().callStaticVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", "/" + picture + ".missing");
    EXPECT_TRUE(activity.savedPictures().empty());
    EXPECT_FALSE(std::filesystem::exists(gallery + "/notes.png"));
    // A refused call is still a call, so both are recorded although nothing was saved.
    EXPECT_EQ(activity.calls().size(), 2u);
    // The refusal is said, once for each picture.
    const std::vector<std::string> warnings = log.warnings();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("not a readable picture") != w.npos; }),
              2);
}

TEST(HostPreferences, StoresScalarsAsSuchAndArraysAsJsonText) {
    testing_support::World world;
    std::string error;
    ASSERT_TRUE(host::applyHostPreferences(R"({
        "scaleRate": 0.85, "banner_pos_top": true, "count": 3,
        "moreapps_colorCode": "#0d47a1",
        "moreapp_name": ["Alpha", "Beta \"B\""],
        "extra": {"a": [1, 2]}
    })",
                                           &error))
        << error;
    EXPECT_FLOAT_EQ(prefs().getFloat("scaleRate"), 0.85f);
    EXPECT_TRUE(prefs().getBool("banner_pos_top"));
    EXPECT_EQ(prefs().getInt("count"), 3);
    EXPECT_EQ(prefs().getString("moreapps_colorCode"), "#0d47a1");
    // Arrays and objects are written out again as compact JSON: the blank after the comma is gone,
    // while the quotes inside "Beta" stay escaped, so the text can be parsed again.
    EXPECT_EQ(prefs().getString("moreapp_name"), R"(["Alpha","Beta \"B\""])");
    EXPECT_EQ(prefs().getString("extra"), R"({"a":[1,2]})");
}

TEST(HostPreferences, BadInputWritesNothingAndSaysWhy) {
    testing_support::World world;
    struct Case {
        std::string text;
        const char* why;
    };
    // In the cases that open with a valid "a", that key stands before the fault. Storing values
    // while still reading would leave it behind, so the has("a") check below shows that the whole
    // text is judged first. The very deep nesting must end in an error message, not in an
    // exhausted stack.
    for (const Case& c :
         {Case{"{\"a\": true,", "not JSON"}, Case{"[1, 2]", "JSON object"},
          Case{"{\"a\": true, \"b\": " + testing_support::nestedArrays(100000) + "}", "nested deeper"},
          Case{"{\"a\": true, \"b\": " + testing_support::nestedArrays(1000000) + "}", "nested deeper"},
          Case{"{\"a\": true, \"b\": " + testing_support::nestedObjects(100000) + "}", "nested deeper"}}) {
        std::string error;
        EXPECT_FALSE(host::applyHostPreferences(c.text, &error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_FALSE(prefs().has("a"));
    }
    std::string error;
    EXPECT_FALSE(host::loadHostPreferences(world.writablePath() + "none.json", &error));
    EXPECT_NE(error.find("none.json"), std::string::npos);
}

TEST(HostPreferences, AValueNoPreferenceCanHoldCostsOnlyItsKey) {
    testing_support::World world;
    testing_support::LogCapture log;
    std::string error;
    // 1e999 overflows a double, while 1e39 fits a double but not a float, whose limit is about
    // 3.4e38. "long" is one byte over the cap. The string in "longList" is exactly at the cap, but
    // its brackets and quotes add four bytes to the stored text. "atTheCap" fits exactly and
    // stays.
    const bool applied =
        host::applyHostPreferences(R"({"a": true, "n": null, "nan": NaN, "inf": -Infinity,
        "big": 1e999, "beyondFloat": 1e39, "list": ["x", NaN], "count": 3, "scaleRate": 0.5,
        "long": ")" + std::string(host::kMaxHostValueBytes + 1, 'N') +
                                       R"(", "longList": [")" + std::string(host::kMaxHostValueBytes, 'L') + R"("],
        "atTheCap": ")" + std::string(host::kMaxHostValueBytes, 'k') +
                                       R"("})",
                                   &error);
    const std::vector<std::string> warnings = log.warnings();
    ASSERT_TRUE(applied) << error;
    EXPECT_TRUE(prefs().getBool("a"));
    EXPECT_EQ(prefs().getInt("count"), 3);
    EXPECT_FLOAT_EQ(prefs().getFloat("scaleRate"), 0.5f);
    EXPECT_EQ(prefs().getString("atTheCap").size(), host::kMaxHostValueBytes);
    // One NaN costs "list" as a whole; it is not stored with the bad element left out.
    for (const char* gone : {"n", "nan", "inf", "big", "beyondFloat", "list", "long", "longList"}) {
        EXPECT_FALSE(prefs().has(gone)) << gone;
    }
    // Eight dropped keys share a single warning. It names some and counts the rest, so "and 3
    // more" leaves five named, and a large broken file cannot flood the log.
    ASSERT_EQ(warnings.size(), 1u);
    for (const char* named : {"\"n\"", "\"nan\"", "\"big\"", "and 3 more"}) {
        EXPECT_NE(warnings[0].find(named), std::string::npos) << warnings[0];
    }
}

}  // namespace
