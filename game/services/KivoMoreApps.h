#pragma once
// The process-wide cross-promotion object: checks whether the device is
// online, reads the promoted apps the host activity leaves in nine
// preferences, downloads their icons into the writable folder, and serves
// the more-apps screen and the rotating icon ad. Engine thread only.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Scene.h"
#include "services/MoreAppsIcons.h"

namespace engine {
class Downloader;
class Node;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace engine

class KivoMoreApps {
public:
    static constexpr int kMaxApps = 100;
    static constexpr int kListTypes = 9;
    // The preference that holds the list of `type` (1..kListTypes); "" otherwise.
    static const char* listPreferenceKey(int type);

    // Creates the object on the first call, which sends the first probe.
    static KivoMoreApps* getInstance();
    // Destroys the object; answers still on their way are dropped.
    static void release();
    // The object when it exists, without creating it.
    static KivoMoreApps* existing();

    static void LoadIconAd(engine::Node* parent, const engine::Vec2& position, float scale, int zOrder);
    static void RemoveIconAd();
    static void createMoreAppLayout(engine::Node* parent, const engine::Vec2& position, float scale, int zOrder);

    KivoMoreApps();
    ~KivoMoreApps();
    KivoMoreApps(const KivoMoreApps&) = delete;
    KivoMoreApps& operator=(const KivoMoreApps&) = delete;

    // --- Data ---
    void checkInternetConnection();
    void checkInternetCallback(engine::HttpClient* client, const engine::HttpResponse& response);
    void loadMoreAppsData();
    void getMoreAppDataList();
    void getAllData(const std::string& key, int type);
    void redirToPlaystore();
    void DownloadFunc(const std::string& url, const std::string& fileName);
    static engine::Color3B hex2rgb(const std::string& text);
    void showLoadingBar();
    void dismissLoadingBar();
    void update(float dt) { (void)dt; }

    // Writable folder + the icon name when the name is a plain file name;
    // empty otherwise.
    std::string iconPath(int index) const;
    // The icon of app `index` is on disk and may be shown.
    bool hasIconFile(int index) const;
    // Icon downloads still running.
    std::size_t pendingDownloads() const { return downloads_.size(); }
    // The icon textures the screen and the icon ad share.
    MoreAppsIcons& icons() { return icons_; }
    // A sprite of the icon of app `index`, or nullptr when it has no icon to show.
    engine::Sprite* iconSpriteOf(int index);

    // --- More-apps screen ---
    void openMoreApps(engine::Node* parent, float scale, int zOrder);
    void createMoreScreenElements();
    void createButtonElements(engine::ui::Button* card, int index);
    void closeMoreApps();
    void RemoveMoreApps();
    // Every row of the open screen's grid is built (the first rows come with
    // the screen, the others one a frame after it).
    bool isGridComplete() const { return rowsBuilt_ >= gridRows_; }

    // --- Icon ad ---
    void buildIconAd(engine::Node* parent, const engine::Vec2& position, float scale, int zOrder);
    void ChangeGameIcon();
    void removeIconAd();

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;
    engine::RefPtr<engine::Layer> moreAppsLayer;
    bool isInternetAvailable = false;
    std::string storePageLink;
    std::string accountId;
    bool storeLinkReady = false;
    engine::Color3B accentColour{13, 71, 161};
    engine::Color3B panelColour{33, 47, 61};

    using AppTable = std::array<std::string, kMaxApps>;
    AppTable appNames;
    AppTable appBundles;
    AppTable appIcons;
    AppTable appLinks;
    AppTable appAccounts;
    AppTable appAges;
    AppTable appUtmLinks;
    AppTable appCoppaFlags;
    AppTable appIconLinks;
    int appCount = 0;
    int listReadCount = 0;
    bool isLoadStarted = false;
    bool isListBuilt = false;
    bool isListPending = false;

    // Screen nodes, owned by moreAppsLayer.
    engine::Sprite* backdropSprite = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;

    // Icon ad.
    float iconChangePeriod = 120.0f;
    engine::Scene* iconAdScene = nullptr;  // not owned; only compared
    engine::Sprite* iconAdText = nullptr;
    engine::Sprite* iconSprite = nullptr;
    engine::Sprite* iconAdBack = nullptr;
    engine::RefPtr<engine::ui::Button> iconAdButton;
    int currentIconIndex = 0;

    // Index = list type 1..9 (0 unused).
    std::array<bool, kListTypes + 1> listLoaded{};
    std::array<std::string, kListTypes + 1> preferenceKeys;
    int loadedListCount = 0;

private:
    AppTable* tableOf(int type);
    void storeList(int type, const std::vector<std::string>& items);
    void onIconDownloaded(const std::string& destination, bool succeeded);
    void dropLayer();
    // Adds up to `count` more rows of cards to the open screen's grid; true
    // while rows are left to build.
    bool addGridRows(int count);

    static std::unique_ptr<KivoMoreApps> instance;

    MoreAppsIcons icons_;
    // Answers hold this weakly: once the object is gone they do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // One downloader per destination while its task runs.
    std::map<std::string, std::unique_ptr<engine::Downloader>> downloads_;
    // Destinations whose download did not decode as an icon: deleted, and
    // not fetched again this run (the same link would bring the same file).
    std::set<std::string> refusedIcons_;
    std::vector<std::unique_ptr<engine::Downloader>> finished_;
    // The open screen's grid: its rows, and how many of them are built.
    int gridRows_ = 0;
    int rowsBuilt_ = 0;
};
