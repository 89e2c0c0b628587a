#pragma once
// The cooking kit's values per dish: places, rectangles, pour points, mixing
// animations, sound times and probe offsets. Design units unless a name says
// `plain` (window units). The savoury dishes take theirs from `puriKit()` and
// `handiKit()` (the veg diwani handi and the dum aloo share every value); a
// dish with pieces of its own fills a table of the same shape.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace kit {

// A rectangle in design units: origin and size times their axis factor.
struct DesignRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

struct SwitchValues {
    engine::Vec2 place;
    // Seconds the frying picture takes to fade in before the step moves on.
    float fadeInTime = 1.0f;
    // The tap hides the hints first.
    bool hidesHints = false;
};

struct OilPourValues {
    engine::Vec2 bottleHome;
    engine::Vec2 pourPoint;
    engine::Vec2 streamAt;
    // The oil layer is shown and rises to this place; unset: it grows from
    // scale 0 to the design scales where it stands.
    std::optional<engine::Vec2> oilRisesTo;
    // Growing: to this uniform scale instead of the design scales, in
    // `growTime`.
    std::optional<float> growsTo{};
    float growTime = 2.0f;
    // Where the burst goes (design); unset: at the oil's end place.
    std::optional<engine::Vec2> burstAt{};
};

struct WaterPourValues {
    engine::Vec2 jugHome;
    engine::Vec2 pourPoint;
    // Design units along x: how the jug leaves after its pour.
    float leaveBy = 0.0f;
    float burstDelay = 0.0f;
    // Added to the pour point without the design factors.
    engine::Vec2 pourPlain{};
    // Where the burst goes (design); unset: at the water layer.
    std::optional<engine::Vec2> burstAt{};
};

struct MixerValues {
    engine::Vec2 base;
    engine::Vec2 jar;
    engine::Vec2 knob;
    DesignRect mouth;
    engine::Vec2 lidClosed;
    DesignRect lidRest;
    engine::Vec2 lidRestPoint;
    std::vector<std::string> frames;
    float frameTime = 0.0f;
    unsigned loops = 0;
    // Fades of the mixing sprite around its frames (0: none).
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    // The picture the mixing sprite keeps after its frames (empty: none).
    std::string still;
    // The mixer sound is cut after this long...
    float soundTime = 0.0f;
    // ...or by the off tap.
    bool offCutsSound = false;
    // From the on tap to its burst.
    float burstDelay = 13.0f;
};

struct LadleValues {
    engine::Vec2 home;
    std::string emptyPicture;
    std::string fullPicture;
    // Probe = touch + plain + design x design factors.
    engine::Vec2 probePlain;
    engine::Vec2 probeDesign;
    // Where the arrow bobs while the ladle is full.
    engine::Vec2 arrowAt;
    // Plain offset from the placed item to where the ladle empties.
    engine::Vec2 emptyAtPlain{86.0f, 101.0f};
    int loads = 5;
    // Plain offset by which it leaves after the last load.
    engine::Vec2 leaveByPlain{1300.0f, 0.0f};
};

// The timer clock's timetable (the dum aloo's values by default).
struct HandTurn {
    float degrees = 0.0f;
    float seconds = 0.0f;
    unsigned times = 0;
};

struct ClockValues {
    float openDelay = 2.0f;
    float openTime = 0.5f;
    // From the clock open to its hands and sounds.
    float handsDelay = 0.0f;
    float runTime = 10.0f;
    float closeTime = 0.3f;
    bool closeBacksIn = true;
    HandTurn minute{360.0f, 1.5f, 10};
    HandTurn second{2160.0f, 1.0f, 10};
    HandTurn hour{10.0f, 1.5f, 10};
    // Started looped when the hands turn, stopped when the clock has closed;
    // or, without `soundsLoop`, played once and left to end.
    std::vector<std::string> loopSounds{"Timeclock.mp3", "boiling-pot-of-water-29626.mp3"};
    bool soundsLoop = true;
};

struct KitValues {
    engine::Vec2 stove;
    // The stove waits off stage (left) until the oil step.
    bool stoveOffStage = false;
    SwitchValues stoveSwitch;
    engine::Vec2 pan;
    DesignRect panDrop;
    engine::Vec2 panOil;
    OilPourValues oil;
    WaterPourValues water;
    MixerValues mixer;
    LadleValues ladle;
    // Plain offset of the stir probe from the finger.
    engine::Vec2 stirProbePlain{40.0f, -100.0f};
};

const KitValues& puriKit();
// The veg diwani handi and the dum aloo.
const KitValues& handiKit();
const ClockValues& dumAlooClock();

}  // namespace kit
