#pragma once
// The preferences the host shares, kept in the host's own store and reached
// over JNI through the static methods of one Java class:
//   get(String) Object            Boolean, Integer, Float, Double, String or null
//   putBoolean(String, boolean)   putInt(String, int)   putFloat(String, float)
//   putDouble(String, double)     putString(String, String)
//   remove(String)                flush() boolean
// so that what the host writes between frames is what the game reads next.
// A value of another Java type, a string longer than kMaxStringUnits, a
// missing class or method and any exception read as no value, with one
// warning; nothing is left pending.

#include <jni.h>

#include <set>
#include <string>

#include "engine/platform/HostPreferenceStore.h"
#include "engine/platform/jni/JniSupport.h"

namespace engine::jni {

class JniPreferenceStore final : public HostPreferenceStore {
public:
    static constexpr jsize kMaxStringUnits = 1 << 20;

    // `keys` are the keys that live in the host's store; `classPath` names
    // the Java class above; `classLoader` as for ClassFinder.
    JniPreferenceStore(JavaVM* vm, std::string classPath, std::set<std::string, std::less<>> keys,
                       jobject classLoader = nullptr);

    bool holds(std::string_view key) const override;
    std::optional<PreferenceValue> get(std::string_view key) override;
    void set(std::string_view key, const PreferenceValue& value) override;
    void erase(std::string_view key) override;
    bool flush() override;

private:
    // The host's class with `name`/`signature` found on it; false (one warning) when missing.
    bool method(JNIEnv* env, const char* name, const char* signature, LocalRef<jclass>& type, jmethodID& id);
    std::optional<PreferenceValue> unbox(JNIEnv* env, jobject value, std::string_view key);
    // Logs and clears what the host threw; true when it threw.
    bool thrown(JNIEnv* env, const char* name, std::string_view key);

    JavaVM* vm_;
    std::string classPath_;
    std::set<std::string, std::less<>> keys_;
    ClassFinder classes_;
};

}  // namespace engine::jni
