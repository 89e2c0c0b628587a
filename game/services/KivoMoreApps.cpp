/*
 * Holds the promoted apps' data and fetches their icons. Creating the single object starts a
 * connection probe; its first 200 answer loads the lists from the preferences into one table per
 * type, and the icon links then start downloads into the writable folder. The tables are parallel:
 * one index means the same app in each. When a requested list is complete the screen is built, and
 * otherwise the store page may open instead. Callbacks hold a weak liveness token beside the
 * object pointer and must check it before touching any member.
 */
#include "services/KivoMoreApps.h"

#include <cstdio>
#include <cstdlib>

#include "app/Globals.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebUrl.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "services/MoreAppsConfig.h"
#include "services/MoreAppsInput.h"

using namespace engine;

namespace {

constexpr const char* kTag = "KivoMoreApps";

// Indexed by list type from 1, so slot 0 is a filler. The order must match tableOf and
// elementCapOf, and the prefixes differ from key to key, so none can be derived from another.
const std::array<const char*, KivoMoreApps::kListTypes + 1> kPreferenceKeys = {
    "",
    "moreapp_name",
    "moreapp_icon",
    "moreapp_link",
    "moreapps_bundle",
    "moreapp_isCoppa",
    "moreapp_account",
    "moreapps_age",
    "moreapps_utmlink",
    "moreapp_iconlink",
};

// Icon names are file names; links may carry long tracking queries.
std::size_t elementCapOf(int type) {
    switch (type) {
        case 2: return more_apps::kMaxIconNameBytes;
        case 3:
        case 8:
        case 9: return more_apps::kMaxLinkBytes;
        default: return more_apps::kMaxTextBytes;
    }
}

// Left alive at exit, the object would release its nodes after the engine's
// singletons are gone. A handler registered once those exist runs before
// they are destroyed.
void releaseAtExit() {
    // The static runs its lambda once, so releasing the object and creating it again does not
    // register a second handler.
    static const bool registered = [] {
        Director::getInstance();
        HttpClient::instance();
        MainThreadQueue::instance();
        AutoreleasePool::instance();
        TextureCache::instance();
        FileUtils::instance();
        Preferences::instance();
        return std::atexit([] { KivoMoreApps::release(); }) == 0;
    }();
    (void)registered;
}

}  // namespace

const char* KivoMoreApps::listPreferenceKey(int type) {
    // Other types give an empty string, never nullptr.
    return type >= 1 && type <= kListTypes ? kPreferenceKeys[static_cast<std::size_t>(type)] : "";
}

std::unique_ptr<KivoMoreApps> KivoMoreApps::instance;

// The first call has a side effect, a network probe. It starts only after the object is stored, so
// code reached from it finds this same object.
KivoMoreApps* KivoMoreApps::getInstance() {
    if (!instance) {
        releaseAtExit();
        instance = std::make_unique<KivoMoreApps>();
        instance->checkInternetConnection();
    }
    return instance.get();
}

void KivoMoreApps::release() {
    // The pointer is cleared first, so nothing torn down below finds the old object.
    std::unique_ptr<KivoMoreApps> gone = std::move(instance);
    gone.reset();
}

// Never creates: nullptr before the first getInstance and after release. Delayed callbacks use it
// to find out whether the object is still there.
KivoMoreApps* KivoMoreApps::existing() { return instance.get(); }

KivoMoreApps::KivoMoreApps() {
    for (int type = 1; type <= kListTypes; ++type) {
        preferenceKeys[type] = kPreferenceKeys[type];
    }
    // Icon downloads of an earlier run that was killed mid-way.
    Downloader::removeStaleParts(FileUtils::instance().getWritablePath());
}

// Members go in reverse order: the downloaders abandon their tasks, and the
// expired liveness token turns away every answer still on its way.
KivoMoreApps::~KivoMoreApps() = default;

// --- Probe ------------------------------------------------------------------

void KivoMoreApps::checkInternetConnection() {
    // The weak pointer does not keep the object alive; it only tells the answer whether the
    // captured object still exists.
    std::weak_ptr<bool> alive = alive_;
    HttpClient::instance().get(MoreAppsConfig::current().probeUrl, [this, alive](const HttpResponse& response) {
        if (alive.expired()) {
            return;
        }
        checkInternetCallback(&HttpClient::instance(), response);
    });
}

void KivoMoreApps::checkInternetCallback(HttpClient* client, const HttpResponse& response) {
    (void)client;
    if (!response.hasResponse()) {
        isInternetAvailable = false;
        log::info(kTag, "moreapp_name kivo Internet connection failed: No response");
        return;
    }
    if (response.code == 200) {
        // Set before the load, because loadMoreAppsData would otherwise see no connection and
        // probe again. isLoadStarted limits the automatic load to the first success; later probes
        // only update the flag.
        isInternetAvailable = true;
        if (!isLoadStarted) {
            isLoadStarted = true;
            loadMoreAppsData();
        }
        log::info(kTag, "moreapp_name kivo Internet connection is available");
        return;
    }
    isInternetAvailable = false;
    // The fixed text is 62 characters and a 64-bit code needs at most 20, so 96 bytes hold the
    // line and its terminator.
    char line[96];
    std::snprintf(line, sizeof line, "moreapp_name kivo Internet connection failed: Response code - %ld",
                  response.code);
    log::info(kTag, line);
}

// --- Lists ------------------------------------------------------------------

void KivoMoreApps::loadMoreAppsData() {
    // Without a known connection the call turns into a probe and loads nothing itself.
    if (!isInternetAvailable) {
        checkInternetConnection();
        return;
    }
    // The store link is prepared before the lists are read, since a missing list can lead straight
    // to redirToPlaystore.
    storeLinkReady = true;
    accountId = "MoreAppsTarnley";
    storePageLink = MoreAppsConfig::current().developerPage(accountId);
    for (int type = 1; type <= kListTypes; ++type) {
        preferenceKeys[type] = kPreferenceKeys[type];
    }
    // Once all lists are in, nothing is read again; a waiting screen is built from the tables as
    // they stand.
    if (loadedListCount != kListTypes) {
        getMoreAppDataList();
    } else if (isListPending && moreAppsLayer) {
        createMoreScreenElements();
    }
}

void KivoMoreApps::getMoreAppDataList() {
    // Counts the reads of this pass only. Lists loaded earlier are skipped, which also keeps them
    // from being counted twice in loadedListCount.
    listReadCount = 0;
    for (int type = 1; type <= kListTypes; ++type) {
        if (!listLoaded[type]) {
            getAllData(preferenceKeys[type], type);
        }
    }
    // The child asked for the list but some of it is missing: the store page instead.
    if (listReadCount == kListTypes && isListPending && loadedListCount != kListTypes) {
        redirToPlaystore();
    }
}

// Call this only for a type not yet loaded, as getMoreAppDataList does: each non-empty read raises
// loadedListCount without checking listLoaded.
void KivoMoreApps::getAllData(const std::string& key, int type) {
    if (type < 1 || type > kListTypes) {
        return;
    }
    ++listReadCount;
    const std::string text = Preferences::instance().getString(key);
    if (!text.empty()) {
        // The list counts as loaded before it is parsed, so a malformed one is logged once and not
        // read again, and its table keeps what it had. An empty preference stays unloaded and is
        // tried on the next pass.
        listLoaded[type] = true;
        ++loadedListCount;
        const std::size_t maxBytes = elementCapOf(type);
        std::string why;
        if (auto list = more_apps::parseStringList(text, kMaxApps, maxBytes, &why)) {
            if (list->tooLong > 0) {
                log::warning(kTag, key + ": " + std::to_string(list->tooLong) + " element(s) longer than " +
                                       std::to_string(maxBytes) + " bytes read as empty");
            }
            storeList(type, list->items);
        } else {
            log::warning(kTag, key + ": list ignored (" + why + ")");
        }
    }
    if (loadedListCount == kListTypes && isListPending) {
        // Cleared before the screen is built, so the same request is not served again and the
        // store page check after the loop does not fire.
        isListPending = false;
        createMoreScreenElements();
    }
}

KivoMoreApps::AppTable* KivoMoreApps::tableOf(int type) {
    switch (type) {
        case 1: return &appNames;
        case 2: return &appIcons;
        case 3: return &appLinks;
        case 4: return &appBundles;
        case 5: return &appCoppaFlags;
        case 6: return &appAccounts;
        case 7: return &appAges;
        case 8: return &appUtmLinks;
        case 9: return &appIconLinks;
        default: return nullptr;
    }
}

void KivoMoreApps::storeList(int type, const std::vector<std::string>& items) {
    AppTable* table = tableOf(type);
    if (table == nullptr) {
        return;
    }
    // Items beyond the table's size are dropped; a shorter list leaves the remaining slots
    // untouched.
    for (std::size_t j = 0; j < items.size() && j < table->size(); ++j) {
        (*table)[j] = items[j];
        const int index = static_cast<int>(j);
        // Only the names raise the app count: five names stored into an empty object give 5,
        // whatever the length of the other lists.
        if (type == 1 && appCount < kMaxApps) {
            ++appCount;
        }
        // This relies on the types being read in rising order: the icon names of type 2 must be in
        // place before the links of type 9, or iconPath would be empty and no download would
        // start.
        if (type == 9 && !appIconLinks[j].empty() && !iconPath(index).empty() && !hasIconFile(index)) {
            DownloadFunc(appIconLinks[j], appIcons[j]);
        }
    }
}

// --- Icons ------------------------------------------------------------------

std::string KivoMoreApps::iconPath(int index) const {
    // The name is checked before it is joined to the folder. An empty result means there is no
    // usable icon, and callers must test for it.
    if (index < 0 || index >= kMaxApps || !more_apps::isPlainFileName(appIcons[index])) {
        return {};
    }
    return FileUtils::instance().getWritablePath() + appIcons[index];
}

bool KivoMoreApps::hasIconFile(int index) const {
    const std::string path = iconPath(index);
    return !path.empty() && FileUtils::instance().isFileExist(path);
}

void KivoMoreApps::DownloadFunc(const std::string& url, const std::string& fileName) {
    if (!more_apps::isPlainFileName(fileName) || !isWebUrl(url)) {
        return;
    }
    const std::string destination = FileUtils::instance().getWritablePath() + fileName;
    // The destination path is the key, so two apps sharing an icon name share one download. A file
    // the decoder refused is not fetched again by this object, while a failed transfer may be
    // retried.
    if (downloads_.count(destination) != 0 || refusedIcons_.count(destination) != 0) {
        return;
    }
    auto downloader = std::make_unique<Downloader>();
    // The settings are read, changed and written back, so that only the size limit differs from
    // the downloader's own.
    HttpSettings settings = downloader->settings();
    settings.maxBodySize = MoreAppsConfig::current().maxIconBytes;
    downloader->setSettings(settings);
    std::weak_ptr<bool> alive = alive_;
    downloader->setOnSuccess([this, alive](const DownloadTask& task) {
        if (!alive.expired()) {
            onIconDownloaded(task.destination, true);
        }
    });
    downloader->setOnError([this, alive](const DownloadTask& task, const DownloadError&) {
        if (!alive.expired()) {
            onIconDownloaded(task.destination, false);
        }
    });
    // The downloader goes into the map before it starts, because its callback looks it up there.
    // Moving the owning pointer leaves the object in place, so this raw pointer stays valid.
    Downloader* started = downloader.get();
    downloads_.emplace(destination, std::move(downloader));
    // A refused task still ends in its error callback, which frees the downloader.
    started->start(url, destination, "");
}

Sprite* KivoMoreApps::iconSpriteOf(int index) {
    const std::string path = iconPath(index);
    // The icon cache has to accept the file before a sprite is made from the path.
    if (path.empty() || icons_.texture(path) == nullptr) {
        return nullptr;
    }
    // The texture is cached under the path, so the sprite shares it.
    Sprite* icon = Sprite::create(path);
    // Placeholders and zero widths are turned away, since the caller divides by the width.
    return icon != nullptr && !icon->isPlaceholder() && icon->getContentSize().width > 0.0f ? icon : nullptr;
}

void KivoMoreApps::onIconDownloaded(const std::string& destination, bool succeeded) {
    // A finished transfer is not yet a usable picture, so the file is decoded once under the icon
    // limits. A bad one is deleted, or hasIconFile would go on reporting it as present.
    if (succeeded && !Image::load(destination, MoreAppsIcons::limits())) {
        log::info(kTag, "downloaded icon removed and not fetched again (the decoder said why): " + destination);
        FileUtils::instance().removeFile(destination);
        refusedIcons_.insert(destination);
    }
    auto it = downloads_.find(destination);
    if (it == downloads_.end()) {
        return;
    }
    // Freed on the next drain, outside the downloader's own callback.
    finished_.push_back(std::move(it->second));
    // Removing the entry now lets the same destination be requested again, even before the old
    // downloader is freed.
    downloads_.erase(it);
    std::weak_ptr<bool> alive = alive_;
    // One drain frees every downloader waiting in the list, so a later post may find it empty. The
    // token is checked again because the object can go before the queue runs.
    MainThreadQueue::instance().post([this, alive] {
        if (!alive.expired()) {
            finished_.clear();
        }
    });
}

// --- Store page, colour, host dialogs ----------------------------------------

void KivoMoreApps::redirToPlaystore() {
    // Nothing opens until loadMoreAppsData has built the link, or if that link is not a web
    // address.
    if (storeLinkReady && isWebUrl(storePageLink)) {
        UrlOpener::instance().open(storePageLink);
    }
}

Color3B KivoMoreApps::hex2rgb(const std::string& text) {
    // Text that cannot be parsed gives a dark blue, 0D47A1 in hex.
    return more_apps::parseHexColour(text).value_or(Color3B{13, 71, 161});
}

void KivoMoreApps::showLoadingBar() {
    // The host method is found by its name and signature at run time, so both must match the Java
    // side; "()V" means no arguments and no result.
    HostBridge::instance().callStaticVoid(AndroidJniPackage, "ShowLoadingDialog", "()V");
}

void KivoMoreApps::dismissLoadingBar() {
    HostBridge::instance().callStaticVoid(AndroidJniPackage, "DismissLoadingDialog", "()V");
}
