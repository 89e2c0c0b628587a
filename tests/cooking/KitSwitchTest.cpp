// The stove switch: which taps it takes (its box counts while it is hidden),
// and what follows per dish: the puri's frying picture fades in for 1 s
// before the step moves on, the other dishes move on at the next frame.

#include <gtest/gtest.h>

#include "cooking/KitBench.h"

namespace cooking_test {
namespace {

using engine::Vec2;
using kit::SwitchWay;

// A tap on the switch and whether it counts. A visible switch means the burner is on, so turning
// it On needs it hidden and Off needs it visible.
struct TapRow {
    bool visible;
    Vec2 point;
    SwitchWay way;
    bool takes;
};

TEST(KitSwitch, TakesTheTapThatTurnsTheBurnerTheOtherWay) {
    KitWorld w;
    const Vec2 on{809, 223};
    const Vec2 off{700, 223};
    const TapRow rows[] = {
        {false, on, SwitchWay::On, true},         {false, on, SwitchWay::Off, false},
        {true, on, SwitchWay::On, false},         {true, on, SwitchWay::Off, true},
        {false, off, SwitchWay::On, false},       {true, off, SwitchWay::Off, false},
        {false, {840, 254}, SwitchWay::On, true},
    };
    for (const TapRow& row : rows) {
        // One world serves all the rows, so the state is set afresh for each.
        w.dish->stoveSwitch->setVisible(row.visible);
        EXPECT_EQ(kit::switchTakesTap(w.dish->stoveSwitch, row.point, row.way), row.takes)
            << "visible " << row.visible << " at " << row.point.x << ", " << row.point.y;
    }
    // The last row left the switch hidden, so this same On tap would be taken if the box still had
    // a size.
    w.dish->stoveSwitch->setScale(0.0f);
    EXPECT_FALSE(kit::switchTakesTap(w.dish->stoveSwitch, on, SwitchWay::On)) << "a box of no size takes nothing";
}

struct DishRow {
    const char* dish;
    const kit::KitValues& values;
    bool fades;
    double advanceAt;
};

TEST(KitSwitch, OnShowsTheSwitchWithSoundAndBurstThenMovesOnPerDish) {
    const DishRow rows[] = {{"puri", kit::puriKit(), true, 1.0}, {"handi", kit::handiKit(), false, 1.0 / 60.0}};
    for (const DishRow& row : rows) {
        SCOPED_TRACE(row.dish);
        KitWorld w;
        bool advanced = false;
        // The picture passed in decides the timing: with one the callback waits for its 1 s fade,
        // with nullptr it comes a frame later and the picture stays at opacity 0.
        kit::switchStove(*w.dish, w.dish->stoveSwitch, SwitchWay::On, row.values.stoveSwitch,
                         row.fades ? w.dish->fryPicture : nullptr, [&] { advanced = true; });
        EXPECT_TRUE(w.dish->stoveSwitch->isVisible());
        EXPECT_EQ(w.effects("P004_stove.mp3"), 1u);
        const double t = w.secondsUntil([&] { return advanced; });
        EXPECT_NEAR(t, row.advanceAt, kFrameSlack);
        ASSERT_EQ(w.bursts().size(), 1u);
        EXPECT_EQ(w.bursts()[0], w.dish->stoveSwitch->getPosition());
        EXPECT_EQ(w.dish->fryPicture->getOpacity(), row.fades ? 255 : 0);
    }
}

TEST(KitSwitch, OffHidesTheSwitchAndMovesOnAtOnce) {
    KitWorld w;
    // Shown first, or the check for a hidden switch could hold without the call having done
    // anything.
    w.dish->stoveSwitch->setVisible(true);
    bool advanced = false;
    kit::switchStove(*w.dish, w.dish->stoveSwitch, SwitchWay::Off, kit::handiKit().stoveSwitch, nullptr,
                     [&] { advanced = true; });
    // Hidden within the call itself; the callback is looked for a frame later.
    EXPECT_FALSE(w.dish->stoveSwitch->isVisible());
    w.step();
    EXPECT_TRUE(advanced);
    EXPECT_EQ(w.effects("P004_stove.mp3"), 1u);
}

}  // namespace
}  // namespace cooking_test
