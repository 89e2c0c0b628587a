/*
 * Calls static Java methods named by class path, method name and JNI signature, and reports the
 * outcome as a bool. A call first gets the environment of the current thread, then checks that the
 * signature matches the arguments it is about to pass, then resolves class and method, and only
 * then enters Java. An exception thrown by the Java method is taken off the thread and logged, so
 * it does not reach the next JNI call. Nothing is cached between calls: class and method are
 * looked up afresh each time.
 */
#include "engine/platform/jni/JniHostBridge.h"

#include "engine/base/Log.h"

namespace engine::jni {
namespace {

constexpr const char* kTag = "jni";
constexpr const char* kVoid = "()V";
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kBool = "()Z";

std::string describe(const std::string& classPath, const std::string& name, const std::string& signature) {
    return classPath + "." + name + " " + signature;
}

}  // namespace

// The class reference is kept beside the method id because the id is valid only while its class
// stays loaded.
struct JniHostBridge::Target {
    LocalRef<jclass> type;
    jmethodID method = nullptr;
};

JniHostBridge::JniHostBridge(JavaVM* vm, jobject classLoader) : vm_(vm), classes_(classLoader) {}

// Fills target and returns true, or logs the reason and returns false. Any exception already
// pending has to go first, since JNI forbids most calls while one is waiting.
bool JniHostBridge::resolve(JNIEnv* env, const std::string& classPath, const std::string& name,
                            const std::string& signature, Target& target) const {
    const std::string what = describe(classPath, name, signature);
    clearStaleException(env, what);
    if (!isClassPath(classPath)) {
        log::warningOnce(kTag, "class:" + what, "no host method " + what + ": not a class path");
        return false;
    }
    target.type = classes_.find(env, classPath);
    if (!target.type) {
        log::warningOnce(kTag, "class:" + what, "no host method " + what + ": class not found");
        return false;
    }
    target.method = env->GetStaticMethodID(target.type.get(), name.c_str(), signature.c_str());
    if (target.method == nullptr) {
        // A failed lookup leaves NoSuchMethodError pending; it is cleared here so that later JNI
        // calls are allowed.
        takeException(env);
        log::warningOnce(kTag, "method:" + what, "no host method " + what);
        return false;
    }
    return true;
}

// The variadic JNI calls do not check their arguments against the signature, so the two must match
// exactly. For example, "(I)V" given to the callStaticVoid without an argument is refused here,
// where Java would otherwise read an int nobody passed.
bool JniHostBridge::fits(const std::string& classPath, const std::string& name, const std::string& signature,
                         const char* expected) {
    if (signature == expected) {
        return true;
    }
    const std::string what = describe(classPath, name, signature);
    log::warningOnce(kTag, "shape:" + what,
                     "host method " + what + " called as " + expected + ": the call and the signature disagree");
    return false;
}

void JniHostBridge::reportThrown(JNIEnv* env, const std::string& classPath, const std::string& name) {
    if (auto why = takeException(env)) {
        log::warning(kTag, "host method " + classPath + "." + name + " threw " + *why);
    }
}

// Finds static methods only and checks no call shape, so "(I)V" can give true although none of the
// calls below accept it. A failed lookup is logged as for a call.
bool JniHostBridge::hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) {
    JNIEnv* env = currentEnv(vm_);
    Target target;
    return env != nullptr && resolve(env, classPath, name, signature, target);
}

bool JniHostBridge::callStaticVoid(const std::string& classPath, const std::string& name,
                                   const std::string& signature) {
    JNIEnv* env = currentEnv(vm_);
    Target target;
    if (env == nullptr || !fits(classPath, name, signature, kVoid) ||
        !resolve(env, classPath, name, signature, target)) {
        return false;
    }
    env->CallStaticVoidMethod(target.type.get(), target.method);
    reportThrown(env, classPath, name);
    // True means the call was made, even if the Java method threw.
    return true;
}

bool JniHostBridge::callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature,
                                   const std::string& argument) {
    JNIEnv* env = currentEnv(vm_);
    Target target;
    if (env == nullptr || !fits(classPath, name, signature, kString) ||
        !resolve(env, classPath, name, signature, target)) {
        return false;
    }
    LocalRef<jstring> text = newString(env, argument);
    // newString has already logged the reason.
    if (!text) {
        return false;
    }
    env->CallStaticVoidMethod(target.type.get(), target.method, text.get());
    reportThrown(env, classPath, name);
    return true;
}

bool JniHostBridge::callStaticBool(const std::string& classPath, const std::string& name,
                                   const std::string& signature) {
    JNIEnv* env = currentEnv(vm_);
    Target target;
    if (env == nullptr || !fits(classPath, name, signature, kBool) ||
        !resolve(env, classPath, name, signature, target)) {
        return false;
    }
    const jboolean answer = env->CallStaticBooleanMethod(target.type.get(), target.method);
    // The returned value means nothing while an exception is pending, so this check comes before
    // it is read. The caller gets the same false for a throw, a missing method and a Java false.
    if (env->ExceptionCheck()) {
        reportThrown(env, classPath, name);
        return false;
    }
    return answer == JNI_TRUE;
}

}  // namespace engine::jni
