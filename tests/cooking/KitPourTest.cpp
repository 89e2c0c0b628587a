// The two pours as timelines: when the gate holds and lets go, when the step
// moves on, and where the bottle, the jug, the oil and the water are when.

#include <gtest/gtest.h>

#include "cooking/KitBench.h"

namespace cooking_test {
namespace {

using engine::Vec2;
using kit::PourAdvance;

// One oil pour to play: which kit and oil picture it uses, how long its gate is held, what sets
// off the next step, and the second, counted from the pourOil call, at which that must happen.
struct OilRow {
    const char* name;
    bool puri;
    float gate;
    PourAdvance advance;
    // In the Gate rows this equals `gate`. The Bottle row expects 4.8 against a gate of 5.0, so it
    // would fail if the step waited for the gate.
    double advanceAt;
};

TEST(KitPour, OilHoldsTheGateAndMovesOnFromItsRow) {
    const OilRow rows[] = {
        {"puri", true, 3.0f, PourAdvance::Gate, 3.0},
        {"handi first oil", false, 3.0f, PourAdvance::Gate, 3.0},
        {"handi second oil", false, 5.0f, PourAdvance::Bottle, 4.8},
        {"handi sabji oil", false, 5.0f, PourAdvance::Gate, 5.0},
    };
    for (const OilRow& row : rows) {
        SCOPED_TRACE(row.name);
        KitWorld w;
        KitDish& d = *w.dish;
        const kit::KitValues& values = row.puri ? kit::puriKit() : kit::handiKit();
        engine::Sprite* oil = row.puri ? d.oil : d.grownOil;
        double advancedAt = -1;
        const double t0 = w.time();
        kit::pourOil(d, {d.bottle, oil, d.stream}, values.oil, row.gate, row.advance,
                     [&] { advancedAt = w.time() - t0; });
        // Takes seconds since the pour began and waits for what is left of them, so rounding to
        // frames does not add up: until(0.52) after until(0.32) asks for about 0.2 s.
        auto until = [&](double t) { w.advance(t0 + t - w.time()); };

        w.step();
        EXPECT_TRUE(w.gateHeld());
        until(0.32);
        EXPECT_EQ(d.bottle->getPosition(), d.design(values.oil.pourPoint.x, values.oil.pourPoint.y));
        EXPECT_FLOAT_EQ(d.bottle->getRotation(), 0.0f);
        EXPECT_TRUE(d.stream->isVisible());
        EXPECT_EQ(w.effects("3_Water.mp3"), 0u) << "the pour sound waits 0.5 s";
        until(0.52);
        EXPECT_EQ(w.effects("3_Water.mp3"), 1u);
        until(2.37);
        if (row.puri) {
            EXPECT_TRUE(oil->isVisible());
            EXPECT_EQ(oil->getPosition(), d.design(673, 416));
        } else {
            EXPECT_FLOAT_EQ(oil->getScaleX(), d.designScaleX);
        }
        ASSERT_EQ(w.bursts().size(), 1u);
        EXPECT_EQ(w.bursts()[0], row.puri ? d.design(673, 416) : oil->getPosition());
        EXPECT_TRUE(d.stream->isVisible());
        EXPECT_TRUE(w.gateHeld());
        until(3.12);
        EXPECT_FALSE(d.stream->isVisible()) << "the stream has run its frames by 3.1 s";
        // At 3.12 s the 3 s gates have let go and the 5 s ones still hold; 3.2 just splits the two
        // groups.
        EXPECT_EQ(w.gateHeld(), row.gate > 3.2f);
        until(row.gate + 0.05);
        EXPECT_FALSE(w.gateHeld());
        until(6.0);
        EXPECT_NEAR(advancedAt, row.advanceAt, kFrameSlack);
        // The 900 is taken off after design() and so is not scaled with the screen, unlike the
        // jug's way out in the water test below.
        EXPECT_FLOAT_EQ(d.bottle->getPositionX(), d.design(values.oil.pourPoint.x, 0).x - 900.0f);
    }
}

TEST(KitPour, OilWithoutAdvanceOnlyHoldsTheGate) {
    KitWorld w;
    KitDish& d = *w.dish;
    bool advanced = false;
    kit::pourOil(d, {d.bottle, d.oil, d.stream}, kit::puriKit().oil, 3.0f, PourAdvance::None, [&] { advanced = true; });
    // Six seconds runs past the latest move-on in the table above, 5.0 s, so a late callback would
    // show.
    w.advance(6.0);
    EXPECT_FALSE(advanced);
}

TEST(KitPour, OilMayGrowToItsOwnScaleAndBurstAtItsOwnPoint) {
    KitWorld w;
    KitDish& d = *w.dish;
    // A copy, so the changed fields do not reach the kit's values that other tests read.
    kit::OilPourValues values = kit::handiKit().oil;
    values.growsTo = 0.7f;
    values.growTime = 2.5f;
    values.burstAt = Vec2{702, 310};
    kit::pourOil(d, {d.bottle, d.grownOil, d.stream}, values, 3.3f, PourAdvance::Gate, nullptr);
    w.advance(2.35);
    EXPECT_LT(d.grownOil->getScaleX(), 0.7f) << "still growing after 2 s";
    ASSERT_EQ(w.bursts().size(), 1u);
    EXPECT_EQ(w.bursts()[0], d.design(702, 310));
    w.advance(0.5);
    // At 2.85 s the 2.5 s growth is over, and the scale is 0.7 itself, not 0.7 times the design
    // scale.
    EXPECT_FLOAT_EQ(d.grownOil->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(d.grownOil->getScaleY(), 0.7f);
}

struct WaterRow {
    const char* name;
    const kit::KitValues& values;
};

TEST(KitPour, WaterHoldsTheGateFourSecondsAndMovesOnWhenTheJugHasLeft) {
    const WaterRow rows[] = {{"puri", kit::puriKit()}, {"handi", kit::handiKit()}};
    for (const WaterRow& row : rows) {
        SCOPED_TRACE(row.name);
        KitWorld w;
        KitDish& d = *w.dish;
        const kit::WaterPourValues& v = row.values.water;
        // No drag has set the start here, so it is noted by hand; the jug's final x is measured
        // from it.
        d.toolStartPos = d.jug->getPosition();
        bool advanced = false;
        kit::pourWater(d, d.jug, d.water, v, [&] { advanced = true; });
        w.advance(0.55);
        EXPECT_EQ(d.jug->getPosition(), d.design(v.pourPoint.x, v.pourPoint.y));
        EXPECT_EQ(d.jug->getFileName(), "PUM_Jug2.png");
        EXPECT_EQ(w.effects("3_Water.mp3"), 1u);
        w.advance(3.0);  // 3.55 s
        EXPECT_EQ(d.jug->getFileName(), "PUM_Jug1.png");
        EXPECT_EQ(d.water->getOpacity(), 255);
        EXPECT_TRUE(w.gateHeld());
        w.advance(0.5);  // 4.05 s
        EXPECT_FALSE(w.gateHeld());
        EXPECT_FLOAT_EQ(d.jug->getRotation(), 50.0f);
        // secondsUntil counts from now, so the 4.05 s already played are added. The doubled slack
        // leaves room for rounding in both parts.
        const double t = 4.05 + w.secondsUntil([&] { return advanced; });
        EXPECT_NEAR(t, 5.1, 2 * kFrameSlack);
        EXPECT_FLOAT_EQ(d.jug->getPositionX(), d.toolStartPos.x + v.leaveBy * d.designScaleX);
        ASSERT_EQ(w.bursts().size(), 1u);
    }
}

TEST(KitPour, WaterBurstComesAfterTheDishDelay) {
    for (const kit::KitValues* values : {&kit::puriKit(), &kit::handiKit()}) {
        KitWorld w;
        KitDish& d = *w.dish;
        d.toolStartPos = d.jug->getPosition();
        kit::pourWater(d, d.jug, d.water, values->water, nullptr);
        // The two looks lie 0.05 s before and after the kit's own delay, so an early burst and a
        // late one both fail.
        w.advance(values->water.burstDelay - 0.05);
        EXPECT_TRUE(w.bursts().empty());
        w.advance(0.1);
        ASSERT_EQ(w.bursts().size(), 1u);
        EXPECT_EQ(w.bursts()[0], d.water->getPosition());
    }
}

}  // namespace
}  // namespace cooking_test
