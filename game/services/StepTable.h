#pragma once
// An activity's steps as data: one `StepRow` per row of its step table. The
// frame (`ActivityScene`) drives the pick, the drag, the drop test, the
// success, the miss, the hint and the advance of the current step from its
// row; a scene writes its rows in `describeSteps()` and keeps hooks only for
// what is truly its own (a counted gesture, a pour, a path of its own).
//
// A row, in the order a step table reads:
//
//     StepRow& row = steps.add(4, "apply kumkum on toe");        // step, text
//     row.tools = {{.id = 4, .node = kumkumTool, .dragOffset = lift}};
//     row.target = DropTarget::box(toeKumkum);                  // what it goes on
//     row.drop = ActivityOptions::DropTest::TouchMoved;         // on contact
//     row.plan.motion = SuccessPlan::Motion::Jump;              // the success
//     row.plan.motionTime = 0.5f;
//     row.plan.completeDelay = 0.5f;
//     row.hint = StepHint::toolToTarget({40, -30}, {40, 0});    // the hand
//     row.bringIn = {Arrival::slide(kumkumTool, design(1187, 257))};
//     row.onSuccess = [this](const StepDrop&) { trayLeaves(); }; // what is its own
//
// Every point is in the scene layer's space (the frame converts across
// panels, rooms and moved layers): write design points as `design(x, y)` and
// window-unit offsets as they stand. Unset optional fields fall back to the
// scene's `ActivityOptions`.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "services/ActivityOptions.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A point of the stage: a fixed scene point, a node's position plus an
// offset, or the position of the step's tool or target plus an offset (the
// tool still open, for a step of several placements).
struct StagePoint {
    enum class From { Scene, Node, Tool, Target };
    From from = From::Scene;
    engine::Node* node = nullptr;
    engine::Vec2 offset{};

    static StagePoint at(engine::Vec2 scenePoint) { return {From::Scene, nullptr, scenePoint}; }
    static StagePoint of(engine::Node* n, engine::Vec2 offset = {}) { return {From::Node, n, offset}; }
    static StagePoint tool(engine::Vec2 offset = {}) { return {From::Tool, nullptr, offset}; }
    static StagePoint target(engine::Vec2 offset = {}) { return {From::Target, nullptr, offset}; }
};

// A node dragged along with a step's tool.
struct DragFollower {
    engine::Node* node = nullptr;
    // Node position = finger + offset (window units).
    engine::Vec2 offset{};
    // Where a miss sends it; unset: where it was when picked.
    std::optional<engine::Vec2> home{};
};

// What a tool is dropped on: a node's box, the point a node stands on (its
// box may have no size yet), or a design rectangle times the design scales.
// An empty target never takes a drop. A target can be open only while it is
// still transparent, invisible, untagged or live, and a drop can mark it.
struct DropTarget {
    enum class Kind { None, Box, Spot, Rect };
    enum class OpenWhile { Always, Transparent, Invisible, Untagged, Live };
    // Tag: tag 1; Used: opacity 250.
    enum class Mark { None, Tag, Used };

    Kind kind = Kind::None;
    engine::Node* node = nullptr;
    engine::Rect designRect{};
    OpenWhile open = OpenWhile::Always;
    Mark mark = Mark::None;

    static DropTarget box(engine::Node* n) {
        return DropTarget{.kind = n != nullptr ? Kind::Box : Kind::None, .node = n};
    }
    static DropTarget spot(engine::Node* n) {
        return DropTarget{.kind = n != nullptr ? Kind::Spot : Kind::None, .node = n};
    }
    static DropTarget rect(float x, float y, float w, float h) {
        return DropTarget{.kind = Kind::Rect, .designRect = engine::Rect{x, y, w, h}};
    }
    DropTarget& openWhile(OpenWhile rule) {
        open = rule;
        return *this;
    }
    DropTarget& marks(Mark how) {
        mark = how;
        return *this;
    }
    bool isEmpty() const { return kind == Kind::None; }
};

// Dragging a copy out of a panel: the copy follows the finger, the source
// stays. A missed copy flies back over its source (and parks there, or stays
// over it); a placed one lands and parks.
struct DragCopy {
    engine::Sprite* proxy = nullptr;
    // What the copy shows while held.
    std::string picture{};
    // Hidden while the copy is out (the source's own picture); shown again
    // when the copy is back or placed, at opacity `usedOpacity` once placed.
    engine::Node* hiddenWhileOut = nullptr;
    std::optional<int> usedOpacity{};
    // Given to the copy at the pick.
    std::optional<engine::Vec2> scale{};
    // Put under the finger at the pick, not at the first move.
    bool atFingerOnPick = false;
    // A miss parks the copy once it is back over the source.
    bool parkAfterMiss = true;
};

// A tool of a step and how it is picked, dragged and dropped. The first
// seven fields are the old positional form `{id, node, offset, ...}`.
struct StepTool {
    int id = 0;  // the value of `pickedTool`, > 0
    // The node that follows the finger (for a copy: the copy's proxy).
    engine::Node* node = nullptr;
    // Node position = finger + offset (window units).
    engine::Vec2 dragOffset{};
    // The drop is tested with `tipProbe`'s box (or `probe`'s), kept at
    // finger + probeOffset.
    bool useProbe = false;
    engine::Vec2 probeOffset{};
    // Where a miss sends it; unset: `toolStartPos`.
    std::optional<engine::Vec2> home{};
    std::vector<DragFollower> followers{};

    // The node a touch must hit (a thumbnail's frame, a copy's source);
    // unset: `node`. Its opacity is what a pick tests.
    engine::Node* hitNode = nullptr;
    // The node whose box meets the target; unset: the dragged node.
    engine::Node* dropNode = nullptr;
    // A probe other than `tipProbe` (one sprite as timer node and probe).
    engine::Node* probe = nullptr;
    // Its own targets, the first open one met takes the drop; empty: the
    // row's target.
    std::vector<DropTarget> targets{};
    std::optional<DragCopy> copy{};
    // Shown at opacity 150 on the target while held, back to 0 on a miss,
    // to 255 with the success's reveal.
    std::vector<engine::Node*> ghosts{};
    // The picture while held; its own comes back on a miss.
    std::string heldPicture{};
    // Local z-order while held; and after a miss, when set.
    std::optional<int> heldZ{};
    std::optional<int> zAfterMiss{};
    // A pick needs opacity 255, and a drop marks the tool used with 250
    // (when the scene marks used tools so; a copy is never marked).
    bool needsLive = true;
    bool markedUsed = true;
    // Under `BusyGate::ExactlyOneAndIdlePick`: the pick waits for an idle
    // `backgroundSprite`.
    bool waitsForIdle = true;
    // A pick needs the hit node visible (a hidden piece standing where it
    // was is not taken, and no hint points at it).
    bool needsVisible = false;
    // The pick's sound; unset: "tap.mp3"; empty: none.
    std::optional<std::string> pickSound{};
    // A pick or tap hides the hints as the options say; false: it leaves
    // them (a tap whose step hides nothing; the next entry does).
    bool hidesHints = true;
    // The hit node pulses (to 0.8 of the design scales and back, 0.1 s each).
    bool pulse = false;
    // Where the success lands it and what it shows; unset: the target.
    std::optional<StagePoint> landOn{};
    std::vector<engine::Node*> reveals{};
};

// A sound started once by `playTimedLoop` and cut after `seconds`.
struct TimedSound {
    std::string file{};
    bool loop = true;
    float seconds = 0.0f;
};

// What comes in when a step starts (tool entry, next-tool and hint drivers).
struct Arrival {
    enum class Kind { Slide, ScaleIn, Vanish };
    Kind kind = Kind::Slide;
    engine::Node* node = nullptr;
    engine::Vec2 to{};  // scene point of the slide's end
    float seconds = 0.5f;
    float delay = 0.0f;
    // Opacity 255 first: a used tool that comes back.
    bool makeLive = false;

    static Arrival slide(engine::Node* n, engine::Vec2 to, float seconds = 0.5f, float delay = 0.0f) {
        return Arrival{.kind = Kind::Slide, .node = n, .to = to, .seconds = seconds, .delay = delay};
    }
    // At once to the design scales.
    static Arrival scaleIn(engine::Node* n) { return Arrival{.kind = Kind::ScaleIn, .node = n}; }
    // At once to scale 0.
    static Arrival vanish(engine::Node* n) { return Arrival{.kind = Kind::Vanish, .node = n}; }
};

// The step's hint. The hand and the ring are hidden before a new one shows.
// Each point takes its node's own place when the hint is asked for and the
// containers above it when the hand (or ring) shows, after `delay`: a hint
// asked for while its room grows or its panel slides in lands where the
// node is drawn once they have come in.
struct StepHint {
    enum class Kind { None, OneWay, Press, Round };
    struct Arrow {
        int index = 1;  // 1..15
        StagePoint at;
    };
    Kind kind = Kind::None;
    StagePoint from{};  // Press and Round show here
    StagePoint to{};
    float delay = 0.5f;
    std::vector<Arrow> arrows{};

    static StepHint none() { return {}; }
    static StepHint oneWay(StagePoint from, StagePoint to, float delay = 0.5f) {
        return StepHint{Kind::OneWay, from, to, delay, {}};
    }
    static StepHint press(StagePoint at, float delay = 0.5f) { return StepHint{Kind::Press, at, {}, delay, {}}; }
    static StepHint round(StagePoint at, float delay = 0.5f) { return StepHint{Kind::Round, at, {}, delay, {}}; }
    // From the step's (first open) tool to its target, each plus its offset.
    static StepHint toolToTarget(engine::Vec2 fromOffset = {}, engine::Vec2 toOffset = {}, float delay = 0.5f) {
        return oneWay(StagePoint::tool(fromOffset), StagePoint::target(toOffset), delay);
    }
};

// The common success of a drop, in its columns: the tool moves or jumps onto
// the target (or `landOn`) and vanishes; the target and `reveals` show; the
// timed sound, "put.mp3" and a burst follow; the busy gate is held; then the
// step advances (after the motion, at the drop, or when the scene says).
struct SuccessPlan {
    enum class Motion { Move, Jump, None };
    // HideAndShrink: hidden and at scale 0 at once; HideAndReturn: hidden
    // and placed back where it was picked.
    enum class Then { Shrink, Hide, Park, HideAndPark, HideAndShrink, HideAndReturn, Stay };
    enum class Reveal { Show, ScaleIn, Opaque };
    enum class Advance { AfterMotion, AtDrop, ByScene };

    Motion motion = Motion::Move;
    float motionTime = 0.3f;
    float jumpHeight = 100.0f;
    Then then = Then::Shrink;
    bool revealTarget = false;
    std::vector<engine::Node*> reveals{};
    Reveal reveal = Reveal::Show;
    // Unset: at the end of the motion.
    std::optional<float> revealDelay{};
    // Unset: no put sound.
    std::optional<float> putSoundDelay = 0.3f;
    bool burst = true;
    // Unset: where the tool lands.
    std::optional<StagePoint> burstAt{};
    float burstDelay = 0.3f;
    // `backgroundSprite` runs this delay (0: none).
    float holdGate = 0.0f;
    std::optional<TimedSound> sound{};
    Advance advance = Advance::AfterMotion;
    // After the motion, before the advance.
    float completeDelay = 0.0f;

    // Nothing at all: the row's `onSuccess` runs the step's own success.
    static SuccessPlan own() {
        SuccessPlan p;
        p.motion = Motion::None;
        p.then = Then::Stay;
        p.putSoundDelay.reset();
        p.burst = false;
        p.advance = Advance::ByScene;
        return p;
    }
};

// A drop (or a tap, or the last counted rub) that succeeded.
struct StepDrop {
    int step = 0;
    int toolId = 0;
    engine::Node* tool = nullptr;    // the dragged (or tapped) node
    engine::Node* target = nullptr;  // the target's node, if it has one
    engine::Vec2 at;                 // where the tool lands (scene point)
    int placed = 1;                  // drops of this step so far
    bool completesStep = true;       // the last of the step's placements
};

struct StepRow {
    enum class Gesture {
        Drag,  // a tool onto its target
        Tap,   // a touch on a tool
        Rub,   // counted moves with the tool over `rubOver`
        Own,   // the scene's own hooks play the step
    };

    int step = 0;
    // The spoken instruction (empty: an empty text, spoken all the same).
    std::string text{};
    Gesture gesture = Gesture::Drag;
    // Tested in order; the first hit is picked.
    std::vector<StepTool> tools{};
    DropTarget target{};
    // Unset: the scene's drop test.
    std::optional<ActivityOptions::DropTest> drop{};
    // Drops needed to complete the step (several tools, any order).
    int placements = 1;
    SuccessPlan plan{};
    // Runs after the plan, on every success (see `StepDrop::completesStep`).
    std::function<void(const StepDrop&)> onSuccess{};
    // A success that leaves placements open shows the hint again after this.
    std::optional<float> rehintAfterPlacement{};
    // The step's own rule on every move while it drags: after its held tool
    // (and probe) followed the finger, before the rub count or contact drop;
    // or on a drag of its own (taken in `onStepDragBegan`, or `isDragging`
    // left set by the step before, a finger working without a tool).
    std::function<void(const engine::Vec2&)> onDrag{};
    // Rub: the scene's counter, the moves that end it and what is rubbed.
    // Without a counter the scene counts the moves itself (`onDragged`) and
    // ends the rub (`endDrag`).
    int* rubCount = nullptr;
    int rubMoves = 0;
    engine::Node* rubOver = nullptr;

    StepHint hint{};
    // Runs each time the row's hint is shown, just before it (a marker the
    // hint pass moves).
    std::function<void()> onHint{};
    // When the hint depends on the state of the step.
    std::function<StepHint()> hintNow{};
    // At the step's start, in order, then `onEntry`.
    std::vector<Arrival> bringIn{};
    std::function<void()> onEntry{};
    // From the step's start to its first hint (tool entry: after `toolEntry`;
    // hint driver: after the advance; next-tool: after `ShowNextTool`).
    std::optional<float> hintDelay{};
    // Next-tool driver: from the hint to `playVocal`.
    std::optional<float> vocalDelay{};
    // Next-tool driver: the hint and the voice come this many times together
    // (each of several tools arriving at once calls them).
    int hintCallers = 1;
    // The step starts without a hint (the scene shows it when it wants);
    // the next-tool driver then speaks nothing either.
    bool hintAtStart = true;
    // Next-tool driver: from the completion to the next `ShowNextTool`;
    // tool entry: to the next `toolEntry` (unset: at once).
    std::optional<float> nextDelay{};
    // The step after this one; unset: step + 1.
    std::optional<int> next{};

    // What a pick of the row's tool does besides the frame's pick.
    std::function<void(const StepTool&)> onPick{};

    // A miss leaves the tool (and its followers) where the finger lifted.
    bool missStays = false;
    // A drag the scene took itself (`onStepDragBegan`) ends, when let go or
    // lost, as a miss without a tool: the gate, the sound cut, the hints
    // hidden and shown again; what the scene dragged stays where it is.
    bool ownDragMisses = false;
    // With `ownDragMisses`: that miss leaves `isDragging` set, so the finger
    // works on at the next touch without a pick.
    bool ownDragStaysHeld = false;
    std::function<void(const StepDrop&)> onMiss{};
    // When the hint comes back after a miss of this row; unset: the scene's.
    std::optional<ActivityOptions::MissHint> missHint{};
};

// The rows of one activity, by step number.
class StepTable {
public:
    // A new row; a second row for one step is refused with a warning and
    // the first is handed back.
    StepRow& add(int step, std::string text = {});
    const StepRow* find(int step) const;
    StepRow* find(int step);
    const std::map<int, StepRow>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

private:
    std::map<int, StepRow> rows_{};
};
