#pragma once
// The host bridge over JNI: each call finds the class by its class path and
// the static method by name and signature, calls it and releases every local
// reference it made. A class or method that is not there does nothing (one
// warning per method and run); an exception the host throws is cleared and
// logged, never left pending. Calls come from the engine thread, which is
// attached to the VM on its first call if the VM does not know it.

#include <jni.h>

#include <string>

#include "engine/platform/HostBridge.h"
#include "engine/platform/jni/JniSupport.h"

namespace engine::jni {

class JniHostBridge final : public HostBridge::Backend {
public:
    // `classLoader` (optional, a global reference the caller keeps) finds the
    // host's classes; see ClassFinder.
    explicit JniHostBridge(JavaVM* vm, jobject classLoader = nullptr);

    bool hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) override;
    bool callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature) override;
    bool callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature,
                        const std::string& argument) override;
    bool callStaticBool(const std::string& classPath, const std::string& name, const std::string& signature) override;

private:
    struct Target;
    // Finds the method; false (with one warning) when it is not there.
    bool resolve(JNIEnv* env, const std::string& classPath, const std::string& name, const std::string& signature,
                 Target& target) const;
    // False (with one warning) when `signature` is not the one this kind of call makes.
    static bool fits(const std::string& classPath, const std::string& name, const std::string& signature,
                     const char* expected);
    static void reportThrown(JNIEnv* env, const std::string& classPath, const std::string& name);

    JavaVM* vm_;
    ClassFinder classes_;
};

}  // namespace engine::jni
