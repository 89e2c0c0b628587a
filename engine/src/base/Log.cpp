#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine::log {
namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}
Sink& currentSink() {
    static Sink sink;
    return sink;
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

void write(Level level, std::string_view tag, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(mutex());
        sink = currentSink();
    }
    if (sink) {
        sink(level, tag, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

void warningOnce(std::string_view tag, std::string_view key, std::string_view message) {
    {
        std::lock_guard lock(mutex());
        if (!seenKeys().emplace(key).second) {
            return;
        }
    }
    write(Level::Warning, tag, message);
}

void resetOnce() {
    std::lock_guard lock(mutex());
    seenKeys().clear();
}

}  // namespace engine::log
