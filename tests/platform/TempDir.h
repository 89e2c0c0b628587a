/*
 * Creates a uniquely named folder on construction and deletes the tree on destruction.
 */
#pragma once
// A fresh folder per test, removed with everything in it.

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovetide-platform-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so pattern must be a writable string and
        // holds the real name afterwards.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Absolute path of a name inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    std::vector<std::string> entries() const {
        // Names come in directory order, which is unspecified; sort them before comparing several.
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace platform_test
