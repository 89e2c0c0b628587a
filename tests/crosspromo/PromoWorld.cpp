/*
 * Sets up and tears down the state the cross-promotion tests share: the promo singleton, its
 * settings and the list preferences. A test normally writes the lists first, then starts the
 * object with a probe address and pumps the main-thread queue until the answer is logged. The
 * lists must be there before a successful probe, because that answer triggers the one load.
 */
#include "PromoWorld.h"

#include "support/Pump.h"

#include "engine/director/Director.h"

namespace crosspromo_test {

// Turns the apps into parallel JSON lists in which one index stands for one app.
void writeApps(const std::vector<App>& apps) {
    std::vector<std::string> names, icons, links, utms, iconLinks, plain;
    for (const App& app : apps) {
        names.push_back(app.name);
        icons.push_back(app.icon);
        links.push_back(app.link);
        utms.push_back(app.utm);
        iconLinks.push_back(app.iconLink);
        // The four lists without a field in App get an "x" per app, so all nine have the same
        // length.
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
    // The singleton may survive from an earlier test with its lists already read, so it goes
    // before anything new is set up.
    KivoMoreApps::release();
    engine::HttpClient::instance().useCurl();
    MoreAppsConfig::restoreDefaults();
}

PromoWorld::~PromoWorld() {
    // Released here in the body, while the server and the log capture, which are members, still
    // exist.
    KivoMoreApps::release();
    MoreAppsConfig::restoreDefaults();
}

bool PromoWorld::pumpUntil(const std::function<bool()>& done) { return testing_support::pumpUntil(done); }

KivoMoreApps* PromoWorld::startWithProbe(const std::string& probeUrl) {
    // The address must be set before getInstance, since creating the object already sends the
    // probe.
    MoreAppsConfig::current().probeUrl = probeUrl;
    KivoMoreApps* promo = KivoMoreApps::getInstance();
    // Counting the earlier lines makes a second start in the same world wait for its own answer
    // and not be satisfied by an old one.
    const std::size_t before = connectivityLines().size();
    EXPECT_TRUE(pumpUntil([&] { return connectivityLines().size() > before; }));
    return promo;
}

bool PromoWorld::finishDownloads() {
    KivoMoreApps* promo = KivoMoreApps::existing();
    // No object counts as finished. The pointer is taken once, so the object must not be released
    // while this pumps.
    return pumpUntil([promo] { return promo == nullptr || promo->pendingDownloads() == 0; });
}

std::vector<std::string> PromoWorld::connectivityLines() const {
    return log_.messagesStartingWith("moreapp_name kivo");
}

std::vector<std::string> PromoWorld::warnings() const { return log_.warnings(); }

engine::Layer* PromoWorld::runPlainScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    runScene(scene);
    return layer;
}

}  // namespace crosspromo_test
