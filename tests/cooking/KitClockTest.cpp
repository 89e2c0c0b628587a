// The timer clock: opens 2 s after it is started, refuses touches while it
// is not closed, runs its looped sounds, closes and lets the step move on.

#include <gtest/gtest.h>

#include "cooking/KitBench.h"

namespace cooking_test {
namespace {

// The timeline is 2 s closed, 0.5 s opening, then 10.3 s until the step may move on: 2.5 + 10.3 =
// 12.8. Touches are refused from the start of the opening, not from the moment it is fully open.
TEST(KitClock, RefusesTouchesFromOpeningUntilClosedAndStopsItsSounds) {
    KitWorld w;
    KitDish& d = *w.dish;
    bool opened = false;
    bool done = false;
    d.clock.run(
        d, kit::dumAlooClock(), [&] { opened = true; }, [&] { done = true; });
    // 1.95 s and the next 0.1 s stand on either side of the 2 s wait.
    w.advance(1.95);
    EXPECT_FALSE(d.clock.refusesTouch()) << "waiting closed";
    w.advance(0.1);
    EXPECT_TRUE(d.clock.refusesTouch()) << "opening";
    // secondsUntil counts from its own call, so the 2.05 s already spent are added to get the time
    // since run.
    double t = 2.05 + w.secondsUntil([&] { return opened; });
    EXPECT_NEAR(t, 2.5, kFrameSlack);
    EXPECT_FLOAT_EQ(d.clock.layer->getScaleX(), 1.0f);
    EXPECT_TRUE(w.effectAlive("Timeclock.mp3"));
    EXPECT_TRUE(w.effectAlive("boiling-pot-of-water-29626.mp3"));
    EXPECT_EQ(d.loopSoundId, d.clock.soundIds.front());
    w.advance(1.5);
    EXPECT_NE(d.clock.minuteHand->getRotation(), 0.0f);
    t += 1.5 + w.secondsUntil([&] { return done; });
    // Two frames' slack, as t is the sum of two measured waits that may each end a frame late.
    EXPECT_NEAR(t, 12.8, 2 * kFrameSlack);
    EXPECT_FALSE(d.clock.refusesTouch());
    EXPECT_FALSE(w.effectAlive("Timeclock.mp3"));
    EXPECT_FALSE(w.effectAlive("boiling-pot-of-water-29626.mp3"));
    EXPECT_FALSE(d.isLoopSoundPlaying);
}

// Rotation is not wrapped at 360: 3600 is ten whole turns and 21600 is sixty, so a hand that
// stopped a turn early would show. Both callbacks may be null.
TEST(KitClock, HandsTurnTheirWholeTimetable) {
    KitWorld w;
    KitDish& d = *w.dish;
    d.clock.run(d, kit::dumAlooClock(), nullptr, nullptr);
    w.advance(2.5 + 15.5);
    EXPECT_NEAR(d.clock.minuteHand->getRotation(), 3600.0f, 0.01f);
    EXPECT_NEAR(d.clock.secondHand->getRotation(), 21600.0f, 0.01f);
    EXPECT_NEAR(d.clock.hourHand->getRotation(), 100.0f, 0.01f);
}

TEST(KitClock, AHandsDelayWaitsOpenBeforeTheHandsAndSoundsStart) {
    KitWorld w;
    KitDish& d = *w.dish;
    kit::ClockValues values;
    values.handsDelay = 0.2f;
    values.runTime = 3.5f;
    values.loopSounds = {"Timeclock.mp3"};
    bool opened = false;
    d.clock.run(
        d, values, [&] { opened = true; }, nullptr);
    // 2.55 s lies between the end of the opening at 2.5 s and the start of the hands at 2.5 + 0.2
    // = 2.7 s.
    w.advance(2.55);
    EXPECT_FLOAT_EQ(d.clock.layer->getScaleX(), 1.0f) << "open at 2.5 s";
    EXPECT_FALSE(opened);
    EXPECT_FALSE(w.effectAlive("Timeclock.mp3"));
    EXPECT_EQ(d.clock.minuteHand->getNumberOfRunningActions(), 0u);
    const double t = 2.55 + w.secondsUntil([&] { return opened; });
    EXPECT_NEAR(t, 2.7, kFrameSlack);
    EXPECT_TRUE(w.effectAlive("Timeclock.mp3"));
    // The run time counts from the hands' start: 2.7 + 3.5 + 0.3 = 6.5 s, looked at 0.1 s later.
    // There is no done callback, so refusesTouch shows the close.
    w.advance(3.5 + 0.3 + 0.1);
    EXPECT_FALSE(d.clock.refusesTouch()) << "closed 3.5 s after the hands and its close";
}

TEST(KitClock, ItsSoundMayPlayOnceAndIsNotStoppedWhenItCloses) {
    KitWorld w;
    KitDish& d = *w.dish;
    kit::ClockValues v;
    // With no wait the clock opens in 0.5 s and the hands start at 0.7 s; 3.5 s of running and 0.5
    // s of closing then end at 4.7 s.
    v.openDelay = 0.0f;
    v.handsDelay = 0.2f;
    v.runTime = 3.5f;
    v.closeTime = 0.5f;
    v.closeBacksIn = false;
    v.loopSounds = {"Timeclock.mp3"};
    v.soundsLoop = false;
    bool started = false;
    bool done = false;
    d.clock.run(
        d, v, [&] { started = true; }, [&] { done = true; });
    double t = w.secondsUntil([&] { return started; });
    EXPECT_NEAR(t, 0.7, kFrameSlack) << "open in 0.5 s, then 0.2 s";
    const auto plays = w.audio().calls(engine::AudioCall::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays.front().loop);
    EXPECT_TRUE(d.clock.soundIds.empty()) << "a sound played once is not held";
    t += w.secondsUntil([&] { return done; });
    EXPECT_NEAR(t, 4.7, 2 * kFrameSlack);
    // No stop call of any kind may be recorded, so the sound is left to reach its own end after
    // the clock has closed.
    EXPECT_TRUE(w.audio().calls(engine::AudioCall::Kind::StopEffect).empty());
}

}  // namespace
}  // namespace cooking_test
