#pragma once
// What the cake scenes share on their stages: tools waiting 1000 window
// units beside their home until their step slides them in, the pulsing next
// arrow that leads to the next part, and timelines written as delays.

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "services/ActivityOptions.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

class ActivityScene;
class setting_penal;

namespace cake {

// The cake level; its parts follow each other through the catalogue.
inline constexpr int kLevel = 7;
// Window units beside its home where a tool waits, and how far a used one
// goes off.
inline constexpr float kOffStage = 1000.0f;

// The frame as the two step parts use it: the next-tool driver, no busy
// gate, drops on contact, `tipProbe` also the voice's timer, a release that
// sends the tool home and nothing more, an empty back key, no "rectads",
// and the init order screen, hint, panel, own (the Skip), particle.
ActivityOptions stepPartOptions(const char* screenName, const char* background);
// The panel's Skip, shown for the whole part at scale 1 (not the design
// scales).
void showSkip(setting_penal* panel);
// A picture name from a pattern with one or two numbers.
std::string numbered(const char* pattern, int a, int b = 0);

// A scale the stage table gives a sprite: the design scales (x, y), their
// mean S, or a plain number.
struct StageScale {
    enum class Kind { Design, Mean, Plain };
    Kind kind = Kind::Design;
    float factor = 1.0f;

    static StageScale design() { return {}; }
    static StageScale mean(float factor = 1.0f) { return {Kind::Mean, factor}; }
    static StageScale plain(float value) { return {Kind::Plain, value}; }
};

// `file` at the design point (x, y) on `parent` (the scene when null), at
// local z-order `z`, with `scale`; `side` -1 or +1 puts it 1000 window units
// left or right of that point, where it waits for its step.
engine::Sprite* addStageSprite(ActivityScene& scene, const std::string& file, float x, float y, int z, StageScale scale,
                               float side = 0.0f, engine::Node* parent = nullptr);

// The next arrow: "Setting_Back.png" mirrored, invisible at opacity 254
// (taps refused) at (1170, 700), pulsing between 1.1 S and S, 0.5 s each way.
engine::Sprite* addNextArrow(ActivityScene& scene);
// Shown and live: the arrow now answers.
void showNextArrow(engine::Sprite* arrow);
// A tap on the live arrow opens the part after `part` at once; true when
// the tap was the arrow's.
bool nextArrowTakesTap(ActivityScene& scene, engine::Sprite* arrow, const engine::Vec2& point, int part);

// The particle layer's ordinary burst at `at` after `delay`.
void burst(ActivityScene& scene, engine::Vec2 at, float delay);
// The scene's drop marker onto the design point (x, y).
void putMarker(ActivityScene& scene, float x, float y);

// `fn` after `seconds`, run by `node`'s actions.
void after(engine::Node* node, float seconds, std::function<void()> fn);
// A 0.5 s move by `side` * 1000 window units along x: a used tool goes off.
engine::FiniteTimeAction* goOff(float side);

}  // namespace cake
