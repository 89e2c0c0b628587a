#pragma once
// A colour picker: a saturation/brightness square above a hue bar.
//
// Layout in the picker's node space (origin at the lower-left corner of its
// content, kWidth x kHeight):
//   hue bar   x in [0, kWidth], y in [0, kBarHeight]
//   square    x in [0, kWidth], y in [kSquareBottom, kHeight]
// A touch picks, exactly:
//   hue        = 360 * x / kWidth                    (in the bar)
//   saturation = x / kWidth                          (in the square)
//   brightness = (y - kSquareBottom) / kWidth        (in the square)
// each clamped to its range. A touch that begins in one area keeps working
// that area while it moves, clamped to its edges. The colour is the
// standard HSV to RGB conversion, each channel rounded to the nearest of
// 0..255. setColor sets the picked colour (the picker itself is not tinted).

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ColorPicker : public Widget {
public:
    enum class EventType { ValueChanged };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kWidth = 240.0f;
    static constexpr float kBarHeight = 30.0f;
    static constexpr float kGap = 12.0f;
    static constexpr float kSquareBottom = kBarHeight + kGap;
    static constexpr float kHeight = kSquareBottom + kWidth;

    // Hue in degrees [0, 360), saturation and brightness in [0, 1].
    struct Hsv {
        float h = 0.0f, s = 0.0f, v = 0.0f;
    };
    static Color3B hsvToRgb(const Hsv& hsv);
    static Hsv rgbToHsv(const Color3B& rgb);

    static ColorPicker* create();
    bool init() override;

    // The picked colour; getColor() reads it back.
    void setColor(const Color3B& color) override;
    void setHsv(const Hsv& hsv);
    const Hsv& getHsv() const { return hsv_; }

    // Called when a touch changes the picked colour.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    bool hitTest(const Vec2& world) const override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

private:
    enum class Area { None, Square, Bar };
    static Area areaAt(const Vec2& local);
    void pick(const Vec2& world);
    void apply(const Hsv& hsv);

    Hsv hsv_;
    Area tracking_ = Area::None;
    EventCallback eventCallback_;
};

}  // namespace engine::ui
