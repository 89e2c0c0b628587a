/*
 * Turns log messages about missing art into real picture files. A message goes through
 * noteMissing, which extracts and checks the name and queues it in pending_; flush later writes a
 * one-colour PNG under folder_ and keeps the name in written_. The folder is emptied on
 * construction, and its files can be found only once install has added it to the search paths.
 */
#include "monkey/PictureSupply.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 64;

// The name between the quotes after `lead`, or empty.
std::string quotedAfter(std::string_view message, std::string_view lead) {
    // With lead "animation frame '" the message "animation frame 'a/b.png' missing" gives a/b.png;
    // without a closing quote the result is empty.
    const std::size_t at = message.find(lead);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::size_t start = at + lead.size();
    const std::size_t end = message.find('\'', start);
    return end == std::string_view::npos ? std::string() : std::string(message.substr(start, end - start));
}

// The name is joined to folder_ and written to, so it must stay below it: a leading '/' would
// replace the folder in the join, and a ".." part would climb out. The extension test is
// case-sensitive.
bool isPlainRelative(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.size() > 255) {
        return false;
    }
    for (const auto& part : fs::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    const std::string ext = fs::path(name).extension().string();
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// FNV-1a of the name: each picture gets a colour of its own.
std::uint32_t hashOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

}  // namespace

PictureSupply::PictureSupply(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::create_directories(folder_, ec);
}

void PictureSupply::install() const { engine::FileUtils::instance().addSearchPath(folder_, true); }

std::string PictureSupply::pictureNamedIn(std::string_view message) {
    std::string name = quotedAfter(message, "cannot load picture '");
    if (name.empty()) {
        name = quotedAfter(message, "animation frame '");
    }
    return isPlainRelative(name) ? name : std::string();
}

void PictureSupply::noteMissing(std::string_view message) {
    std::string name = pictureNamedIn(message);
    // A name noted twice before a flush is queued twice; the insert in flush drops the repeat.
    if (!name.empty() && written_.count(name) == 0) {
        pending_.push_back(std::move(name));
    }
}

void PictureSupply::flush() {
    std::vector<std::string> names;
    // Swapping empties pending_ first, so a name noted during the writing waits for the next
    // flush.
    names.swap(pending_);
    for (const std::string& name : names) {
        if (!written_.insert(name).second) {
            continue;
        }
        const std::uint32_t h = hashOf(name);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = static_cast<std::uint8_t>(h);
            rgba[i + 1] = static_cast<std::uint8_t>(h >> 8);
            rgba[i + 2] = static_cast<std::uint8_t>(h >> 16);
            rgba[i + 3] = 255;
        }
        const fs::path path = fs::path(folder_) / name;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        engine::Image(kSide, kSide, std::move(rgba), false).savePng(path.string());
    }
}

}  // namespace host
