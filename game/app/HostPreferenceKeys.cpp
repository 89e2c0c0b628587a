#include "app/HostPreferenceKeys.h"

std::set<std::string, std::less<>> hostSharedPreferenceKeys() {
    return {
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
}
