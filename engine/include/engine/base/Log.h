#pragma once
// The engine's log: one line per message, to stderr unless a sink is set.

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view tag, std::string_view message)>;

// Replaces the sink (an empty one restores stderr); returns the old one.
Sink setSink(Sink sink);

void write(Level level, std::string_view tag, std::string_view message);
inline void debug(std::string_view tag, std::string_view m) { write(Level::Debug, tag, m); }
inline void info(std::string_view tag, std::string_view m) { write(Level::Info, tag, m); }
inline void warning(std::string_view tag, std::string_view m) { write(Level::Warning, tag, m); }
inline void error(std::string_view tag, std::string_view m) { write(Level::Error, tag, m); }

// Writes the warning only the first time `key` is seen in this run.
void warningOnce(std::string_view tag, std::string_view key, std::string_view message);
// Forgets which keys were seen (a fresh world per test).
void resetOnce();

}  // namespace engine::log
