// The skip scene nothing opens: a rewarded video jumps ahead in the rakhi
// and cake levels; close takes the popup away.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/base/Ref.h"
#include "engine/platform/Preferences.h"
#include "shell/NavigationWorld.h"
#include "shell/SkipView.h"

using shell_test::NavigationWorld;

namespace {

// Opens the skip popup directly and checks its video and close buttons. Opening raises isExitShow;
// the video button makes one request and starts a poll for the reward, after which whichLevel
// decides the scene that follows. Close lowers the flag and takes the view off its parent.
// Whichever button is tapped first makes the other one dead.
constexpr engine::Vec2 kVideo{568, 314};
constexpr engine::Vec2 kClose{845, 312};

class SkipViewTest : public ::testing::Test {
protected:
    SkipView* open(int level) {
        whichLevel = level;
        world.runScene(SkipView::createScene());
        return NavigationWorld::shown<SkipView>();
    }

    NavigationWorld world;
};

TEST_F(SkipViewTest, ARewardedVideoSkipsToTheNextPartOfTheLevel) {
    struct Case {
        int level;
        const char* next;  // nullptr: no scene follows
    };
    // Level 5 has no next part: the reward still lowers the flag, but no fade starts.
    const Case cases[] = {{7, "PinataCakeMaking"}, {1, "PanchmasiView_Decoration"}, {5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SkipView* skip = open(c.level);
        ASSERT_NE(skip, nullptr);
        EXPECT_TRUE(isExitShow);
        world.newFades();
        world.tap(kVideo);
        EXPECT_EQ(world.count("ShowRewardedVideo"), 1u);
        EXPECT_TRUE(skip->isRewardPollRunning());
        world.tap(kVideo);  // one request per popup
        // Close is dead once the video is requested, so the reward below still arrives and leads
        // on.
        world.tap(kClose);
        EXPECT_EQ(world.count("ShowRewardedVideo"), 1u);
        // The stand-in finishes the video after 1 s.
        const int fades = world.fadesDuring(1.2);
        EXPECT_FALSE(isExitShow);
        // The default passed is true, so false can only be a stored value.
        EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true));
        if (c.next != nullptr) {
            EXPECT_EQ(fades, 1);
            world.advance(0.6);
            EXPECT_EQ(NavigationWorld::destinationName(), c.next);
        } else {
            EXPECT_EQ(fades, 0);
        }
        world.clearHostCalls();
    }
}

TEST_F(SkipViewTest, WithoutARewardNothingFollows) {
    // With no host to answer, the reward never comes, and the poll must still be waiting after 3
    // s.
    world.host().uninstall();
    SkipView* skip = open(7);
    world.tap(kVideo);
    world.advance(3.0);
    EXPECT_TRUE(skip->isRewardPollRunning());
    EXPECT_TRUE(isExitShow);
    EXPECT_EQ(NavigationWorld::destinationName(), "SkipView");
}

TEST_F(SkipViewTest, CloseTakesThePopupAwayAfterItsPress) {
    // The reference keeps the view alive after it leaves its parent, so that getParent() can still
    // be read.
    engine::RefPtr<SkipView> skip(open(7));
    world.tap(kClose);
    world.tap(kVideo);
    EXPECT_EQ(world.count("ShowRewardedVideo"), 0u);
    world.advance(0.5);
    EXPECT_FALSE(isExitShow);
    EXPECT_EQ(skip->getParent(), nullptr);
}

}  // namespace
