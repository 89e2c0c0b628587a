#include "java/JavaHost.h"

#include "app/HostPreferenceKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/jni/JniHostBridge.h"
#include "engine/platform/jni/JniPreferenceStore.h"
#include "java/JavaVm.h"

namespace host {
namespace {

constexpr const char* kStandIn = "com/tovanry/Dovetide/AppActivity";
constexpr const char* kPreferences = "com/tovanry/Dovetide/HostPreferences";

// The JNI bridge, followed after every call by a look at what the stand-in received.
class ReportingBridge final : public engine::HostBridge::Backend {
public:
    // Keeps a plain reference, so the host has to outlive this bridge; detach() takes the bridge
    // out of use.
    ReportingBridge(JavaVM* vm, JavaHost& host) : jni_(vm), host_(host) {}

    bool hasMethod(const std::string& c, const std::string& n, const std::string& s) override {
        return jni_.hasMethod(c, n, s);
    }
    bool callStaticVoid(const std::string& c, const std::string& n, const std::string& s) override {
        // The result is kept while the drain makes JNI calls of its own. Draining before the
        // return means the activity has recorded and answered the call by the time the game goes
        // on.
        const bool found = jni_.callStaticVoid(c, n, s);
        host_.drainCalls();
        return found;
    }
    bool callStaticVoid(const std::string& c, const std::string& n, const std::string& s,
                        const std::string& argument) override {
        const bool found = jni_.callStaticVoid(c, n, s, argument);
        host_.drainCalls();
        return found;
    }
    bool callStaticBool(const std::string& c, const std::string& n, const std::string& s) override {
        const bool answer = jni_.callStaticBool(c, n, s);
        host_.drainCalls();
        return answer;
    }

private:
    engine::jni::JniHostBridge jni_;
    JavaHost& host_;
};

}  // namespace

std::unique_ptr<JavaHost> JavaHost::start(const std::string& classPath, std::string* error) {
    // `error` must point to a string here: the failure paths write through it without a null test.
    JavaVM* vm = startJavaVm(classPath, error);
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = engine::jni::currentEnv(vm);
    engine::jni::LocalRef<jclass> standIn(env, env->FindClass(kStandIn));
    if (!standIn) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        engine::jni::takeException(env);
        *error = std::string("the Java stand-in ") + kStandIn + " is not on the class path " + classPath;
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<JavaHost>(new JavaHost(vm));
}

// Calls JNI directly instead of going through the host bridge, so no drain follows, and an answer
// given from within received() does not start a second drain inside the first.
void JavaHost::callStandIn(const char* name, const char* signature, bool argument) {
    JNIEnv* env = engine::jni::currentEnv(vm_);
    engine::jni::LocalRef<jclass> type(env, env->FindClass(kStandIn));
    // A missing class and a missing method both end as a null id, so one branch clears the
    // exception and warns for either.
    jmethodID id = type ? env->GetStaticMethodID(type.get(), name, signature) : nullptr;
    if (id == nullptr) {
        engine::jni::takeException(env);
        engine::log::warning("host", std::string("the Java stand-in has no ") + name + " " + signature);
        return;
    }
    // Tells the two supported shapes apart by the character after the bracket: 'Z' in "(Z)V"
    // passes the boolean, ')' in "()V" ignores it.
    if (signature[1] == 'Z') {
        env->CallStaticVoidMethod(type.get(), id, argument ? JNI_TRUE : JNI_FALSE);
    } else {
        env->CallStaticVoidMethod(type.get(), id);
    }
    if (auto why = engine::jni::takeException(env)) {
        engine::log::warning("host", std::string("the Java stand-in's ") + name + " threw " + *why);
    }
}

void JavaHost::sharePreferences() {
    callStandIn("reset", "()V");
    engine::Preferences::instance().shareWithHost(
        std::make_unique<engine::jni::JniPreferenceStore>(vm_, kPreferences, hostSharedPreferenceKeys()));
}

// Taking the output empties the buffer, so lines that are not complaints are discarded along with
// it.
std::vector<std::string> JavaHost::takeComplaints() { return jniComplaints(takeJavaVmOutput()); }

void JavaHost::attach(HostActivity& activity) {
    // Set before the bridge goes in, so that the first call through it already finds its receiver.
    activity_ = &activity;
    engine::HostBridge::instance().useBackend(std::make_unique<ReportingBridge>(vm_, *this));
}

void JavaHost::detach() {
    activity_ = nullptr;
    engine::HostBridge::instance().useBackend(nullptr);
}

void JavaHost::setPermissionGiven(bool given) { callStandIn("setPermissionGiven", "(Z)V", given); }

void JavaHost::finishRewardedVideo() { callStandIn("finishRewardedVideo", "()V"); }

void JavaHost::drainCalls() {
    JNIEnv* env = engine::jni::currentEnv(vm_);
    engine::jni::LocalRef<jclass> type(env, env->FindClass(kStandIn));
    jmethodID id = type ? env->GetStaticMethodID(type.get(), "takeCalls", "()[Ljava/lang/String;") : nullptr;
    if (id == nullptr) {
        engine::jni::takeException(env);
        return;
    }
    engine::jni::LocalRef<jobjectArray> calls(env,
                                              static_cast<jobjectArray>(env->CallStaticObjectMethod(type.get(), id)));
    if (engine::jni::takeException(env) || !calls) {
        return;
    }
    const jsize size = env->GetArrayLength(calls.get());
    // The array is flat, a name followed by its argument: {"ShowRewardedVideo", null,
    // "PlayTextToSpeech", "hi"} makes two calls. The i + 1 bound keeps a last name without a
    // partner from reading past the end.
    for (jsize i = 0; i + 1 < size; i += 2) {
        engine::jni::LocalRef<jstring> name(env, static_cast<jstring>(env->GetObjectArrayElement(calls.get(), i)));
        engine::jni::LocalRef<jstring> arg(env, static_cast<jstring>(env->GetObjectArrayElement(calls.get(), i + 1)));
        if (activity_ != nullptr) {
            activity_->received(engine::jni::stringOf(env, name.get()),
                                arg ? std::optional<std::string>(engine::jni::stringOf(env, arg.get())) : std::nullopt);
        }
    }
}

}  // namespace host
