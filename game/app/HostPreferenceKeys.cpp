#include "app/HostPreferenceKeys.h"

#include "services/KivoMoreApps.h"

std::set<std::string, std::less<>> hostSharedPreferenceKeys() {
    std::set<std::string, std::less<>> keys = {
        // The activity's settings, its reward flag and what it reads of ours.
        "PackageNameKivo",
        "scaleRate",
        "banner_pos_top",
        "AllowApplovin",
        "rectads",
        "CLASSNAME",
        "isOpenAdmoreapp",
        "ismoredialogopenAds",
        // The cross-promotion data the activity fetched.
        "moreapps_colorCode",
    };
    for (int type = 1; type <= KivoMoreApps::kListTypes; ++type) {
        keys.emplace(KivoMoreApps::listPreferenceKey(type));
    }
    return keys;
}
