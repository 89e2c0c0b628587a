#pragma once
// The cooking kit: the kitchen pieces every dish is cooked with (stove
// switch, oil bottle, water jug, mixer lid and knob, timer clock, stirring,
// ladle), written once as procedures. A dish owns the sprites and builds
// them; it calls a procedure with its nodes and its values (KitValues.h) from
// its step table, and the procedure runs the piece's whole timeline.
//
// What every procedure relies on of the dish (an ActivityScene):
// - `backgroundSprite` holds the busy gate: a procedure that must keep the
//   child waiting runs exactly one delay (or delay + call) action on it, so
//   the dishes' "refused while it runs exactly one action" gate holds;
// - `timerNode` runs the delayed sounds, so that they never hold the gate;
// - `particleLayer` takes the bursts, `hintLayer` the hint hiding and arrows;
// - `playTimedLoop` / `resetSnd` / `isLoopSoundPlaying` / `loopSoundId` are
//   the timed sound; `TapSound`, `putSound` the two short effects;
// - `toolStartPos` is where the held tool was picked.
// The drag itself is the frame's: a drop that fires has already cleared
// `isDragging` before a procedure runs, and a counted gesture (stir) ends its
// drag through the frame too. No procedure changes `currentStep`: each takes
// a continuation (`Then`), normally the step's completion, which runs when
// the piece's timeline says "then the next step".
//
// Points in the values are design units unless a name says `plain` (window
// units, added without the design factors).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/cooking/KitValues.h"
#include "engine/base/Geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

class ActivityScene;

namespace kit {

using Dish = ActivityScene;
using Then = std::function<void()>;

// A design rectangle in the dish's window units.
engine::Rect scaled(const Dish& dish, const DesignRect& r);
// A sprite's box meets a design rectangle (a box of no size meets nothing).
bool boxMeets(const Dish& dish, const engine::Node* node, const DesignRect& r);
bool boxMeets(const engine::Rect& box, const engine::Node* target);
// A tap inside a node's box; a box of no size (scale 0) holds nothing.
bool boxHolds(const engine::Node* node, const engine::Vec2& point);

// --- Stove switch -----------------------------------------------------------
// The switch's visibility is the burner: visible = on.

enum class SwitchWay { On, Off };

// A tap that turns the burner `way`: inside the switch's box (the box counts
// while the switch is hidden) and the switch in the other state.
bool switchTakesTap(const engine::Node* stoveSwitch, const engine::Vec2& point, SwitchWay way);
// "P004_stove.mp3", the switch shown (On) or hidden (Off), a burst at it at
// once. `then` runs after `fadeIn` (the puri's frying picture) has faded in
// over the dish's switch fade time, or, without it, from a one-action
// sequence on `backgroundSprite` (on the next frame). Without `then` the
// dish goes on by itself (the dum aloo's cooker opens its clock).
void switchStove(Dish& dish, engine::Sprite* stoveSwitch, SwitchWay way, const SwitchValues& values,
                 engine::Node* fadeIn, Then then);

// --- Oil pour ---------------------------------------------------------------

struct OilPourNodes {
    engine::Sprite* bottle = nullptr;
    engine::Sprite* oil = nullptr;
    engine::Sprite* stream = nullptr;
};

// Who runs `then`: the end of the gate's wait, or the end of the bottle's own
// sequence (after it has left, 4.8 s after the drop); `None` runs it nowhere.
enum class PourAdvance { Gate, Bottle, None };

// The bottle dragged onto the pan: "3_Water.mp3" after 0.5 s (on
// `timerNode`); the bottle turns upright while it moves to the pour point
// (0.3 s), pours for 4 s and leaves by (-900, 0) plain in 0.5 s; the oil
// layer, 0.3 s after the drop, rises to its end place in 2 s (shown first)
// or grows from scale 0 to the design scales in 2 s; the stream shows its
// frames from 0.3 s to 3.1 s; a burst at the oil's end place after 2.3 s; the gate is
// held for `gateSeconds`.
void pourOil(Dish& dish, const OilPourNodes& nodes, const OilPourValues& values, float gateSeconds, PourAdvance advance,
             Then then);

// --- Water pour -------------------------------------------------------------

// The jug dragged onto its target: "3_Water.mp3" after 0.5 s; the gate held
// 4 s; the jug tilts upright onto the pour point (0.5 s), pours 3 s with the
// pouring picture, tilts back (0.3 s), returns to `toolStartPos` (0.3 s) and
// leaves by its leave offset (1 s), then `then` (5.1 s after the drop); the
// water layer fades in over 3 s after 0.5 s; a burst at it after the dish's
// delay.
void pourWater(Dish& dish, engine::Sprite* jug, engine::Node* water, const WaterPourValues& values, Then then);

// --- Mixer lid and knob -----------------------------------------------------

// The lid dragged onto the mouth (close) or the rest rectangle (open): it
// snaps to `designPoint` in 0.3 s, then `then`; "put.mp3" and a burst there
// after 0.3 s; the gate held 0.4 s.
void snapLid(Dish& dish, engine::Node* lid, const engine::Vec2& designPoint, Then then);

struct MixerNodes {
    engine::Sprite* knob = nullptr;
    // Plays the mixing frames.
    engine::Sprite* mixing = nullptr;
    // Busy while it runs an action: the knob's on tap is refused (the puri's
    // last dough picture, the others' mixing sprite).
    engine::Node* busy = nullptr;
};

enum class KnobWay { On, Off };

// On: inside the knob's box while `busy` runs nothing. Off: inside the
// knob's box while the knob itself runs nothing.
bool knobTakesTap(const MixerNodes& mixer, const engine::Vec2& point, KnobWay way);
// Hints hidden, "tap.mp3", the mixer sound for the dish's time (once, not
// looped), the knob to -60 degrees in 1 s; 1 s after the tap the mixing
// sprite (fades in,) plays its frames (, fades out, takes its still picture),
// then `afterMixing` (may be empty: the puri runs its own dough timetable). A
// burst at `burstAt` (window units) after the dish's burst delay.
void knobOn(Dish& dish, const MixerNodes& mixer, const MixerValues& values, const engine::Vec2& burstAt,
            Then afterMixing);
// Hints hidden (the sound cut first where the dish says so), "tap.mp3", the
// knob back to 0 degrees in 1 s, then `then`; a burst at the knob after 1 s.
void knobOff(Dish& dish, const MixerNodes& mixer, const MixerValues& values, Then then);

// --- Timer clock ------------------------------------------------------------

// A plain layer at scale 0 (closed) with its face and three hands. While it is
// not closed every touch began of the dish is refused (`refusesTouch`).
class TimerClock {
public:
    // Adds the clock to the dish at local z-order `z`, closed.
    void build(Dish& dish, int z = 30);
    // Opens after the values' delay, turns the hands, starts the looped
    // sounds, calls `onOpen` (the dish swaps its pictures; the ids are in
    // `soundIds` by then), runs, closes, stops its sounds (clearing
    // `isLoopSoundPlaying`), then `then`. The first sound's id goes to the
    // dish's `loopSoundId`.
    void run(Dish& dish, const ClockValues& values, Then onOpen, Then then);
    bool refusesTouch() const;

    engine::Layer* layer = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* minuteHand = nullptr;
    engine::Sprite* secondHand = nullptr;
    engine::Sprite* hourHand = nullptr;
    // The ids of the looped sounds while they play.
    std::vector<unsigned> soundIds;
};

// --- Stirring ---------------------------------------------------------------
// The stirred layer's opacity is the counter, its tag the phase: 0 while it
// rises, `kFinishedPhaseTag` (1) once it reached 255 and falls.

struct StirPartner {
    engine::Node* node = nullptr;
    // Added to the partner's own opacity on every falling step (held in 0..255).
    int delta = 0;
    // Set at the end of the stir; unset: left as it is.
    std::optional<int> endOpacity;
};

struct Stir {
    // What the probe must meet; the counted layer when unset.
    engine::Node* target = nullptr;
    engine::Node* layer = nullptr;
    // Rising: while the layer's opacity is not 255, a read above `snapAbove`
    // sets 255 and the tag (then `onFlip`), any other read adds `riseUnit`.
    // Without it the stir has only its falling phase.
    bool rises = true;
    int riseUnit = 1;
    int snapAbove = 249;
    // Falling: while the opacity is not 0, a read of `fallAtLeast` or more
    // adds `fallUnit` (negative) with the partners; a lower read sets the
    // layer to 0 and the partners to their end values: the stir ends.
    int fallUnit = -5;
    int fallAtLeast = 6;
    std::vector<StirPartner> partners;
    // After each falling step (the dish's own followers of the layer).
    Then onStep;
    Then onFlip;
    // The stir sound, started on every move event while none plays.
    std::string sound = "drink_stir02.mp3";
    float soundTime = 2.0f;
};

enum class StirEvent { Missed, Rose, Flipped, Fell, Ended };

// One move event of a stir step: the sound (hit or not), then the phase rule
// when `probeBox` meets the target. The dish ends the drag on `Ended` and
// calls `endStir`.
StirEvent stirMove(Dish& dish, const Stir& stir, const engine::Rect& probeBox);
// The stir's end: the sound cut, a burst at `burstAt` (window units) at
// once, the gate held 1 s, the tool home in 0.5 s, then `then`.
void endStir(Dish& dish, engine::Node* tool, const engine::Vec2& home, const engine::Vec2& burstAt, Then then);

// --- Ladle ------------------------------------------------------------------
// The ladle's tag is its load: 0 empty, 1 full. A released ladle goes home
// (not to where it was picked) and keeps its load.

enum class LadleMove { None, Scoop, Deliver };

struct LadleHit {
    LadleMove move = LadleMove::None;
    // The source scooped from, 0-based, when `move` is Scoop.
    int source = -1;
};

// What one move event does: an empty ladle scoops from the lowest-numbered
// visible source whose box meets the probe; a full one delivers when the
// probe meets the target's box.
LadleHit ladleTest(const engine::Node* ladle, const std::vector<engine::Node*>& sources, const engine::Node* target,
                   const engine::Rect& probeBox);
bool isLadleFull(const engine::Node* ladle);
// The load and its picture.
void setLadleLoad(engine::Sprite* ladle, bool full, const LadleValues& values);
// The probe's place for a finger at `touch` (window units).
engine::Vec2 ladleProbeAt(const Dish& dish, const engine::Vec2& touch, const LadleValues& values);

// The scoop that stays in the hand: the ladle full, the source hidden, an
// arrow bobbing over the target.
void scoopIntoLadle(Dish& dish, engine::Sprite* ladle, engine::Node* source, const LadleValues& values);
// The delivery of load `count` (1-based) onto `placed`: hints hidden; the
// ladle goes over the placed item in 0.3 s and empties; the item shows after
// 0.3 s with "put.mp3" and a burst. Before the last load the gate is held
// 1 s, then `more` (the step's entry again); at the last the ladle leaves and
// `last` runs 1 s after the drop.
void deliverLadle(Dish& dish, engine::Sprite* ladle, engine::Node* placed, int count, const LadleValues& values,
                  Then more, Then last);

}  // namespace kit
