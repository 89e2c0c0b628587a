// The toe wash: ten drags on contact, each spoken once; misses fly home in
// 0.5 s and hint again 0.6 s later; the close-up's bowls lend a copy to the
// finger; the level ends with a burst and the popup 1 s after the last drop.

#include <gtest/gtest.h>

#include "activities/rituals/ToeWashView.h"
#include "engine/scheduler/Scheduler.h"
#include "rituals/RitualWorld.h"
#include "services/setting_penal.h"

namespace rituals_test {
namespace {

using engine::Vec2;

struct StepDrag {
    Vec2 from;      // where the tool waits
    Vec2 to;        // where the finger ends, the tool on its target
    double settle;  // seconds from the drop until the next step's tool is in and hinted
};

// Placeholders are 64 x 64: a finger 50 below the toe puts the tool on it.
const StepDrag kSteps[11] = {
    {},
    {{1142, 289}, {702, 139}, 4.0},
    {{1194, 287}, {702, 139}, 4.2},
    {{1142, 289}, {702, 139}, 4.0},
    {{1187, 257}, {702, 139}, 2.0},
    {{1187, 257}, {702, 139}, 2.0},
    {{1181, 282}, {702, 139}, 2.5},
    {{988, 160}, {836, 161}, 4.0},
    {{786, 161}, {693, 564}, 1.5},
    {{604, 161}, {695, 562}, 1.5},
    {{697, 164}, {695, 598}, 0.0},
};

const std::vector<std::string> kTexts = {
    "wash the toe",     "pour some mik on toe", "wash the toe again", "apply kumkum on toe", "put some rice",
    "put some flowers", "add water in kumkum",  "apply tika",         "stick some rice",     "put some petals"};

class ToeWash : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.start<ToeWashView>();
        ASSERT_NE(a, nullptr);
        world.advance(1.2);
    }
    // Plays steps 1..last, each with its settle time.
    void playUpTo(int last) {
        for (int s = 1; s <= last; ++s) {
            ASSERT_EQ(a->currentStep, s);
            world.dragTo(kSteps[s].from, kSteps[s].to);
            world.advance(kSteps[s].settle);
        }
    }

    RitualWorld world{14};
    ToeWashView* a = nullptr;
};

TEST_F(ToeWash, EveryStepSpokenOnceInOrderAndTheLevelEndsOnTimeline) {
    playUpTo(9);
    EXPECT_EQ(world.spoken(), std::vector<std::string>(kTexts.begin(), kTexts.begin() + 9));
    world.advance(0.5);
    ASSERT_EQ(world.spoken(), kTexts);

    const std::size_t burstsBefore = RitualWorld::bursts(a).size();
    world.dragHeld(kSteps[10].from, kSteps[10].to);
    ASSERT_EQ(a->currentStep, 10);
    ASSERT_FALSE(a->isDragging) << "the petals drop on contact, before the lift";
    world.touchUp(kSteps[10].to);
    world.step();
    const Vec2 mark = a->toeMarks[2]->getPosition();

    world.advance(0.45);
    EXPECT_FALSE(a->toeMarks[2]->isVisible());
    EXPECT_EQ(RitualWorld::bursts(a).size(), burstsBefore);
    world.advance(0.1);
    // The petals themselves went over and are gone; the mark shows with its
    // event burst and the step moves on.
    EXPECT_FALSE(a->plateItems[2]->isVisible());
    EXPECT_FLOAT_EQ(a->plateItems[2]->getPositionX(), 12345678848.0f);
    EXPECT_EQ(a->plateItems[0]->getPosition(), Vec2(786, 161)) << "the bowls never move";
    EXPECT_TRUE(a->toeMarks[2]->isVisible());
    EXPECT_EQ(a->currentStep, 11);
    ASSERT_EQ(RitualWorld::bursts(a).size(), burstsBefore + 1);
    EXPECT_EQ(RitualWorld::bursts(a).back(), mark);
    world.advance(0.3);
    // The level burst comes 0.8 s after the drop, at the burst point the
    // mark's event burst left.
    ASSERT_EQ(RitualWorld::bursts(a).size(), burstsBefore + 2);
    EXPECT_EQ(RitualWorld::bursts(a).back(), mark);
    EXPECT_EQ(RitualWorld::popupOf(a), nullptr);
    world.advance(0.15);
    ASSERT_NE(RitualWorld::popupOf(a), nullptr);
    EXPECT_EQ(RitualWorld::popupOf(a)->getLocalZOrder(), 99);
    // Step 11 only says its empty text and hints nothing.
    world.advance(2.0);
    ASSERT_EQ(world.spoken().size(), kTexts.size() + 1);
    EXPECT_EQ(world.spoken().back(), "");
    EXPECT_FALSE(RitualWorld::handShown(a));
}

TEST_F(ToeWash, MissFliesHomeInHalfASecondAndHintsAgainWithoutSpeaking) {
    const Vec2 home = a->kalash->getPosition();
    world.dragHeld(kSteps[1].from, {1000, 500});
    EXPECT_TRUE(a->isDragging);
    EXPECT_FALSE(RitualWorld::handShown(a));
    world.touchUp({1000, 500});
    world.step();
    EXPECT_FALSE(a->isDragging);

    // The gate: a touch in the first 0.5 s is refused.
    world.advance(0.2);
    world.touchDown(a->kalash->getPosition());
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(a->kalash->getPosition());
    world.step();

    world.advance(0.2);
    EXPECT_NE(a->kalash->getPosition(), home);
    world.advance(0.1);
    EXPECT_EQ(a->kalash->getPosition(), home);
    EXPECT_FALSE(RitualWorld::handShown(a));
    // The hint comes back 0.6 s after the miss (its hand 0.5 s later).
    world.advance(0.7);
    EXPECT_TRUE(RitualWorld::handShown(a));
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"wash the toe"});

    // After the gate the tool answers again.
    world.touchDown(home);
    world.step();
    EXPECT_TRUE(a->isDragging);
}

TEST_F(ToeWash, KalashComesBackForStepThree) {
    playUpTo(2);
    ASSERT_EQ(a->currentStep, 3);
    EXPECT_EQ(a->kalash->getOpacity(), 255);
    EXPECT_EQ(a->kalash->getPosition(), Vec2(1142, 289));
    // The milk was poured: the spoon and its bowls left the stage.
    EXPECT_GT(a->spoon->getPositionX(), 1366.0f);
    EXPECT_EQ(a->toeMilk->getOpacity(), 255);
    EXPECT_EQ(a->spoonMilk->getOpacity(), 0);
}

TEST_F(ToeWash, OneDragCarriesTheThreeFlowersAndOnlyTheFirstCounts) {
    playUpTo(5);
    ASSERT_EQ(a->currentStep, 6);
    // Picked by the second flower; its own box reaches the toe, the first
    // flower's does not: no drop.
    world.dragHeld({1227, 238}, {650, 210});
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->flowerTools[0]->getPosition(), Vec2(650, 260));
    EXPECT_EQ(a->flowerTools[1]->getPosition(), Vec2(696, 216));
    EXPECT_EQ(a->flowerTools[2]->getPosition(), Vec2(633, 213));
    ASSERT_TRUE(a->flowerTools[1]->getBoundingBox().intersectsRect(a->toeKumkum->getBoundingBox()));
    // Lifted there: each flower flies to its own fixed home.
    world.touchUp({650, 210});
    world.step();
    world.advance(0.6);
    EXPECT_EQ(a->flowerTools[0]->getPosition(), Vec2(1181, 282));
    EXPECT_EQ(a->flowerTools[1]->getPosition(), Vec2(1227, 238));
    EXPECT_EQ(a->flowerTools[2]->getPosition(), Vec2(1164, 235));

    world.advance(0.5);
    world.dragHeld({1164, 235}, {700, 150});
    EXPECT_FALSE(a->isDragging);
    world.touchUp({700, 150});
    world.step();
    world.advance(0.6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(a->toeFlowers[k]->isVisible());
        EXPECT_EQ(a->flowerTools[k]->getPosition(), a->toeFlowers[k]->getPosition());
        EXPECT_EQ(a->flowerTools[k]->getScaleX(), 0.0f);
    }
    EXPECT_EQ(world.effects("put.mp3"), 3u);  // kumkum, rice, the second flower
    EXPECT_FALSE(a->isCloseUpOpen());
    world.advance(0.8);
    EXPECT_TRUE(a->isCloseUpOpen());
    EXPECT_EQ(a->currentStep, 7);
}

TEST_F(ToeWash, CloseUpBowlLendsACopyThatStaysOverItAfterAMiss) {
    playUpTo(7);
    ASSERT_EQ(a->currentStep, 8);
    const Vec2 bowl = a->plateItems[0]->getPosition();
    world.dragHeld(bowl, {1000, 500});
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->plateItems[0]->getPosition(), bowl);
    EXPECT_TRUE(a->dragProxy->isVisible());
    EXPECT_EQ(a->dragProxy->getPictureName(), "TW_FrontPlateObj1.png");
    EXPECT_EQ(a->dragProxy->getPosition(), Vec2(1000, 550));
    EXPECT_EQ(a->toolStartPos, bowl);
    world.touchUp({1000, 500});
    world.step();
    world.advance(0.6);
    EXPECT_EQ(a->dragProxy->getPosition(), bowl);
    EXPECT_TRUE(a->dragProxy->isVisible());

    // A touch on the copy but beside the bowl picks nothing.
    world.advance(0.5);
    world.touchDown(bowl + Vec2(0, 40));
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(bowl + Vec2(0, 40));
    world.step();

    world.dragTo(bowl, kSteps[8].to);
    EXPECT_EQ(a->toeMarks[0]->getOpacity(), 250);
    // The step's success holds: the bowl lends no second copy meanwhile.
    world.touchDown(bowl);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(bowl);
    world.step();
    world.advance(0.6);
    EXPECT_TRUE(a->toeMarks[0]->isVisible());
    EXPECT_FALSE(a->dragProxy->isVisible());
    EXPECT_EQ(a->currentStep, 9);
    // Step 9 lends the rice bowl's picture.
    world.advance(1.0);
    world.dragHeld(a->plateItems[1]->getPosition(), {1000, 500});
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->dragProxy->getPictureName(), "TW_FrontPlateObj2.png");
}

TEST_F(ToeWash, KalashOfTheCloseUpTakesOnlyTheKumkumBowl) {
    playUpTo(6);
    ASSERT_EQ(a->currentStep, 7);
    // Round the kumkum bowl onto the rice bowl: nothing happens.
    world.dragHeld({988, 160}, {988, 300}, 3);
    for (Vec2 p : {Vec2{654, 300}, Vec2{654, 161}}) {
        world.touchMove(p);
        world.step();
    }
    ASSERT_TRUE(a->closeUpKalash->getBoundingBox().intersectsRect(a->plateItems[1]->getBoundingBox()));
    EXPECT_TRUE(a->isDragging);
    world.touchUp({654, 161});
    world.step();
    world.advance(1.2);
    world.dragHeld({988, 160}, {836, 161});
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->closeUpKalash->getRotation(), 0.0f);
    EXPECT_TRUE(a->isLoopSoundPlaying);
    EXPECT_EQ(world.effects("3_Water.mp3"), 4u);
}

TEST_F(ToeWash, BackKeyPausesThePouringAndNoLetsItFinish) {
    world.dragTo(kSteps[1].from, kSteps[1].to);
    world.advance(1.0);
    world.back();
    ASSERT_TRUE(a->isPausedByBackKey());
    EXPECT_FALSE(a->isLoopSoundPlaying);
    world.advance(5.0);
    EXPECT_EQ(a->currentStep, 1);
    world.tap(kExitNo);
    world.advance(0.3);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(a->isPausedByBackKey());
    world.advance(2.5);
    EXPECT_EQ(a->currentStep, 2);
    world.advance(1.5);
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"wash the toe", "pour some mik on toe"}));
}

TEST_F(ToeWash, SecondFingerNeitherDragsNorDrops) {
    world.touchDown(kSteps[1].from, 0);
    world.step();
    ASSERT_TRUE(a->isDragging);
    world.touchDown({300, 300}, 1);
    world.step();
    // Finger 1 moves over the toe: the kalash stays with finger 0.
    world.touchMove({702, 139}, 1);
    world.step();
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->kalash->getPosition(), Vec2(1142, 289));
    world.touchUp({702, 139}, 1);
    world.step();
    EXPECT_TRUE(a->isDragging);
    world.touchMove({702, 139}, 0);
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->currentStep, 1);
    EXPECT_EQ(a->kalash->getOpacity(), 250);
}

TEST_F(ToeWash, PopupFlagsSilenceTheScene) {
    isExitShow = true;
    world.dragTo(kSteps[1].from, kSteps[1].to);
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->kalash->getOpacity(), 255);
    isExitShow = false;
    isLvlComplete = true;
    world.dragTo(kSteps[1].from, kSteps[1].to);
    EXPECT_EQ(a->kalash->getOpacity(), 255);
}

}  // namespace
}  // namespace rituals_test
