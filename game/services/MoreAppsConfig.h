#pragma once
// Settings of the cross-promotion object: where the connectivity probe goes,
// the app store's host, the store account behind each account identifier and
// the icon download cap. One process-wide instance, read at each use, so tests
// and the desktop host can point it elsewhere before the object starts.

#include <cstddef>
#include <string>

struct MoreAppsConfig {
    // Any stable public page that answers a GET with 200.
    std::string probeUrl = "https://www.google.com/";
    // Scheme and host of the store; the developer page adds its path and query.
    std::string storeHost = "https://play.google.com";
    std::string storePath = "/store/apps/developer";
    // Store account names (already in query form) of the three identifiers.
    std::string velmontAccount = "Velmont+Kids+Games";
    std::string ferrowindAccount = "Ferrowind+Studio";
    std::string tarnleyAccount = "Tarnley+Games";
    // Icons are small pictures; a larger body is abandoned.
    std::size_t maxIconBytes = std::size_t{2} << 20;

    // The instance in use; assign to it to override.
    static MoreAppsConfig& current() {
        static MoreAppsConfig config;
        return config;
    }
    static void restoreDefaults() { current() = MoreAppsConfig{}; }

    // The developer page of an account identifier; empty for an unknown one.
    std::string developerPage(const std::string& accountId) const {
        const std::string* account = nullptr;
        if (accountId == "MoreAppsVelmont") {
            account = &velmontAccount;
        } else if (accountId == "MoreAppsFerrowind") {
            account = &ferrowindAccount;
        } else if (accountId == "MoreAppsTarnley") {
            account = &tarnleyAccount;
        }
        return account != nullptr ? storeHost + storePath + "?id=" + *account : std::string();
    }
};
