// The promoted-app lists the host activity leaves in nine preferences: read,
// parsed and copied into the tables, with icon downloads for missing files.
// Input: the nine preference texts, in list-type order, separated by NUL bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "services/KivoMoreApps.h"

namespace {

// Entry i belongs to list type i + 1: the text stored under kKeys[i] is later checked through
// listLoaded[i + 1], so the order here must follow the list types.
const char* const kKeys[KivoMoreApps::kListTypes] = {
    "moreapp_name",    "moreapp_icon", "moreapp_link",     "moreapps_bundle",  "moreapp_isCoppa",
    "moreapp_account", "moreapps_age", "moreapps_utmlink", "moreapp_iconlink",
};

// Returns exactly kListTypes texts whatever the input holds. "a", NUL, NUL, "b" gives "a", an
// empty text, "b" and empty texts for the rest; bytes after the last list's NUL are dropped.
std::vector<std::string> splitAtNul(std::string_view input) {
    std::vector<std::string> parts;
    while (parts.size() < KivoMoreApps::kListTypes) {
        const std::size_t end = input.find('\0');
        parts.emplace_back(input.substr(0, end));
        // The last text has no NUL after it. Without this stop, end + 1 would wrap to 0, nothing
        // would be removed, and the same text would fill the remaining lists.
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    parts.resize(KivoMoreApps::kListTypes);
    return parts;
}

// The process id in the name keeps fuzzers running side by side out of each other's folder. The
// closing slash is part of the result, because the icon path check uses it as a prefix.
const std::string& writable() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("dovetide-fuzz-apps-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

// A folder that cannot be read counts as empty, since is_empty returns false when it sets the
// error code.
bool folderEmpty(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_empty(dir, ec) || ec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once, on the first input, so the log is quiet and the writable folder is set before any
    // KivoMoreApps is built.
    static engine::CannedHttp& http = []() -> engine::CannedHttp& {
        fuzz::quietLog();
        engine::FileUtils::instance().setWritablePath(writable());
        // Offline: every icon download fails, through the same callbacks as on a device.
        return engine::HttpClient::instance().useCanned();
    }();
    // What one input leaves behind would make libFuzzer hunt for leaks after every run.
    http.clearRequests();
    engine::log::resetOnce();

    // The length is passed along with the pointer, so NUL bytes stay in the view for the split.
    const std::vector<std::string> texts = splitAtNul({reinterpret_cast<const char*>(data), size});
    auto& prefs = engine::Preferences::instance();
    prefs.useMemory();
    for (int i = 0; i < KivoMoreApps::kListTypes; ++i) {
        // An empty text is not stored at all, which is why the checks below expect its list to be
        // unread.
        if (!texts[static_cast<std::size_t>(i)].empty()) {
            prefs.setString(kKeys[i], texts[static_cast<std::size_t>(i)]);
        }
    }

    {
        // The inner scope destroys the object before the queue is cleared and the folder is
        // examined.
        KivoMoreApps apps;
        apps.isInternetAvailable = true;
        apps.loadMoreAppsData();
        apps.getMoreAppDataList();  // a second pass reads nothing new

        int nonEmpty = 0;
        for (int type = 1; type <= KivoMoreApps::kListTypes; ++type) {
            const bool given = !texts[static_cast<std::size_t>(type - 1)].empty();
            nonEmpty += given ? 1 : 0;
            fuzz::check(apps.listLoaded[static_cast<std::size_t>(type)] == given, "a list is read when it is given");
        }
        fuzz::check(apps.loadedListCount == nonEmpty, "the read-list count matches the lists read");
        fuzz::check(apps.appCount >= 0 && apps.appCount <= KivoMoreApps::kMaxApps, "appCount fits the tables");
        for (int j = apps.appCount; j < KivoMoreApps::kMaxApps; ++j) {
            fuzz::check(apps.appNames[static_cast<std::size_t>(j)].empty(), "no name past appCount");
        }
        for (int j = 0; j < KivoMoreApps::kMaxApps; ++j) {
            // The path must start with the folder and have no further slash after it: the folder
            // followed by "a.png" passes, followed by "b/a.png" it fails. Every table slot is
            // asked, also those past appCount.
            const std::string path = apps.iconPath(j);
            fuzz::check(path.empty() ||
                            (path.rfind(writable(), 0) == 0 && path.find('/', writable().size()) == std::string::npos),
                        "an icon path stays in the writable folder");
        }
        fuzz::check(apps.pendingDownloads() <= static_cast<std::size_t>(KivoMoreApps::kMaxApps),
                    "at most one download per app");
        // The canned answers arrive through the queue; every download then ends.
        for (int i = 0; i < 4 && engine::MainThreadQueue::instance().pending() > 0; ++i) {
            // Four rounds at most, so callbacks that keep queueing work cannot hang the run; a
            // download still open after them fails the next check.
            engine::MainThreadQueue::instance().drain();
        }
        fuzz::check(apps.pendingDownloads() == 0, "every failed download is let go");
    }
    // Work still queued here must not run during the next input.
    engine::MainThreadQueue::instance().clear();
    fuzz::check(folderEmpty(writable()), "failed downloads leave no file");
    return 0;
}
