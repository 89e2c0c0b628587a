/*
 * Supplies what the JNI code builds on: an environment for the current thread, conversion between
 * UTF-8 and Java strings, removal of pending exceptions, and class lookup. Text crosses as UTF-16
 * with explicit lengths, because JNI's own UTF functions use a modified UTF-8 that differs for NUL
 * and for characters above U+FFFF. Helpers that can raise a Java exception clear it before they
 * return, so a caller may go straight on to its next JNI call.
 */
#include "engine/platform/jni/JniSupport.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"

namespace engine::jni {
namespace {

constexpr const char* kTag = "jni";
constexpr char32_t kReplacement = 0xFFFD;

// Detaches a thread that currentEnv attached, when the thread ends.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
// One per thread. Its vm stays null on threads that were already attached, so a thread that
// belongs to Java is not detached from here.
thread_local Attachment attachment;

bool isLead(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrail(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool isIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

// An environment is valid only on its own thread, so it should be fetched where it is used and not
// stored or handed to another thread.
JNIEnv* currentEnv(JavaVM* vm) {
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED) {
        log::warningOnce(kTag, "getenv", "the Java VM gave no environment (version not supported)");
        return nullptr;
    }
    char name[] = "dovetide-engine";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        log::warning(kTag, "the Java VM refused to attach this thread");
        return nullptr;
    }
    // Set only after a successful attach, which is what arms the detach at thread exit. Later
    // calls on this thread find it attached and return early through GetEnv.
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::u16string toUtf16(std::string_view utf8) {
    std::string valid;
    valid.reserve(utf8.size());
    // The unchecked conversion below presumes valid UTF-8, so malformed bytes must be replaced
    // first.
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid), kReplacement);
    std::u16string out;
    out.reserve(valid.size());
    utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t cp = unit;
        if (isLead(unit) && i + 1 < utf16.size() && isTrail(utf16[i + 1])) {
            // Joins a surrogate pair. For D83D DE00: 0x3D shifted left by ten is 0xF400, the trail
            // adds 0x200, and with 0x10000 the result is U+1F600. The extra step of i then skips
            // the trail.
            cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (isLead(unit) || isTrail(unit)) {
            // A surrogate without its partner has no UTF-8 form, so such a string does not survive
            // a round trip unchanged.
            cp = kReplacement;
        }
        utf8::unchecked::append(static_cast<std::uint32_t>(cp), std::back_inserter(out));
    }
    return out;
}

// Returns an empty reference on failure with the exception already cleared, so callers need only
// test the result. The explicit length lets NUL characters inside the text through.
LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (text == nullptr) {
        if (auto why = takeException(env)) {
            log::warning(kTag, "no Java string for a text of " + std::to_string(utf8.size()) + " bytes: " + *why);
        }
        return {};
    }
    return {env, text};
}

// Null and an empty Java string both give an empty result. The units are copied into a buffer
// owned here, so there is nothing to release back to Java.
std::string stringOf(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(std::max<jsize>(length, 0)), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return toUtf8(units);
}

// Empty when nothing was pending; otherwise the exception is cleared and described. The throwable
// must be fetched before the clear, and the clear must come before toString is looked up and
// called, since neither is allowed while an exception is pending.
std::optional<std::string> takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return std::nullopt;
    }
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    std::string what = "an exception";
    LocalRef<jclass> type(env, env->GetObjectClass(thrown.get()));
    jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
        LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
        if (!env->ExceptionCheck() && text) {
            what = stringOf(env, text.get());
        }
    }
    // toString itself may throw; that one says nothing more.
    env->ExceptionClear();
    return what;
}

void clearStaleException(JNIEnv* env, std::string_view before) {
    if (auto why = takeException(env)) {
        log::warning(kTag, "an exception was left pending before " + std::string(before) + ": " + *why);
    }
}

// Takes slash-separated ASCII identifiers; start is true while a segment still lacks its first
// character. "com/app/Main" passes, while "com.app.Main", "com//Main", "/Main", "Main/" and the
// empty text are refused.
bool isClassPath(std::string_view classPath) {
    bool start = true;
    for (char c : classPath) {
        if (c == '/') {
            if (start) {
                return false;
            }
            start = true;
        } else if (start ? isIdentifierStart(c) : isIdentifierPart(c)) {
            start = false;
        } else {
            return false;
        }
    }
    return !start;
}

// With a loader, the class is asked of it instead of FindClass, which on a thread attached from
// native code sees only what the system class loader knows. Returns an empty reference, with no
// exception pending, when the class is not found.
LocalRef<jclass> ClassFinder::find(JNIEnv* env, const std::string& classPath) const {
    if (loader_ == nullptr) {
        LocalRef<jclass> found(env, env->FindClass(classPath.c_str()));
        takeException(env);
        return found;
    }
    std::string dotted = classPath;
    // loadClass expects the dotted form: "com/app/Main" becomes "com.app.Main".
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    LocalRef<jstring> name = newString(env, dotted);
    LocalRef<jclass> loaderType(env, env->GetObjectClass(loader_));
    jmethodID loadClass = env->GetMethodID(loaderType.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (loadClass == nullptr || !name) {
        takeException(env);
        return {};
    }
    LocalRef<jclass> found(env, static_cast<jclass>(env->CallObjectMethod(loader_, loadClass, name.get())));
    if (takeException(env)) {
        return {};
    }
    return found;
}

}  // namespace engine::jni
