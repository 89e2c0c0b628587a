// The ladle as a table: its load (tag), what its probe is over, and what the
// move does; then the scoop and the delivery with its count.

#include <gtest/gtest.h>

#include "cooking/KitBench.h"

namespace cooking_test {
namespace {

using kit::LadleMove;

// Tag 0 is an empty ladle and 1 a full one. `hidden` holds indexes into the dish's sources, and
// `source` is -1 unless the move is a scoop.
struct LadleRow {
    const char* name;
    int tag;
    engine::Vec2 probe;       // design point of the probe
    std::vector<int> hidden;  // sources already taken
    LadleMove move;
    int source;
};

TEST(KitLadle, WhatAMoveDoesByLoadAndProbe) {
    const LadleRow rows[] = {
        // Sources 1 and 2 overlap between x 308 and 332.
        {"empty over nothing", 0, {900, 700}, {}, LadleMove::None, -1},
        {"empty over one", 0, {365, 400}, {}, LadleMove::Scoop, 1},
        {"empty over two takes the lowest", 0, {320, 400}, {}, LadleMove::Scoop, 0},
        {"a taken one is skipped", 0, {320, 400}, {0}, LadleMove::Scoop, 1},
        {"every one taken", 0, {320, 400}, {0, 1}, LadleMove::None, -1},
        {"empty over the target", 0, {230, 280}, {}, LadleMove::None, -1},
        {"full over a source", 1, {320, 400}, {}, LadleMove::None, -1},
        {"full over the target", 1, {230, 280}, {}, LadleMove::Deliver, -1},
    };
    // Each row gets a new world, since the tag and the hidden sources would otherwise carry over
    // into the next row.
    for (const LadleRow& row : rows) {
        SCOPED_TRACE(row.name);
        KitWorld w;
        KitDish& d = *w.dish;
        d.ladle->setTag(row.tag);
        for (int k : row.hidden) {
            d.sources[k]->setVisible(false);
        }
        const engine::Vec2 p = d.design(row.probe.x, row.probe.y);
        // The probe is 2 x 2, small enough to fall in the overlap alone: x 320 to 322 is inside
        // 308 to 332. At x 365 only source 1 is touched, as source 0 ends at 332.
        const engine::Rect probe{p.x, p.y, 2, 2};
        const kit::LadleHit hit = kit::ladleTest(d.ladle, d.sources, d.target, probe);
        EXPECT_EQ(hit.move, row.move);
        EXPECT_EQ(hit.source, row.source);
    }
}

TEST(KitLadle, TheScoopFillsTheLadleHidesTheSourceAndPointsAtTheTarget) {
    KitWorld w;
    KitDish& d = *w.dish;
    const kit::LadleValues& v = kit::puriKit().ladle;
    // The scoop acts on the source it is given and tests no probe, so ladleTest has to choose the
    // source first.
    kit::scoopIntoLadle(d, d.ladle, d.sources[2], v);
    EXPECT_TRUE(kit::isLadleFull(d.ladle));
    EXPECT_EQ(d.ladle->getFileName(), "PUM_Chamcho2.png");
    EXPECT_FALSE(d.sources[2]->isVisible());
    // A frame has to pass before the arrow is read; by then it may have bobbed a little, so y gets
    // a slack of 1 while x must match.
    w.step();
    const engine::Vec2 arrow = d.hintLayer->arrow(15)->getPosition();
    EXPECT_FLOAT_EQ(arrow.x, d.design(239, 366).x);
    EXPECT_NEAR(arrow.y, d.design(239, 366).y, 1.0f) << "bobbing from there";
}

TEST(KitLadle, ProbeStandsOffTheFingerByPlainAndDesignUnits) {
    KitWorld w;
    KitDish& d = *w.dish;
    // Unequal scales tell the two kinds of offset apart. The handi's (-110, -30) is scaled to
    // (-220, -15), giving (280, 485); the puri's (-70, -45) is added as it is, giving (430, 455).
    d.designScaleX = 2.0f;
    d.designScaleY = 0.5f;
    EXPECT_EQ(kit::ladleProbeAt(d, {500, 500}, kit::puriKit().ladle), (engine::Vec2{430, 455}));
    EXPECT_EQ(kit::ladleProbeAt(d, {500, 500}, kit::handiKit().ladle), (engine::Vec2{280, 485}));
}

struct DeliveryRow {
    int count;
    bool last;
};

// The count decides which callback comes: for the puri ladle 1 and 4 go on, and 5 ends the step.
TEST(KitLadle, DeliveryEmptiesOverThePlacedItemAndGoesOnOrEnds) {
    for (const DeliveryRow row : {DeliveryRow{1, false}, DeliveryRow{4, false}, DeliveryRow{5, true}}) {
        SCOPED_TRACE(row.count);
        KitWorld w;
        KitDish& d = *w.dish;
        const kit::LadleValues& v = kit::puriKit().ladle;
        // A delivery starts from a full ladle, and the placed item is hidden first so that its
        // showing again proves the delivery did it.
        kit::setLadleLoad(d.ladle, true, v);
        engine::Node* placed = d.sources[0];
        placed->setVisible(false);
        bool more = false;
        bool last = false;
        kit::deliverLadle(
            d, d.ladle, placed, row.count, v, [&] { more = true; }, [&] { last = true; });
        // By 0.32 s the ladle has emptied and the item, sound and burst are there, but the gate
        // stays held: the step goes on only at 1.0 s.
        w.advance(0.32);
        EXPECT_FALSE(kit::isLadleFull(d.ladle));
        EXPECT_EQ(d.ladle->getFileName(), "PUM_Chamcho.png");
        EXPECT_TRUE(placed->isVisible());
        EXPECT_EQ(w.effects("put.mp3"), 1u);
        EXPECT_EQ(w.bursts().size(), 1u);
        EXPECT_TRUE(w.gateHeld());
        // Either callback ends the wait; the two checks after it make sure that just the expected
        // one came.
        const double t = 0.32 + w.secondsUntil([&] { return more || last; });
        EXPECT_NEAR(t, 1.0, kFrameSlack);
        EXPECT_EQ(last, row.last);
        EXPECT_EQ(more, !row.last);
        // The ladle stays where it emptied if there is more to carry; after the last delivery it
        // has also moved on by leaveByPlain.
        const engine::Vec2 emptied = placed->getPosition() + v.emptyAtPlain;
        EXPECT_EQ(d.ladle->getPosition(), row.last ? emptied + v.leaveByPlain : emptied);
    }
}

}  // namespace
}  // namespace cooking_test
