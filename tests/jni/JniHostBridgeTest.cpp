/*
 * Drives HostBridge through real JNI into a Java activity that records what it receives. A call
 * goes from the bridge to JniHostBridge, which looks up the class and method, converts the text,
 * and makes the call; the test then reads the outcome back through standIn. Failures on the way
 * must end as a log warning, with no Java exception left pending. The fixture's log, env and
 * record are shared by the steps of a test, so takeCalls is used to empty the record between
 * checks.
 */
#include <gmock/gmock.h>

#include <thread>

#include "JvmTest.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/jni/JniHostBridge.h"
#include "services/TextToSpeechController.h"

namespace jni_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

engine::HostBridge& bridge() { return engine::HostBridge::instance(); }

// JNI signatures list the parameters in brackets and then the result: V is void, Z is boolean, and
// an object type is written as L, its path and a semicolon.
constexpr const char* kVoid = "()V";
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kBool = "()Z";

using HostBridgeOverJni = JvmTest;

TEST_F(HostBridgeOverJni, EveryMethodOfTheActivityIsFoundAndCalledWithItsSignature) {
    struct Method {
        const char* name;
        const char* signature;
    };
    const Method methods[] = {
        {"showInterstitial", kVoid},     {"ShowRewardedVideo", kVoid}, {"sendLevelCompleteStatus", kString},
        {"storeScreenName", kString},    {"RequestPermission", kVoid}, {"isPermissionGiven", kBool},
        {"SaveImageToGallery", kString}, {"Open_Share_Sheet", kVoid},  {"StopTextToSpeech", kVoid},
        {"PlayTextToSpeech", kString},   {"ShowLoadingDialog", kVoid}, {"DismissLoadingDialog", kVoid},
    };
    for (const Method& m : methods) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(bridge().hasMethod(kActivity, m.name, m.signature));
        const std::string sig = m.signature;
        // Stays empty for methods without a parameter, so the comparison below also proves that
        // Java received no text for them.
        std::optional<std::string> arg;
        if (sig == kBool) {
            EXPECT_TRUE(bridge().callStaticBool(kActivity, m.name, m.signature));
        } else if (sig == kString) {
            arg = std::string("arg of ") + m.name;
            EXPECT_TRUE(bridge().callStaticVoid(kActivity, m.name, m.signature, *arg));
        } else {
            EXPECT_TRUE(bridge().callStaticVoid(kActivity, m.name, m.signature));
        }
        // Taking the calls empties the record, so each round sees its own call and nothing from
        // the round before.
        EXPECT_THAT(standIn->takeCalls(), ElementsAre(JavaCall{m.name, arg}));
    }
    EXPECT_THAT(log.warnings(), IsEmpty());
}

TEST_F(HostBridgeOverJni, TheBoolMethodReturnsJavasAnswer) {
    // Both answers are tried because false is also what a failed call returns. Only the true case
    // proves that Java's result was really read.
    for (bool given : {false, true}) {
        standIn->setPermissionGiven(given);
        EXPECT_EQ(bridge().callStaticBool(kActivity, "isPermissionGiven", kBool), given);
    }
}

TEST_F(HostBridgeOverJni, StringsArriveInJavaWithEveryCodePoint) {
    struct Case {
        const char* what;
        std::string utf8;
        const char* codePoints;  // as Java counts them
        int utf16Length;
    };
    // Code points and UTF-16 units are checked separately because they differ outside the basic
    // plane: "Hi", a space, the emoji and "!" are 5 code points but 6 units, as the emoji takes
    // two. The NUL case passes its length of 3 explicitly, since a plain literal would end at the
    // first zero byte.
    const Case cases[] = {
        {"ascii", "MainScreen", "4D 61 69 6E 53 63 72 65 65 6E", 10},
        {"empty", "", "", 0},
        {"latin letters", "Zw\u00f6lf \u00c4pfel", "5A 77 F6 6C 66 20 C4 70 66 65 6C", 11},
        {"devanagari", "\u0928\u092e\u0938\u094d\u0924\u0947", "928 92E 938 94D 924 947", 6},
        // Four UTF-8 bytes, two UTF-16 units: the one NewStringUTF gets wrong.
        {"emoji", "\U0001F600", "1F600", 2},
        {"emoji in a card text", "Hi \U0001F389!", "48 69 20 1F389 21", 6},
        {"embedded NUL", std::string("a\0b", 3), "61 0 62", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(bridge().callStaticVoid(kActivity, "PlayTextToSpeech", kString, c.utf8));
        EXPECT_EQ(standIn->lastArgumentCodePoints(), c.codePoints);
        EXPECT_EQ(standIn->lastArgumentLength(), c.utf16Length);
        // And back out of Java unchanged.
        EXPECT_THAT(standIn->takeCalls(), ElementsAre(JavaCall{"PlayTextToSpeech", c.utf8}));
    }
}

TEST_F(HostBridgeOverJni, MalformedUtf8ArrivesAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* codePoints;
    };
    // Each malformed sequence becomes one replacement character, not one per byte: the three bytes
    // left of the emoji give a single FFFD. The two encoded surrogates are D83D and DE00, which
    // would be 1F600 if joined, yet they must not be. The overlong case is split into two literals
    // because a hex escape would otherwise take the "b" as another digit.
    const Case cases[] = {
        {"cut-off emoji", "a\xF0\x9F\x98", "61 FFFD"},
        {"overlong slash",
         "\xC0\xAF"
         "b",
         "FFFD 62"},
        // What modified UTF-8 makes of an emoji: two encoded surrogates.
        {"encoded surrogates", "\xED\xA0\xBD\xED\xB8\x80", "FFFD FFFD"},
        {"stray continuation byte", "x\x80y", "78 FFFD 79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(bridge().callStaticVoid(kActivity, "sendLevelCompleteStatus", kString, c.bytes));
        EXPECT_EQ(standIn->lastArgumentCodePoints(), c.codePoints);
    }
}

TEST_F(HostBridgeOverJni, WhatIsNotThereDoesNothingWithOneWarningEach) {
    struct Miss {
        const char* what;
        const char* classPath;
        const char* name;
        const char* signature;
        const char* warning;
    };
    // The two "not a class path" cases are refused for the shape of the path, while the others get
    // as far as a lookup. JNI matches the name together with the full signature, result type
    // included, so a method that exists with another signature counts as absent.
    const Miss misses[] = {
        {"missing class", "com/nowhere/AppActivity", "showInterstitial", kVoid, "class not found"},
        // An empty "PackageNameKivo" gives this path.
        {"empty package", "/AppActivity", "showInterstitial", kVoid, "not a class path"},
        {"dotted class path", "com.tovanry.Dovetide.AppActivity", "showInterstitial", kVoid, "not a class path"},
        {"missing method", kActivity, "showInterstitialAd", kVoid, "no host method"},
        {"wrong signature", kActivity, "showInterstitial", kString, "no host method"},
        {"method only with another signature", "com/tovanry/Lacking/AppActivity", "showInterstitial", kVoid,
         "no host method"},
        {"call that disagrees with the signature", kActivity, "isPermissionGiven", kVoid, "no host method"},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.what);
        // Several cases share a method or a warning text, so the once-set is cleared to let each
        // case warn again.
        engine::log::resetOnce();
        // The captured list keeps growing over the cases. Its length is noted here so that only
        // the entries added by this case are counted.
        const std::size_t before = log.warnings().size();
        EXPECT_FALSE(bridge().hasMethod(m.classPath, m.name, m.signature));
        const std::string sig = m.signature;
        // With the hasMethod query above, this makes four failed lookups, and together they may
        // add only one warning.
        for (int i = 0; i < 3; ++i) {
            if (sig == kString) {
                EXPECT_FALSE(bridge().callStaticVoid(m.classPath, m.name, m.signature, "x"));
            } else {
                EXPECT_FALSE(bridge().callStaticVoid(m.classPath, m.name, m.signature));
            }
        }
        // A failed JNI class or method lookup leaves a Java exception pending, and most JNI
        // functions must not be called until it is cleared.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_THAT(standIn->takeCalls(), IsEmpty());
        const auto warnings = log.warnings();
        ASSERT_THAT(std::vector<std::string>(warnings.begin() + static_cast<long>(before), warnings.end()), SizeIs(1));
        EXPECT_THAT(warnings.back(), HasSubstr(m.warning));
    }
}

TEST_F(HostBridgeOverJni, ACallOfTheWrongKindIsRefusedBeforeJava) {
    // The signature exists, but the call would read a result Java never gives.
    EXPECT_FALSE(bridge().callStaticVoid(kActivity, "isPermissionGiven", kBool));
    EXPECT_FALSE(bridge().callStaticBool(kActivity, "showInterstitial", kVoid));
    EXPECT_FALSE(bridge().callStaticVoid(kActivity, "storeScreenName", kString));
    EXPECT_THAT(standIn->takeCalls(), IsEmpty());
    EXPECT_THAT(log.warnings(), SizeIs(3));
    EXPECT_THAT(log.warnings().front(), HasSubstr("disagree"));
}

TEST_F(HostBridgeOverJni, AnExceptionTheHostThrowsIsClearedAndLogged) {
    standIn->throwFrom("storeScreenName");
    // The answer is true although Java threw: it says that the call was made, not that the method
    // succeeded.
    EXPECT_TRUE(bridge().callStaticVoid(kActivity, "storeScreenName", kString, "MainScreen"));
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_THAT(log.warnings(), SizeIs(1));
    EXPECT_THAT(log.warnings()[0], HasSubstr("storeScreenName threw java.lang.IllegalStateException"));
    // The next call goes through as if nothing happened.
    EXPECT_TRUE(bridge().callStaticVoid(kActivity, "showInterstitial", kVoid));
    // The throwing call is in the record too, which shows that it reached Java before it failed.
    EXPECT_THAT(standIn->takeCalls(),
                ElementsAre(JavaCall{"storeScreenName", "MainScreen"}, JavaCall{"showInterstitial", std::nullopt}));

    // A throwing bool method answers false.
    standIn->throwFrom("isPermissionGiven");
    EXPECT_FALSE(bridge().callStaticBool(kActivity, "isPermissionGiven", kBool));
    EXPECT_FALSE(env->ExceptionCheck());
    // The count covers the whole test: one warning for each of the two methods that threw.
    EXPECT_THAT(log.warnings(), SizeIs(2));
}

TEST_F(HostBridgeOverJni, AnExceptionSomeoneElseLeftPendingIsClearedBeforeTheCall) {
    engine::jni::LocalRef<jclass> error(env, env->FindClass("java/lang/IllegalArgumentException"));
    // Puts the thread into the state that other native code leaves behind when it ignores an
    // exception. The bridge has to clear it before its own lookups, as those are not allowed while
    // one is pending.
    env->ThrowNew(error.get(), "left over");
    EXPECT_TRUE(bridge().callStaticVoid(kActivity, "showInterstitial", kVoid));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THAT(standIn->takeCalls(), ElementsAre(JavaCall{"showInterstitial", std::nullopt}));
    ASSERT_THAT(log.warnings(), SizeIs(1));
    EXPECT_THAT(log.warnings()[0], HasSubstr("left pending before"));
    // The exception's own message has to be in the warning, since clearing it removes the only
    // other trace of its cause.
    EXPECT_THAT(log.warnings()[0], HasSubstr("left over"));
}

TEST_F(HostBridgeOverJni, TheVoiceOverStopsThenSpeaksEachText) {
    // The language is not part of what Java receives: PlayTextToSpeech takes a single string, and
    // the record shows the text alone.
    TextToSpeechController::text_To_Speech("Tie the rakhi", "en-us");
    TextToSpeechController::text_To_Speech("Well done \U0001F44F", "en-us");
    EXPECT_THAT(
        standIn->takeCalls(),
        ElementsAre(JavaCall{"StopTextToSpeech", std::nullopt}, JavaCall{"PlayTextToSpeech", "Tie the rakhi"},
                    JavaCall{"StopTextToSpeech", std::nullopt}, JavaCall{"PlayTextToSpeech", "Well done \U0001F44F"}));
}

TEST_F(HostBridgeOverJni, ManyCallsAndFailedLookupsKeepTheLocalReferenceTableFlat) {
    standIn->throwFrom("sendLevelCompleteStatus");
    // The rounds mix successful calls, a query, a missing class, a missing method and a method set
    // to throw, so that the early exits are covered as well. Leaking one reference per round would
    // leave 3000 behind, as this thread does not return to Java to release them.
    for (int frame = 0; frame < 3000; ++frame) {
        bridge().callStaticVoid(kActivity, "storeScreenName", kString, "PanchmasiView \U0001F600");
        bridge().callStaticVoid(kActivity, "sendLevelCompleteStatus", kString, "BackBtn");
        bridge().callStaticBool(kActivity, "isPermissionGiven", kBool);
        bridge().hasMethod(kActivity, "isPermissionGiven", kBool);
        bridge().callStaticVoid("com/nowhere/AppActivity", "showInterstitial", kVoid);
        bridge().callStaticVoid(kActivity, "missing", kVoid);
        // Emptied at rounds 0, 500 and so on up to 2500, so the Java record does not grow through
        // the whole run.
        if (frame % 500 == 0) {
            standIn->takeCalls();
        }
    }
    // The VM's JNI checks report a table that grows past its capacity (see TearDown).
}

TEST_F(HostBridgeOverJni, TheLeakCheckSeesALeak) {
    // The check the test above relies on: local references left behind are reported.
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    for (int i = 0; i < 200; ++i) {
        env->NewStringUTF("leaked");
    }
    // Popping the frame releases all 200 strings at once, so the leak does not last beyond this
    // test.
    env->PopLocalFrame(nullptr);
    EXPECT_THAT(takeComplaints(), ::testing::Contains(HasSubstr("JNI local refs")));
}

TEST_F(HostBridgeOverJni, AThreadTheVmDoesNotKnowIsAttachedOnceAndDetachedWhenItEnds) {
    // Starts at -1, a value no count can have, so a thread body that never got this far cannot
    // pass for a result.
    int duringCalls = -1;
    std::thread engineThread([&] {
        for (int i = 0; i < 5; ++i) {
            bridge().callStaticVoid(kActivity, "storeScreenName", kString, "MainScreen");
        }
        // A JNIEnv is valid only on its own thread, so this thread needs a StandIn built on its
        // own environment instead of the fixture's.
        StandIn fromThread(engine::jni::currentEnv(vm));
        duringCalls = fromThread.threadsNamed("dovetide-engine");
        EXPECT_EQ(fromThread.lastThreadName(), "dovetide-engine");
    });
    // The join comes before both checks: it makes duringCalls safe to read, and it ensures that
    // the thread has ended, which is when it detaches from the VM.
    engineThread.join();
    EXPECT_EQ(duringCalls, 1);
    EXPECT_EQ(standIn->threadsNamed("dovetide-engine"), 0);
    EXPECT_THAT(standIn->takeCalls(), SizeIs(5));
}

TEST_F(HostBridgeOverJni, AClassLoaderFindsTheAppsClassesThatFindClassCannot) {
    constexpr const char* kHidden = "com/tovanry/Hidden/AppActivity";
    // Without the loader the class cannot be found. This shows that the success below is due to
    // the loader, and that the earlier failure is not carried over to the new backend.
    EXPECT_FALSE(bridge().callStaticVoid(kHidden, "showInterstitial", kVoid));

    jobject loader = standIn->openLoader(DOVETIDE_STANDIN_HIDDEN_CLASSES);
    ASSERT_NE(loader, nullptr);
    bridge().useBackend(std::make_unique<engine::jni::JniHostBridge>(vm, loader));
    // From a thread attached by native code too, as the engine thread on a phone.
    std::thread engineThread([] {
        // The thread matters because FindClass on a natively attached thread has no app code on
        // its stack and falls back to the system class loader.
        EXPECT_TRUE(bridge().callStaticVoid(kHidden, "showInterstitial", kVoid));
        // The ordinary activity must stay reachable through the new loader as well, not just the
        // hidden one.
        EXPECT_TRUE(bridge().callStaticVoid(kActivity, "showInterstitial", kVoid));
    });
    engineThread.join();
    EXPECT_THAT(standIn->takeCalls(), ElementsAre(JavaCall{"Hidden.showInterstitial", std::nullopt},
                                                  JavaCall{"showInterstitial", std::nullopt}));
    // The backend goes first, because it was built with the loader whose global reference is
    // deleted next.
    bridge().useBackend(nullptr);
    env->DeleteGlobalRef(loader);
}

}  // namespace
}  // namespace jni_test
