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

// Range-checked reads of the indexed globals: out of range reads as locked
// and empty.
bool isLevelUnlocked(int level);
const std::string& levelTitle(int level);

// Puts every global back to its load-time value (a fresh world per test).
void resetGlobals();
