#pragma once
// Process-wide state the screens hand each other. Plain variables on the
// engine thread, never saved: every run starts from these values.

#include <string>

extern int whichLevel;                 // 1..15, the chosen level
extern int whichDish;                  // 0 none, 1..5 the chosen dish of the food menu
extern int whichCakePart;              // 1..3, the running part of the cake level
extern bool isExitShow;                // the exit popup or the watch-video popup is up
extern bool isLvlComplete;             // the level-complete popup is up
extern bool isSkipLvl;                 // the child asked to skip steps by a rewarded video
extern bool isVideo[50];               // index = level number; true: unlocked for this run
extern int totalLevels;                // 15 once the level menu opened
extern std::string strTitle[30];       // index = level number; the level titles
extern std::string strVocalLang;       // "en-us"
extern std::string AndroidJniPackage;  // the host activity's class path
extern bool isFromLevelScreen;
extern bool isFromMainScreen;
extern bool isFirstTimeAds;
extern bool isExitYesTap;
extern int whichScreenNo;  // level menu page, 1 or 2
extern bool isCommonPop;   // a shopping popup is up
extern bool isLoadingScreen;

// Cake level: the pinata shape 1..4 chosen in its second part, 0 until one is
// chosen; the decoration part reads it. Never reset within a run.
extern int var_Pintacaketype;
// Coloring book: the page 1..16 and the fill mode (false: brush). They
// outlive the scene, which is rebuilt on every page, mode and reset change.
extern int WhichClrPg;
extern bool isFloodFill;
// Shopping: the purse, the bill, the next popup's kind (1 coin intro, 2 not
// enough coins, 3 time up, 4 enough coins), the chosen shop (1 jewellery,
// 2 dress, 3 gift, 4 ritual; 0 none), each shop's remembered scroll (index =
// shop), no shop front touched yet, and the coin game may start its turn.
// Kept for the whole run; only the writers of each change them.
extern int EarnedCoins;
extern int TotalPayment;
extern int Popuptype;
extern int WhichShopSelected;
extern float ShopLevelSceneX[100];
extern bool isFirstTimeShop;
extern bool isCoinLvlStart;

// Range-checked reads of the indexed globals: out of range reads as locked
// and empty.
bool isLevelUnlocked(int level);
const std::string& levelTitle(int level);

// Puts every global back to its load-time value (a fresh world per test).
void resetGlobals();
