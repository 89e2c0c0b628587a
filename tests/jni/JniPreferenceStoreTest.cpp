#include <gmock/gmock.h>

#include <cmath>

#include "JvmTest.h"
#include "app/GameApplication.h"
#include "app/HostPreferenceKeys.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/jni/JniPreferenceStore.h"
#include "engine/scene/Node.h"

namespace jni_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

engine::Preferences& prefs() { return engine::Preferences::instance(); }

class PreferencesOverJni : public JvmTest {
protected:
    void SetUp() override {
        // Has to come first: it starts the VM and sets `vm`, which share() passes to the new
        // store.
        JvmTest::SetUp();
        share(kPreferences);
    }
    void share(const char* classPath) {
        prefs().shareWithHost(
            std::make_unique<engine::jni::JniPreferenceStore>(vm, classPath, hostSharedPreferenceKeys()));
    }
};

TEST_F(PreferencesOverJni, TheHostsWritesAndTheGamesMeetInOneStore) {
    // The activity finishes a rewarded video; the game's next read sees it.
    EXPECT_FALSE(prefs().getBool("AllowApplovin"));
    // Goes straight into Java, past the preferences, so a result remembered from the read above
    // would show up here as a stale false.
    standIn->putBoolean("AllowApplovin", true);
    EXPECT_TRUE(prefs().getBool("AllowApplovin"));
    // The game resets it once seen; the activity reads what the game wrote.
    prefs().setBool("AllowApplovin", false);
    prefs().flush();
    EXPECT_EQ(standIn->describe("AllowApplovin"), "Boolean false");
    EXPECT_EQ(standIn->flushCount(), 1);
}

TEST_F(PreferencesOverJni, EachKindKeepsItsJavaTypeAndReadsBack) {
    prefs().setBool("rectads", true);
    prefs().setInt("isOpenAdmoreapp", 7);
    prefs().setFloat("scaleRate", 0.85f);
    prefs().setDouble("banner_pos_top", 0.25);
    // U+1F380 takes four bytes in UTF-8 but six in JNI's modified UTF-8, so the text comes through
    // intact only if the two are converted properly.
    prefs().setString("CLASSNAME", "Panchmasi \U0001F380 \u0928");
    EXPECT_EQ(standIn->describe("rectads"), "Boolean true");
    EXPECT_EQ(standIn->describe("isOpenAdmoreapp"), "Integer 7");
    // Widened to a double on the way, 0.85f would print as 0.8500000238418579.
    EXPECT_EQ(standIn->describe("scaleRate"), "Float 0.85");
    EXPECT_EQ(standIn->describe("banner_pos_top"), "Double 0.25");
    EXPECT_EQ(standIn->describe("CLASSNAME"), "String Panchmasi \U0001F380 \u0928");

    EXPECT_TRUE(prefs().getBool("rectads"));
    EXPECT_EQ(prefs().getInt("isOpenAdmoreapp"), 7);
    EXPECT_EQ(prefs().getFloat("scaleRate"), 0.85f);
    EXPECT_EQ(prefs().getDouble("banner_pos_top"), 0.25);
    EXPECT_EQ(prefs().getString("CLASSNAME"), "Panchmasi \U0001F380 \u0928");
    // The engine's own rules still apply: numbers convert, bool and string do not.
    EXPECT_EQ(prefs().getDouble("scaleRate"), static_cast<double>(0.85f));
    // This "none" is the caller's default; the one describe() gives further down means that Java
    // holds no entry.
    EXPECT_EQ(prefs().getString("rectads", "none"), "none");

    EXPECT_TRUE(prefs().has("CLASSNAME"));
    prefs().erase("CLASSNAME");
    EXPECT_FALSE(prefs().has("CLASSNAME"));
    EXPECT_EQ(standIn->describe("CLASSNAME"), "none");
    EXPECT_THAT(log.warnings(), IsEmpty());
}

TEST_F(PreferencesOverJni, KeysTheHostDoesNotShareStayWithTheGame) {
    prefs().setBool("soundOff", true);
    EXPECT_TRUE(prefs().getBool("soundOff"));
    // The read above would also pass if the value had gone to Java and back, so the Java side has
    // to be asked.
    EXPECT_EQ(standIn->describe("soundOff"), "none");
}

TEST_F(PreferencesOverJni, AStringTheHostWroteArrivesWithEveryCodePoint) {
    standIn->putString("moreapp_name", "[\"Caf\u00e9 \U0001F370\",\"\"]");
    EXPECT_EQ(prefs().getString("moreapp_name"), "[\"Caf\u00e9 \U0001F370\",\"\"]");
}

TEST_F(PreferencesOverJni, WhatTheGameCannotReadReadsAsUnsetWithOneWarning) {
    struct Case {
        const char* what;
        std::function<void(StandIn&)> write;
        // Passes a default that differs from the stored value: a long 5 that did get converted
        // would come back as 5.0f, not -1.0f.
        std::function<bool()> readsDefault;
        const char* warning;
    };
    const Case cases[] = {
        {"a Java long", [](StandIn& s) { s.putLong("scaleRate", 5); },
         [] { return prefs().getFloat("scaleRate", -1.0f) == -1.0f; }, "type the game does not read"},
        {"a string past the bound",
         [](StandIn& s) { s.putRepeated("moreapp_link", u'x', engine::jni::JniPreferenceStore::kMaxStringUnits + 1); },
         [] { return prefs().getString("moreapp_link", "unset") == "unset"; }, "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = log.warnings().size();
        c.write(*standIn);
        EXPECT_TRUE(c.readsDefault());
        // Reads a second time to show that the same bad value does not warn again.
        EXPECT_TRUE(c.readsDefault());
        EXPECT_FALSE(env->ExceptionCheck());
        ASSERT_EQ(log.warnings().size(), before + 1);
        EXPECT_THAT(log.warnings().back(), HasSubstr(c.warning));
    }
}

TEST_F(PreferencesOverJni, AStoreThatThrowsReadsAsUnsetAndFailsTheFlush) {
    // Stored as true while the store still works, so the false read below comes from the failure
    // and not from the value.
    standIn->putBoolean("banner_pos_top", true);
    standIn->setFailing(true);
    EXPECT_FALSE(prefs().getBool("banner_pos_top"));
    EXPECT_FALSE(prefs().flush());
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_THAT(log.warnings(), SizeIs(1));
    EXPECT_THAT(log.warnings()[0], HasSubstr("threw java.lang.IllegalStateException"));
}

TEST_F(PreferencesOverJni, AMissingPreferencesClassReadsAsUnsetWithOneWarning) {
    share("com/nowhere/Preferences");
    EXPECT_EQ(prefs().getString("PackageNameKivo", "fallback"), "fallback");
    prefs().setString("PackageNameKivo", "com/x");
    // The write is dropped, not kept on the game's side; the three calls together give one
    // warning.
    EXPECT_EQ(prefs().getString("PackageNameKivo", "fallback"), "fallback");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THAT(log.warnings(), SizeIs(1));
}

TEST_F(PreferencesOverJni, TheBannerAndRewardPollOverThousandsOfFramesLeavesNoReferenceBehind) {
    engine::Node* layer = engine::Node::create();
    layer->retain();
    standIn->putString("scaleRate", "not a float");  // a kind of value the poll skips, every frame
    for (int frame = 0; frame < 5000; ++frame) {
        GameApplication::GetBannerHeight(layer);
        ASSERT_FALSE(prefs().getBool("AllowApplovin")) << "frame " << frame;
        // Sets the banner flag late, so the poll runs 4001 frames without it and the last 999 with
        // it.
        if (frame == 4000) {
            standIn->putBoolean("banner_pos_top", true);
        }
    }
    EXPECT_EQ(layer->getAnchorPoint().y, 0.0f);
    standIn->putBoolean("AllowApplovin", true);
    EXPECT_TRUE(prefs().getBool("AllowApplovin"));
    layer->release();
    // TearDown fails on the VM's report of a local reference table past its capacity.
}

}  // namespace
}  // namespace jni_test
