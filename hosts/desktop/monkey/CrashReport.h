#pragma once
// What a monkey session says when it dies: the seed and the index of the
// last event sent, from a signal handler, a sanitizer's death callback or
// the hang watchdog. Everything here is safe to read from a signal handler.

#include <chrono>
#include <cstdint>
#include <memory>

namespace host {

class CrashReport {
public:
    // Installs the handlers for this process (once; later calls only re-arm).
    static void install(std::uint32_t seed);
    static void setEvent(long index);
    static long event();
    // Prints "monkey: <what>: seed S, last event I" to stderr (signal safe).
    static void print(const char* what);
};

// Aborts the process, after saying so, when one frame runs longer than
// `limit` of real time.
class HangWatchdog {
public:
    explicit HangWatchdog(std::chrono::milliseconds limit);
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    void frameStarted();
    void frameEnded();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace host
