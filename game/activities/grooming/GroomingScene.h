#pragma once
// The salon kit: the frame class between ActivityScene and the salon scenes
// (hair wash, makeup spa), with the pieces their working steps share. In
// those scenes a step is mostly a tool held over the woman: every move event
// tests what its box, or the probe at its tip (`timerNode`, which is also
// `tipProbe`), meets, counts it in an opacity (services/OpacityProgress.h)
// or lights and wipes drops one at a time, and a working end sends the tool
// off to the right before the next step.
//
// What the kit relies on of a scene:
// - `timerIsProbe`: the probe of `probeBox()` is `timerNode`;
// - `backgroundSprite` holds the busy gate (a working end's `gate` runs one
//   delay on it);
// - the shower, when the scene has one, is `showerTool` with its water
//   `showerWater`: the water shows while the shower is held and hides on
//   every release and at a working end that says so.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class GroomingScene : public ActivityScene {
public:
    explicit GroomingScene(ActivityOptions options) : ActivityScene(std::move(options)) {}

    engine::Sprite* showerTool = nullptr;
    engine::Sprite* showerWater = nullptr;

    // How a working step ends: the drag ends (the step latched), the timed
    // sound stops, a burst goes off at once, the gate is held, the tool
    // leaves to the right in 0.5 s and the next step follows.
    struct WorkEnd {
        // Leaves by (`leaveX` x designScaleX, 0); nullptr: nothing leaves.
        engine::Node* tool = nullptr;
        float leaveX = 1500.0f;
        std::optional<engine::Vec2> burstAt{};
        bool stopsSound = true;
        bool hidesShowerWater = false;
        // A delay of this long on `backgroundSprite` (0: none).
        float gate = 0.0f;
        // The next step this long after the end, or, with `nextOnGate`, when
        // the gate's delay is over (one action: the gate holds till then).
        float nextAfter = 0.5f;
        bool nextOnGate = false;
        // Runs just before the next step starts.
        std::function<void()> beforeNext{};
    };

protected:
    // The probe's box (`timerNode`) in the scene.
    engine::Rect probeBox() const;
    // A touch point as a box of no size: what a patch "contains".
    static engine::Rect pointBox(const engine::Vec2& point) { return engine::Rect{point.x, point.y, 0.0f, 0.0f}; }

    // The first of `drops`, in order, whose box meets `box` and whose
    // opacity is `from` takes `to` (one drop a move); its index, or -1.
    static int turnFirst(std::span<engine::Sprite* const> drops, const engine::Rect& box, std::uint8_t from,
                         std::uint8_t to);
    // Every node's opacity changes by `delta` (8 bits, as a node keeps it),
    // or becomes `opacity`.
    static void changeOpacity(std::span<engine::Sprite* const> nodes, int delta);
    static void setOpacity(std::span<engine::Sprite* const> nodes, int opacity);

    void endWork(const WorkEnd& end);
    // `node` moves by (x x designScaleX, 0) in 0.5 s.
    void leaveRight(engine::Node* node, float x = 1500.0f);

    // A drag hint from one node to another, each point at its node plus
    // (40, -30) times the design scales.
    StepHint dragHint(engine::Node* from, engine::Node* to) const;
    StagePoint lifted(engine::Node* node) const;
    // Where a tool first slides in from: its place now plus (-1000 x
    // designScaleX, 0) (it was built 1000 units to the right of it).
    engine::Vec2 firstEntry(const engine::Node* tool) const;

    // A tap that sends `node` away: "tap.mp3", the hand hidden, opacity 250,
    // a 0.5 s move by (1500 x designScaleX, 0), then the next step. The tap
    // holds the finger, so its release is a miss: the gate and the hint.
    void tapAway(StepRow& row, engine::Sprite* node);

    // The shower's water shows while the shower is held and hides on a miss.
    void onPicked(int step, const StepTool& tool) override;
    void onMiss(int step, int toolId) override;
};
