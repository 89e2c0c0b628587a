#pragma once
// What every JNI call of the engine needs: the thread's environment, local
// references released on every path, strings converted through UTF-16 (JNI's
// "UTF" functions take modified UTF-8, which garbles letters outside the basic
// plane), pending exceptions taken and cleared, classes found by class path.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::jni {

// The environment of the calling thread. A thread the VM does not know is
// attached on its first call and detached when it ends. Null when the VM
// refuses to attach it.
JNIEnv* currentEnv(JavaVM* vm);

// A local reference deleted when it goes out of scope.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(); }
    LocalRef(LocalRef&& other) noexcept
        : env_(std::exchange(other.env_, nullptr)), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = std::exchange(other.env_, nullptr);
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset() {
        if (env_ != nullptr && ref_ != nullptr) {
            env_->DeleteLocalRef(ref_);
        }
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// Any UTF-8 to UTF-16; each malformed sequence becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// A Java string with the text's code points (embedded NULs included). Empty
// when the VM could not make one (its exception is then cleared).
LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8);
// The text of a Java string; empty for null.
std::string stringOf(JNIEnv* env, jstring text);

// When an exception is pending: clears it and returns what it says
// ("java.lang.RuntimeException: ..."); else empty.
std::optional<std::string> takeException(JNIEnv* env);
// An exception someone else left pending would make the next JNI call
// undefined: cleared with a warning naming `before`.
void clearStaleException(JNIEnv* env, std::string_view before);

// "com/example/Name": Java identifiers joined by single slashes.
bool isClassPath(std::string_view classPath);

// Finds classes by class path: through `classLoader` when one is given (a
// thread attached from native code sees only the system classes through
// FindClass, so on a phone the app's classes need the app's loader), else
// through FindClass. `classLoader` is a global reference the caller keeps.
class ClassFinder {
public:
    explicit ClassFinder(jobject classLoader = nullptr) : loader_(classLoader) {}
    // Null, with the exception cleared, when the class is not there.
    LocalRef<jclass> find(JNIEnv* env, const std::string& classPath) const;

private:
    jobject loader_;
};

}  // namespace engine::jni
