#pragma once
// The run's event log: one JSON object a line, {"time", "kind", "name", "arg"},
// written and flushed as each event happens so that a crash keeps what came before.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class EventLog {
public:
    // False (with the reason in `error`) when the file cannot be created.
    bool open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const { return file_ != nullptr; }
    void close() { file_.reset(); }

    // `arg` empty: written as null.
    void write(double time, std::string_view kind, std::string_view name,
               const std::optional<std::string>& arg = std::nullopt);
    // The JSON line write() puts in the file, without the newline.
    static std::string format(double time, std::string_view kind, std::string_view name,
                              const std::optional<std::string>& arg);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace host
