#pragma once
// Finding resources through the search paths, and reading and writing files.
// Safe to call from any thread.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Back to the defaults: the resource root is the working folder, the only
    // search path is the root itself, the writable folder is the user's data folder.
    void reset();

    // Ends with "/". Relative search paths resolve against it.
    std::string getDefaultResourceRoot() const;
    void setDefaultResourceRoot(std::string root);

    // Resolved entries, each ending with "/", in search order.
    std::vector<std::string> getSearchPaths() const;
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);

    // An absolute name comes back as is; any other name is looked up in the
    // search paths in order. Empty when no search path holds the file.
    std::string fullPathForFilename(std::string_view name) const;

    // Absolute and ending with "/"; the folder is created when missing. A
    // relative path is taken from the working folder at the time of the call.
    std::string getWritablePath() const;
    void setWritablePath(std::string path);

    // Names go through fullPathForFilename.
    bool isFileExist(std::string_view name) const;
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;
    std::string getStringFromFile(std::string_view name) const;

    // Paths are used as given.
    bool isDirectoryExist(std::string_view path) const;
    bool writeDataToFile(std::span<const std::uint8_t> data, const std::string& path) const;
    bool writeStringToFile(std::string_view text, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Creates missing parents too; true when the folder exists afterwards.
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();
    std::string resolveLocked(const std::string& entry) const;
    std::string readAll(std::string_view name) const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;  // as given; resolved on use
    std::string writablePath_;
};

}  // namespace engine
