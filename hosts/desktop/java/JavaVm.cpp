/*
 * Starts one Java VM for the process and collects what it prints. The start options route the VM's
 * printing into capture(), which appends to a shared buffer; takeJavaVmOutput() empties that
 * buffer, and jniComplaints() picks out the lines that report JNI misuse. The lock covers the
 * buffer, not the start state, so startJavaVm() expects one caller at a time.
 */
#include "java/JavaVm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <utility>

namespace host {
namespace {

// Guards `output`, since the VM may print from threads of its own while the engine takes the text.
std::mutex outputMutex;
std::string output;

// The VM prints through this instead of to stdout and stderr.
jint JNICALL capture(FILE*, const char* format, va_list args) {
    va_list again;
    // A va_list can be walked only once, so the copy serves to measure the text and the original
    // to format it.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (size <= 0) {
        return size;
    }
    // The extra byte is for the terminating zero vsnprintf writes: "abc" needs four, and
    // pop_back() brings the string back to three.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    std::lock_guard lock(outputMutex);
    output += text;
    return size;
}

struct Started {
    JavaVM* vm = nullptr;
    std::string classPath;
};
Started started;

}  // namespace

JavaVM* startJavaVm(const std::string& classPath, std::string* error) {
    if (started.vm != nullptr) {
        if (classPath != started.classPath) {
            *error = "the Java VM runs with the class path " + started.classPath + ", not " + classPath;
            return nullptr;
        }
        return started.vm;
    }
    std::string optionTexts[] = {
        "-Djava.class.path=" + classPath,
        "-Xcheck:jni",
        // Small and quick to start: the stand-in needs little.
        "-Xmx64m",
        "-XX:+UseSerialGC",
        "-XX:TieredStopAtLevel=1",
        "-XX:-UsePerfData",
        // Leaves SIGINT, SIGTERM and SIGHUP to the program.
        "-Xrs",
        "vfprintf",
    };
    std::vector<JavaVMOption> options;
    // By reference, because each option points into its string; a copy would be gone before the VM
    // reads it.
    for (std::string& text : optionTexts) {
        JavaVMOption option{};
        option.optionString = text.data();
        if (text == "vfprintf") {
            option.extraInfo = reinterpret_cast<void*>(&capture);
        }
        options.push_back(option);
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        *error = "the Java VM did not start (JNI_CreateJavaVM returned " + std::to_string(result) + ")" +
                 (output.empty() ? "" : ": " + takeJavaVmOutput());
        return nullptr;
    }
    // Stored only on success, so a call after a failed start tries again.
    started = {vm, classPath};
    return vm;
}

std::string takeJavaVmOutput() {
    std::lock_guard lock(outputMutex);
    return std::exchange(output, {});
}

std::vector<std::string> jniComplaints(const std::string& text) {
    // Every report of the JNI checks opens with one of these.
    static const char* const kMarks[] = {"WARNING", "FATAL ERROR"};
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : kMarks) {
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                // Keeps a line holding both marks from being listed twice.
                break;
            }
        }
    }
    return found;
}

}  // namespace host
