#pragma once
// A JVM in this process with the Java stand-in of the host activity on its
// class path and JNI checking on; the host bridge goes through JNI. Each test
// starts from a fresh stand-in, and fails when the VM reported JNI misuse or
// an exception is left pending.

#include <gtest/gtest.h>
#include <jni.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/jni/JniSupport.h"
#include "support/LogCapture.h"
#include "support/World.h"

namespace jni_test {

constexpr const char* kActivity = "com/tovanry/Dovetide/AppActivity";
constexpr const char* kPreferences = "com/tovanry/Dovetide/HostPreferences";

struct JavaCall {
    std::string method;
    std::optional<std::string> arg;
    bool operator==(const JavaCall&) const = default;
};
void PrintTo(const JavaCall& call, std::ostream* out);

// Static methods of the stand-in's classes, called straight through JNI.
class StandIn {
public:
    explicit StandIn(JNIEnv* env) : env_(env) {}

    void reset();
    // The calls the activity recorded since the last take.
    std::vector<JavaCall> takeCalls();
    void throwFrom(const std::string& method);
    void setPermissionGiven(bool given);
    std::string lastArgumentCodePoints();
    int lastArgumentLength();
    std::string lastThreadName();
    int threadsNamed(const std::string& name);

    // The host's preferences store: "Boolean true", "none".
    std::string describe(const std::string& key);
    void putBoolean(const std::string& key, bool value);
    void putString(const std::string& key, const std::string& value);
    void putLong(const std::string& key, long long value);
    void putRepeated(const std::string& key, char16_t c, int count);
    void setFailing(bool failing);
    int flushCount();

    // A class loader over the classes in `path` (a jar or a folder), as a global reference; release with
    // DeleteGlobalRef.
    jobject openLoader(const std::string& path);

private:
    template <class... A>
    void callVoid(const char* type, const char* name, const char* signature, A... args);
    template <class... A>
    std::string callString(const char* type, const char* name, const char* signature, A... args);
    template <class... A>
    int callInt(const char* type, const char* name, const char* signature, A... args);
    engine::jni::LocalRef<jstring> text(const std::string& s) { return engine::jni::newString(env_, s); }

    JNIEnv* env_;
};

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The JNI complaints the VM printed since the last call (and forgets them).
    std::vector<std::string> takeComplaints();

    testing_support::World world;
    testing_support::LogCapture log;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::optional<StandIn> standIn;
};

}  // namespace jni_test
