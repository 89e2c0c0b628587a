#pragma once
// The overlay that shows the child what to do: a pulsing ring on a spot to
// tap, a hand that travels from a tool to its target or presses a spot, and
// up to 15 bobbing arrows. Positions are in the holding scene's space; a
// hidden hint is parked far off screen with its animation stopped.

#include <array>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

class Hint : public engine::Layer {
public:
    static constexpr int kArrowCount = 15;

    static Hint* create();
    bool init() override;

    // The ring and hand shows add to what already runs on their sprite.
    void ShowRoundHint(float delay, const engine::Vec2& pos);
    void HideRoundHint();
    void OneWayHint(float delay, const engine::Vec2& from, const engine::Vec2& to);
    void pressHint(float delay, const engine::Vec2& pos);
    void HideHandHint();

    // The same shows with their points asked for when they show, after the
    // delay: a point on a container still scaling or sliding in is taken
    // where the container has come to by then.
    using LatePoint = std::function<engine::Vec2()>;
    void ShowRoundHint(float delay, LatePoint pos);
    void OneWayHint(float delay, LatePoint from, LatePoint to);
    void pressHint(float delay, LatePoint pos);

    // Arrows are numbered 1..15; other numbers do nothing.
    void ShowMultiArrowHint(int index, const engine::Vec2& pos);
    // Arrow 15; `delay` is not used.
    void ShowArrowHint(float delay, const engine::Vec2& pos);
    void HideMultiArrowHint(int index);
    void HideAllMultiArrowHint();
    void HideAllHints();

    engine::Sprite* ring() const { return ring_; }
    engine::Sprite* hand() const { return hand_; }
    // nullptr outside 1..15.
    engine::Sprite* arrow(int index) const;

private:
    engine::Sprite* ring_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    std::array<engine::Sprite*, kArrowCount> arrows_{};
};
