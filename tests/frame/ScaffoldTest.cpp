// Every activity scaffold runs on the shared frame: its scene starts, runs
// a few frames, reports its screen name and carries its overlays.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/cooking/DumAloo.h"
#include "activities/cooking/PuriMaking.h"
#include "activities/cooking/VegDiwaniHandi.h"
#include "activities/crafts/ColoringBook.h"
#include "activities/crafts/InvitationCardView.h"
#include "activities/crafts/ReturnGiftPackingView.h"
#include "activities/crafts/RoomDecorationView.h"
#include "activities/grooming/Dressup.h"
#include "activities/grooming/HairWashView.h"
#include "activities/grooming/MakeupView.h"
#include "activities/grooming/MehndiDecorationView.h"
#include "activities/rituals/BabyShowerRitual.h"
#include "activities/rituals/PanchmasiView.h"
#include "activities/rituals/PanchmasiView_Decoration.h"
#include "activities/rituals/PanchmasiView_Hand.h"
#include "activities/rituals/RandalMatanaLotaView.h"
#include "activities/rituals/ToeWashView.h"
#include "activities/sweets/CakeDecoration.h"
#include "activities/sweets/CakeMakingView.h"
#include "activities/sweets/GulabJamunMaking.h"
#include "activities/sweets/Mohanthalview.h"
#include "activities/sweets/PinataCakeMaking.h"
#include "frame/FrameFixture.h"
#include "services/Particle.h"
#include "services/setting_penal.h"

namespace frame_test {
namespace {

// Runs every activity in the table through the same short life on the frame: start, one second of
// frames, a look at its state, then the back key and a resume. Each row pairs a scene factory with
// the values that scene must show, so one test body serves them all. A fresh world is made per
// row, while the level globals are set again before each scene is created.
struct ScaffoldCase {
    const char* screenName;
    std::function<engine::Scene*()> createScene;
    // Written to whichLevel and also used as the index into isVideo, so it must lie within that
    // array.
    int level;
    bool screenFirst;
    int particleZ;
    int hintZ;  // 0: no hint layer
    // True when the back key must leave the activity paused; false when the activity must carry on
    // unpaused.
    bool stoppingBack;
    bool picture;
    // Bit mask of panel flags. Only the PanelSkip bit is tested; the done button is expected at
    // scale 0 in every row.
    unsigned shown;
};

// The first column is the name the scene reports, not the class name: RoomDecorationView reports
// "RoomDecoration". The exceptions in the test match on the same text, so a renamed row must be
// renamed there too.
const ScaffoldCase kCases[] = {
    {"PanchmasiView", PanchmasiView::createScene, 1, true, 100, 99, true, false, PanelSkip},
    {"PanchmasiView_Hand", PanchmasiView_Hand::createScene, 1, true, 100, 99, true, false, PanelSkip},
    {"PanchmasiView_Decoration", PanchmasiView_Decoration::createScene, 1, true, 100, 0, true, true, PanelNone},
    {"RandalMatanaLotaView", RandalMatanaLotaView::createScene, 9, true, 99, 99, true, false, PanelNone},
    {"ToeWashView", ToeWashView::createScene, 14, false, 99, 99, true, false, PanelNone},
    {"BabyShowerRitual", BabyShowerRitual::createScene, 13, false, 100, 99, false, false, PanelNone},
    {"PuriMaking", PuriMaking::createScene, 8, false, 99, 99, true, false, PanelNone},
    {"VegDiwaniHandi", VegDiwaniHandi::createScene, 8, false, 100, 99, false, false, PanelNone},
    {"DumAloo", DumAloo::createScene, 8, false, 100, 99, false, false, PanelNone},
    {"CakeMakingView", CakeMakingView::createScene, 7, false, 99, 99, false, false, PanelSkip},
    {"PinataCakeMaking", PinataCakeMaking::createScene, 7, false, 99, 99, false, false, PanelSkip},
    {"CakeDecoration", CakeDecoration::createScene, 7, false, 99, 99, false, false, PanelNone},
    {"GulabJamunMaking", GulabJamunMaking::createScene, 8, false, 99, 99, false, false, PanelNone},
    {"Mohanthalview", Mohanthalview::createScene, 8, false, 100, 90, false, false, PanelNone},
    {"MehndiDecorationView", MehndiDecorationView::createScene, 6, true, 99, 99, true, true, PanelNone},
    {"HairWashView", HairWashView::createScene, 10, false, 99, 99, true, false, PanelNone},
    {"MakeupView", MakeupView::createScene, 11, false, 99, 99, true, true, PanelNone},
    {"Dressup", Dressup::createScene, 12, false, 99, 99, false, true, PanelNone},
    {"InvitationCardView", InvitationCardView::createScene, 2, true, 99, 99, true, true, PanelNone},
    {"ReturnGiftPackingView", ReturnGiftPackingView::createScene, 4, true, 99, 99, true, false, PanelNone},
    {"RoomDecoration", RoomDecorationView::createScene, 5, true, 100, 0, true, true, PanelNone},
    {"ColoringBook", ColoringBook::createScene, 15, false, 90, 90, false, true, PanelNone},
};

// A failed EXPECT lets the remaining checks and rows go on, but a failed ASSERT returns from the
// whole test, so later rows are not run.
TEST(Scaffolds, EveryActivityRunsOnTheFrameAndReportsItsScreenName) {
    for (const ScaffoldCase& c : kCases) {
        SCOPED_TRACE(c.screenName);
        FrameWorld world(FixtureActivity::toolEntryOptions(), false);
        whichLevel = c.level;
        // Both globals are set before createScene so that they are in place while the scene is
        // built.
        isVideo[c.level] = true;
        world.runScene(c.createScene());
        world.advance(1.0);
        // Whole lists are compared, so a missing name, a second report or a different name all
        // fail.
        EXPECT_EQ(world.screenNames(), std::vector<std::string>{c.screenName});

        auto* activity = dynamic_cast<ActivityScene*>(world.scene()->getTopLayer());
        // The cast gives null when the top layer is not an ActivityScene, and the lines below
        // dereference it.
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->getTag(), 100);
        // Held as a std::string so that == compares the text; comparing two const char pointers
        // would compare addresses.
        const std::string name = c.screenName;
        // The pinata cake's first step waits for its shape.
        EXPECT_EQ(activity->currentStep, name == "PinataCakeMaking" ? 0 : 1);
        EXPECT_EQ(activity->options().overlayOrder == ActivityOptions::OverlayOrder::ScreenFirst, c.screenFirst);
        ASSERT_NE(activity->settingPanel, nullptr);
        EXPECT_EQ(activity->settingPanel->getLocalZOrder(), 100);
        ASSERT_NE(activity->particleLayer, nullptr);
        EXPECT_EQ(activity->particleLayer->getLocalZOrder(), c.particleZ);
        // A hintZ of 0 asks for a null hint layer, so this table cannot express a hint layer whose
        // z order is really 0.
        if (c.hintZ == 0) {
            EXPECT_EQ(activity->hintLayer, nullptr);
        } else {
            ASSERT_NE(activity->hintLayer, nullptr);
            EXPECT_EQ(activity->hintLayer->getLocalZOrder(), c.hintZ);
        }
        EXPECT_EQ(dynamic_cast<PhotoCaptureScene*>(activity) != nullptr, c.picture);
        // Horizontal scale stands for visibility. With PanelSkip in the mask the right side is
        // true and the scale must be above 0; without that bit a scale above 0 fails.
        EXPECT_EQ(activity->settingPanel->skipButton->getScaleX() > 0.0f, (c.shown & PanelSkip) != 0);
        EXPECT_EQ(activity->settingPanel->doneButton->getScaleX(), 0.0f);
        // An empty stage says nothing; built scenes that speak within the first second are left out.
        if (name != "PanchmasiView" && name != "PanchmasiView_Decoration" && name != "RandalMatanaLotaView" &&
            name != "RoomDecoration" && name != "InvitationCardView" && name != "ReturnGiftPackingView" &&
            name != "PinataCakeMaking" && name != "MehndiDecorationView" && name != "GulabJamunMaking" &&
            name != "ColoringBook") {
            // Checked before the back key, so it covers the first second only.
            EXPECT_TRUE(world.spoken().empty());
        }

        world.back();
        EXPECT_EQ(activity->isPausedByBackKey(), c.stoppingBack);
        // Called for every row, including those the back key did not pause, so resuming an
        // unpaused activity must leave it unpaused.
        activity->resumeAfterExitPopup();
        world.advance(0.5);
        EXPECT_FALSE(activity->isPausedByBackKey());
    }
}

}  // namespace
}  // namespace frame_test
