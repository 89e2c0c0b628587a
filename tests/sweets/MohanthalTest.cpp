// Mohanthal beyond its rows: init, the whole table spoken to the popup, the
// exactly-one gate and the idle pick, the stove switch by its state, the
// drag that goes on under a popup, the stirs' counts and their release, the
// jug's step, the clock's gate and its ticking past a stale cut, the
// scripted cut and the refused second one, and the three serves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "sweets/MohanthalWorld.h"

namespace sweets_test {
namespace {

// A sixtieth of a second. The timed checks add or allow a few of these, since what a timer does
// shows only once a frame has run, so an event due at 0.5 s may be seen a frame or two late.
constexpr double kFrame = 1.0 / 60.0;

// One entry for each step in table order, so step n has entry n - 1: step 8 is "Turn on stove
// button" and step 13 "Turn off stove button". The comparison is exact, so the spelling, the
// capitals and the semicolon in the eleventh must stay as the step table has them.
std::vector<std::string> expectedTexts() {
    return {"Add besan flour into bowl", "Add milk into bowl", "Add oil", "stir the mixture", "add mixture in stainer",
            "stain the mixture", "add ghee in pan", "Turn on stove button", "Add besan into the pan",
            "bake besan into ghee", "Add milk into bowl;", "stir milk into pan", "Turn off stove button",
            "Take pan mixture into dish", "Add some sugar into pan", "Add water", "stir sugar and water",
            "Turn on stove button", "add food color in mixture", "add baked besan into food color", "stir the mixture",
            "turn off the stove button", "take mixture into tray", "spread the mixture into tray", "Dry the mixture",
            "Cut the pieces",
            // The serving and the end say an empty text.
            "", ""};
}

// Tests for exactly one running action, not at least one. With two actions this is false, although
// a tool still cannot be picked then, so use it only where a single hold is expected.
bool gateHeld(const Mohanthalview& m) { return m.backgroundSprite->getNumberOfRunningActions() == 1; }

// Builds the scene on the plain GameWorld, because the preference and the globals have to hold
// their values before createScene runs.
TEST(Mohanthal, InitWritesRectAdsKeepsThePanelsButtonsHiddenAndHintsASecondAfterTheEntry) {
    testing_support::GameWorld w;
    engine::Preferences::instance().setBool("rectads", true);
    whichLevel = 8;
    whichDish = 4;
    isVideo[8] = true;
    w.runScene(Mohanthalview::createScene());
    auto* m = dynamic_cast<Mohanthalview*>(w.scene()->getTopLayer());
    ASSERT_NE(m, nullptr);
    // The preference was set to true above and the fallback here is true as well, so only a false
    // written by the init can pass; a key that was merely erased would fail.
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    EXPECT_EQ(m->settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(m->particleLayer->getLocalZOrder(), 100);
    EXPECT_EQ(m->hintLayer->getLocalZOrder(), 90);
    for (engine::Sprite* button :
         {m->settingPanel->doneButton, m->settingPanel->saveButton, m->settingPanel->skipButton}) {
        EXPECT_EQ(button->getScaleX(), 0.0f);
    }
    // Looks at the first host call only: the screen's name has to be reported before anything else
    // the init asks of the host.
    EXPECT_EQ(w.hostCalls().front(), (testing_support::GameWorld::HostCall{"storeScreenName", "Mohanthalview"}));
    EXPECT_EQ(m->dropMarker->getPosition(), (Vec2{712, 352}));
    EXPECT_EQ(m->dropMarker->getColor(), engine::Color3B::RED);
    EXPECT_EQ(m->flourSpoon->getPosition(), (Vec2{339, 400})) << "in place from init";
    EXPECT_FLOAT_EQ(m->tipProbe->getScaleX(), 0.3f) << "step 1's entry";
    EXPECT_EQ(m->cutPoint(24), (Vec2{369, 379}));
    // Brackets the hint's delay of one second: at 0.95 s the hand has no action, at 1.05 s it has
    // one. The voice comes a little later still, so the text is read at 1.55 s.
    w.advance(0.95);
    EXPECT_TRUE(w.spoken().empty());
    EXPECT_EQ(m->hintLayer->hand()->getNumberOfRunningActions(), 0u);
    w.advance(0.1);
    EXPECT_EQ(m->hintLayer->hand()->getNumberOfRunningActions(), 1u) << "the hint 1 s after the entry";
    w.advance(0.5);
    EXPECT_EQ(w.spoken(), std::vector<std::string>{"Add besan flour into bowl"});
}

TEST(Mohanthal, TheWholeTableIsSpokenInOrderAndThePopupOpensSixTenthsIntoTheEnd) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(Mohanthalview::kLastStep);
    ASSERT_EQ(m.currentStep, Mohanthalview::kLastStep);
    EXPECT_TRUE(m.wholeMohanthal->isVisible());
    for (engine::Sprite* line : m.crossCutLines) {
        EXPECT_FALSE(line->isVisible());
    }
    // The serving step counts its served pieces in cutCount, so it stands at 3 here because of the
    // serves, not because of the cuts.
    EXPECT_EQ(m.cutCount, 3);
    w.advance(2 * kFrame);  // the last serve's own hold ends
    EXPECT_TRUE(gateHeld(m));
    // A touch during those 0.6 s is refused by the gate.
    w.touchDown(m.panSpoon->getPosition());
    w.step();
    EXPECT_FALSE(m.isDragging);
    w.release(m.panSpoon->getPosition());
    // 0.6 s less seven frames is about 0.483 s. Together with the frames already run for the touch
    // this stops just short of the popup's time, and the four frames below carry it past. A change
    // to the frames spent above has to be balanced here.
    w.advance(0.6 - 4 * kFrame - 3 * kFrame);
    EXPECT_EQ(MohanthalWorld::popupOf(&m), nullptr);
    w.advance(4 * kFrame);
    EXPECT_NE(MohanthalWorld::popupOf(&m), nullptr);
    w.advance(1.0);
    // Compares the whole log of speech, so a step that is spoken twice, left out or out of order
    // fails here even if it played correctly.
    EXPECT_EQ(w.spoken(), expectedTexts());
}

// Goes through three states of the background: one action, where the touch is dropped at once;
// two, where the touch gets in but the pick is refused; and none, where the same tool plays its
// step.
TEST(Mohanthal, ATouchWhileTheBackgroundHoldsExactlyOneActionIsIgnoredEvenOnAnotherTool) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.waitForTool(1);
    w.dragTo(m.flourSpoon->getPosition(), {600, 650});
    ASSERT_TRUE(gateHeld(m)) << "a release holds the gate 0.5 s";
    w.advance(0.1);
    // Only 0.1 s of the 0.5 s hold has passed. The drag starts at the spoon's resting place and
    // ends on the step's own target, so a counter still at 1 shows that the gate stopped it and
    // not a bad aim.
    w.dragTo({339, 400}, w.fingerOnTarget(1));
    EXPECT_EQ(m.currentStep, 1) << "refused while it holds";
    w.advance(0.5);
    // Two actions: the touch goes on, but a pick still waits for none.
    m.backgroundSprite->runAction(engine::DelayTime::create(1.0f));
    m.backgroundSprite->runAction(engine::DelayTime::create(1.0f));
    w.touchDown(m.flourSpoon->getPosition());
    w.step();
    EXPECT_FALSE(m.isDragging);
    w.release(m.flourSpoon->getPosition());
    // Outlasts both delays of one second, so no action is left on the background when the row is
    // played.
    w.advance(1.1);
    w.playRow(1);
    EXPECT_FALSE(m.isDragging);
    EXPECT_TRUE(w.advanceUntil([&m] { return m.currentStep == 2; }, 2.0));
}

// The switch's visibility is the stove's state: shown means on. The test sets it by hand against
// what the step expects, taps, and then sets it right and taps the same point, so the state is the
// only difference between the refused tap and the taken one.
TEST(Mohanthal, TheStoveSwitchAnswersOnlyInTheStateItsStepExpects) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(8);
    w.waitForTool(8);
    // The switch shown as if on: the on tap is not taken.
    m.stoveSwitch->setVisible(true);
    w.tap(m.stoveSwitch->getPosition());
    w.advance(0.1);
    EXPECT_EQ(m.currentStep, 8);
    m.stoveSwitch->setVisible(false);
    w.tap(m.stoveSwitch->getPosition());
    // The picture and the sound change within the tap itself, while the step counter follows only
    // after one more frame; hence the step between these checks and the next.
    EXPECT_TRUE(m.stoveSwitch->isVisible());
    EXPECT_TRUE(w.effectAlive("P004_stove.mp3"));
    w.step();
    EXPECT_EQ(m.currentStep, 9) << "the next step from a call on the probe";
    w.tap(m.stoveSwitch->getPosition());
    EXPECT_TRUE(m.stoveSwitch->isVisible()) << "a second tap does nothing";

    w.playTo(13);
    w.waitForTool(13);
    m.stoveSwitch->setVisible(false);
    w.tap(m.stoveSwitch->getPosition());
    w.advance(0.1);
    EXPECT_EQ(m.currentStep, 13) << "off is taken only while it burns";
    m.stoveSwitch->setVisible(true);
    // Taps from the earlier steps are in this count too, so the check below looks for one more and
    // not for a fixed number.
    const std::size_t taps = w.effects("tap.mp3");
    w.tap(m.stoveSwitch->getPosition());
    EXPECT_FALSE(m.stoveSwitch->isVisible());
    EXPECT_FALSE(w.effectAlive("P004_stove.mp3")) << "every sound stops";
    EXPECT_FALSE(w.effectAlive("SpoonStir.mp3"));
    EXPECT_EQ(w.effects("tap.mp3"), taps + 1);
    w.step();
    EXPECT_EQ(m.currentStep, 14);
}

TEST(Mohanthal, APopupThatOpensDuringADragLetsTheDragGoOnAndItsHitComplete) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.waitForTool(1);
    w.touchDown(m.flourSpoon->getPosition());
    w.step();
    ASSERT_TRUE(m.isDragging);
    // Stands in for a real popup: only the global flag is raised, and only after the pick, so the
    // test covers a drag that was already running.
    isExitShow = true;
    w.touchMove({500, 300});
    w.step();
    EXPECT_EQ(m.flourSpoon->getPosition(), (Vec2{500, 300}));
    w.touchMove(w.fingerOnTarget(1));
    w.step();
    EXPECT_FALSE(m.isDragging) << "the hit fires under the popup";
    w.release(w.fingerOnTarget(1));
    // Lowered before the wait, so that the move to step 2 is seen without the popup's flag in its
    // way.
    isExitShow = false;
    EXPECT_TRUE(w.advanceUntil([&m] { return m.currentStep == 2; }, 2.0));
}

TEST(Mohanthal, TheRoastCountsItsMovesAndALiftKeepsTheProgressAndStopsTheSound) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(10);
    w.waitForTool(10);
    const Vec2 over = w.fingerOnTarget(10);
    // The drag onto the pan already counts as the first stir. The loop adds 23 more, i from 1 to
    // 23, which makes the 24 checked below.
    w.dragHeld(m.panSpoon->getPosition(), over, 1);
    for (int i = 1; i < 24; ++i) {
        // Swings between 0 and 4 units off the target so that each move has a new position while
        // it stays over the pan. The loop ends on an odd i, so the return to the exact target
        // afterwards is a new position too.
        w.touchMove(over + Vec2{i % 2 == 0 ? 0.0f : 4.0f, 0.0f});
        w.step();
    }
    ASSERT_EQ(m.stirCount, 24);
    EXPECT_EQ(m.panMixture->getPictureName(), "MT_besanFlourBowl.png") << "24 moves change only the count";
    EXPECT_TRUE(w.effectAlive("SpoonStir.mp3"));
    w.touchMove(over);
    w.step();
    EXPECT_EQ(m.panMixture->getPictureName(), "MT_PanMohanthal_anim1.png") << "the 25th does";
    w.release(over);
    EXPECT_FALSE(w.effectAlive("SpoonStir.mp3"));
    EXPECT_FALSE(m.isLoopSoundPlaying);
    w.advance(0.6);
    EXPECT_EQ(m.panSpoon->getPosition(), (Vec2{990, 338}));
    EXPECT_EQ(m.stirCount, 25) << "the progress stays";

    w.dragHeld(m.panSpoon->getPosition(), over, 1);
    EXPECT_TRUE(w.effectAlive("SpoonStir.mp3")) << "the next stir starts it again";
    // The count goes on from the 25 that were kept, so 226 further moves reach 251. The limit of
    // 300 leaves room for that and ends the loop if the drag never finishes.
    for (int i = 0; i < 300 && m.isDragging; ++i) {
        w.touchMove(over + Vec2{i % 2 == 0 ? 0.0f : 4.0f, 0.0f});
        w.step();
    }
    EXPECT_EQ(m.stirCount, 251);
    EXPECT_EQ(m.panMixture->getTag(), 1);
    w.release(over);
    EXPECT_TRUE(w.advanceUntil([&m] { return m.currentStep == 11; }, 1.0));
}

// Tools show their state in their opacity: the jug goes to 250 once it has hit, and the spatula
// stays at 254, where a touch does not take it, until it is raised to 255. The step counter moves
// 0.5 s after the hit and the spatula is ready at 2.0 s, so for 1.5 s step 17 is current but
// cannot be played.
TEST(Mohanthal, AfterTheJugsHitTheSpatulaWaitsForStepSeventeensEntry) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(16);
    w.waitForTool(16);
    w.playRow(16);
    const double hit = w.time();
    EXPECT_EQ(m.waterJug->getOpacity(), 250);
    ASSERT_TRUE(w.advanceUntil([&m] { return m.currentStep == 17; }, 1.0));
    EXPECT_NEAR(w.time() - hit, 0.5, 2 * kFrame);
    w.touchDown(m.panSpoon->getPosition());
    w.step();
    EXPECT_FALSE(m.isDragging) << "still at 254";
    w.release(m.panSpoon->getPosition());
    ASSERT_TRUE(w.advanceUntil([&m] { return m.panSpoon->getOpacity() == 255; }, 2.0));
    EXPECT_NEAR(w.time() - hit, 2.0, 2 * kFrame);
}

TEST(Mohanthal, DuringTheDryingEveryTouchIsIgnoredAndTheNextStepComesAfterTwelvePointEightSeconds) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(25);
    const double entry = w.time();
    for (double t : {0.5, 3.0, 8.0, 12.5}) {
        // Each time is measured from the step's entry and the time already used is taken off, so
        // the frames spent by the drags do not add up and shift the later probes.
        w.advance(entry + t - w.time());
        w.dragTo(m.cutter->getPosition(), {77, 505});
        EXPECT_FALSE(m.isDragging);
        EXPECT_EQ(m.currentStep, 25);
    }
    // The last probe was at about 12.5 s, so one second is enough to reach the change due at 12.8
    // s.
    ASSERT_TRUE(w.advanceUntil([&m] { return m.currentStep == 26; }, 1.0));
    EXPECT_NEAR(w.time() - entry, 12.8, 2 * kFrame);
    EXPECT_EQ(m.trayMixture->getPictureName(), "MT_Besanintray2.png");
}

TEST(Mohanthal, AStaleCutOfTheStirringSoundLeavesTheClocksTicking) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(21);
    w.waitForTool(21);
    // Step 21's stirring sound is cut 24 s after it starts; the steps up to
    // the clock take less, and step 22 has stopped it already.
    const double started = w.time();
    w.playRow(21);
    ASSERT_TRUE(w.advanceUntil([&m] { return m.currentStep == 22; }, 2.0));
    w.playTo(25);
    // A scale of 1 means that the clock has opened fully; its ticking is looked for only after
    // that.
    ASSERT_TRUE(w.advanceUntil([&m] { return m.clock.layer->getScaleX() == 1.0f; }, 3.0));
    w.step();
    ASSERT_TRUE(w.effectAlive("Timeclock.mp3"));
    // Step 24 found the flag still set and started no sound of its own, so
    // step 21's cut is still to come, while the clock ticks.
    ASSERT_LT(w.time() - started, 23.0);
    EXPECT_FALSE(m.isLoopSoundPlaying) << "cleared by the spread's end";
    w.advance(started + 24.5 - w.time());
    // The clock must still be open half a second after the cut, or the check on its sound would
    // say nothing about the cut.
    ASSERT_GT(m.clock.layer->getScaleX(), 0.0f);
    EXPECT_TRUE(w.effectAlive("Timeclock.mp3")) << "the ticking goes on past the cut";
    ASSERT_TRUE(w.advanceUntil([&m] { return m.currentStep == 26; }, 12.0));
    EXPECT_FALSE(w.effectAlive("Timeclock.mp3")) << "until the clock closes";
}

TEST(Mohanthal, TheCutRunsItsPathByItselfAndASecondDragOfTheCutterIsRefused) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(Mohanthalview::kCutStep);
    w.waitForTool(Mohanthalview::kCutStep);
    const double hit = w.playRowUntilItTakes(Mohanthalview::kCutStep);
    // Runs the world on to t seconds after the hit. Time only goes forward, so the calls must come
    // in rising order of t.
    auto at = [&](double t) { w.advance(hit + t - w.time()); };
    // The cutter is moving when it is sampled and may be a frame away from the point, so 8 units
    // of difference are allowed on each axis.
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 8.0f && std::abs(a.y - b.y) < 8.0f; };
    at(1.0 + kFrame);
    EXPECT_TRUE(near(m.cutter->getPosition(), m.cutPoint(1))) << "put at the first point";
    EXPECT_EQ(w.effects("garden_knife_cut.mp3"), 1u);
    // The cutter, taken again, goes nowhere with the finger.
    w.dragTo(m.cutter->getPosition(), {600, 600});
    EXPECT_FALSE(m.isDragging);
    at(2.0 + kFrame);
    EXPECT_EQ(m.cutLines[0]->getPictureName(), "MT_DottedLines1_2.png");
    // Taken just before 5 s, with the next sample one frame after it, so the first cross line is
    // pinned to appear at 5 s and not merely by then.
    at(4.98);
    EXPECT_TRUE(near(m.cutter->getPosition(), m.cutPoint(6))) << "the third long cut's end at 5 s";
    EXPECT_FALSE(m.crossCutLines[0]->isVisible());
    at(5.0 + kFrame);
    EXPECT_TRUE(m.crossCutLines[0]->isVisible());
    at(6.0 + kFrame);
    EXPECT_EQ(m.crossCutLines[0]->getPictureName(), "MT_DottedLines_h_1_2.png");
    at(21.9);
    EXPECT_EQ(m.currentStep, Mohanthalview::kCutStep);
    at(22.0 + 2 * kFrame);
    EXPECT_EQ(m.currentStep, Mohanthalview::kServeStep) << "once, 22 s after the hit";
    EXPECT_EQ(m.crossCutLines[8]->getPictureName(), "MT_DottedLines_h_9_2.png");
    // Twelve sounds match three long cuts and nine cross cuts, the last of which is at index 8.
    EXPECT_EQ(w.effects("garden_knife_cut.mp3"), 12u);
    // Waits three more seconds because a second advance fired by the same cut would have moved the
    // counter past the serving step.
    at(25.0);
    EXPECT_EQ(m.currentStep, Mohanthalview::kServeStep);
}

TEST(Mohanthal, ThreeServesLiftThePiecesOneByOneAndAMissPutsTheLiftedOneBack) {
    MohanthalWorld w;
    Mohanthalview& m = *w.a();
    w.playTo(Mohanthalview::kServeStep);
    w.waitForTool(Mohanthalview::kServeStep);
    const Vec2 rest{280, 401};
    ASSERT_EQ(m.panSpoon->getPosition(), rest);

    // Lifted and let go away from the dish: back on the tray.
    w.touchDown(rest);
    w.step();
    // Picking up the spoon is enough to change the tray's picture and show a piece on the spoon. A
    // miss therefore has to undo both, which is checked after the release.
    EXPECT_EQ(m.trayMixture->getPictureName(), "MT_tray_Mohanthal_2.png");
    EXPECT_TRUE(m.pieceOnSpoon->isVisible());
    w.touchMove({500, 650});
    w.step();
    w.release({500, 650});
    w.advance(0.5 + 2 * kFrame);
    EXPECT_EQ(m.trayMixture->getPictureName(), "MT_tray_Mohanthal_1.png");
    EXPECT_FALSE(m.pieceOnSpoon->isVisible());
    EXPECT_EQ(m.panSpoon->getPosition(), rest);

    // Holds the tray's picture after the first and the second serve, at index serve - 1. The third
    // needs no entry, because the tray is hidden then.
    const std::vector<std::string> trayAfter = {"MT_tray_Mohanthal_2.png", "MT_tray_Mohanthal_3.png"};
    for (int serve = 1; serve <= Mohanthalview::kPieces; ++serve) {
        SCOPED_TRACE("serve " + std::to_string(serve));
        w.waitForTool(Mohanthalview::kServeStep);
        w.playRow(Mohanthalview::kServeStep);
        EXPECT_EQ(m.cutCount, serve);
        EXPECT_TRUE(gateHeld(m)) << "its own hold of 0.55 s";
        w.advance(0.55);
        EXPECT_EQ(m.pieces[static_cast<std::size_t>(serve - 1)]->getScaleX(), 1.0f);
        // At the third serve there is no next piece and no next tray picture, so without this
        // condition both lookups would run past their ends.
        if (serve < Mohanthalview::kPieces) {
            EXPECT_EQ(m.currentStep, Mohanthalview::kServeStep);
            EXPECT_EQ(m.trayMixture->getPictureName(), trayAfter[static_cast<std::size_t>(serve - 1)]);
            EXPECT_EQ(m.pieces[static_cast<std::size_t>(serve)]->getOpacity(), 254) << "ready once lifted";
        }
    }
    EXPECT_FALSE(m.trayMixture->isVisible());
    EXPECT_EQ(m.currentStep, Mohanthalview::kLastStep);
    EXPECT_TRUE(m.wholeMohanthal->isVisible());
    // The single pieces have to go when the whole sweet is shown, or both would be on the dish.
    for (engine::Sprite* piece : m.pieces) {
        EXPECT_FALSE(piece->isVisible());
    }
}

}  // namespace
}  // namespace sweets_test
