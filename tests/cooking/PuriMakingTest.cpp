// Puri making played through its step table: every step spoken once in
// order, the popup 1 s after the fifth fried puri; then the steps that count
// or repeat looked at closer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cooking/PuriWorld.h"
#include "engine/actions/Actions.h"

namespace cooking_test {
namespace {

using rituals_test::RitualWorld;

// The 27 texts of steps 1 to 27 in order: eight before the loop, three for each of the five balls
// (steps 9 to 23), then four. They are compared as whole strings with what was spoken, so a text
// said twice or left out fails the test.
std::vector<std::string> expectedTexts() {
    std::vector<std::string> texts = {
        "add flour in mixer",   "add some water", "close the lid",      "on the mixer",
        "switch off the mixer", "open the lid",   "put dough in plate", "tap on dough to make parts"};
    for (int round = 0; round < 5; ++round) {
        texts.insert(texts.end(), {"put dough in wodden board", "swipe rolling pin", "put puri in bowl"});
    }
    texts.insert(texts.end(), {"pour some oil", "switch on stove", "add the puri", "put fries puri in plate"});
    return texts;
}

TEST(Puri, TheWholeTableIsSpokenOnceInOrderAndEndsInThePopup) {
    PuriWorld w;
    // Step 27 is left to be played by hand, since the wait between the fifth delivery and the
    // popup is what has to be seen.
    w.playUpTo(26);
    ASSERT_EQ(w.puri->currentStep, 27);
    for (int k = 0; k < PuriMaking::kBalls - 1; ++k) {
        w.ladleOver(w.puri->panPuris[k]->getPosition());
        w.advance(2.2);
    }
    w.ladleOver(w.puri->panPuris[4]->getPosition());
    // 0.95 s and then 0.1 s more put one look on either side of the 1 s wait.
    w.advance(0.95);
    EXPECT_EQ(RitualWorld::popupOf(w.puri), nullptr) << "the popup waits 1 s after the fifth drop";
    EXPECT_EQ(w.puri->currentStep, 27);
    w.advance(0.1);
    EXPECT_NE(RitualWorld::popupOf(w.puri), nullptr);
    EXPECT_EQ(w.puri->currentStep, 28);
    EXPECT_EQ(w.spoken(), expectedTexts());
    for (engine::Sprite* served : w.puri->dishPuris) {
        EXPECT_TRUE(served->isVisible());
    }
    EXPECT_EQ(w.puri->doughPartIndex, 5) << "the ball index never passes the last ball";
    EXPECT_EQ(w.puri->puriOnPlateCount, 5);
}

TEST(Puri, TheFirstSpoonfulKeepsStepOneAndHintsAgainTheSecondMovesOn) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    const Vec2 spoonHome = p.flourSpoon->getPosition();
    // The finger stays down here, so the end of the drag must come from the spoon meeting the
    // mouth and not from the release.
    w.dragHeld(spoonHome, kMouth);
    EXPECT_FALSE(p.isDragging) << "the spoonful drops on contact";
    EXPECT_EQ(p.flourSpoonCount, 1);
    w.touchUp(kMouth);
    w.step();
    w.advance(0.85);
    EXPECT_TRUE(p.jarFlour[0]->isVisible());
    EXPECT_FALSE(p.jarFlour[1]->isVisible());
    EXPECT_EQ(w.effects("add flour.mp3"), 1u);
    w.advance(0.6);  // 1.45 s: the wait still holds
    EXPECT_FALSE(RitualWorld::handShown(&p));
    w.dragTo(spoonHome, kMouth);
    EXPECT_EQ(p.flourSpoonCount, 1) << "touches are refused during the 1.5 s wait";
    w.advance(0.7);  // the entry again at 1.5 s, its hint 0.6 s later
    EXPECT_FALSE(RitualWorld::handShown(&p));
    // The hand is due about 2.6 s after the first spoonful: the 1.5 s wait, 0.6 s to the hint and
    // 0.5 s more to the hand. The looks at about 2.15 s and 2.7 s, plus the frames the drag took,
    // stand around it.
    w.advance(0.55);
    EXPECT_EQ(p.currentStep, 1);
    EXPECT_TRUE(RitualWorld::handShown(&p)) << "the hint returns after the wait";
    EXPECT_EQ(p.flourSpoon->getPosition(), spoonHome);

    w.dragTo(spoonHome, kMouth);
    EXPECT_EQ(p.flourSpoonCount, 2);
    w.advance(0.85);
    EXPECT_TRUE(p.jarFlour[1]->isVisible());
    w.advance(0.7);
    EXPECT_EQ(p.currentStep, 2);
    w.advance(1.1);
    w.advance(0.6);
    EXPECT_GT(p.flourSpoon->getPositionX(), 1366.0f) << "bowl and spoon leave after the second spoonful";
    EXPECT_GT(p.flourBowl->getPositionX(), 1366.0f);
    // Step 1 was entered and hinted again, yet its text is spoken once.
    EXPECT_EQ(w.spoken(), (std::vector<std::string>{"add flour in mixer", "add some water"}));
}

TEST(Puri, TheMixerRunsThirteenSecondsAndItsSoundStopsAtEleven) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(3);
    ASSERT_EQ(p.currentStep, 4);
    w.tap({600, 600});
    EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 0u) << "a tap off the knob";
    w.tap(p.mixerKnob->getPosition());
    EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 1u);
    w.advance(5.0);
    w.tap(p.mixerKnob->getPosition());
    EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 1u) << "a second tap while the mixer runs";
    // The times add up from the first tap: 5.0 and 5.9 give 10.9 s, 0.2 more gives 11.1 s, 1.9
    // more gives 13.0 s and the last 0.1 goes past it. The two frames taken off keep the looks
    // just short of 11 s and 13 s.
    w.advance(10.9 - 5.0 - 2.0 / 60.0);
    EXPECT_TRUE(p.isLoopSoundPlaying);
    w.advance(0.2);
    EXPECT_FALSE(p.isLoopSoundPlaying) << "the mixer sound ends 11 s after the tap";
    EXPECT_EQ(p.currentStep, 4);
    w.advance(1.9 - 2.0 / 60.0);
    EXPECT_EQ(p.currentStep, 4);
    w.advance(0.1);
    EXPECT_EQ(p.currentStep, 5) << "13 s after the tap";
    EXPECT_EQ(p.jarDough[1]->getOpacity(), 255);
    EXPECT_EQ(p.jarDough[0]->getOpacity(), 0);
}

TEST(Puri, RollingTakesOneHundredAndOneGrowthsInSinglePrecision) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(9);
    ASSERT_EQ(p.currentStep, 10);
    w.rollHeld(101);
    EXPECT_EQ(p.currentStep, 10);
    EXPECT_TRUE(p.isDragging);
    // Growing is repeated adding in float, so the expected scale is built the same way to carry
    // the same rounding. 0.5 plus 100 times 0.005 is just 1.0; the 101st growth takes it above 1.
    float expected = 0.5f;
    for (int i = 0; i < 101; ++i) {
        expected += 0.005f;
    }
    EXPECT_FLOAT_EQ(p.rolledPuri->getScaleX(), expected);
    EXPECT_GT(p.rolledPuri->getScaleX(), 1.0f);
    EXPECT_FALSE(p.boardDough->isVisible());
    EXPECT_TRUE(p.rolledPuri->isVisible());
    // This move is inside the band and yet adds no growth: it finds the scale above 1 and ends the
    // rolling instead, so the scale below is unchanged.
    w.touchMove(p.rollingPin->getPosition() + Vec2{0, 10});
    w.step();
    EXPECT_EQ(p.currentStep, 11) << "the 102nd qualifying move ends the rolling";
    EXPECT_FALSE(p.isDragging);
    EXPECT_FLOAT_EQ(p.rolledPuri->getScaleX(), expected);
    EXPECT_FLOAT_EQ(p.rollingPin->getPositionX(), 691.0f);
    w.touchUp(p.rollingPin->getPosition());
    w.step();
    w.advance(0.35);
    EXPECT_EQ(RitualWorld::bursts(&p).back(), p.rolledPuri->getPosition());
}

TEST(Puri, ThePinMovesOnlyInItsBandAndStaysWhereItIsLetGo) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(9);
    const Vec2 pin = p.rollingPin->getPosition();
    w.touchDown(pin);
    w.step();
    w.touchMove(pin + Vec2{40, 200});  // far up, x off the pin's line
    w.step();
    EXPECT_FLOAT_EQ(p.rollingPin->getPositionX(), 691.0f) << "the pin moves only up and down";
    EXPECT_FLOAT_EQ(p.rollingPin->getPositionY(), 345.0f) << "pushed past the band it is put back in it";
    const float grown = p.rolledPuri->getScaleX();
    // Put outside the band by hand, as the game puts a dragged pin back at 345 before it can rest
    // up here.
    p.rollingPin->setPositionY(400.0f);
    w.touchMove(pin + Vec2{0, 150});
    w.step();
    EXPECT_FLOAT_EQ(p.rolledPuri->getScaleX(), grown) << "outside the band a move does nothing";
    EXPECT_FLOAT_EQ(p.rollingPin->getPositionY(), 400.0f);
    p.rollingPin->setPositionY(300.0f);
    // The pin is back in the band at 300, so the running delay is the one thing that can hold the
    // move up. Its 0.2 s are over before the release below.
    p.rollingPin->runAction(engine::DelayTime::create(0.2f));
    w.touchMove(pin + Vec2{0, 100});
    w.step();
    EXPECT_FLOAT_EQ(p.rolledPuri->getScaleX(), grown) << "nor while the pin runs an action";
    w.advance(0.25);

    w.touchUp(pin + Vec2{0, 100});
    w.step();
    EXPECT_FALSE(p.isDragging);
    EXPECT_FLOAT_EQ(p.rollingPin->getPositionY(), 300.0f) << "the pin is not sent back";
    EXPECT_EQ(p.backgroundSprite->getNumberOfRunningActions(), 1u) << "the release holds the gate 0.5 s";
    w.advance(0.5);
    EXPECT_FALSE(RitualWorld::handShown(&p));
    w.advance(0.65);
    EXPECT_TRUE(RitualWorld::handShown(&p)) << "the hint 0.6 s after the release (its hand 0.5 s later)";
    EXPECT_EQ(p.currentStep, 10);
}

TEST(Puri, BowlPurisGoIntoThePanInAnyOrderEachOntoItsOwnPlace) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(25);
    ASSERT_EQ(p.currentStep, 26);
    // The bowl puris overlap: each is touched where only it lies.
    const int order[] = {3, 0, 4, 2, 1};
    // Indexed by puri, not by turn: the first drag is puri 3 and starts at (1076, 320).
    const Vec2 touchAt[5] = {{1150, 250}, {1073, 250}, {1160, 315}, {1076, 320}, {1010, 300}};
    for (int n = 0; n < 5; ++n) {
        const int k = order[n];
        w.dragTo(touchAt[k], kPan);
        EXPECT_EQ(p.puriInPanCount, n + 1);
        w.advance(0.35);
        EXPECT_TRUE(p.panPuris[k]->isVisible());
        for (int other = 0; other < 5; ++other) {
            // Searches the turns played so far; reaching the end of that stretch means `other` has
            // not been dropped yet. After two turns, {3, 0}, puris 1, 2 and 4 must still be
            // hidden.
            if (std::find(order, order + n + 1, other) == order + n + 1) {
                EXPECT_FALSE(p.panPuris[other]->isVisible()) << other;
            }
        }
        // The fifth drop skips this wait, so that the 3 s frying time can be measured from it:
        // 0.35 plus 2.55 is 2.9 s.
        if (n < 4) {
            EXPECT_EQ(p.currentStep, 26);
            w.advance(0.7);
        }
    }
    w.advance(2.55);  // 2.9 s after the fifth drop
    EXPECT_EQ(p.currentStep, 26);
    // Frying goes by the count of drops, not by the puri dropped: panPuris[4] is the last to turn,
    // although puri 4 went in third and puri 1 last.
    EXPECT_EQ(p.panPuris[3]->getFileName(), "PUM_FryPuri.png");
    EXPECT_EQ(p.panPuris[4]->getFileName(), "PUM_Puri.png") << "the fifth fries 3 s after the drop";
    w.advance(0.15);
    EXPECT_EQ(p.currentStep, 27) << "right after the fifth puri fries";
    EXPECT_EQ(w.effects("Common_hot_oil.mp3"), 5u);
    EXPECT_EQ(p.dish->getPosition(), p.design(230, 280));
}

TEST(Puri, TheLadleTakesTheLowestVisiblePuriAndServesInCountOrder) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(26);
    ASSERT_EQ(p.currentStep, 27);
    // Pan puris 2 and 5 overlap around (683, 390): number 2 is taken first.
    const Vec2 both{683, 390};
    w.ladleOver(both);
    EXPECT_FALSE(p.panPuris[1]->isVisible());
    EXPECT_TRUE(p.panPuris[4]->isVisible());
    w.advance(0.35);
    EXPECT_TRUE(p.dishPuris[0]->isVisible()) << "the first served is dish puri 1, whatever was scooped";
    // ladleOver takes the ladle's present place as home, so the ladle must be back before the next
    // pick.
    w.advance(1.9);
    w.ladleOver(both);
    EXPECT_FALSE(p.panPuris[4]->isVisible()) << "a taken puri is skipped";
    w.advance(0.35);
    EXPECT_TRUE(p.dishPuris[1]->isVisible());
    EXPECT_EQ(p.puriOnPlateCount, 2);
}

TEST(Puri, AFullLadleReleasedOverNothingGoesHomeFull) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(26);
    // With false the finger is lifted over the scoop point, so the puri has left the pan and
    // reached no dish.
    w.ladleOver(p.panPuris[0]->getPosition(), false);
    EXPECT_TRUE(kit::isLadleFull(p.ladle));
    EXPECT_FALSE(p.panPuris[0]->isVisible());
    w.advance(0.55);
    EXPECT_EQ(p.ladle->getPosition(), p.design(1151, 313));
    EXPECT_TRUE(kit::isLadleFull(p.ladle));
    w.advance(0.6);
    EXPECT_LT(RitualWorld::handAt(&p).y, p.ladle->getPositionY()) << "the hint of a full ladle goes to the dish";
    // The next pick carries the same puri: over the pan it scoops nothing more.
    w.ladleOver(p.panPuris[2]->getPosition());
    EXPECT_TRUE(p.panPuris[2]->isVisible());
    w.advance(0.35);
    EXPECT_TRUE(p.dishPuris[0]->isVisible());
    EXPECT_EQ(p.puriOnPlateCount, 1);
}

TEST(Puri, TheSwitchTapLeavesItsPressHintUntilTheFryingPictureHasFadedIn) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(24);
    ASSERT_EQ(p.currentStep, 25);
    w.advance(1.2);
    ASSERT_TRUE(RitualWorld::handShown(&p));
    w.tap(p.stoveSwitch->getPosition());
    EXPECT_TRUE(p.stoveSwitch->isVisible());
    w.advance(0.9);
    EXPECT_EQ(p.currentStep, 25);
    EXPECT_TRUE(RitualWorld::handShown(&p)) << "the tap hides nothing";
    w.advance(0.15);
    EXPECT_EQ(p.currentStep, 26);
    EXPECT_FALSE(RitualWorld::handShown(&p)) << "step 26's entry hides it";
}

TEST(Puri, TheVoiceSaysTheTextOfTheStepCurrentWhenItSpeaks) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    w.playUpTo(24);
    ASSERT_EQ(p.currentStep, 25);
    w.advance(0.5);
    ASSERT_EQ(w.spoken().back(), "switch on stove");
    const std::size_t before = w.spoken().size();
    // A hint call 0.6 s after the switch tap asks for the voice at 1.1 s;
    // the frying picture's fade moves the step on at 1.0 s.
    w.tap(p.stoveSwitch->getPosition());
    w.advance(0.6);
    // The flag is cleared so step 25 asks to speak again. The request is made in step 25 and
    // voiced in step 26, so the text must be looked up when it is spoken, not when it is asked
    // for.
    p.isHintSpoken[25] = false;
    p.showHint();
    // 1.05 s after the tap the step has moved on but the voice, due at 1.1 s, is still silent.
    w.advance(0.45);
    ASSERT_EQ(p.currentStep, 26);
    EXPECT_EQ(w.spoken().size(), before);
    w.advance(0.1);
    ASSERT_EQ(w.spoken().size(), before + 1);
    EXPECT_EQ(w.spoken().back(), "add the puri");
    EXPECT_EQ(p.tipProbe, p.timerNode) << "one sprite is the timer node and the probe";
}

TEST(Puri, TouchesUnderTheLevelPopupChangeNothing) {
    PuriWorld w;
    PuriMaking& p = *w.puri;
    // Set by hand in place of finishing the level. The drag below is the one that counts a
    // spoonful in the tests above, so the flag alone is what stops it here.
    isLvlComplete = true;
    w.dragTo(p.flourSpoon->getPosition(), kMouth);
    EXPECT_EQ(p.flourSpoonCount, 0);
    EXPECT_EQ(w.effects("tap.mp3"), 0u);
}

}  // namespace
}  // namespace cooking_test
