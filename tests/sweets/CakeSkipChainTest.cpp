// The cake level skipped part by part with the settings panel's rewarded
// Skip: part 1 to the pinata cake, part 2 to the decoration, each through a
// 0.5 s fade and without an interstitial; on part 3 a reward only ends the
// panel's poll.

#include <gtest/gtest.h>

#include "activities/sweets/CakeDecoration.h"
#include "activities/sweets/CakeMakingView.h"
#include "activities/sweets/PinataCakeMaking.h"
#include "app/Globals.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "services/setting_penal.h"
#include "shell/NavigationWorld.h"

namespace sweets_test {
namespace {

using shell_test::NavigationWorld;

constexpr engine::Vec2 kSkip{187, 700};
// The panel takes no touch in its first 1.5 s.
constexpr double kPanelWakes = 1.6;

// Skip on the running part; the stand-in pays the reward 1 s after the video.
void skipPart(NavigationWorld& w) {
    w.advance(kPanelWakes);
    w.clearHostCalls();
    w.tap(kSkip);
    w.advance(0.7);  // the pulse, then the video
    EXPECT_TRUE(isSkipLvl);
    EXPECT_EQ(w.count("ShowRewardedVideo"), 1u);
    EXPECT_FALSE(NavigationWorld::fading());
    w.advance(1.0);
    EXPECT_TRUE(NavigationWorld::fading()) << "the reward leads on through a fade";
    w.advance(0.6);
}

TEST(CakeSkipChain, EachSkipJumpsOnePartWithoutAnInterstitialAndThePollEndsOnTheLast) {
    NavigationWorld w;
    whichLevel = 7;
    isVideo[7] = true;
    var_Pintacaketype = 0;
    w.runScene(CakeMakingView::createScene());
    ASSERT_EQ(whichCakePart, 1);

    skipPart(w);
    ASSERT_EQ(NavigationWorld::destinationName(), "PinataCakeMaking");
    EXPECT_EQ(whichCakePart, 2);
    EXPECT_EQ(w.count("showInterstitial"), 0u);
    EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true)) << "written back";

    // Left before a shape was chosen: the run's shape stays as it was.
    skipPart(w);
    ASSERT_EQ(NavigationWorld::destinationName(), "CakeDecoration");
    EXPECT_EQ(whichCakePart, 3);
    EXPECT_EQ(w.count("showInterstitial"), 0u);
    EXPECT_EQ(var_Pintacaketype, 0);
    auto* decoration = NavigationWorld::shown<CakeDecoration>();
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->cakeParts[3]->getPictureName(), "CakeDecoration_Item_3_1.png");
    EXPECT_EQ(decoration->settingPanel->skipButton->getScaleX(), 0.0f) << "the last part offers no Skip";

    // A reward that still arrives here changes nothing but the poll.
    decoration->settingPanel->skipButton->setScale(1.0f);
    w.advance(kPanelWakes);
    w.tap(kSkip);
    w.advance(0.7);
    ASSERT_TRUE(decoration->settingPanel->isRewardPollRunning());
    w.advance(1.6);
    EXPECT_FALSE(decoration->settingPanel->isRewardPollRunning());
    EXPECT_FALSE(NavigationWorld::fading());
    EXPECT_EQ(NavigationWorld::destination(), decoration);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true));
}

}  // namespace
}  // namespace sweets_test
