// The mixer: the lid snaps, the knob's taps and the mixing timetable with
// its sound cut per dish.

#include <gtest/gtest.h>

#include "cooking/KitBench.h"

namespace cooking_test {
namespace {

using engine::Vec2;
using kit::KnobWay;

// The callback comes at 0.3 s with the lid exactly on its point, the sound and burst are there by
// 0.35 s, and the gate is free by 0.45 s. So the step moves on before touches are let in again.
TEST(KitMixer, LidSnapsToItsPointThenMovesOn) {
    KitWorld w;
    KitDish& d = *w.dish;
    bool advanced = false;
    kit::snapLid(d, d.lid, kit::puriKit().mixer.lidClosed, [&] { advanced = true; });
    // The gate is read after one frame, not straight after the call.
    w.step();
    EXPECT_TRUE(w.gateHeld());
    const double t = w.secondsUntil([&] { return advanced; });
    EXPECT_NEAR(t, 0.3, kFrameSlack);
    EXPECT_EQ(d.lid->getPosition(), d.design(675, 547));
    w.advance(0.05);
    EXPECT_EQ(w.effects("put.mp3"), 1u);
    ASSERT_EQ(w.bursts().size(), 1u);
    EXPECT_EQ(w.bursts()[0], d.design(675, 547));
    w.advance(0.1);
    EXPECT_FALSE(w.gateHeld());
}

// Off waits only for the knob to finish turning. On is also refused while the mixing goes on,
// which is why the two answers differ at 1.05 s.
TEST(KitMixer, KnobTapsNeedTheKnobsBoxAndAnIdleMixer) {
    KitWorld w;
    KitDish& d = *w.dish;
    const kit::MixerNodes mixer{d.knob, d.mixing, d.mixing};
    const Vec2 onKnob{676, 274};
    EXPECT_TRUE(kit::knobTakesTap(mixer, onKnob, KnobWay::On));
    EXPECT_TRUE(kit::knobTakesTap(mixer, onKnob, KnobWay::Off));
    // The knob's 64-unit box spans y 242 to 306, so y 200 misses it.
    EXPECT_FALSE(kit::knobTakesTap(mixer, {676, 200}, KnobWay::On));
    kit::knobOn(d, mixer, kit::handiKit().mixer, d.knob->getPosition(), nullptr);
    EXPECT_FALSE(kit::knobTakesTap(mixer, onKnob, KnobWay::On)) << "while it mixes";
    EXPECT_FALSE(kit::knobTakesTap(mixer, onKnob, KnobWay::Off)) << "while the knob turns";
    w.advance(1.05);
    EXPECT_TRUE(kit::knobTakesTap(mixer, onKnob, KnobWay::Off)) << "the knob has turned";
    EXPECT_FALSE(kit::knobTakesTap(mixer, onKnob, KnobWay::On));
}

// `values` is a reference, so a row must name a kit that outlives it, as the shared puriKit() and
// handiKit() do.
struct MixRow {
    const char* name;
    const kit::KitValues& values;
    double mixedAt;       // the mixing sprite's sequence ends
    double soundCutAt;    // resetSnd
    const char* picture;  // the mixing sprite's still picture at the end, if any
    int opacity;
};

// The two dishes end in opposite order: the puri's sound is cut at 11 s, before its mixing ends at
// 12 s, while the handi's mixing ends at 5 s and its sound runs until 8 s.
TEST(KitMixer, KnobOnRunsTheMixingTimetableOfTheDish) {
    const MixRow rows[] = {
        {"puri", kit::puriKit(), 12.0, 11.0, "", 0},
        {"handi", kit::handiKit(), 5.0, 8.0, "VDH_MixerAnim5.png", 255},
    };
    for (const MixRow& row : rows) {
        SCOPED_TRACE(row.name);
        KitWorld w;
        KitDish& d = *w.dish;
        // The handi's mixing sprite is already showing when the knob is turned and stays at 255;
        // the puri's starts and ends at 0.
        if (row.opacity == 255) {
            d.mixing->setOpacity(255);
        }
        bool mixed = false;
        const kit::MixerNodes mixer{d.knob, d.mixing, d.mixing};
        kit::knobOn(d, mixer, row.values.mixer, d.design(677, 403), [&] { mixed = true; });
        EXPECT_EQ(w.effects("tap.mp3"), 1u);
        EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 1u);
        EXPECT_TRUE(d.isLoopSoundPlaying);
        w.advance(1.02);
        EXPECT_FLOAT_EQ(d.knob->getRotation(), -60.0f);
        // 0 means not seen yet. The wait below notes the first frame of each event and ends only
        // when both have come, in either order.
        double mixedAt = 0;
        double cutAt = 0;
        const double t = 1.02 + w.secondsUntil([&] {
            const double now = w.time();
            if (mixed && mixedAt == 0) {
                mixedAt = now;
            }
            if (!d.isLoopSoundPlaying && cutAt == 0) {
                cutAt = now;
                // Checked in the very frame the flag drops, so the flag and the sound itself must
                // end together.
                EXPECT_FALSE(w.effectAlive("mixer_electric_01.mp3"));
            }
            return mixedAt > 0 && cutAt > 0;
        });
        // Taking the whole elapsed time from the clock gives the moment of knobOn, from which both
        // events are measured.
        const double start = w.time() - t;
        EXPECT_NEAR(mixedAt - start, row.mixedAt, 2 * kFrameSlack);
        EXPECT_NEAR(cutAt - start, row.soundCutAt, 2 * kFrameSlack);
        if (*row.picture != 0) {
            EXPECT_EQ(d.mixing->getFileName(), row.picture);
        }
        EXPECT_EQ(d.mixing->getOpacity(), row.opacity);
        // Brings either row to 13.05 s after knobOn: about 1.05 s more for the puri, whose t is
        // near 12, and 5.05 s for the handi, whose t is near 8.
        w.advance(13.05 - t);
        ASSERT_EQ(w.bursts().size(), 1u);
        EXPECT_EQ(w.bursts()[0], d.design(677, 403));
    }
}

TEST(KitMixer, KnobOffCutsTheSoundOnlyWhereTheDishSays) {
    for (const kit::KitValues* values : {&kit::puriKit(), &kit::handiKit()}) {
        KitWorld w;
        KitDish& d = *w.dish;
        const kit::MixerNodes mixer{d.knob, d.mixing, d.mixing};
        kit::knobOn(d, mixer, values->mixer, d.knob->getPosition(), nullptr);
        // At 5.5 s the sound still plays in both dishes, as the cuts come at 11 s and 8 s, so a
        // silence after knobOff can only be its doing.
        w.advance(5.5);
        bool advanced = false;
        kit::knobOff(d, mixer, values->mixer, [&] { advanced = true; });
        // Read with no frame in between: where the dish cuts the sound, it is cut in the call
        // itself and not when the knob has turned back.
        EXPECT_EQ(w.effectAlive("mixer_electric_01.mp3"), !values->mixer.offCutsSound);
        const double t = w.secondsUntil([&] { return advanced; });
        EXPECT_NEAR(t, 1.0, kFrameSlack);
        EXPECT_FLOAT_EQ(d.knob->getRotation(), 0.0f);
    }
}

}  // namespace
}  // namespace cooking_test
