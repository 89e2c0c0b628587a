/*
 * Exercises HostBridge, a table of callables looked up by class path, method name and signature
 * together. The fixture registers three methods that note their calls in a list, and the tests
 * compare that list with the returned values to tell a call that ran from one that found nothing.
 * The bridge is a shared instance and the registered lambdas point to the fixture, so they must
 * not be called once a test has ended.
 */
#include "PlatformTest.h"

namespace platform_test {
namespace {

using engine::HostBridge;

constexpr const char* kActivity = "com/tovanry/Dovetide/AppActivity";
// Signatures in JNI notation: arguments in brackets, then the result, where V is void and Z is
// boolean.
constexpr const char* kVoid = "()V";
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kBool = "()Z";

class HostBridgeTest : public PlatformTest {
protected:
    HostBridge& bridge = HostBridge::instance();
    std::vector<std::string> calls;

    void SetUp() override {
        PlatformTest::SetUp();
        bridge.registerMethod(kActivity, "showInterstitial", kVoid, [this] { calls.push_back("showInterstitial"); });
        bridge.registerMethod(kActivity, "storeScreenName", kString,
                              [this](const std::string& name) { calls.push_back("storeScreenName " + name); });
        // Answers true, so that in the tests which keep it a false from callStaticBool can only
        // mean that no method was found.
        bridge.registerMethod(kActivity, "isPermissionGiven", kBool, [this] {
            calls.push_back("isPermissionGiven");
            return true;
        });
    }
};

TEST_F(HostBridgeTest, RegisteredMethodsAreCalledByTheirShape) {
    EXPECT_TRUE(bridge.callStaticVoid(kActivity, "showInterstitial", kVoid));
    EXPECT_TRUE(bridge.callStaticVoid(kActivity, "storeScreenName", kString, "HomeScene"));
    EXPECT_TRUE(bridge.callStaticBool(kActivity, "isPermissionGiven", kBool));
    EXPECT_EQ(calls, (std::vector<std::string>{"showInterstitial", "storeScreenName HomeScene", "isPermissionGiven"}));
}

TEST_F(HostBridgeTest, AnythingNotRegisteredDoesNothing) {
    struct Miss {
        const char* what;
        const char* classPath;
        const char* name;
        const char* signature;
    };
    // Each row changes one part of a registered key and leaves the other two as they were, so one
    // wrong part is enough to miss. Names are matched with their case.
    const Miss misses[] = {
        {"other class", "org/other/AppActivity", "showInterstitial", kVoid},
        {"other name", kActivity, "ShowInterstitial", kVoid},
        {"string signature for a plain method", kActivity, "showInterstitial", kString},
        {"bool signature for a plain method", kActivity, "showInterstitial", kBool},
        {"plain signature for a string method", kActivity, "storeScreenName", kVoid},
        {"void signature for a bool method", kActivity, "isPermissionGiven", "()V"},
        {"empty signature", kActivity, "showInterstitial", ""},
    };
    for (const auto& m : misses) {
        SCOPED_TRACE(m.what);
        // Every form of call is tried on each row, so a miss cannot turn into a hit through
        // another entry point.
        EXPECT_FALSE(bridge.hasMethod(m.classPath, m.name, m.signature));
        EXPECT_FALSE(bridge.callStaticVoid(m.classPath, m.name, m.signature));
        EXPECT_FALSE(bridge.callStaticVoid(m.classPath, m.name, m.signature, "arg"));
        EXPECT_FALSE(bridge.callStaticBool(m.classPath, m.name, m.signature));
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostBridgeTest, CallOfTheWrongKindUnderTheRightKeyDoesNothing) {
    // Here the key is registered, but the call is of another kind than the stored callable. The
    // key alone is not enough: the method is not run and the caller gets false.
    EXPECT_FALSE(bridge.callStaticVoid(kActivity, "storeScreenName", kString)) << "string method without its string";
    EXPECT_FALSE(bridge.callStaticVoid(kActivity, "showInterstitial", kVoid, "extra"));
    EXPECT_FALSE(bridge.callStaticBool(kActivity, "showInterstitial", kVoid));
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostBridgeTest, BoolMethodsAnswerWithTheirOwnResult) {
    bool granted = false;
    // Captured by reference, so the answer is read at each call and not fixed at registration.
    bridge.registerMethod(kActivity, "isPermissionGiven", kBool, [&granted] { return granted; });
    EXPECT_FALSE(bridge.callStaticBool(kActivity, "isPermissionGiven", kBool));
    granted = true;
    // The false before this could also have come from a missing method. Only the change to true
    // shows that the lambda's own result is passed on.
    EXPECT_TRUE(bridge.callStaticBool(kActivity, "isPermissionGiven", kBool));
    EXPECT_TRUE(calls.empty()) << "registering again replaced the first method";
}

TEST_F(HostBridgeTest, ClearAndUnregisterForgetMethods) {
    // Removes this one key. The next check shows that other methods of the same class stay until
    // clear().
    bridge.unregisterMethod(kActivity, "showInterstitial", kVoid);
    EXPECT_FALSE(bridge.callStaticVoid(kActivity, "showInterstitial", kVoid));
    EXPECT_TRUE(bridge.hasMethod(kActivity, "storeScreenName", kString));
    bridge.clear();
    EXPECT_FALSE(bridge.hasMethod(kActivity, "storeScreenName", kString));
    EXPECT_FALSE(bridge.callStaticBool(kActivity, "isPermissionGiven", kBool));
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostBridgeTest, AMethodMayChangeTheRegistryWhileItRuns) {
    bridge.registerMethod(kActivity, "StopTextToSpeech", kVoid, [this] {
        // Clears the table that holds the running lambda, which then still uses its captured
        // pointer. The bridge must keep the callable alive until it returns, not run it straight
        // from the entry being erased.
        bridge.clear();
        calls.push_back("stopped");
    });
    // Still true: the call did run, even though its entry was gone by the time it returned.
    EXPECT_TRUE(bridge.callStaticVoid(kActivity, "StopTextToSpeech", kVoid));
    EXPECT_EQ(calls, std::vector<std::string>{"stopped"});
    EXPECT_FALSE(bridge.hasMethod(kActivity, "showInterstitial", kVoid));
}

}  // namespace
}  // namespace platform_test
