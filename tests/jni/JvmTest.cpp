#include "JvmTest.h"

#include <gmock/gmock.h>

#include <memory>

#include "engine/platform/HostBridge.h"
#include "engine/platform/jni/JniHostBridge.h"
#include "java/JavaVm.h"

namespace jni_test {

using engine::jni::LocalRef;

// GoogleTest picks this up when a comparison of calls fails. A call without an argument prints as
// its bare name and one with an empty argument as name(""), so the two can be told apart.
void PrintTo(const JavaCall& call, std::ostream* out) {
    *out << call.method;
    if (call.arg) {
        *out << "(\"" << *call.arg << "\")";
    }
}

namespace {

// Fails the test on a missing method or a throw: the stand-in's own calls must work.
jmethodID lookUp(JNIEnv* env, LocalRef<jclass>& type, const char* className, const char* name, const char* signature) {
    // Handed back through `type` because the caller needs the class for the call itself, after
    // this function has returned.
    type = LocalRef<jclass>(env, env->FindClass(className));
    if (!type) {
        // A failed lookup leaves a Java exception pending, and most JNI functions must not be
        // called until it is cleared.
        env->ExceptionClear();
        ADD_FAILURE() << "no class " << className;
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(type.get(), name, signature);
    if (id == nullptr) {
        env->ExceptionClear();
        ADD_FAILURE() << "no method " << className << "." << name << " " << signature;
    }
    return id;
}

void checkThrown(JNIEnv* env, const char* name) {
    if (auto why = engine::jni::takeException(env)) {
        ADD_FAILURE() << name << " threw " << *why;
    }
}

}  // namespace

// These templates can be defined here instead of in the header because they are private and used
// by the members below alone.
template <class... A>
void StandIn::callVoid(const char* type, const char* name, const char* signature, A... args) {
    LocalRef<jclass> c;
    if (jmethodID id = lookUp(env_, c, type, name, signature)) {
        env_->CallStaticVoidMethod(c.get(), id, args...);
        checkThrown(env_, name);
    }
}

template <class... A>
std::string StandIn::callString(const char* type, const char* name, const char* signature, A... args) {
    LocalRef<jclass> c;
    jmethodID id = lookUp(env_, c, type, name, signature);
    if (id == nullptr) {
        return {};
    }
    LocalRef<jstring> s(env_, static_cast<jstring>(env_->CallStaticObjectMethod(c.get(), id, args...)));
    checkThrown(env_, name);
    return engine::jni::stringOf(env_, s.get());
}

template <class... A>
int StandIn::callInt(const char* type, const char* name, const char* signature, A... args) {
    LocalRef<jclass> c;
    jmethodID id = lookUp(env_, c, type, name, signature);
    if (id == nullptr) {
        // No length or count is negative, so a comparison in the test fails as well.
        return -1;
    }
    const jint n = env_->CallStaticIntMethod(c.get(), id, args...);
    checkThrown(env_, name);
    return n;
}

void StandIn::reset() { callVoid(kActivity, "reset", "()V"); }

std::vector<JavaCall> StandIn::takeCalls() {
    LocalRef<jclass> c;
    jmethodID id = lookUp(env_, c, kActivity, "takeCalls", "()[Ljava/lang/String;");
    if (id == nullptr) {
        return {};
    }
    LocalRef<jobjectArray> array(env_, static_cast<jobjectArray>(env_->CallStaticObjectMethod(c.get(), id)));
    checkThrown(env_, "takeCalls");
    std::vector<JavaCall> calls;
    const jsize size = array ? env_->GetArrayLength(array.get()) : 0;
    // Java returns one flat array of name and argument pairs: {"a", null, "b", "x"} becomes a call
    // of a without an argument and a call of b with "x". The bound i + 1 < size keeps the second
    // read of a pair inside the array.
    for (jsize i = 0; i + 1 < size; i += 2) {
        // Both references are dropped at the end of each round, so a long record does not fill the
        // local reference table.
        LocalRef<jstring> name(env_, static_cast<jstring>(env_->GetObjectArrayElement(array.get(), i)));
        LocalRef<jstring> arg(env_, static_cast<jstring>(env_->GetObjectArrayElement(array.get(), i + 1)));
        calls.push_back({engine::jni::stringOf(env_, name.get()),
                         arg ? std::optional<std::string>(engine::jni::stringOf(env_, arg.get())) : std::nullopt});
    }
    return calls;
}

void StandIn::throwFrom(const std::string& method) {
    // The temporary string reference lives until the end of the full expression, so it outlasts
    // the Java call.
    callVoid(kActivity, "throwFrom", "(Ljava/lang/String;)V", text(method).get());
}
void StandIn::setPermissionGiven(bool given) {
    callVoid(kActivity, "setPermissionGiven", "(Z)V", given ? JNI_TRUE : JNI_FALSE);
}
std::string StandIn::lastArgumentCodePoints() {
    return callString(kActivity, "lastArgumentCodePoints", "()Ljava/lang/String;");
}
int StandIn::lastArgumentLength() { return callInt(kActivity, "lastArgumentLength", "()I"); }
std::string StandIn::lastThreadName() { return callString(kActivity, "lastThreadName", "()Ljava/lang/String;"); }
int StandIn::threadsNamed(const std::string& name) {
    return callInt(kActivity, "threadsNamed", "(Ljava/lang/String;)I", text(name).get());
}

std::string StandIn::describe(const std::string& key) {
    return callString(kPreferences, "describe", "(Ljava/lang/String;)Ljava/lang/String;", text(key).get());
}
void StandIn::putBoolean(const std::string& key, bool value) {
    callVoid(kPreferences, "putBoolean", "(Ljava/lang/String;Z)V", text(key).get(), value ? JNI_TRUE : JNI_FALSE);
}
void StandIn::putString(const std::string& key, const std::string& value) {
    callVoid(kPreferences, "putString", "(Ljava/lang/String;Ljava/lang/String;)V", text(key).get(), text(value).get());
}
void StandIn::putLong(const std::string& key, long long value) {
    // The arguments travel as C varargs with no conversion to the signature's types, so the value
    // has to be exactly the 64-bit type that J stands for.
    callVoid(kPreferences, "putLong", "(Ljava/lang/String;J)V", text(key).get(), static_cast<jlong>(value));
}
void StandIn::putRepeated(const std::string& key, char16_t c, int count) {
    callVoid(kPreferences, "putRepeated", "(Ljava/lang/String;CI)V", text(key).get(), static_cast<jchar>(c),
             static_cast<jint>(count));
}
void StandIn::setFailing(bool failing) { callVoid(kPreferences, "setFailing", "(Z)V", failing ? JNI_TRUE : JNI_FALSE); }
int StandIn::flushCount() { return callInt(kPreferences, "flushCount", "()I"); }

jobject StandIn::openLoader(const std::string& path) {
    LocalRef<jclass> c;
    jmethodID id =
        lookUp(env_, c, "com/tovanry/Dovetide/Loaders", "open", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    if (id == nullptr) {
        return nullptr;
    }
    LocalRef<jobject> loader(env_, env_->CallStaticObjectMethod(c.get(), id, text(path).get()));
    checkThrown(env_, "open");
    // The local reference ends with this function, so the caller gets a global one, or null if the
    // lookup failed or no loader came back.
    return loader ? env_->NewGlobalRef(loader.get()) : nullptr;
}

void JvmTest::SetUp() {
    std::string error;
    vm = host::startJavaVm(DOVETIDE_STANDIN_CLASSES, &error);
    // A failed assertion leaves only this function and `env` stays null, which TearDown checks
    // for.
    ASSERT_NE(vm, nullptr) << error;
    env = engine::jni::currentEnv(vm);
    ASSERT_NE(env, nullptr);
    standIn.emplace(env);
    standIn->reset();
    // Discards what the VM has printed so far, so that TearDown charges this test only with its
    // own complaints.
    host::takeJavaVmOutput();
    engine::HostBridge::instance().useBackend(std::make_unique<engine::jni::JniHostBridge>(vm));
}

void JvmTest::TearDown() {
    if (env == nullptr) {
        return;
    }
    EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
    // Cleared after being reported, so the exception does not carry over into later JNI calls.
    env->ExceptionClear();
    EXPECT_THAT(takeComplaints(), ::testing::IsEmpty()) << "the VM's JNI checks reported misuse";
}

std::vector<std::string> JvmTest::takeComplaints() { return host::jniComplaints(host::takeJavaVmOutput()); }

}  // namespace jni_test
