// The settings panel over an activity: the level lock and its watch-video
// popup, the back button and key, Done / Save / Skip, the reward poll and
// the shared sound functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "activities/rituals/PanchmasiView_Decoration.h"
#include "activities/sweets/CakeDecoration.h"
#include "activities/sweets/PinataCakeMaking.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/KivoMoreApps.h"
#include "services/SettingPanelStage.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"
#include "shell/ExitPopoupView.h"

namespace overlay_test {
namespace {

using engine::Vec2;

// These tests tap points of the stage, advance the clock and then look at the settings panel, the
// activity under it, the recorded host calls and the global flags the two share. The level is set
// before the scene is built, because the panel takes its lock and its extras from it. A touch goes
// to the panel first; the activity counts it only if the guards isExitShow and isLvlComplete are
// clear, so its counter shows who got the touch. The reward tests stand in for the host by setting
// a preference that the panel polls. Tests that loop over cases build a new world and scene for
// each one.
constexpr Vec2 kStage{683, 300};
// The button points have to match the panel's layout; the first test below compares Done, Skip and
// the two video answers with the real positions.
constexpr Vec2 kBack{70, 700};
constexpr Vec2 kDone{1190, 700};
constexpr Vec2 kSave{1090, 700};
constexpr Vec2 kSkip{187, 700};
// Yes and No lie 114 to either side of x = 683, which is also the stage point's x. A stage tap
// while the popup is up therefore falls between them and answers nothing.
constexpr Vec2 kVideoYes{569, 282};
constexpr Vec2 kVideoNo{797, 282};

// Looks at direct children and not deeper. The cast also accepts classes derived from T.
template <class T>
std::size_t childrenOf(const engine::Node* parent) {
    const auto& children = parent->getChildren();
    return static_cast<std::size_t>(std::count_if(children.begin(), children.end(),
                                                  [](engine::Node* c) { return dynamic_cast<T*>(c) != nullptr; }));
}

// Runs the panel inside a StubActivity. Tests read the panel's own members for the state of its
// buttons and popup.
class SettingPanelTest : public ::testing::Test {
protected:
    // The level is set first because building the scene also builds the panel, which reads it.
    void start(int level) {
        whichLevel = level;
        world.runScene(stubScene(&activity));
    }
    setting_penal* panel() const { return activity->panel; }
    std::size_t hostCount(const std::string& method) const { return world.count(method); }
    bool sentEvent(const std::string& event) const { return world.sent(event); }
    // Open and closed are exact scale values, so while the popup grows or shrinks both this and
    // popupClosed() are false. A test can thus tell a finished move from one under way.
    bool popupOpen() const {
        return panel()->watchVideoPopup->getScaleX() == 1.0f && panel()->watchVideoPopup->getScaleY() == 1.0f;
    }
    bool popupClosed() const { return panel()->watchVideoPopup->getScaleX() == 0.0f; }
    // Works on a locked level only, since the stage touch is what opens the popup. The 0.6 s cover
    // the opening and the half second in which the panel ignores taps, so the caller's next tap is
    // heard.
    void openWatchVideoPopup() {
        world.tap(kStage);
        world.advance(0.6);
        ASSERT_TRUE(popupOpen());
    }

    OverlayWorld world;
    // Null until start() has run, and owned by the scene. The helpers above follow it without a
    // check.
    StubActivity* activity = nullptr;
};

TEST_F(SettingPanelTest, InitClearsTheGuardsAndBuildsChildrenInOrder) {
    // The three guards are raised on purpose, as if an earlier scene had left them set; the new
    // panel has to lower them.
    isExitShow = true;
    isLoadingScreen = true;
    isCommonPop = true;
    start(4);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isLoadingScreen);
    EXPECT_FALSE(isCommonPop);

    const auto& children = panel()->getChildren();
    ASSERT_EQ(children.size(), 8u);
    // The order matters as well as the set: children of equal z-order keep the order they were
    // added in, and the popup comes last through its z-order of 99.
    const std::vector<engine::Node*> expected{
        panel()->panelBusyMarker, panel()->ringSprite, panel()->moreAppsButton, panel()->backButton,
        panel()->doneButton,      panel()->saveButton, panel()->skipButton,     panel()->watchVideoPopup};
    EXPECT_EQ(std::vector<engine::Node*>(children.begin(), children.end()), expected);
    EXPECT_EQ(panel()->watchVideoPopup->getLocalZOrder(), 99);
    // The three buttons start hidden by a scale of 0, not by the visible flag. That is why later
    // tests set the scale to 1 before they tap one.
    for (engine::Sprite* hidden : {panel()->doneButton, panel()->saveButton, panel()->skipButton}) {
        EXPECT_EQ(hidden->getScaleX(), 0.0f);
    }
    EXPECT_EQ(panel()->doneButton->getPosition(), Vec2(1190, 700));
    EXPECT_EQ(panel()->skipButton->getPosition(), Vec2(187, 700));
    EXPECT_EQ(panel()->videoYesButton->getPosition(), kVideoYes);
    EXPECT_EQ(panel()->videoNoButton->getPosition(), kVideoNo);
}

// The guard goes up in the touch itself, before the popup has grown. The panel handles the touch
// ahead of the activity, so the activity already finds the guard set and does not count it.
TEST_F(SettingPanelTest, LockedLevelTouchOpensTheWatchVideoPopupAndTheActivityIgnoresIt) {
    start(4);
    world.tap(kStage);
    EXPECT_TRUE(isExitShow);
    EXPECT_EQ(activity->touchesSeen, 0);
    world.advance(0.2);
    EXPECT_TRUE(popupOpen());

    // Every later stage touch is ignored by the activity too.
    world.advance(0.5);
    world.tap(kStage);
    EXPECT_EQ(activity->touchesSeen, 0);
    EXPECT_TRUE(popupOpen());
}

// Either flag alone must open the level: the touch then reaches the activity, and the panel shows
// no popup and sets no guard.
TEST_F(SettingPanelTest, UnlockedLevelLetsTheTouchThrough) {
    struct Case {
        const char* name;
        std::function<void()> unlock;
    };
    const Case cases[] = {
        {"unlocked by video", [] { isVideo[4] = true; }},
        {"opened from the level menu", [] { isFromLevelScreen = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayWorld fresh;
        // Set after the new world is made and before the scene is, so the flag is in place when
        // the panel and the touch look at it.
        c.unlock();
        StubActivity* stub = nullptr;
        whichLevel = 4;
        fresh.runScene(stubScene(&stub));
        fresh.tap(kStage);
        EXPECT_EQ(stub->touchesSeen, 1);
        EXPECT_FALSE(isExitShow);
        EXPECT_EQ(stub->panel->watchVideoPopup->getScaleX(), 0.0f);
    }
}

// The event and the sound belong to the tap, the popup and the guard to the end of the 0.4 s
// press. At 0.3 s the guard is still down, and at 0.4 s both arrive together.
TEST_F(SettingPanelTest, BackButtonOpensTheExitPopupAfterFourTenths) {
    start(4);  // locked: the back button still works
    world.tap(kBack);
    EXPECT_TRUE(sentEvent("BackBtn"));
    EXPECT_TRUE(popupClosed());
    world.advance(0.3);
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 0u);
    EXPECT_FALSE(isExitShow);
    world.advance(0.1);
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 1u);
    EXPECT_TRUE(isExitShow);
    EXPECT_TRUE(engine::Preferences::instance().getBool("rectads"));
    auto files = world.audio().effectFiles();
    // Counts the click by name, so other effects played on the way do not disturb the check.
    EXPECT_EQ(std::count(files.begin(), files.end(), "buttons.mp3"), 1);
}

// The scene fading out under the back button's press: a popup there would go
// with it and leave the guard set over the scene coming in.
TEST_F(SettingPanelTest, BackButtonOpensNoExitPopupOnASceneGoingOut) {
    start(4);
    world.tap(kBack);
    // The fade starts right after the tap and lasts 0.5 s. At 0.45 s the press has ended and the
    // fade has not, which is the moment under test; the assert on the running transition makes
    // sure it was met.
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(0.5f, engine::Scene::create()));
    world.advance(0.45);
    ASSERT_TRUE(engine::Director::getInstance().isTransitionRunning());
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 0u);
    EXPECT_FALSE(isExitShow);
}

// Unlike the back button, which reports its event at the tap, this one sends MoreClick only when
// the list opens.
TEST_F(SettingPanelTest, MoreAppsButtonOpensTheListOnThePanelAfterFourTenths) {
    start(4);  // locked: the more-apps button still works
    world.tap({1300, 700});
    EXPECT_TRUE(popupClosed());
    EXPECT_FALSE(isExitShow);
    auto files = world.audio().effectFiles();
    EXPECT_EQ(std::count(files.begin(), files.end(), "buttons.mp3"), 1);
    world.advance(0.3);
    EXPECT_FALSE(sentEvent("MoreClick"));
    EXPECT_EQ(panel()->getChildByName("LayerMOREAPPS"), nullptr);
    world.advance(0.1);
    EXPECT_TRUE(sentEvent("MoreClick"));
    engine::Node* list = panel()->getChildByName("LayerMOREAPPS");
    ASSERT_NE(list, nullptr);
    // Above the watch-video popup, which sits at 99.
    EXPECT_EQ(list->getLocalZOrder(), 200);
}

// The key skips the button's press: the popup is there at once and no BackBtn event is sent. The
// two further presses come while the guard is up and must not stack another popup.
TEST_F(SettingPanelTest, BackKeyOpensOneExitPopup) {
    start(5);
    world.back();
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 1u);
    EXPECT_TRUE(isExitShow);
    EXPECT_TRUE(engine::Preferences::instance().getBool("rectads"));
    EXPECT_FALSE(sentEvent("BackBtn"));
    world.back();
    world.back();
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 1u);
}

// The watch-video popup raises the same guard as the exit popup, so the key is refused before any
// exit popup is made.
TEST_F(SettingPanelTest, BackKeyDoesNothingWhileTheWatchVideoPopupIsUp) {
    start(4);
    openWatchVideoPopup();
    world.back();
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 0u);
}

TEST_F(SettingPanelTest, PanelIsBusyForHalfASecondAfterAnOpenAndAClose) {
    start(4);
    world.tap(kStage);
    world.advance(0.25);
    ASSERT_TRUE(popupOpen());
    // Open, but still inside the quiet half second: No is not heard.
    world.tap(kVideoNo);
    EXPECT_TRUE(popupOpen());
    EXPECT_TRUE(isExitShow);

    world.advance(0.3);
    world.tap(kVideoNo);
    EXPECT_EQ(activity->touchesSeen, 0);
    world.advance(0.2);
    EXPECT_TRUE(popupClosed());
    EXPECT_FALSE(isExitShow);

    // Closed, still quiet: a stage touch does not reopen it (and is the activity's).
    world.tap(kStage);
    EXPECT_FALSE(isExitShow);
    EXPECT_TRUE(popupClosed());
    world.advance(0.4);
    world.tap(kStage);
    EXPECT_TRUE(isExitShow);
}

TEST_F(SettingPanelTest, LevelCyclingStopsForGoodOnceThePopupClosed) {
    // Gives each title a known prefix, so that a title read from the wrong place or left empty is
    // noticed below.
    for (int level = 1; level <= 15; ++level) {
        strTitle[level] = "Title " + std::to_string(level);
    }
    start(4);
    // Collects distinct titles without assuming in which order the panel shows them; more than one
    // in six seconds is enough to prove the cycling.
    std::set<std::string> seen;
    for (int second = 0; second < 6; ++second) {
        world.advance(1.0);
        seen.insert(panel()->videoLevelTitle->getString());
    }
    EXPECT_GT(seen.size(), 1u);
    for (const std::string& title : seen) {
        EXPECT_EQ(title.rfind("Title ", 0), 0u) << title;
    }

    openWatchVideoPopup();
    world.tap(kVideoNo);
    world.advance(0.6);
    EXPECT_FALSE(panel()->isLevelCycling());
    // Whatever title the cycling stopped on. The later checks compare with this one because the
    // stopping point is not fixed.
    const std::string frozen = panel()->videoLevelTitle->getString();

    // Opening it again does not restart the cycling.
    openWatchVideoPopup();
    for (int second = 0; second < 5; ++second) {
        world.advance(1.0);
        EXPECT_EQ(panel()->videoLevelTitle->getString(), frozen);
    }
}

TEST_F(SettingPanelTest, LevelTitleOutOfRangeReadsEmpty) {
    for (int level = 1; level < 30; ++level) {
        strTitle[level] = "Title " + std::to_string(level);
    }
    // Titles are filled in for levels 1 to 29, so with 45 levels the cycling also picks numbers
    // that have none. Those must give an empty text and not a read past the table.
    totalLevels = 45;  // beyond the title table
    start(4);
    std::set<std::string> seen;
    // Forty changes leave room for both kinds to turn up; the set must hold the empty title once
    // and at least one real title beside it.
    for (int second = 0; second < 40; ++second) {
        world.advance(1.0);
        seen.insert(panel()->videoLevelTitle->getString());
    }
    EXPECT_EQ(seen.count(""), 1u);
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(SettingPanelTest, DoneTappedTwiceGivesOnePopup) {
    // Unlocks the level, as a locked one would answer Done with the watch-video popup.
    isVideo[5] = true;
    start(5);
    panel()->doneButton->setScale(1.0f);
    world.tap(kDone);
    // An opacity of 250 marks a used button. It is set at the first tap, so the second one, still
    // inside the press, is refused, and so is the third after the popup is up.
    EXPECT_EQ(panel()->doneButton->getOpacity(), 250);
    world.tap(kDone);
    world.advance(1.0);
    world.tap(kDone);
    world.advance(1.0);
    EXPECT_EQ(childrenOf<CompletePopupClass>(panel()), 1u);
    EXPECT_TRUE(isLvlComplete);
}

// Done's press ends while the exit popup's Yes fades the scene out: a popup
// there would leave `isLvlComplete` set over the scene coming in.
TEST_F(SettingPanelTest, DoneEndingDuringAFadeOutOpensNoPopup) {
    isVideo[5] = true;
    start(5);
    panel()->doneButton->setScale(1.0f);
    world.tap(kDone);
    world.advance(0.3);
    // Comes 0.3 s into the press. At 0.7 s the press is over while the 0.5 s fade still has 0.1 s
    // to go, so the end of the press falls on a scene that is on its way out.
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(0.5f, engine::Scene::create()));
    world.advance(0.4);  // the press is over
    ASSERT_TRUE(engine::Director::getInstance().isTransitionRunning());
    EXPECT_EQ(childrenOf<CompletePopupClass>(panel()), 0u);
    EXPECT_FALSE(isLvlComplete);
    EXPECT_FALSE(sentEvent("ComPopShow"));
}

TEST_F(SettingPanelTest, DoneStopsThePulseTheActivityStarted) {
    isVideo[5] = true;
    start(5);
    panel()->doneButton->setScale(1.0f);
    // An endless pulse, as an activity uses to draw the eye to Done. If the tap left it running,
    // the action count would stay at 1 and the scale would go on moving between 0.8 and 1.
    panel()->doneButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.8f), engine::ScaleTo::create(0.3f, 1.0f))));
    world.tap(kDone);
    world.advance(1.0);
    EXPECT_EQ(panel()->doneButton->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(panel()->doneButton->getScaleX(), 1.0f);
    EXPECT_EQ(childrenOf<CompletePopupClass>(panel()), 1u);
}

// The level is unlocked so that the taps are not swallowed by the watch-video popup. At scale 0 a
// button has no area, and a tap exactly on its position must start nothing.
TEST_F(SettingPanelTest, HiddenButtonsAreNeverHitEvenOnTheirOwnPoint) {
    isVideo[5] = true;
    start(5);
    world.tap(kDone);
    world.tap(kSave);
    world.tap(kSkip);
    world.advance(1.0);
    EXPECT_EQ(childrenOf<CompletePopupClass>(panel()), 0u);
    EXPECT_EQ(hostCount("RequestPermission"), 0u);
    EXPECT_EQ(hostCount("ShowRewardedVideo"), 0u);
}

// The lock is checked before the button, so even a visible Done leads to the popup and not to the
// completion.
TEST_F(SettingPanelTest, LockedLevelAnswersDoneWithTheWatchVideoPopup) {
    start(5);
    panel()->doneButton->setScale(1.0f);
    world.tap(kDone);
    world.advance(1.0);
    EXPECT_EQ(childrenOf<CompletePopupClass>(panel()), 0u);
    EXPECT_TRUE(popupOpen());
}

// Needs no scene, as the rule is a static function of the level. Levels 0 and 16 lie just outside
// the playable range and follow the general rule.
TEST(SettingPanelIconAd, NoIconAdOnLevelsOneTwoSevenAndFifteen) {
    // The icon ad is a stand-in that adds nothing yet; the rule is checked
    // where the panel takes it.
    for (int level = 0; level <= 16; ++level) {
        const bool expected = level != 1 && level != 2 && level != 7 && level != 15;
        EXPECT_EQ(setting_penal::showsIconAd(level), expected) << "level " << level;
    }
}

TEST(SettingPanelIconAd, PanelAsksForTheIconAdOnlyOffTheQuietLevels) {
    // Asking for the icon ad is what brings the cross-promotion object up;
    // on the quiet levels the panel never asks.
    struct Case {
        int level;
        bool iconAd;
    };
    for (const Case c :
         {Case{1, false}, Case{2, false}, Case{4, true}, Case{7, false}, Case{8, true}, Case{15, false}}) {
        const int level = c.level;
        SCOPED_TRACE("level " + std::to_string(level));
        // The object outlives a scene, so one made in an earlier case would count for the next. It
        // is released before each case and once more after the loop.
        KivoMoreApps::release();
        OverlayWorld fresh;
        whichLevel = level;
        StubActivity* stub = nullptr;
        fresh.runScene(stubScene(&stub));
        // existing() looks without creating, so the check itself does not bring the object up.
        EXPECT_EQ(KivoMoreApps::existing() != nullptr, c.iconAd);
    }
    KivoMoreApps::release();
}

// --- Reward poll ----------------------------------------------------------------

class SettingPanelRewardTest : public SettingPanelTest {
protected:
    // Plays the host's part: it sets the preference the panel waits for, then runs one frame so
    // that a running poll can see it.
    void reward() {
        engine::Preferences::instance().setBool("AllowApplovin", true);
        world.step();
    }
    // The scale has to be set first, since the button starts at 0 and would not be hit. It leaves
    // out the wait for the press, so tests can act during it.
    void tapSkip() {
        panel()->skipButton->setScale(1.0f);
        world.tap(kSkip);
    }
};

// One video opens levels 1 to 15 together, not just the level being played. The poll starts with
// the tap on Yes, lasts through two seconds without a reward and ends in the frame that sees it.
TEST_F(SettingPanelRewardTest, VideoOnALockedLevelUnlocksEveryLevel) {
    start(4);
    openWatchVideoPopup();
    world.tap(kVideoYes);
    EXPECT_EQ(hostCount("ShowRewardedVideo"), 1u);
    EXPECT_TRUE(panel()->isRewardPollRunning());
    // The Yes tap is not the activity's.
    EXPECT_EQ(activity->touchesSeen, 0);
    world.advance(0.2);
    EXPECT_FALSE(isExitShow);

    world.advance(2.0);  // no reward yet: nothing changes
    EXPECT_FALSE(isLevelUnlocked(4));

    reward();
    for (int level = 1; level <= 15; ++level) {
        EXPECT_TRUE(isLevelUnlocked(level)) << level;
    }
    EXPECT_FALSE(isLevelUnlocked(16));
    // The default of true makes this strict: a key that had been removed would read true, so the
    // poll must have stored false. A reward left set would be taken again by the next poll.
    EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true));
    EXPECT_FALSE(panel()->isRewardPollRunning());
    EXPECT_FALSE(isExitShow);

    // The running scene simply becomes playable.
    world.advance(0.6);
    world.tap(kStage);
    EXPECT_EQ(activity->touchesSeen, 1);
}

// With the level count raised to 80 the unlocking still has to stop at index 49, the last one in
// the table, and 50 must read as locked without touching memory past it.
TEST_F(SettingPanelRewardTest, UnlockStaysInsideTheLevelTable) {
    totalLevels = 80;
    start(4);
    openWatchVideoPopup();
    world.tap(kVideoYes);
    reward();
    EXPECT_TRUE(isLevelUnlocked(49));
    EXPECT_FALSE(isLevelUnlocked(50));
}

// Skip goes by level and, on level 7, by cake part: part 1 leads to one scene and part 2 to
// another, while part 3 has nothing after it. In the rows without a target the reward is still
// used up and the poll ends.
TEST_F(SettingPanelRewardTest, SkipLeadsToTheNextPartByLevel) {
    struct Case {
        int level;
        int cakePart;
        std::function<bool(engine::Node*)> expected;  // empty: no scene change
    };
    const Case cases[] = {
        {7, 1, [](engine::Node* n) { return dynamic_cast<PinataCakeMaking*>(n) != nullptr; }},
        {7, 2, [](engine::Node* n) { return dynamic_cast<CakeDecoration*>(n) != nullptr; }},
        {7, 3, {}},
        {1, 0, [](engine::Node* n) { return dynamic_cast<PanchmasiView_Decoration*>(n) != nullptr; }},
        {13, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " part " + std::to_string(c.cakePart));
        OverlayWorld fresh;
        isVideo[c.level] = true;
        whichCakePart = c.cakePart;
        whichLevel = c.level;
        StubActivity* stub = nullptr;
        fresh.runScene(stubScene(&stub));
        stub->panel->skipButton->setScale(1.0f);
        fresh.tap(kSkip);
        // The poll runs from the tap on, while the video is asked for when the button's pulse
        // ends, which is why the host call is checked only after 0.6 s.
        EXPECT_TRUE(stub->panel->isRewardPollRunning());
        fresh.advance(0.6);
        EXPECT_TRUE(isSkipLvl);
        EXPECT_EQ(fresh.count("ShowRewardedVideo"), 1u);

        engine::Preferences::instance().setBool("AllowApplovin", true);
        fresh.step();
        EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true));
        EXPECT_FALSE(stub->panel->isRewardPollRunning());
        // An empty std::function converts to false, which is how a row says that the scene must
        // stay.
        if (c.expected) {
            engine::Node* target = fadeTarget(0.5f);
            ASSERT_NE(target, nullptr);
            EXPECT_TRUE(c.expected(target));
        } else {
            EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getTopLayer(), stub);
            // The running scene alone would not show a change that is asked for but not yet
            // carried out, so the pending one is checked too.
            EXPECT_FALSE(engine::Director::getInstance().hasPendingScene());
        }
    }
}

TEST_F(SettingPanelRewardTest, RewardFromTheHostActivityAfterItsVideo) {
    host::HostSettings settings;
    settings.packageName = OverlayWorld::kPackage;
    // OverlayWorld gives no reward by itself. With this delay the host sends it, so the path from
    // its video to the preference is tested without the reward() helper.
    settings.rewardDelay = 1.0;
    world.host().install(settings);
    isVideo[7] = true;
    whichCakePart = 1;
    start(7);
    tapSkip();
    // The video is asked for when the pulse ends (0.6 s) and ends 1 s later.
    world.advance(1.5);
    EXPECT_EQ(fadeTarget(0.5f), nullptr);
    world.advance(0.2);
    engine::Node* target = fadeTarget(0.5f);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(dynamic_cast<PinataCakeMaking*>(target), nullptr);
    EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true));
}

// Covers two separate moments, the pulse before the video is asked for and the wait for the reward
// after it. A tap in either must not order a second video.
TEST_F(SettingPanelRewardTest, SkipTappedAgainWhileWaitingAsksForOneVideo) {
    isVideo[7] = true;
    whichCakePart = 1;
    start(7);
    tapSkip();
    world.tap(kSkip);  // during the pulse
    world.advance(1.0);
    world.tap(kSkip);  // after it, the reward still awaited
    world.advance(1.0);
    EXPECT_EQ(hostCount("ShowRewardedVideo"), 1u);
}

TEST_F(SettingPanelRewardTest, UsedSkipIsRefusedByItsOpacity) {
    isVideo[7] = true;
    start(7);
    // The mark of a used button. The scale is right and the tap lands on it, so the refusal can
    // come only from the opacity.
    panel()->skipButton->setOpacity(250);
    tapSkip();
    world.advance(1.0);
    EXPECT_EQ(hostCount("ShowRewardedVideo"), 0u);
    EXPECT_FALSE(panel()->isRewardPollRunning());
}

// A reward left from before is not thrown away when the panel starts; it waits until a poll looks.
// The fade is checked straight after the tap, well before the 0.6 s at which a video would be
// asked for.
TEST_F(SettingPanelRewardTest, StaleRewardIsActedOnByTheFirstPoll) {
    engine::Preferences::instance().setBool("AllowApplovin", true);
    isVideo[1] = true;
    start(1);
    world.advance(1.0);  // no poll yet: nothing happens
    EXPECT_EQ(fadeTarget(0.5f), nullptr);
    tapSkip();
    engine::Node* target = fadeTarget(0.5f);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(dynamic_cast<PanchmasiView_Decoration*>(target), nullptr);
}

TEST_F(SettingPanelRewardTest, RewardKeepsTheGuardOfAnOpenExitPopup) {
    isVideo[7] = true;
    // Part 3 has no next scene, so the panel stays and what the reward does to the guard can be
    // seen.
    whichCakePart = 3;
    start(7);
    tapSkip();
    world.back();
    ASSERT_EQ(childrenOf<ExitPopoupView>(panel()), 1u);
    ASSERT_TRUE(isExitShow);

    // The reward ends the poll but must leave isExitShow alone, because here the guard belongs to
    // the exit popup. Cleared, it would let touches through to the activity under an open popup.
    reward();
    EXPECT_FALSE(panel()->isRewardPollRunning());
    EXPECT_TRUE(isExitShow);
    EXPECT_EQ(childrenOf<ExitPopoupView>(panel()), 1u);
    // The activity keeps ignoring touches under the popup.
    const int before = activity->touchesSeen;
    world.tap(kStage);
    EXPECT_EQ(activity->touchesSeen, before);
}

// The director already has a scene waiting when the poll sees the reward. The poll must give way,
// so the plain scene runs and no fade takes its place.
TEST_F(SettingPanelRewardTest, OneSceneChangeWhileOneIsPending) {
    isVideo[1] = true;
    start(1);
    tapSkip();
    // Another screen asked for a change in this frame before the poll ran.
    engine::Scene* other = engine::Scene::create();
    engine::Director::getInstance().replaceScene(other);
    engine::Preferences::instance().setBool("AllowApplovin", true);
    world.step();
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), other);
}

// --- Save ----------------------------------------------------------------------

TEST_F(SettingPanelTest, SaveAsksPermissionAndCapturesByLevel) {
    // Every row asks for the permission; the capture depends on the level. On level 2 the share
    // request is cleared as well, and levels 4 and 6 make no picture at all.
    struct Case {
        int level;
        int captures;
        std::vector<bool> shareRequests;
    };
    const Case cases[] = {
        {1, 1, {}}, {2, 1, {false}}, {5, 1, {}}, {11, 1, {}}, {12, 1, {}}, {15, 1, {}}, {6, 0, {}}, {4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        OverlayWorld fresh;
        isVideo[c.level] = true;
        whichLevel = c.level;
        StubActivity* stub = nullptr;
        fresh.runScene(stubScene(&stub));
        stub->panel->saveButton->setScale(1.0f);
        fresh.tap(kSave);
        EXPECT_EQ(fresh.count("RequestPermission"), 1u);
        // Checked right after the tap: the capture is not held back until the permission is
        // answered.
        EXPECT_EQ(stub->captures, c.captures);
        EXPECT_EQ(stub->shareRequests, c.shareRequests);
        EXPECT_FLOAT_EQ(stub->panel->saveButton->getScaleX(), stub->panel->designScale);
        EXPECT_EQ(fresh.audio().effectFiles().back(), "tap.mp3");
    }
}

// Level 11 does capture over a StubActivity, but the plain layer here lacks the capture interface.
// The panel has to find that out and leave the picture, while the permission question still goes
// out.
TEST_F(SettingPanelTest, SaveOverASceneWithoutCaptureOnlyAsksPermission) {
    isVideo[11] = true;
    whichLevel = 11;
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* plain = engine::Layer::create();
    scene->addChild(plain);
    setting_penal* overlay = setting_penal::create();
    plain->addChild(overlay, 100);
    world.runScene(scene);
    overlay->saveButton->setScale(1.0f);
    world.tap(kSave);
    EXPECT_EQ(hostCount("RequestPermission"), 1u);
}

// --- Sounds --------------------------------------------------------------------

TEST_F(SettingPanelTest, SoundFunctions) {
    start(5);
    const unsigned id = panel()->PlaySound("loop.mp3", true);
    // An id of 0 would mean that no sound was started. The panel keeps the last id so that a
    // looping sound can be found again.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(panel()->lastEffectId(), id);
    setting_penal::PlaySound("once.mp3");
    setting_penal::TapSound();
    const auto calls = world.audio().calls(engine::AudioCall::Kind::PlayEffect);
    // Exactly the three calls made here, so building the panel plays nothing by itself.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[0].id, id);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].file, "button_tap_new.mp3");

    setting_penal::stopAllSound();
    EXPECT_EQ(world.audio().calls(engine::AudioCall::Kind::StopAllEffects).size(), 1u);

    // Drops the sounds from above, which would otherwise end up in the praise set.
    world.audio().clearCalls();
    std::set<std::string> praise;
    // If the six files are drawn evenly, the chance that 200 draws miss one of them is far below
    // one in a million million. Comparing whole sets also catches a number outside 1 to 6.
    for (int i = 0; i < 200; ++i) {
        setting_penal::appreciationSound();
    }
    for (const std::string& file : world.audio().effectFiles()) {
        praise.insert(file);
    }
    std::set<std::string> expected;
    for (int n = 1; n <= 6; ++n) {
        expected.insert("appreciation_" + std::to_string(n) + ".mp3");
    }
    EXPECT_EQ(praise, expected);
}

}  // namespace
}  // namespace overlay_test
