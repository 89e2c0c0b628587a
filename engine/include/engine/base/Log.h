#pragma once
// The engine's log: one line per message, to stderr unless a sink is set.

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

// What a line is about. Missing art is expected wherever the pictures,
// sounds and fonts are not installed (the tests, the tours); a misuse is a
// caller breaking the engine's contract; anything else is general.
enum class Topic { General, MissingAsset, Misuse };

struct Record {
    Level level;
    Topic topic;
    std::string_view tag;
    std::string_view message;
};

using Sink = std::function<void(Level, std::string_view tag, std::string_view message)>;
using Observer = std::function<void(const Record&)>;

// Replaces the sink (an empty one restores stderr); returns the old one.
Sink setSink(Sink sink);
// Sees every line before the sink does, whatever the sink is (the test
// harness's check on warnings); returns the old one.
Observer setObserver(Observer observer);

void write(Level level, std::string_view tag, std::string_view message);
void write(Level level, Topic topic, std::string_view tag, std::string_view message);
inline void debug(std::string_view tag, std::string_view m) { write(Level::Debug, tag, m); }
inline void info(std::string_view tag, std::string_view m) { write(Level::Info, tag, m); }
inline void warning(std::string_view tag, std::string_view m) { write(Level::Warning, tag, m); }
inline void error(std::string_view tag, std::string_view m) { write(Level::Error, tag, m); }

// Writes the warning only the first time `key` is seen in this run.
void warningOnce(std::string_view tag, std::string_view key, std::string_view message, Topic topic = Topic::General);
// The one warning for a picture, sound, font or particle file that is not there.
inline void missingAsset(std::string_view tag, std::string_view key, std::string_view message) {
    warningOnce(tag, key, message, Topic::MissingAsset);
}
// Forgets which keys were seen (a fresh world per test).
void resetOnce();

}  // namespace engine::log
