/*
 * Writes the list through rapidjson, which escapes quotes and control characters. Lengths are
 * passed explicitly, so an embedded null character does not cut an item short.
 */
#include "support/JsonList.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace testing_support {

std::string jsonList(const std::vector<std::string>& items) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& item : items) {
        writer.String(item.c_str(), static_cast<rapidjson::SizeType>(item.size()));
    }
    writer.EndArray();
    return buffer.GetString();
}

}  // namespace testing_support
