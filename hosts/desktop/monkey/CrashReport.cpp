/*
 * Writes one line with the seed and the last event index to stderr when the process dies,
 * whichever way the death is noticed. The signal handler, the sanitizer callback and the watchdog
 * thread all end in the same print, which reads two atomics and formats into a stack buffer
 * without allocating or locking. The install call has to come first, as it stores the seed and
 * hooks up the handlers. The watchdog's thread polls a mutex-guarded state that the frame loop
 * updates around each frame.
 */
#include "monkey/CrashReport.h"

#include <unistd.h>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

// Present only in sanitizer builds; a weak reference stays null elsewhere.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace host {
namespace {

std::atomic<std::uint32_t> gSeed{0};
std::atomic<long> gEvent{-1};
std::atomic<bool> gInstalled{false};

// An atomic built on a lock could find that lock held by the very thread the signal interrupted,
// and the handler would wait for ever.
static_assert(std::atomic<long>::is_always_lock_free);

// Decimal text of `value` into `buffer` (at least 24 bytes); returns the end.
char* putNumber(char* out, long value) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest long defined, where -value would overflow.
    // Digits come out last first: -41 fills '1', '4' and is then written as '-', '4', '1'.
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 23);
    if (negative) {
        *out++ = '-';
    }
    while (n > 0) {
        *out++ = digits[--n];
    }
    return out;
}

// Cuts the text off at `end` and writes no terminator; the caller goes by the returned pointer.
char* putText(char* out, const char* text, const char* end) {
    while (*text != '\0' && out < end) {
        *out++ = *text++;
    }
    return out;
}

void onSignal(int sig) {
    const char* name = sig == SIGSEGV   ? "crash (SIGSEGV)"
                       : sig == SIGABRT ? "crash (SIGABRT)"
                       : sig == SIGFPE  ? "crash (SIGFPE)"
                       : sig == SIGBUS  ? "crash (SIGBUS)"
                       : sig == SIGILL  ? "crash (SIGILL)"
                                        : "crash (signal)";
    CrashReport::print(name);
    // The default action gives the usual exit status and core.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onSanitizerDeath() { CrashReport::print("sanitizer report"); }

}  // namespace

void CrashReport::install(std::uint32_t seed) {
    gSeed = seed;
    gEvent = -1;
    // Seed and event are stored before this test, so a second call starts a new count and leaves
    // the handlers as they are.
    if (gInstalled.exchange(true)) {
        return;
    }
    const bool sanitized = __sanitizer_set_death_callback != nullptr;
    if (sanitized) {
        __sanitizer_set_death_callback(&onSanitizerDeath);
    } else {
        // A stack overflow must still be able to say so.
        static char altStack[64 * 1024];
        stack_t stack{};
        stack.ss_sp = altStack;
        stack.ss_size = sizeof altStack;
        sigaltstack(&stack, nullptr);
    }
    // The sanitizers report SIGSEGV, SIGBUS and SIGFPE themselves and then die
    // through the callback; taking those signals over would lose the report.
    const int own[] = {SIGABRT, SIGILL, SIGSEGV, SIGBUS, SIGFPE};
    for (int sig : own) {
        if (sanitized && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE)) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        // SA_ONSTACK moves the handler to the alternate stack, without which an overflowed stack
        // leaves it no room to run.
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigaction(sig, &action, nullptr);
    }
}

void CrashReport::setEvent(long index) { gEvent.store(index, std::memory_order_relaxed); }

long CrashReport::event() { return gEvent.load(std::memory_order_relaxed); }

void CrashReport::print(const char* what) {
    char line[256];
    // Only putText heeds `end`, so the last 48 bytes are kept for what follows it: text stopping
    // at 208, a seed of 10 digits, an event of 20 characters and the newline reach 239 of 256.
    char* const end = line + sizeof line - 48;
    char* p = line;
    p = putText(p, "\nmonkey: ", end);
    p = putText(p, what, end);
    p = putText(p, ": seed ", end);
    p = putNumber(p, static_cast<long>(gSeed.load()));
    p = putText(p, ", last event ", end);
    p = putNumber(p, gEvent.load());
    *p++ = '\n';
    const ssize_t ignored = ::write(STDERR_FILENO, line, static_cast<std::size_t>(p - line));
    (void)ignored;
}

struct HangWatchdog::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool inFrame = false;
    std::chrono::steady_clock::time_point frameStart;
    std::chrono::milliseconds limit;
    std::thread thread;
};

HangWatchdog::HangWatchdog(std::chrono::milliseconds limit) : state_(std::make_shared<State>()) {
    state_->limit = limit;
    state_->thread = std::thread([s = state_] {
        std::unique_lock lock(s->mutex);
        while (!s->stop) {
            // Waking every 100 ms bounds the delay: with a limit of 5000 ms a hang is noticed at
            // about 5100 ms at the latest, system load aside.
            s->wake.wait_for(lock, std::chrono::milliseconds(100));
            if (s->inFrame && std::chrono::steady_clock::now() - s->frameStart > s->limit) {
                const long ms = static_cast<long>(s->limit.count());
                char what[96] = "hang: one frame ran longer than ";
                char* p = putNumber(what + std::strlen(what), ms);
                // Four bytes, so the terminator is copied too.
                std::memcpy(p, " ms", 4);
                CrashReport::print(what);
                std::abort();
            }
        }
    });
}

HangWatchdog::~HangWatchdog() {
    {
        // Set under the mutex, so the thread either sees `stop` before it waits or is woken by the
        // notify.
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

void HangWatchdog::frameStarted() {
    std::lock_guard lock(state_->mutex);
    state_->inFrame = true;
    state_->frameStart = std::chrono::steady_clock::now();
}

void HangWatchdog::frameEnded() {
    std::lock_guard lock(state_->mutex);
    state_->inFrame = false;
}

}  // namespace host
