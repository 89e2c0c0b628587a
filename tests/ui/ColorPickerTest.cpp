/*
 * Taps and drags on a colour picker in a running scene and checks the colour it reports, the
 * colour it draws and how often it reports a change. Points are given relative to the picker's
 * lower-left corner and turned into screen points by adding origin(). The square picks saturation
 * and brightness and the bar picks the hue. Both change one shared HSV state, so a tap builds on
 * what earlier taps left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/render/SceneCapture.h"
#include "engine/ui/ColorPicker.h"

using namespace engine;
using engine::ui::ColorPicker;

namespace {

// Comparing colours through this text makes a failed check print the channels as numbers, such as
// (128, 64, 64).
std::string str(const Color3B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ColorPickerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        picker = ColorPicker::create();
        picker->setPosition(400.0f, 300.0f);  // centred: the content's corner is at `origin`
        picker->addEventListener([this](Ref*, ColorPicker::EventType) { ++changes; });
        layer->addChild(picker);
        world.step();
    }
    void tapLocal(Vec2 local) { world.tap(origin() + local); }
    // The picker's position is its centre, so half its size comes off. This repeats the 400 and
    // 300 of SetUp; the two must change together.
    Vec2 origin() const { return {400.0f - ColorPicker::kWidth / 2, 300.0f - ColorPicker::kHeight / 2}; }

    ColorPicker* picker = nullptr;
    int changes = 0;
};

constexpr float W = ColorPicker::kWidth;
constexpr float S0 = ColorPicker::kSquareBottom;
constexpr float BarMid = ColorPicker::kBarHeight / 2;

TEST_F(ColorPickerTest, StartsRed) { EXPECT_EQ(picker->getColor(), Color3B::RED); }

TEST_F(ColorPickerTest, SquareTouchesPickSaturationAcrossAndBrightnessUp) {
    struct Case {
        Vec2 local;
        Color3B expected;
    };
    // The first three points lie on the square's edges, which must count as inside. Channels are
    // rounded: s 0.25 and v 0.75 give 0.75 * 255 = 191.25, so 191, and 191.25 * 0.75 = 143.4, so
    // 143.
    const Case cases[] = {
        {{W, S0 + W}, {255, 0, 0}},            // full saturation and brightness: the hue
        {{0, S0 + W}, {255, 255, 255}},        // no saturation: white
        {{W / 2, S0}, {0, 0, 0}},              // no brightness: black
        {{W / 2, S0 + W / 2}, {128, 64, 64}},  // s 0.5, v 0.5
        {{W / 4, S0 + W * 3 / 4}, {191, 143, 143}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.expected));
        tapLocal(c.local);
        EXPECT_EQ(str(picker->getColor()), str(c.expected));
    }
    // Five taps, one without effect: the press and release of a tap together report one change,
    // not two.
    EXPECT_EQ(changes, 4) << "the first case is the starting colour: no change";
}

TEST_F(ColorPickerTest, BarTouchesPickTheHueAlongX) {
    struct Case {
        float x;
        Color3B expected;
    };
    // The hue is 360 * x / W. Saturation and brightness are still 1 from the starting red, so W /
    // 12 gives full red and green at 127.5, rounded to 128.
    const Case cases[] = {
        {W / 12, {255, 128, 0}},     // 30 degrees
        {W / 6, {255, 255, 0}},      // 60
        {W / 3, {0, 255, 0}},        // 120
        {W / 2, {0, 255, 255}},      // 180
        {W * 2 / 3, {0, 0, 255}},    // 240
        {W * 5 / 6, {255, 0, 255}},  // 300
        {W, {255, 0, 0}},            // 360 wraps to red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.expected));
        tapLocal({c.x, BarMid});
        EXPECT_EQ(str(picker->getColor()), str(c.expected));
    }
    // The hue keeps the square's saturation and brightness.
    tapLocal({W / 2, S0 + W / 2});
    tapLocal({W / 3, BarMid});
    EXPECT_EQ(str(picker->getColor()), str({64, 128, 64}));
}

TEST_F(ColorPickerTest, DragStaysInTheAreaItBeganInAndClampsToItsEdges) {
    world.touchDown(origin() + Vec2{W / 2, S0 + W / 2});
    world.step();
    world.touchMove(origin() + Vec2{W + 300.0f, BarMid});  // right of the square, level with the bar
    world.step();
    EXPECT_EQ(str(picker->getColor()), str({0, 0, 0})) << "brightness clamped to 0, hue unchanged";
    world.touchMove(origin() + Vec2{W + 300.0f, S0 + W + 300.0f});
    world.step();
    world.touchUp(origin() + Vec2{W + 300.0f, S0 + W + 300.0f});
    world.step();
    EXPECT_EQ(str(picker->getColor()), str({255, 0, 0}));
    // Red could also come from hue 360. The stored hue must still be the starting 0 after passing
    // through black, whose RGB value holds no hue.
    EXPECT_FLOAT_EQ(picker->getHsv().h, 0.0f);
}

TEST_F(ColorPickerTest, TouchesOffTheAreasAreNotClaimedAndSameValueIsNoChange) {
    tapLocal({W / 2, S0 - ColorPicker::kGap / 2});  // the gap
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"}));
    tapLocal({W / 3, BarMid});
    tapLocal({W / 3, BarMid});
    EXPECT_EQ(changes, 1);
    // Still the two entries from the gap: the bar claimed both later taps, even the one that
    // changed nothing.
    EXPECT_TRUE(below.size() == 2);
}

TEST_F(ColorPickerTest, SetColorRoundTripsThroughHsv) {
    const Color3B colours[] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {12, 200, 99},
                               {184, 14, 33}, {13, 71, 161},   {128, 128, 0}, {1, 2, 3}};
    for (const Color3B& c : colours) {
        SCOPED_TRACE(str(c));
        picker->setColor(c);
        EXPECT_EQ(str(picker->getColor()), str(c));
        EXPECT_EQ(str(ColorPicker::hsvToRgb(picker->getHsv())), str(c));
    }
    EXPECT_EQ(changes, 0) << "only touches report a change";
}

TEST_F(ColorPickerTest, DrawnPicturesShowTheColoursTouchesPick) {
    picker->setColor({0, 0, 255});  // hue 240
    auto shot = captureScene(scene);
    if (!shot) {
        GTEST_SKIP() << "no GL context";
    }
    const Vec2 probes[] = {{W / 2, S0 + W / 2}, {W / 4, S0 + W * 3 / 4}, {W * 3 / 4, S0 + W / 4},
                           {W / 2, BarMid},     {W / 12, BarMid},        {W * 5 / 6, BarMid}};
    for (const Vec2& local : probes) {
        // On the square s and v are fractions of its side. On the bar s is the fraction of the hue
        // circle, so W / 12 means 30 degrees, and v is not used.
        const float s = local.x / W, v = (local.y - S0) / W;
        const Color3B expected = local.y > ColorPicker::kBarHeight ? ColorPicker::hsvToRgb({240.0f, s, v})
                                                                   : ColorPicker::hsvToRgb({360.0f * s, 1, 1});
        const Vec2 p = origin() + local;
        // Scene y runs up from the bottom but picture rows run down from the top, so y is flipped
        // within the height of 768.
        const auto px = shot->at(static_cast<int>(p.x), static_cast<int>(768.0f - p.y));
        SCOPED_TRACE(str(expected));
        EXPECT_NEAR(px.r, expected.r, 4);
        EXPECT_NEAR(px.g, expected.g, 4);
        EXPECT_NEAR(px.b, expected.b, 4);
    }
}

}  // namespace
