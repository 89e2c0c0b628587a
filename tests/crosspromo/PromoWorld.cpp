#include "PromoWorld.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/director/Director.h"

namespace crosspromo_test {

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

void writeApps(const std::vector<App>& apps) {
    std::vector<std::string> names, icons, links, utms, iconLinks, plain;
    for (const App& app : apps) {
        names.push_back(app.name);
        icons.push_back(app.icon);
        links.push_back(app.link);
        utms.push_back(app.utm);
        iconLinks.push_back(app.iconLink);
        plain.push_back("x");
    }
    auto& prefs = engine::Preferences::instance();
    prefs.setString("moreapp_name", jsonList(names));
    prefs.setString("moreapp_icon", jsonList(icons));
    prefs.setString("moreapp_link", jsonList(links));
    prefs.setString("moreapps_bundle", jsonList(plain));
    prefs.setString("moreapp_isCoppa", jsonList(plain));
    prefs.setString("moreapp_account", jsonList(plain));
    prefs.setString("moreapps_age", jsonList(plain));
    prefs.setString("moreapps_utmlink", jsonList(utms));
    prefs.setString("moreapp_iconlink", jsonList(iconLinks));
}

std::vector<App> makeApps(int count, const PromoServer& server) {
    std::vector<App> apps;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        apps.push_back({"App " + n, "icon" + n + ".png", "https://apps.example/app" + n,
                        "https://apps.example/app" + n + "?utm=icon", server.url("/icon/icon" + n + ".png")});
    }
    return apps;
}

PromoWorld::PromoWorld() {
    KivoMoreApps::release();
    engine::HttpClient::instance().useCurl();
    MoreAppsConfig::restoreDefaults();
    previousSink_ = engine::log::setSink([this](engine::log::Level level, std::string_view, std::string_view message) {
        std::lock_guard lock(mutex_);
        if (message.rfind("moreapp_name kivo", 0) == 0) {
            lines_.emplace_back(message);
        } else if (level >= engine::log::Level::Warning) {
            warnings_.emplace_back(message);
        }
    });
}

PromoWorld::~PromoWorld() {
    KivoMoreApps::release();
    MoreAppsConfig::restoreDefaults();
    engine::log::setSink(std::move(previousSink_));
}

bool PromoWorld::pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        engine::MainThreadQueue::instance().drain();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

KivoMoreApps* PromoWorld::startWithProbe(const std::string& probeUrl) {
    MoreAppsConfig::current().probeUrl = probeUrl;
    KivoMoreApps* promo = KivoMoreApps::getInstance();
    const std::size_t before = connectivityLines().size();
    EXPECT_TRUE(pumpUntil([&] { return connectivityLines().size() > before; }));
    return promo;
}

bool PromoWorld::finishDownloads() {
    KivoMoreApps* promo = KivoMoreApps::existing();
    return pumpUntil([promo] { return promo == nullptr || promo->pendingDownloads() == 0; });
}

std::vector<std::string> PromoWorld::connectivityLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> PromoWorld::warnings() const {
    std::lock_guard lock(mutex_);
    return warnings_;
}

engine::Layer* PromoWorld::runPlainScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    runScene(scene);
    return layer;
}

}  // namespace crosspromo_test
