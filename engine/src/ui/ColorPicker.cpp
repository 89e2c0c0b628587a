/*
 * Lets the user pick a colour by touch from a saturation and value square with a hue bar below it.
 * hsv_ is the working state, and the widget's own colour is the RGB derived from it. A touch goes
 * through hitTest() and onTouchBegan(), which fixes the area being dragged; pick() then turns each
 * point into a new HSV value and apply() stores and reports it. Colours set from code through
 * setColor() or setHsv() don't fire the callback.
 */
#include "engine/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "ui/ColorQuad.h"

namespace engine::ui {
namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color4F toColor4F(const Color3B& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; }

}  // namespace

// Hue wraps, while saturation and value are clamped. The circle is cut into six sectors of 60
// degrees; in each, one channel holds the chroma c, one holds the ramp x, and m lifts all three to
// the wanted value. For hue 210 at full saturation and value, hp is 3.5 and x is 0.5, so case 3
// gives (0, 128, 255).
Color3B ColorPicker::hsvToRgb(const Hsv& hsv) {
    float h = std::fmod(hsv.h, 360.0f);
    if (h < 0.0f)
        h += 360.0f;
    const float s = std::clamp(hsv.s, 0.0f, 1.0f);
    const float v = std::clamp(hsv.v, 0.0f, 1.0f);
    const float c = v * s;
    const float hp = h / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        // Sector 5, and also hp of exactly 6, which rounding can produce from a tiny negative hue;
        // x is then 0 and the result is red as for hue 0.
        default:
            r = c;
            b = x;
            break;
    }
    const float m = v - c;
    return {toByte(r + m), toByte(g + m), toByte(b + m)};
}

ColorPicker::Hsv ColorPicker::rgbToHsv(const Color3B& rgb) {
    const float r = rgb.r / 255.0f, g = rgb.g / 255.0f, b = rgb.b / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const float d = hi - lo;
    Hsv out;
    out.v = hi;
    out.s = hi > 0.0f ? d / hi : 0.0f;
    // Greys have no spread between channels, so their hue stays at the Hsv default. For magenta,
    // red is tested first and (0 - 1) / 1 gives -60 degrees, which becomes 300.
    if (d > 0.0f) {
        float h = 0.0f;
        if (hi == r)
            h = std::fmod((g - b) / d, 6.0f);
        else if (hi == g)
            h = (b - r) / d + 2.0f;
        else
            h = (r - g) / d + 4.0f;
        h *= 60.0f;
        out.h = h < 0.0f ? h + 360.0f : h;
    }
    return out;
}

ColorPicker* ColorPicker::create() { return makeAutoreleased<ColorPicker>(); }

bool ColorPicker::init() {
    Widget::init();
    setTouchEnabled(true);
    Widget::setContentSize({kWidth, kHeight});
    setColor(Color3B::RED);
    return true;
}

void ColorPicker::setColor(const Color3B& color) {
    hsv_ = rgbToHsv(color);
    Widget::setColor(color);
}

// Uses Widget::setColor(), since this class's setColor() would rebuild hsv_ from rounded RGB and
// lose the hue whenever the colour is grey or black. Hue is clamped here, not wrapped, so the
// marker can rest at 360 at the bar's right end.
void ColorPicker::setHsv(const Hsv& hsv) {
    hsv_ = {std::clamp(hsv.h, 0.0f, 360.0f), std::clamp(hsv.s, 0.0f, 1.0f), std::clamp(hsv.v, 0.0f, 1.0f)};
    Widget::setColor(hsvToRgb(hsv_));
}

ColorPicker::Area ColorPicker::areaAt(const Vec2& p) {
    if (p.x < 0.0f || p.x > kWidth)
        return Area::None;
    if (p.y >= 0.0f && p.y <= kBarHeight)
        return Area::Bar;
    if (p.y >= kSquareBottom && p.y <= kHeight)
        return Area::Square;
    return Area::None;
}

// Touches inside the widget's bounds but in neither area are refused, so they don't start a pick.
bool ColorPicker::hitTest(const Vec2& world) const {
    return Widget::hitTest(world) && areaAt(convertToNodeSpace(world)) != Area::None;
}

bool ColorPicker::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    // The area is chosen once per touch. A drag that leaves the bar goes on changing the hue, with
    // pick() clamping it to the bar's ends.
    tracking_ = areaAt(convertToNodeSpace(touch->getLocation()));
    pick(touch->getLocation());
    return true;
}

void ColorPicker::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    if (!isTouchTakenOver()) {
        pick(touch->getLocation());
    }
}

void ColorPicker::pick(const Vec2& world) {
    const Vec2 p = convertToNodeSpace(world);
    Hsv next = hsv_;
    if (tracking_ == Area::Bar) {
        next.h = 360.0f * std::clamp(p.x / kWidth, 0.0f, 1.0f);
    } else if (tracking_ == Area::Square) {
        next.s = std::clamp(p.x / kWidth, 0.0f, 1.0f);
        // The square is kWidth on each side, so the height is divided by kWidth too.
        next.v = std::clamp((p.y - kSquareBottom) / kWidth, 0.0f, 1.0f);
    } else {
        return;
    }
    apply(next);
}

// An unchanged value returns early, so a finger held still or pushed past an edge sends no
// repeated events.
void ColorPicker::apply(const Hsv& hsv) {
    if (hsv.h == hsv_.h && hsv.s == hsv_.s && hsv.v == hsv_.v) {
        return;
    }
    setHsv(hsv);
    if (eventCallback_) {
        // The callback may release the picker or replace eventCallback_, so both the object and
        // the function are held until it returns.
        RefPtr<ColorPicker> keep(this);
        auto callback = eventCallback_;
        callback(this, EventType::ValueChanged);
    }
}

void ColorPicker::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const std::uint8_t opacity = getDisplayedOpacity();
    // Square: white to the pure hue across, then black fading out upwards,
    // which is exactly the HSV mix along both axes.
    const Color4F white(1, 1, 1, 1), black(0, 0, 0, 1), clear(0, 0, 0, 0);
    const Color4F pure = toColor4F(hsvToRgb({hsv_.h, 1.0f, 1.0f}));
    const Rect square(0.0f, kSquareBottom, kWidth, kWidth);
    drawColorQuad(renderer, nodeToWorld, square, CornerColors{white, pure, white, pure}, opacity);
    drawColorQuad(renderer, nodeToWorld, square, CornerColors{black, black, clear, clear}, opacity);

    // Hue bar in six linear pieces between the primary and secondary colours.
    const float piece = kWidth / 6.0f;
    // Within each sixth only one RGB channel changes, so blending the two end colours gives the
    // true hues. The last piece ends at 360, which wraps to red.
    for (int i = 0; i < 6; ++i) {
        const Color4F a = toColor4F(hsvToRgb({60.0f * i, 1.0f, 1.0f}));
        const Color4F b = toColor4F(hsvToRgb({60.0f * (i + 1), 1.0f, 1.0f}));
        drawColorQuad(renderer, nodeToWorld, Rect(piece * i, 0.0f, piece, kBarHeight), CornerColors{a, b, a, b},
                      opacity);
    }

    // Markers: a ring of black and white around each picked point.
    auto marker = [&](Vec2 c, float half) {
        drawColorQuad(renderer, nodeToWorld, Rect(c.x - half - 2, c.y - half - 2, 2 * half + 4, 2 * half + 4), black,
                      opacity);
        drawColorQuad(renderer, nodeToWorld, Rect(c.x - half, c.y - half, 2 * half, 2 * half), white, opacity);
        drawColorQuad(renderer, nodeToWorld, Rect(c.x - half + 2, c.y - half + 2, 2 * half - 4, 2 * half - 4),
                      toColor4F(getColor()), opacity);
    };
    // With a half size of 7 this nests squares of 18, 14 and 10 units: black, white, then the
    // picked colour.
    marker({hsv_.s * kWidth, kSquareBottom + hsv_.v * kWidth}, 7.0f);
    const Color4F hueColor = pure;
    // The hue marker is a black bar 8 wide with a 4 wide core, reaching 3 units beyond the hue bar
    // above and below.
    drawColorQuad(renderer, nodeToWorld, Rect(hsv_.h / 360.0f * kWidth - 4, -3, 8, kBarHeight + 6), black, opacity);
    drawColorQuad(renderer, nodeToWorld, Rect(hsv_.h / 360.0f * kWidth - 2, -1, 4, kBarHeight + 2), hueColor, opacity);
}

}  // namespace engine::ui
