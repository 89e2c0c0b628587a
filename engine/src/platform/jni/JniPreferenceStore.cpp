/*
 * Reads and writes preferences through static methods of one host Java class: get, a put method
 * per value type, remove and flush. An operation takes the environment of the current thread,
 * looks up class and method through method(), builds its Java strings, makes the call and passes
 * through thrown() before using a result. Values coming back are boxed objects that unbox() turns
 * into a PreferenceValue; values going out are dispatched on their C++ type. Failures surface as
 * no value, as false from flush, or as a write that does not happen, with the cause left to the
 * log.
 */
#include "engine/platform/jni/JniPreferenceStore.h"

#include <type_traits>
#include <utility>

#include "engine/base/Log.h"

namespace engine::jni {
namespace {

constexpr const char* kTag = "jni";

// The value must not be null: JNI counts null as an instance of every class. get() returns before
// unboxing in that case. The java/lang classes asked for here are visible to FindClass on any
// thread, so no class loader is needed.
bool isA(JNIEnv* env, jobject value, const char* classPath) {
    LocalRef<jclass> type(env, env->FindClass(classPath));
    if (!type) {
        takeException(env);
        return false;
    }
    return env->IsInstanceOf(value, type.get()) == JNI_TRUE;
}

// Calls `getter` (a no-argument method of the boxed value) and returns its answer.
template <class R, class Call>
std::optional<R> unboxWith(JNIEnv* env, jobject value, const char* getter, const char* signature, Call call) {
    LocalRef<jclass> type(env, env->GetObjectClass(value));
    jmethodID id = env->GetMethodID(type.get(), getter, signature);
    if (id == nullptr) {
        takeException(env);
        return std::nullopt;
    }
    const R answer = call(id);
    // The answer is undefined if the getter threw, so the exception is checked before it is handed
    // on.
    if (takeException(env)) {
        return std::nullopt;
    }
    return answer;
}

// The store's method that writes a value of type V.
template <class V>
constexpr std::pair<const char*, const char*> putMethod() {
    // These branches must stay in step with those in set(): the variadic call there passes its
    // argument unchecked under the signature chosen here.
    if constexpr (std::is_same_v<V, bool>) {
        return {"putBoolean", "(Ljava/lang/String;Z)V"};
    } else if constexpr (std::is_same_v<V, int>) {
        return {"putInt", "(Ljava/lang/String;I)V"};
    } else if constexpr (std::is_same_v<V, float>) {
        return {"putFloat", "(Ljava/lang/String;F)V"};
    } else if constexpr (std::is_same_v<V, double>) {
        return {"putDouble", "(Ljava/lang/String;D)V"};
    } else {
        return {"putString", "(Ljava/lang/String;Ljava/lang/String;)V"};
    }
}

}  // namespace

JniPreferenceStore::JniPreferenceStore(JavaVM* vm, std::string classPath, std::set<std::string, std::less<>> keys,
                                       jobject classLoader)
    : vm_(vm), classPath_(std::move(classPath)), keys_(std::move(keys)), classes_(classLoader) {}

// Answers from the key set given to the constructor without asking Java. get, set and erase do not
// consult that set, so filtering by it is left to the caller.
bool JniPreferenceStore::holds(std::string_view key) const { return keys_.find(key) != keys_.end(); }

// Finds the class and a static method of it, and leaves both in type and id. The id must be used
// while type is still held. A missing class is logged under a key without the method name, so get
// and flush failing for that one reason share a warning.
bool JniPreferenceStore::method(JNIEnv* env, const char* name, const char* signature, LocalRef<jclass>& type,
                                jmethodID& id) {
    const std::string what = classPath_ + "." + name + " " + signature;
    clearStaleException(env, what);
    type = classes_.find(env, classPath_);
    if (!type) {
        log::warningOnce(kTag, "prefs-class:" + classPath_, "no host preferences class " + classPath_);
        return false;
    }
    id = env->GetStaticMethodID(type.get(), name, signature);
    if (id == nullptr) {
        takeException(env);
        log::warningOnce(kTag, "prefs-method:" + what, "no host preferences method " + what);
        return false;
    }
    return true;
}

// Has to follow each call into Java, both to clear the exception for the next JNI call and to tell
// the caller that the result cannot be used.
bool JniPreferenceStore::thrown(JNIEnv* env, const char* name, std::string_view key) {
    if (auto why = takeException(env)) {
        log::warning(kTag, "host preferences " + std::string(name) + "(\"" + std::string(key) + "\") threw " + *why);
        return true;
    }
    return false;
}

// Matches exact box types and does not convert between them: an Integer 5 becomes the int 5, while
// a Long 5 falls through to the end and reads as unset. The boxes are final classes, so at most
// one test succeeds and their order does not matter.
std::optional<PreferenceValue> JniPreferenceStore::unbox(JNIEnv* env, jobject value, std::string_view key) {
    if (isA(env, value, "java/lang/Boolean")) {
        auto v = unboxWith<bool>(env, value, "booleanValue", "()Z",
                                 [&](jmethodID id) { return env->CallBooleanMethod(value, id) == JNI_TRUE; });
        return v ? std::optional<PreferenceValue>(*v) : std::nullopt;
    }
    if (isA(env, value, "java/lang/Integer")) {
        auto v = unboxWith<int>(env, value, "intValue", "()I",
                                [&](jmethodID id) { return static_cast<int>(env->CallIntMethod(value, id)); });
        return v ? std::optional<PreferenceValue>(*v) : std::nullopt;
    }
    if (isA(env, value, "java/lang/Float")) {
        auto v = unboxWith<float>(env, value, "floatValue", "()F",
                                  [&](jmethodID id) { return static_cast<float>(env->CallFloatMethod(value, id)); });
        return v ? std::optional<PreferenceValue>(*v) : std::nullopt;
    }
    if (isA(env, value, "java/lang/Double")) {
        auto v = unboxWith<double>(env, value, "doubleValue", "()D",
                                   [&](jmethodID id) { return static_cast<double>(env->CallDoubleMethod(value, id)); });
        return v ? std::optional<PreferenceValue>(*v) : std::nullopt;
    }
    if (isA(env, value, "java/lang/String")) {
        auto text = static_cast<jstring>(value);
        // Checked before the text is copied. The length is in UTF-16 units, so a character above
        // U+FFFF counts as two.
        if (env->GetStringLength(text) > kMaxStringUnits) {
            log::warningOnce(kTag, "prefs-long:" + std::string(key),
                             "host preference \"" + std::string(key) + "\" is longer than " +
                                 std::to_string(kMaxStringUnits) + " characters: read as unset");
            return std::nullopt;
        }
        return PreferenceValue(stringOf(env, text));
    }
    log::warningOnce(kTag, "prefs-type:" + std::string(key),
                     "host preference \"" + std::string(key) + "\" has a type the game does not read: read as unset");
    return std::nullopt;
}

// An empty result may mean an unset key, a missing class or method, an exception or an unsupported
// type; the caller cannot tell them apart.
std::optional<PreferenceValue> JniPreferenceStore::get(std::string_view key) {
    JNIEnv* env = currentEnv(vm_);
    LocalRef<jclass> type;
    jmethodID id = nullptr;
    if (env == nullptr || !method(env, "get", "(Ljava/lang/String;)Ljava/lang/Object;", type, id)) {
        return std::nullopt;
    }
    LocalRef<jstring> name = newString(env, key);
    if (!name) {
        return std::nullopt;
    }
    LocalRef<jobject> value(env, env->CallStaticObjectMethod(type.get(), id, name.get()));
    // thrown() runs first so that a pending exception is cleared even though the value is then
    // null. A null without an exception is an unset key and is not logged.
    if (thrown(env, "get", key) || !value) {
        return std::nullopt;
    }
    return unbox(env, value.get(), key);
}

void JniPreferenceStore::set(std::string_view key, const PreferenceValue& value) {
    JNIEnv* env = currentEnv(vm_);
    if (env == nullptr) {
        return;
    }
    // The lambda is instantiated once for each type the variant can hold, so the put method and
    // the argument type are both fixed at compile time.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            LocalRef<jclass> type;
            jmethodID id = nullptr;
            const auto [name, signature] = putMethod<V>();
            if (!method(env, name, signature, type, id)) {
                return;
            }
            LocalRef<jstring> jkey = newString(env, key);
            if (!jkey) {
                return;
            }
            if constexpr (std::is_same_v<V, bool>) {
                env->CallStaticVoidMethod(type.get(), id, jkey.get(), v ? JNI_TRUE : JNI_FALSE);
            } else if constexpr (std::is_same_v<V, int>) {
                env->CallStaticVoidMethod(type.get(), id, jkey.get(), static_cast<jint>(v));
            } else if constexpr (std::is_same_v<V, float>) {
                // A float passed to a variadic function is promoted to double; JNI narrows it
                // again because the signature says F.
                env->CallStaticVoidMethod(type.get(), id, jkey.get(), static_cast<jfloat>(v));
            } else if constexpr (std::is_same_v<V, double>) {
                env->CallStaticVoidMethod(type.get(), id, jkey.get(), static_cast<jdouble>(v));
            } else {
                // An empty text is still written as a string. If no Java string can be made, the
                // call is skipped and the stored value stays as it was.
                LocalRef<jstring> text = newString(env, v);
                if (!text) {
                    return;
                }
                env->CallStaticVoidMethod(type.get(), id, jkey.get(), text.get());
            }
            // The exception is cleared and logged, but set() returns nothing, so the caller does
            // not learn that the write failed.
            thrown(env, name, key);
        },
        value);
}

void JniPreferenceStore::erase(std::string_view key) {
    JNIEnv* env = currentEnv(vm_);
    LocalRef<jclass> type;
    jmethodID id = nullptr;
    if (env == nullptr || !method(env, "remove", "(Ljava/lang/String;)V", type, id)) {
        return;
    }
    LocalRef<jstring> name = newString(env, key);
    if (!name) {
        return;
    }
    env->CallStaticVoidMethod(type.get(), id, name.get());
    thrown(env, "remove", key);
}

bool JniPreferenceStore::flush() {
    JNIEnv* env = currentEnv(vm_);
    LocalRef<jclass> type;
    jmethodID id = nullptr;
    if (env == nullptr || !method(env, "flush", "()Z", type, id)) {
        return false;
    }
    const jboolean saved = env->CallStaticBooleanMethod(type.get(), id);
    // thrown() stands on the left so that the exception is cleared whatever saved holds, and saved
    // is read only when there was none.
    return !thrown(env, "flush", "") && saved == JNI_TRUE;
}

}  // namespace engine::jni
