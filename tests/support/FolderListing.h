#pragma once
// The names of the files in a folder, sorted; empty for a folder that is not there.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

inline std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
