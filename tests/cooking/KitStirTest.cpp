// Stirring as a table: from a start opacity and phase, how many qualifying
// move events flip or end the stir, and where the partner stands then. Moves
// off the layer count nothing but still keep the stir sound going.

#include <gtest/gtest.h>

#include "cooking/KitBench.h"
#include "engine/actions/Actions.h"

namespace cooking_test {
namespace {

using kit::StirEvent;

// A start state, the stir's settings and what must come of them. With `rises` a tag of 0 means the
// layer is still rising and 1 that it falls; without it the layer falls from tag 0.
struct StirRow {
    const char* name;
    int opacity;
    int tag;
    bool rises;
    int fallUnit;
    // The opacity needed for one more falling step. With -5 and 6, a layer at 7 drops to 2, and
    // the next event ends the stir by setting 0.
    int fallAtLeast;
    int partnerOpacity;
    int partnerDelta;
    // The opacity the partner is given when the stir ends; without a value it keeps what the steps
    // left it.
    std::optional<int> partnerEnd;
    // Results
    int events;
    StirEvent last;
    int partnerBefore;  // partner after events - 1
    int partnerAfter;
};

// Rising goes by 1 and flips on the event that finds 250: from 0 that is 250 steps and then the
// flip, 251 events. Falling from 255 by 5 takes 50 steps to reach 5, below 6, so event 51 ends it;
// a partner falling from 255 stands at 5 just before and is then set to 0. The partner without an
// end value reaches 0 after four steps from 20 and is held there.
const StirRow kRows[] = {
    {"rising from 0", 0, 0, true, -5, 6, 255, -5, 0, 251, StirEvent::Flipped, 255, 255},
    {"rising from 249", 249, 0, true, -5, 6, 255, -5, 0, 2, StirEvent::Flipped, 255, 255},
    {"rising from 250", 250, 0, true, -5, 6, 255, -5, 0, 1, StirEvent::Flipped, 255, 255},
    {"falling with a falling partner", 255, 1, true, -5, 6, 255, -5, 0, 51, StirEvent::Ended, 5, 0},
    {"falling with a rising partner", 255, 1, true, -5, 6, 0, 5, 255, 51, StirEvent::Ended, 250, 255},
    {"falling from 7", 7, 1, true, -5, 6, 100, -5, 0, 2, StirEvent::Ended, 95, 0},
    {"falling only, by one", 255, 0, false, -1, 2, 0, 1, 255, 255, StirEvent::Ended, 254, 255},
    {"falling partner held at 0", 255, 1, true, -5, 6, 20, -5, std::nullopt, 51, StirEvent::Ended, 0, 0},
};

TEST(KitStir, EventsToFlipOrEndAndThePartnersOnTheWay) {
    for (const StirRow& row : kRows) {
        SCOPED_TRACE(row.name);
        KitWorld w;
        KitDish& d = *w.dish;
        d.layer->setOpacity(row.opacity);
        d.layer->setTag(row.tag);
        d.partner->setOpacity(row.partnerOpacity);
        int flips = 0;
        kit::Stir stir;
        stir.layer = d.layer;
        stir.rises = row.rises;
        stir.fallUnit = row.fallUnit;
        stir.fallAtLeast = row.fallAtLeast;
        stir.partners = {{d.partner, row.partnerDelta, row.partnerEnd}};
        stir.onFlip = [&] { ++flips; };
        const engine::Rect probe = d.layer->getBoundingBox();

        int events = 0;
        StirEvent e = StirEvent::Missed;
        int partnerBefore = -1;
        while (events < 1000) {
            // Read ahead of the event, so after the break it holds the partner as the last event
            // found it.
            partnerBefore = d.partner->getOpacity();
            e = kit::stirMove(d, stir, probe);
            ++events;
            if (e == StirEvent::Flipped || e == StirEvent::Ended || e == StirEvent::Missed) {
                break;
            }
        }
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(e, row.last);
        EXPECT_EQ(partnerBefore, row.partnerBefore);
        EXPECT_EQ(d.partner->getOpacity(), row.partnerAfter);
        if (row.last == StirEvent::Flipped) {
            EXPECT_EQ(d.layer->getOpacity(), 255);
            EXPECT_EQ(d.layer->getTag(), 1);
            EXPECT_EQ(flips, 1);
            EXPECT_EQ(kit::stirMove(d, stir, probe), StirEvent::Fell) << "the next event falls";
        } else {
            EXPECT_EQ(d.layer->getOpacity(), 0);
            EXPECT_EQ(kit::stirMove(d, stir, probe), StirEvent::Missed) << "an ended stir counts nothing more";
        }
    }
}

TEST(KitStir, TheProbeMustMeetTheTargetButTheSoundPlaysEitherWay) {
    KitWorld w;
    KitDish& d = *w.dish;
    kit::Stir stir;
    stir.layer = d.layer;
    stir.target = d.spoon;  // the probe's target is not the counted layer
    const engine::Rect offTarget{0, 0, 4, 4};
    EXPECT_EQ(kit::stirMove(d, stir, offTarget), StirEvent::Missed);
    EXPECT_EQ(d.layer->getOpacity(), 0);
    EXPECT_EQ(w.effects("drink_stir02.mp3"), 1u);
    EXPECT_EQ(kit::stirMove(d, stir, d.layer->getBoundingBox()), StirEvent::Missed)
        << "meeting the layer is not meeting the target";
    EXPECT_EQ(kit::stirMove(d, stir, d.spoon->getBoundingBox()), StirEvent::Rose);
    EXPECT_EQ(d.layer->getOpacity(), 1);
    // No frame runs between these calls, so the sound from the first is still playing and is not
    // started again.
    EXPECT_EQ(w.effects("drink_stir02.mp3"), 1u) << "one piece of sound while it plays";
}

TEST(KitStir, TheSoundIsReArmedEveryTwoSecondsWhileTheFingerMoves) {
    KitWorld w;
    KitDish& d = *w.dish;
    kit::Stir stir;
    stir.layer = d.layer;
    const engine::Rect off{0, 0, 4, 4};
    // 300 frames are five seconds, so a fourth start, due at 6 s, lies outside the run.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        kit::stirMove(d, stir, off);
        w.step();
    }
    EXPECT_EQ(w.effects("drink_stir02.mp3"), 3u) << "at 0, 2 and 4 s";
}

TEST(KitStir, EndCutsTheSoundBurstsHoldsTheGateAndSendsTheToolHome) {
    KitWorld w;
    KitDish& d = *w.dish;
    kit::Stir stir;
    stir.layer = d.layer;
    // endStir has to find a stir sound running, or the checks that it is cut would pass for
    // nothing.
    kit::stirMove(d, stir, d.layer->getBoundingBox());
    ASSERT_TRUE(d.isLoopSoundPlaying);
    bool advanced = false;
    const engine::Vec2 home = d.design(248, 343) - engine::Vec2{1000, 0};
    kit::endStir(d, d.spoon, home, d.layer->getPosition(), [&] { advanced = true; });
    EXPECT_FALSE(d.isLoopSoundPlaying);
    EXPECT_FALSE(w.effectAlive("drink_stir02.mp3"));
    w.step();
    EXPECT_TRUE(w.gateHeld());
    EXPECT_EQ(w.bursts().size(), 1u);
    const double t = w.secondsUntil([&] { return advanced; });
    // The move-on and the gate are separate: the tool is home and the step moves on after 0.5 s,
    // while the gate holds on and has let go by about 1 s.
    EXPECT_NEAR(t, 0.5, kFrameSlack);
    EXPECT_EQ(d.spoon->getPosition(), home);
    EXPECT_TRUE(w.gateHeld());
    w.advance(0.5);
    EXPECT_FALSE(w.gateHeld());
}

}  // namespace
}  // namespace cooking_test
