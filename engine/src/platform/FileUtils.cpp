/*
 * Finds, reads, writes and removes files, with names resolved against a list of search folders.
 * Reads go through fullPathForFilename, which tries the folders in order and takes the first
 * regular file, while writes, removals and folder calls use the path as given. The resource root,
 * the search paths and the writable folder share one mutex, which is released before files are
 * looked up, read or created. File errors come back as an empty value or false, because the
 * filesystem calls use their error_code forms.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Folders are kept with a trailing slash so a file name can be appended directly. An empty path
// turns into "/".
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// Falls back to "./" when the current folder cannot be read, for instance because it was deleted.
std::string workingFolder() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return withSlash(ec ? std::string(".") : cwd.string());
}

// An environment value counts only when it is absolute, so a relative or empty one falls through
// to the next choice. XDG_DATA_HOME=/data gives /data/dovetide/, and HOME=/home/u gives
// /home/u/.local/share/dovetide/.
std::string defaultWritableFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return withSlash(data) + "dovetide/";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return withSlash(home) + ".local/share/dovetide/";
    }
    return workingFolder() + "writable/";
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard lock(mutex_);
    resourceRoot_ = workingFolder();
    // The single empty entry stands for the resource root itself, see resolveLocked.
    searchPaths_ = {""};
    writablePath_ = defaultWritableFolder();
}

std::string FileUtils::getDefaultResourceRoot() const {
    std::lock_guard lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setDefaultResourceRoot(std::string root) {
    // Search paths come back resolved and are often set again as they came:
    // a relative root would be put in front of them a second time.
    if (!root.empty() && root.front() != '/') {
        std::error_code ec;
        const fs::path full = fs::absolute(fs::path(root), ec);
        // Normalising folds "." and ".." by text alone: "../data" set while in /game/bin is stored
        // as /game/data/.
        root = ec ? workingFolder() + root : full.lexically_normal().string();
    }
    std::lock_guard lock(mutex_);
    resourceRoot_ = withSlash(std::move(root));
}

// The caller must hold mutex_, since resourceRoot_ is read here without locking. With the root
// /game/, "" gives /game/, "img" gives /game/img/, and "/opt/x" ignores the root and gives
// /opt/x/.
std::string FileUtils::resolveLocked(const std::string& entry) const {
    if (!entry.empty() && entry.front() == '/') {
        return withSlash(entry);
    }
    return entry.empty() ? resourceRoot_ : withSlash(resourceRoot_ + entry);
}

// Entries are stored as they were given and resolved on each call, so a later change of root also
// moves the relative ones.
std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> resolved;
    resolved.reserve(searchPaths_.size());
    for (const auto& entry : searchPaths_) {
        resolved.push_back(resolveLocked(entry));
    }
    return resolved;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(std::string path, bool front) {
    std::lock_guard lock(mutex_);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    } else {
        searchPaths_.push_back(std::move(path));
    }
}

// An absolute name is returned without a look at the disk, so a non-empty result does not prove
// that the file exists. For other names an earlier folder hides a file of the same name in a later
// one.
std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return std::string(name);
    }
    for (const auto& folder : getSearchPaths()) {
        std::string candidate = folder;
        candidate.append(name);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

// Creates the folder on demand. The path is returned even when that fails, so a caller notices the
// failure only when its write does.
std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard lock(mutex_);
        path = writablePath_;
    }
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) {
            log::warningOnce("FileUtils", "writable:" + path, "cannot create the writable folder " + path);
        }
    }
    return path;
}

void FileUtils::setWritablePath(std::string path) {
    // Names without a leading "/" go through the search paths, so a relative
    // writable folder would hide every file written into it.
    if (path.empty() || path.front() != '/') {
        std::error_code ec;
        const fs::path full = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
        path = ec ? workingFolder() + path : full.lexically_normal().string();
    }
    {
        std::lock_guard lock(mutex_);
        writablePath_ = withSlash(std::move(path));
    }
    // Called just to create the folder now. It must stay outside the block above, as
    // getWritablePath locks mutex_ itself.
    getWritablePath();
}

bool FileUtils::isFileExist(std::string_view name) const {
    const std::string path = fullPathForFilename(name);
    // The second check is for absolute names, which come back untested.
    return !path.empty() && isRegularFile(path);
}

// A missing, unopenable or unreadable file gives the same empty text as an empty file; isFileExist
// can tell a missing one apart.
std::string FileUtils::readAll(std::string_view name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty() || !isRegularFile(path)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return {};
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {  // the stream library throws on some read errors
        return {};
    }
    // A read that broke off midway yields nothing rather than a truncated text.
    return in.bad() ? std::string() : text;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(std::string_view name) const {
    const std::string text = readAll(name);
    return {text.begin(), text.end()};
}

std::string FileUtils::getStringFromFile(std::string_view name) const { return readAll(name); }

bool FileUtils::isDirectoryExist(std::string_view path) const {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

// Replaces the old content at once and does not create parent folders, so those must exist
// already.
bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a late failure such as a full disk still shows in the stream
    // state returned below.
    out.close();
    return static_cast<bool>(out);
}

bool FileUtils::writeDataToFile(std::span<const std::uint8_t> data, const std::string& path) const {
    return writeStringToFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), path);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    // Removing a file that is not there sets no error but returns false.
    return fs::remove(path, ec) && !ec;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return fs::is_directory(path, ec);
}

}  // namespace engine
