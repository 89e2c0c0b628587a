/*
 * Passes log messages to an optional observer and then to a replaceable sink, or to stderr when no
 * sink is set. One mutex guards the sink, the observer and the set of keys already warned about.
 * It is held only while that state is read or changed, not while callbacks run.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine::log {
namespace {

// Function-local statics are built on first use, so logging also works while globals elsewhere are
// still being initialised.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
Sink& currentSink() {
    static Sink sink;
    return sink;
}
Observer& currentObserver() {
    static Observer observer;
    return observer;
}
std::set<std::string, std::less<>>& seenKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}
const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace

Sink setSink(Sink sink) {
    std::lock_guard lock(mutex());
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

Observer setObserver(Observer observer) {
    std::lock_guard lock(mutex());
    Observer old = std::move(currentObserver());
    currentObserver() = std::move(observer);
    return old;
}

void write(Level level, std::string_view tag, std::string_view message) { write(level, Topic::General, tag, message); }

void write(Level level, Topic topic, std::string_view tag, std::string_view message) {
    Sink sink;
    Observer observer;
    {
        // Copies are taken under the lock and called after it is released. The mutex is not
        // recursive, so a callback that logs or swaps the sink would otherwise deadlock.
        std::lock_guard lock(mutex());
        sink = currentSink();
        observer = currentObserver();
    }
    if (observer) {
        observer(Record{level, topic, tag, message});
    }
    if (sink) {
        sink(level, tag, message);
        return;
    }
    // A string_view need not end in a null character, so the lengths are passed as precisions.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

void warningOnce(std::string_view tag, std::string_view key, std::string_view message, Topic topic) {
    {
        // The lock must end before write(), which takes it again. Repeats are judged by key alone,
        // so a second message under the same key is dropped even if its text differs.
        std::lock_guard lock(mutex());
        if (!seenKeys().emplace(key).second) {
            return;
        }
    }
    write(Level::Warning, topic, tag, message);
}

void resetOnce() {
    std::lock_guard lock(mutex());
    seenKeys().clear();
}

}  // namespace engine::log
