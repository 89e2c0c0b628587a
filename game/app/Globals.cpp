/*
 * Holds the state that the screens share, as plain globals with their starting values. Any screen
 * can write them directly, and `resetGlobals` puts them all back. The two lookup functions check
 * the index before they touch an array.
 */
#include "app/Globals.h"

int whichLevel = 1;
int whichDish = 0;
int whichCakePart = 0;
bool isExitShow = false;
bool isLvlComplete = false;
bool isSkipLvl = false;
bool isVideo[50] = {};
int totalLevels = 15;
std::string strTitle[30];
std::string strVocalLang = "en-us";
std::string AndroidJniPackage;
bool isFromLevelScreen = false;
bool isFromMainScreen = false;
bool isFirstTimeAds = false;
bool isExitYesTap = false;
int whichScreenNo = 1;
bool isCommonPop = false;
bool isLoadingScreen = false;
int var_Pintacaketype = 0;
int WhichClrPg = 1;
bool isFloodFill = false;
int EarnedCoins = 0;
int TotalPayment = 0;
int Popuptype = 1;
int WhichShopSelected = 0;
float ShopLevelSceneX[100] = {};
bool isFirstTimeShop = true;
bool isCoinLvlStart = false;

// The 50 is the size of `isVideo`. Level 49 is the last that can be unlocked; -1 or 50 gives false
// instead of reading outside the array.
bool isLevelUnlocked(int level) { return level >= 0 && level < 50 && isVideo[level]; }

// An index outside 0 to 29 gives a shared empty string, which is static so that the returned
// reference stays valid.
const std::string& levelTitle(int level) {
    static const std::string empty;
    return level >= 0 && level < 30 ? strTitle[level] : empty;
}

// The starting values are repeated here by hand, so a new global or a changed default has to be
// entered in both places.
void resetGlobals() {
    whichLevel = 1;
    whichDish = 0;
    whichCakePart = 0;
    isExitShow = false;
    isLvlComplete = false;
    isSkipLvl = false;
    for (bool& v : isVideo)
        v = false;
    totalLevels = 15;
    for (auto& t : strTitle)
        t.clear();
    strVocalLang = "en-us";
    // Host calls have no class to go to after this, until a launch sets the name again.
    AndroidJniPackage.clear();
    isFromLevelScreen = false;
    isFromMainScreen = false;
    isFirstTimeAds = false;
    isExitYesTap = false;
    whichScreenNo = 1;
    isCommonPop = false;
    isLoadingScreen = false;
    var_Pintacaketype = 0;
    WhichClrPg = 1;
    isFloodFill = false;
    EarnedCoins = 0;
    TotalPayment = 0;
    Popuptype = 1;
    WhichShopSelected = 0;
    for (float& x : ShopLevelSceneX)
        x = 0.0f;
    isFirstTimeShop = true;
    isCoinLvlStart = false;
}
