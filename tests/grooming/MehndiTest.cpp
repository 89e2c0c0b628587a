// The mehndi beyond its rows: the step counter raised by init, the routing
// of a touch (popup scale, lemon-water step, mode, what is touched), the
// release of each tool and the gate after it, the cone's 77 contacts, the
// lemon water's squeezes, the spoon's 6.9 s, the wash, the wipe and the
// end, and the frame's latch, single finger and back key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "grooming/MehndiWorld.h"
#include "services/Hint.h"
#include "services/setting_penal.h"

namespace grooming_test {
namespace {

using testing_support::ActivityReads;

// These are the nine lines in step order, so step n speaks entry n - 1. The whole-level test
// compares them with all that was spoken, which makes a repeated, missing or swapped line fail.
const std::vector<std::string> kTexts = {"Select design",           "Draw mehndi",        "make liquid",
                                         "tap on lemon to squeeze", "add sugar and stir", "dab cotton in bowl",
                                         "dab cotton on hands",     "Remove mehndi",      "Dry your hands with towel"};

// Two views are compared: one merely constructed, which still counts 0, and one brought up by the
// world, which counts 1 and has marked its first hint. Index 0 of isHintSpoken stays false because
// steps count from 1.
TEST(Mehndi, TheCounterStartsAtZeroAndInitRaisesItToOneBeforeTheFirstHint) {
    MehndiDecorationView unmade;
    EXPECT_EQ(unmade.currentStep, 0);
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    EXPECT_EQ(m.currentStep, 1);
    EXPECT_FALSE(m.isHintSpoken[0]);
    EXPECT_TRUE(m.isHintSpoken[1]) << "the first hint comes with init";
    EXPECT_EQ(m.mehndiMode, 0);
    EXPECT_EQ(m.modeButtons[0]->getOpacity(), 255);
    // 150 is the dimmed look of a mode that cannot be chosen yet. Button 2 goes to 255 once a
    // design is applied and button 3 once the cone is done, as later tests check.
    EXPECT_EQ(m.modeButtons[1]->getOpacity(), 150);
    EXPECT_EQ(m.lemonWaterPopup->getScaleX(), 0.0f);
    // The hint's flag is set at once, but its voice and hand are looked for only after this short
    // wait.
    w.advance(0.6);
    EXPECT_EQ(w.spoken(), (std::vector<std::string>{"Select design"}));
    EXPECT_TRUE(ActivityReads::handShown(&m));
}

// Steps 1 to 8 are played by the world's own moves. Step 9 is played here by hand, because the
// test must catch the moment the last drop goes while the finger is still down.
TEST(Mehndi, TheWholeLevelIsSpokenOnceInOrderAndEndsInThePopup) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(9);
    w.waitForStep(9);
    w.holdAt(m.towelTool, m.waterDrops[0]->getPosition());
    for (engine::Sprite* drop : m.waterDrops) {
        w.rub(
            drop->getPosition(), [drop] { return drop->isVisible(); }, 3);
    }
    // All 17 drops are counted, and the count alone ends the step: the counter passes to 10 and
    // the drag is over before the finger lifts.
    EXPECT_EQ(m.wipedDropCount, 17);
    EXPECT_EQ(m.currentStep, 10);
    EXPECT_FALSE(m.isDragging);
    // The time is taken before the lift, since the popup's one second runs from the last wiped
    // drop and not from the release.
    const double end = w.time();
    w.lift();
    // Together with the frame spent in the lift this stops just short of one second, so a popup
    // that came early would be seen here.
    w.advance(0.9);
    EXPECT_EQ(ActivityReads::popupOf(&m), nullptr);
    // Other bursts may have been made on the way, so their mere presence proves nothing. The
    // level's own burst is known by its place, the middle of the background. The empty check must
    // come first, as back() on an empty vector is undefined.
    EXPECT_TRUE(ActivityReads::bursts(&m).empty() ||
                ActivityReads::bursts(&m).back() != m.backgroundSprite->getPosition());
    w.advanceUntil([&m] { return ActivityReads::popupOf(&m) != nullptr; }, 1.0);
    EXPECT_NEAR(w.time() - end, 1.0, 0.05);
    w.step();
    EXPECT_EQ(ActivityReads::bursts(&m).back(), m.backgroundSprite->getPosition()) << "the level burst with it";
    // The design is 1366 wide, so a greater x means the towel has left by the right edge.
    EXPECT_GT(m.towelTool->getPositionX(), 1366.0f);
    w.advance(1.0);
    std::vector<std::string> said = w.spoken();
    // This has to stop the test on an empty list, because back() and pop_back() below need an
    // element.
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "") << "step 10's empty text, once";
    said.pop_back();
    EXPECT_EQ(said, kTexts);
}

// --- Routing -----------------------------------------------------------------------

enum class Outcome { Picks, Squeezes, Presses, Applies, Nothing };

// One row of the routing table: the state put into the view, the node touched and what must come
// of it. The state is set directly rather than played, so a row can combine values freely.
struct RouteCase {
    const char* name;
    // Only a scale of exactly 1 counts as open. The rows with 0.99 stand for a popup that is
    // closing, where its lemon and spoon no longer answer but the stage's tools do.
    float popupScale;
    // In the rows 0 is squeezing, 1 is sugar, 2 is the cotton's turn and 3 is done.
    int lemonWaterStep;
    // In the rows 0 is the start, 1 is choosing a design, 2 is drawing with the cone and 3 is past
    // drawing.
    int mehndiMode;
    // What is put where the finger can reach it, and what the finger touches.
    std::function<engine::Node*(MehndiDecorationView&)> touched;
    // Picks must start a drag, Squeezes must raise the lemon's count, Presses must sound a button,
    // Applies must also show the paste, and Nothing must do none of these.
    Outcome outcome;
};

engine::Node* lemon(MehndiDecorationView& m) { return m.lemonSprite; }
// The helpers that move a node put it where a finger can reach it without waiting for its own
// entrance, then return it so the test can ask where it is drawn.
engine::Node* spoon(MehndiDecorationView& m) {
    m.spoonTool->setPosition(m.design(905, 501));
    return m.spoonTool;
}
engine::Node* popupCotton(MehndiDecorationView& m) {
    m.popupCotton->setPosition(m.design(932, 414));
    return m.popupCotton;
}
engine::Node* stageCotton(MehndiDecorationView& m) {
    m.cottonTool->setPosition(m.design(240, 221));
    return m.cottonTool;
}
engine::Node* cone(MehndiDecorationView& m) {
    m.coneTool->setPosition(m.design(1149, 283));
    return m.coneTool;
}
engine::Node* modeOne(MehndiDecorationView& m) { return m.modeButtons[0]; }
// The panel is set to its slid-in place directly, so a design can be touched even in mode 0,
// before mode button 1 has been pressed.
engine::Node* designOne(MehndiDecorationView& m) {
    m.designPanel->setPosition({0, 0});
    return m.designButtons[0];
}

// Each row gets a fresh world and one short gesture, and every possible outcome is checked, not
// just the expected one. For example, the stage's cotton with scale 1 and step 2 must give no
// drag, no squeeze, no button sound and no paste; with scale 0.99 and step 3 it must be dragged.
TEST(MehndiRouting, ATouchGoesByThePopupItsStepTheModeAndWhatIsTouched) {
    const RouteCase cases[] = {
        {"open popup, squeezing: the lemon", 1.0f, 0, 3, lemon, Outcome::Squeezes},
        {"closing popup: the lemon is nobody's", 0.99f, 0, 3, lemon, Outcome::Nothing},
        {"open popup, sugar: the spoon", 1.0f, 1, 3, spoon, Outcome::Picks},
        {"closing popup: the spoon is nobody's", 0.99f, 1, 3, spoon, Outcome::Nothing},
        {"open popup, cotton step: the cotton", 1.0f, 2, 3, popupCotton, Outcome::Picks},
        {"open popup, cotton step: not the spoon", 1.0f, 2, 3, spoon, Outcome::Nothing},
        {"open popup, done: not the cotton", 1.0f, 3, 3, popupCotton, Outcome::Nothing},
        {"open popup: the stage's cotton waits", 1.0f, 2, 3, stageCotton, Outcome::Nothing},
        {"closing popup: the stage's cotton is taken", 0.99f, 3, 3, stageCotton, Outcome::Picks},
        {"drawing: the cone", 0.0f, 0, 2, cone, Outcome::Picks},
        {"past drawing: not the cone", 0.0f, 0, 3, cone, Outcome::Nothing},
        {"mode button 1 at the start", 0.0f, 0, 0, modeOne, Outcome::Presses},
        {"mode button 1 again", 0.0f, 0, 1, modeOne, Outcome::Nothing},
        {"mode button 1 under the open popup", 1.0f, 0, 0, modeOne, Outcome::Nothing},
        {"a design while choosing", 0.0f, 0, 1, designOne, Outcome::Applies},
        {"a design before choosing", 0.0f, 0, 0, designOne, Outcome::Presses},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        MehndiWorld w;
        MehndiDecorationView& m = w.m();
        w.advance(1.6);  // the settings panel takes touches from 1.5 s
        m.lemonWaterPopup->setScale(c.popupScale);
        m.lemonWaterStep = c.lemonWaterStep;
        m.mehndiMode = c.mehndiMode;
        // This comes after the scale, step and mode are set, and before the place is read, so that
        // the finger goes down where the node is drawn in the state under test.
        engine::Node* touched = c.touched(m);
        const engine::Vec2 at = w.drawn(touched);
        // Sounds are compared as a difference from here, so any made earlier in the row do not
        // count.
        const std::size_t buttonSounds = w.effects("Other button.mp3");
        w.touchDown(at);
        w.step();
        // The small move upward tells a held tool from one merely touched: a held tool goes with
        // the finger.
        w.touchMove(at + engine::Vec2{0, 30});
        w.step();
        // A node with an action of its own may move without being held, so it counts as following
        // only when no action runs on it.
        const bool follows = touched->getNumberOfRunningActions() == 0 && w.drawn(touched) != at;
        EXPECT_EQ(m.isDragging, c.outcome == Outcome::Picks);
        EXPECT_EQ(follows, c.outcome == Outcome::Picks);
        EXPECT_EQ(m.lemonTapCount, c.outcome == Outcome::Squeezes ? 1 : 0);
        const bool pressed = c.outcome == Outcome::Presses || c.outcome == Outcome::Applies;
        EXPECT_EQ(w.effects("Other button.mp3"), buttonSounds + (pressed ? 1u : 0u));
        // A design touched before choosing still sounds as a button, but the paste stays hidden.
        // That is the difference between Presses and Applies.
        EXPECT_EQ(m.pasteLayer->isVisible(), c.outcome == Outcome::Applies);
        if (c.outcome == Outcome::Presses && touched == m.modeButtons[0]) {
            EXPECT_EQ(m.mehndiMode, 1);
        }
        w.lift(at);
    }
}

// Step 1 has already applied design 1. Choosing the fifth, index 4, changes the paste and stain
// pictures but must not advance the counter a second time.
TEST(MehndiRouting, ASecondDesignChangesThePicturesAndNotTheStep) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(2);
    ASSERT_EQ(m.pasteLayer->getPictureName(), "MDV_Mehndi1_1.png");
    w.tap(w.drawn(m.designButtons[4]));
    EXPECT_EQ(m.currentStep, 2);
    EXPECT_EQ(m.pasteLayer->getPictureName(), "MDV_Mehndi5_1.png");
    EXPECT_EQ(m.stainLayer->getPictureName(), "MDV_Mehndi5_2.png");
    EXPECT_EQ(m.dabProgress->getPictureName(), "MDV_Mehndi1_1.png") << "the dab keeps design 1";
    EXPECT_EQ(m.modeButtons[1]->getOpacity(), 255);
    // The paste keeps its starting 100, from which the cone's contacts are counted.
    EXPECT_EQ(m.pasteLayer->getOpacity(), 100);
}

// --- Releases and the pick gate --------------------------------------------------------------

struct ReleaseCase {
    // The step in which this tool can be picked; the world is played up to it.
    int step;
    std::function<engine::Node*(MehndiDecorationView&)> tool;
};

// Every tool goes through the same course: picked, let go away from its target, refused while it
// travels home, then taken again. The half second is bracketed by a try after 0.4 s and one after
// 0.6 s.
TEST(MehndiRelease, EachToolGoesBackInHalfASecondAndTheNextPickWaitsAsLong) {
    const ReleaseCase cases[] = {
        {2, [](MehndiDecorationView& m) { return m.coneTool; }},
        {5, [](MehndiDecorationView& m) { return m.spoonTool; }},
        {6, [](MehndiDecorationView& m) { return m.popupCotton; }},
        {7, [](MehndiDecorationView& m) { return m.cottonTool; }},
        {8, [](MehndiDecorationView& m) { return m.showerTool; }},
        {9, [](MehndiDecorationView& m) { return m.towelTool; }},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.step);
        MehndiWorld w;
        MehndiDecorationView& m = w.m();
        engine::Node* tool = c.tool(m);
        w.readyToPick(c.step, tool, 8.0);
        // The popup's cotton comes to rest before the stir is over, so standing still is not
        // enough for it. It can be picked only once lemonWaterStep is 2.
        if (c.step == 6) {
            w.advanceUntil([&m] { return m.lemonWaterStep == 2; }, 8.0);
        }
        // Home is read after the tool has come to rest; read during its entrance it would be a
        // place the tool never returns to.
        const engine::Vec2 home = w.drawn(tool);
        const std::size_t spokenBefore = w.spoken().size();
        // This point must lie clear of what the tool works on. The spoon, for one, is dropped as
        // soon as it touches the bowl, and the release would then not be the finger's.
        w.holdAt(tool, {1000, 700});
        ASSERT_TRUE(m.isDragging);
        EXPECT_EQ(m.showerWater->isVisible(), c.step == 8);
        w.lift({1000, 700});
        EXPECT_FALSE(m.isDragging);
        EXPECT_FALSE(m.showerWater->isVisible());
        EXPECT_FALSE(m.isLoopSoundPlaying);
        EXPECT_FALSE(ActivityReads::handShown(&m));
        w.advance(0.4);
        // The finger goes where the tool is drawn on its way back, so a refusal comes from the
        // gate and not from a missed touch.
        w.touchDown(w.drawn(tool));
        w.step();
        EXPECT_FALSE(m.isDragging) << "refused 0.4 s after the release";
        w.lift(w.drawn(tool));
        w.advance(0.2);
        EXPECT_EQ(w.drawn(tool), home);
        w.touchDown(home);
        w.step();
        EXPECT_TRUE(m.isDragging) << "taken 0.6 s after the release";
        w.lift(home);
        // The wait gives a repeated hint time to show itself before its absence is checked.
        w.advance(1.0);
        EXPECT_EQ(w.spoken().size(), spokenBefore) << "no hint, no voice again";
        EXPECT_FALSE(ActivityReads::handShown(&m));
    }
}

// --- The steps' own counts -------------------------------------------------------------------

TEST(MehndiCone, TheHintWaitsForTheConeAndTheTipOffThePasteDrawsNothing) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(2);
    w.waitForStep(2);
    EXPECT_FALSE(ActivityReads::handAt(&m) == w.drawn(m.coneTool)) << "the hint presses mode button 2 first";
    w.chooseCone();
    ASSERT_EQ(m.coneTool->getPositionX(), 1149.0f);
    w.advance(0.55);
    EXPECT_TRUE(ActivityReads::handShown(&m));
    EXPECT_GT(ActivityReads::handAt(&m).x, 1100.0f) << "then a drag from the cone";
    // The probe is the finger plus (170, -70), so the finger must stand 170 left of the paste's
    // centre and 70 above it for the tip to meet the centre.
    const engine::Vec2 finger = m.pasteLayer->getPosition() - MehndiWorld::kConeTip;
    // Raised by 200, the tip passes over the paste without touching it, and ten moves there must
    // leave the opacity at 100.
    w.holdAt(m.coneTool, finger + engine::Vec2{0, 200});
    w.rubMoves(finger + engine::Vec2{0, 200}, 10);
    EXPECT_EQ(m.pasteLayer->getOpacity(), 100) << "a tip off the paste draws nothing";
    EXPECT_NEAR(m.coneTool->getPositionY(), finger.y + 200 + MehndiWorld::kConeLift.y, 0.01f) << "20 over the finger";
    const std::size_t sounds = w.audio().effectFiles().size();
    w.rub(finger, [&m] { return m.isDragging; });
    EXPECT_EQ(m.pasteLayer->getTag(), 1);
    EXPECT_EQ(m.currentStep, 3);
    EXPECT_EQ(m.modeButtons[2]->getOpacity(), 255);
    EXPECT_EQ(w.audio().effectFiles().size(), sounds) << "no sound while drawing";
    w.lift();
    // The cone leaves within this time, and the mode panel is back at x 0, where step 3 needs it
    // for the tap on mode button 3.
    w.advance(2.05);
    EXPECT_GT(m.coneTool->getPositionX(), 1366.0f);
    EXPECT_EQ(m.modePanel->getPositionX(), 0.0f);
}

struct CounterCase {
    const char* name;
    int step;
    // The sprite whose opacity is the counter; its tag becomes 1 when the count is finished.
    std::function<engine::Sprite*(MehndiDecorationView&)> counted;
    std::function<engine::Sprite*(MehndiDecorationView&)> tool;
    // The finger off the counted sprite's place.
    Vec2 finger;
    int start;
    // Contact moves up to and including the one that ends the drag. That last move finds the end
    // value and adds nothing, so it is one more than the additions.
    int moves;
    int end;
};

// The cone goes from 100 to 252 by 2 a move, which is 76 moves and a 77th that ends it. The cotton
// goes from 0 to 252 by 2, so 126 and one. The shower goes from 0 to 255 by 1, so 255 and one.
TEST(MehndiCounters, EachCountsItsContactMovesToItsEnd) {
    const CounterCase cases[] = {
        {"the cone draws the paste", 2, [](MehndiDecorationView& m) { return m.pasteLayer; },
         [](MehndiDecorationView& m) { return m.coneTool; }, Vec2{0, 0} - MehndiWorld::kConeTip, 100, 77, 252},
        {"the cotton dabs", 7, [](MehndiDecorationView& m) { return m.dabProgress; },
         [](MehndiDecorationView& m) { return m.cottonTool; }, Vec2{0, 0} - MehndiWorld::kCottonLift, 0, 127, 252},
        {"the shower washes", 8, [](MehndiDecorationView& m) { return m.stainLayer; },
         [](MehndiDecorationView& m) { return m.showerTool; }, Vec2{0, 0} - MehndiWorld::kShowerLift, 0, 256, 255},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        MehndiWorld w;
        MehndiDecorationView& m = w.m();
        engine::Sprite* tool = c.tool(m);
        w.readyToPick(c.step, tool, 5.0);
        engine::Sprite* counted = c.counted(m);
        ASSERT_EQ(counted->getOpacity(), c.start);
        const Vec2 finger = counted->getPosition() + c.finger;
        // The tool is first held 250 above its target. A contact on the way in would already count
        // and make the number of moves below too small.
        w.holdAt(tool, finger + Vec2{0, 250});
        ASSERT_TRUE(m.isDragging);
        ASSERT_EQ(counted->getOpacity(), c.start) << "the way in touches nothing";
        const int moves = w.rub(finger, [&m] { return m.isDragging; });
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(counted->getOpacity(), c.end);
        EXPECT_EQ(counted->getTag(), 1);
        EXPECT_EQ(m.currentStep, c.step + 1);
        w.lift();
    }
}

// The two gaps cover taps that come before the last rise in opacity has ended and taps that let it
// finish. Both must reach 255, since three squeezes of 85 make exactly that.
TEST(MehndiLemon, ThreeSqueezesMakeFullLemonWaterHoweverQuickTheTaps) {
    for (const double gap : {0.05, 1.2}) {
        SCOPED_TRACE(gap);
        MehndiWorld w;
        MehndiDecorationView& m = w.m();
        w.playTo(4);
        w.waitForStep(4);
        std::vector<int> after;
        const std::size_t taps = w.effects("tap.mp3");
        for (int i = 0; i < 3; ++i) {
            w.tap(w.drawn(m.lemonSprite));
            EXPECT_EQ(m.lemonSprite->getPictureName(), "MDV_Lemon2.png");
            w.advance(gap);
            after.push_back(m.lemonWater->getOpacity());
        }
        // Count and steps go by the taps, not by the water's rise, so they are right even when the
        // quick taps have left it unfinished.
        EXPECT_EQ(m.lemonTapCount, 3);
        EXPECT_EQ(m.lemonWaterStep, 1);
        EXPECT_EQ(m.currentStep, 5);
        w.tap(w.drawn(m.lemonSprite));
        EXPECT_EQ(m.lemonTapCount, 3) << "a fourth tap is ignored";
        // This lets any rise still running come to its end before the final opacity is read.
        w.advance(1.1);
        EXPECT_EQ(m.lemonWater->getOpacity(), 255);
        // With quick taps the values in between are caught in mid-rise, so only the slow ones have
        // fixed numbers: 85, 170, 255.
        if (gap > 1.0) {
            EXPECT_EQ(after, (std::vector<int>{85, 170, 255})) << "slow taps as before";
        }
        EXPECT_EQ(w.effects("tap.mp3"), taps + 3);
    }
}

TEST(MehndiSpoon, StirsForSixPointNineSecondsBeforeTheCottonCanBeTaken) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(5);
    w.waitForStep(5);
    w.advanceUntil([&m] { return m.spoonTool->getNumberOfRunningActions() == 0; }, 3.0);
    const engine::Vec2 bowl = w.drawn(m.bowlBack);
    const engine::Vec2 from = w.drawn(m.spoonTool);
    w.touchDown(from);
    w.step();
    // The move is made by hand in twelfths so that the loop stops in the very frame of the
    // contact. The drop's time and height are then exact for the checks below.
    for (int i = 1; i <= 12 && m.isDragging; ++i) {
        w.touchMove(from + (bowl - from) * (static_cast<float>(i) / 12.0f));
        w.step();
    }
    EXPECT_FALSE(m.isDragging) << "dropped on contact";
    const double drop = w.time();
    const float droppedY = m.spoonTool->getPositionY();
    EXPECT_EQ(m.spoonTool->getOpacity(), 250);
    // The counter moves on at the drop, but lemonWaterStep waits for the stir to end. The cotton
    // goes by the second, not by the counter.
    EXPECT_EQ(m.currentStep, 6);
    w.lift(bowl);
    w.advanceUntil([&m] { return m.lemonWaterStep == 2; }, 8.0);
    EXPECT_NEAR(w.time() - drop, 6.9, 0.05);
    EXPECT_EQ(m.spoonTool->getPosition(), (engine::Vec2{1900, droppedY})) << "out at x 1900, at the drop's height";
    EXPECT_EQ(m.spoonTool->getRotation(), 0.0f);
    EXPECT_EQ(m.bowlSugar->getOpacity(), 150);

    // The cotton stands still from 6.5 s and waits for the stir's end.
    MehndiWorld early;
    MehndiDecorationView& e = early.m();
    early.playTo(5);
    early.waitForStep(5);
    early.advanceUntil([&e] { return e.spoonTool->getNumberOfRunningActions() == 0; }, 3.0);
    early.dragTo(early.drawn(e.spoonTool), early.drawn(e.bowlBack));
    // 6.6 s lies between the cotton's coming to rest at 6.5 s and the stir's end at 6.9 s, the
    // short span in which it looks ready but must be refused.
    early.advance(6.6);
    EXPECT_EQ(e.popupCotton->getPosition(), e.design(932, 414));
    EXPECT_EQ(e.lemonWaterStep, 1);
    early.touchDown(early.drawn(e.popupCotton));
    early.step();
    EXPECT_FALSE(e.isDragging);
    early.lift();
}

// Paste and stain move against each other by one a move. The paste starts at 252 and the stain
// needs 255, so the paste reaches 0 three moves early and must stay there rather than go below.
TEST(MehndiWash, ThePasteFadesAsTheStainRisesAndStaysAtZeroForTheLastThree) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(8);
    w.waitForStep(8);
    w.advanceUntil([&m] { return m.showerTool->getNumberOfRunningActions() == 0; }, 4.0);
    ASSERT_EQ(m.pasteLayer->getOpacity(), 252);
    const engine::Vec2 finger = m.stainLayer->getPosition() - MehndiWorld::kShowerLift;
    w.holdAt(m.showerTool, finger);
    ASSERT_TRUE(m.showerWater->isVisible());
    w.rub(finger, [&m] { return m.stainLayer->getOpacity() < 252; });
    EXPECT_EQ(m.pasteLayer->getOpacity(), 0);
    w.rubMoves(finger, 3);
    EXPECT_EQ(m.stainLayer->getOpacity(), 255);
    EXPECT_EQ(m.pasteLayer->getOpacity(), 0) << "held at 0";
    EXPECT_EQ(m.mehndiWater->getOpacity(), 255);
    EXPECT_TRUE(m.isDragging) << "the move that finds 255 ends it";
    // The stain is already full, so this move changes no opacity; it ends the drag, stops the
    // water and passes to step 9.
    w.rubMoves(finger, 1);
    EXPECT_FALSE(m.isDragging);
    EXPECT_EQ(m.stainLayer->getTag(), 1);
    EXPECT_FALSE(m.showerWater->isVisible());
    EXPECT_EQ(m.currentStep, 9);
    // The drops that the towel will wipe are fully shown as soon as the wash is over.
    for (engine::Sprite* drop : m.waterDrops) {
        EXPECT_EQ(drop->getOpacity(), 255);
    }
    w.lift();
}

TEST(MehndiWipe, OneMoveWipesEveryDropUnderTheTowelAndAWipedDropCountsOnce) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(9);
    w.waitForStep(9);
    // Drops 13 and 14 lie 79 apart; the towel's tip is 32 wide.
    const engine::Vec2 between = (m.waterDrops[12]->getPosition() + m.waterDrops[13]->getPosition()) * 0.5f;
    // A single move is asked for, so both drops must go in the same one.
    w.holdAt(m.towelTool, between, 1);
    EXPECT_FALSE(m.waterDrops[12]->isVisible());
    EXPECT_FALSE(m.waterDrops[13]->isVisible());
    EXPECT_EQ(m.wipedDropCount, 2);
    // Further moves over the same place find the drops hidden and must neither count them again
    // nor repeat the sound.
    w.rubMoves(between, 5);
    EXPECT_EQ(m.wipedDropCount, 2);
    EXPECT_EQ(w.effects("4_towel.mp3"), 1u);
    w.lift(between);
    w.advance(0.6);
    EXPECT_EQ(m.wipedDropCount, 2) << "the count stays across a release";
}

// --- The frame's mends -------------------------------------------------------------------

TEST(MehndiFingers, ASecondFingerNeitherTakesNorMovesTheTool) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(7);
    w.waitForStep(7);
    w.advanceUntil([&m] { return m.cottonTool->getNumberOfRunningActions() == 0; }, 4.0);
    w.grab(w.drawn(m.cottonTool), {300, 650}, 0);
    const engine::Vec2 onHand = m.dabProgress->getPosition() - MehndiWorld::kCottonLift;
    w.touchDown(onHand, 1);
    w.step();
    w.touchMove(onHand, 1);
    w.step();
    // The cotton rides 20 above finger 0, so 650 gives 670.
    EXPECT_EQ(m.cottonTool->getPosition(), (engine::Vec2{300, 670}));
    EXPECT_EQ(m.dabProgress->getOpacity(), 0);
    w.touchUp(onHand, 1);
    w.step();
    EXPECT_TRUE(m.isDragging);
    w.touchMove(onHand, 0);
    w.step();
    // One contact move of the holding finger adds 2, which shows the drag still works after the
    // second finger has gone.
    EXPECT_EQ(m.dabProgress->getOpacity(), 2);
    w.release(onHand, 0);
}

// The stir is stopped after about a second. The 8 s wait is longer than the whole 6.9 s, so a stir
// that ran on behind the popup would have finished.
TEST(MehndiBackKey, PausesTheStirAndNoLetsItFinish) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    w.playTo(5);
    w.waitForStep(5);
    w.advanceUntil([&m] { return m.spoonTool->getNumberOfRunningActions() == 0; }, 3.0);
    w.dragTo(w.drawn(m.spoonTool), w.drawn(m.bowlBack));
    w.advance(1.0);
    w.back();
    EXPECT_TRUE(isExitShow);
    EXPECT_TRUE(m.isPausedByBackKey());
    w.advance(8.0);
    EXPECT_EQ(m.lemonWaterStep, 1) << "the stir waits";
    w.tap({1148, 289});
    w.advance(0.25);
    EXPECT_FALSE(isExitShow);
    // With the second before the pause this passes 6.9 s in all, enough for a stir that resumes
    // where it stopped.
    w.advance(6.0);
    EXPECT_EQ(m.lemonWaterStep, 2);
}

// The flags are raised directly, without a popup being made, so the test shows that the flag alone
// blocks the touch. The same tap is made before and after it is cleared, and only the second may
// change the mode.
TEST(MehndiPopups, TouchesAreIgnoredWhileAPopupIsUp) {
    for (bool* flag : {&isExitShow, &isLvlComplete}) {
        MehndiWorld w;
        MehndiDecorationView& m = w.m();
        w.advance(1.6);
        *flag = true;
        w.tap(w.drawn(m.modeButtons[0]));
        EXPECT_EQ(m.mehndiMode, 0);
        *flag = false;
        w.tap(w.drawn(m.modeButtons[0]));
        EXPECT_EQ(m.mehndiMode, 1);
    }
}

// The picture is described by three parts: the background as its reference, the view as what is
// drawn, and the settings panel as what is left out.
TEST(MehndiPicture, TheWholeSceneButTheSettingsPanelAndNothingStartsIt) {
    MehndiWorld w;
    MehndiDecorationView& m = w.m();
    const PhotoSave::Picture picture = m.picture();
    EXPECT_EQ(picture.reference, m.backgroundSprite);
    EXPECT_EQ(picture.drawn, (std::vector<engine::Node*>{&m}));
    EXPECT_EQ(picture.hidden, (std::vector<engine::Node*>{m.settingPanel}));
    w.advance(1.6);
    // Level 6's panel shows no Save: a tap where it would stand saves nothing.
    EXPECT_EQ(m.settingPanel->saveButton->getScaleX(), 0.0f);
    w.tap({1090, 700});
    // Saving is given time to happen, so the empty path and the count of 0 mean it never started.
    w.advance(2.0);
    EXPECT_TRUE(m.savedImagePath().empty());
    EXPECT_EQ(w.hostCount("SaveImageToGallery"), 0u);
}

}  // namespace
}  // namespace grooming_test
