#pragma once
// The game test world with real HTTP (libcurl) against a local server, the
// cross-promotion settings pointed at it, the connectivity log lines
// captured, and a fresh cross-promotion object per test.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PromoServer.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "services/KivoMoreApps.h"
#include "services/MoreAppsConfig.h"
#include "support/GameWorld.h"
#include "support/JsonList.h"
#include "support/LogCapture.h"

namespace crosspromo_test {

// One promoted app as the host would list it.
struct App {
    std::string name;
    std::string icon;
    std::string link;
    std::string utm;
    std::string iconLink;
};

using testing_support::jsonList;
// Writes the nine list preferences for these apps.
void writeApps(const std::vector<App>& apps);
// `count` apps named "App 0".. with icons "icon0.png".. and web links.
std::vector<App> makeApps(int count, const PromoServer& server);

class PromoWorld : public testing_support::GameWorld {
public:
    PromoWorld();
    ~PromoWorld();

    PromoServer& server() { return server_; }

    // Drains the engine thread's queue (no frame, no game time) until `done`
    // holds or ten seconds of real time pass.
    bool pumpUntil(const std::function<bool()>& done);
    // The cross-promotion object with its first probe answered.
    KivoMoreApps* startWithProbe(const std::string& probeUrl);
    // Online (probe answered 200) with the lists read.
    KivoMoreApps* startOnline() { return startWithProbe(server_.url("/ok")); }
    // Until no icon download runs.
    bool finishDownloads();

    std::vector<std::string> connectivityLines() const;
    // Warnings and errors logged since the world was made.
    std::vector<std::string> warnings() const;

    // A running scene made of one plain layer; returns the layer.
    engine::Layer* runPlainScene();

private:
    PromoServer server_;
    // Reads the connectivity lines; warnings still fail the test.
    testing_support::LogCapture log_{testing_support::LogCapture::Warnings::Unexpected};
};

}  // namespace crosspromo_test
