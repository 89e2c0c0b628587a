/*
 * Builds each event as a JSON line in memory with RapidJSON, then writes it with its newline to
 * the file that open() created. Until open() succeeds, write() does nothing.
 */
#include "runner/EventLog.h"

#include <cerrno>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {

bool EventLog::open(const std::string& path, std::string* error) {
    // Mode "w" empties an existing file. The reset also closes a log opened earlier, even when the
    // new one fails to open.
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_ && error != nullptr) {
        *error = path + ": cannot be written: " + std::strerror(errno);
    }
    return isOpen();
}

std::string EventLog::format(double time, std::string_view kind, std::string_view name,
                             const std::optional<std::string>& arg) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Double(time);
    writer.Key("kind");
    // The length is passed because a string_view need not end in a NUL. The writer escapes
    // newlines, so an event stays on one line.
    writer.String(kind.data(), static_cast<rapidjson::SizeType>(kind.size()));
    writer.Key("name");
    writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("arg");
    if (arg) {
        writer.String(arg->data(), static_cast<rapidjson::SizeType>(arg->size()));
    } else {
        writer.Null();
    }
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

void EventLog::write(double time, std::string_view kind, std::string_view name, const std::optional<std::string>& arg) {
    if (!file_) {
        return;
    }
    const std::string line = format(time, kind, name, arg);
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

}  // namespace host
