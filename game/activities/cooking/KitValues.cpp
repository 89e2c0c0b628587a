/*
 * Fills the tables of places, drop rectangles, pictures and times that the savoury dishes cook
 * with. Each kit function builds its table in a lambda on the first call and keeps it in a
 * function-local static, so later calls return the same read-only object. Fields not assigned keep
 * the defaults from the header, and the clock table consists of those defaults alone.
 */
#include "activities/cooking/KitValues.h"

namespace kit {

const KitValues& puriKit() {
    static const KitValues values = [] {
        KitValues v;
        v.stove = {682, 279};
        v.stoveOffStage = true;
        v.stoveSwitch = {{809, 223}, 1.0f, false};
        v.pan = {676, 380};
        v.panDrop = {522, 406, 305, 43};
        v.panOil = {675, 366};
        v.oil = {{322, 323}, {486, 543}, {631, 485}, engine::Vec2{673, 416}};
        v.water = {{990, 354}, {781, 574}, 1007.0f, 3.0f};
        MixerValues& m = v.mixer;
        m.base = {675, 283};
        m.jar = {676, 436};
        m.knob = {676, 274};
        m.mouth = {597, 450, 176, 75};
        m.lidClosed = {675, 547};
        m.lidRest = {442, 219, 104, 49};
        m.lidRestPoint = {480, 238};
        m.frames = {"PUM_MachineAnim1.png", "PUM_MachineAnim2.png"};
        m.frameTime = 0.2f;
        m.loops = 20;
        m.fadeIn = 2.0f;
        m.fadeOut = 1.0f;
        // Counting a loop as one pass over both frames, 2 x 0.2 s x 20 is 8 s; the fades of 2 s
        // and 1 s bring it to 11 s, the same as this sound time.
        m.soundTime = 11.0f;
        m.offCutsSound = false;
        LadleValues& l = v.ladle;
        l.home = {1151, 313};
        l.emptyPicture = "PUM_Chamcho.png";
        l.fullPicture = "PUM_Chamcho2.png";
        l.probePlain = {-70, 0};
        l.probeDesign = {0, -90};
        l.arrowAt = {239, 366};
        return v;
    }();
    return values;
}

const KitValues& handiKit() {
    static const KitValues values = [] {
        KitValues v;
        v.stove = {682, 279};
        v.stoveSwitch = {{809, 223}, 0.0f, false};
        v.pan = {599, 415};
        v.panDrop = {575, 343, 200, 115};
        v.panOil = {678, 383};
        v.oil = {{246, 366}, {526, 541}, {669, 477}, std::nullopt};
        // The negative leaveBy sends this jug out to the left, the side its home at x 230 is on;
        // the puri jug leaves to the right.
        v.water = {{230, 323}, {807, 497}, -1007.0f, 0.5f};
        MixerValues& m = v.mixer;
        m.base = {690, 304};
        m.jar = {702, 516};
        m.knob = {690, 293};
        m.mouth = {599, 583, 181, 49};
        m.lidClosed = {687, 627};
        m.lidRest = {355, 217, 212, 47};
        m.lidRestPoint = {467, 245};
        m.frames = {"VDH_MixerAnim1.png", "VDH_MixerAnim2.png", "VDH_MixerAnim3.png", "VDH_MixerAnim4.png"};
        m.frameTime = 0.05f;
        m.loops = 20;
        m.still = "VDH_MixerAnim5.png";
        m.soundTime = 8.0f;
        m.offCutsSound = true;
        LadleValues& l = v.ladle;
        l.home = {401, 382};
        l.emptyPicture = "VDH_Spoon.png";
        l.fullPicture = "VDH_Spoon2.png";
        l.probeDesign = {-110, -30};
        return v;
    }();
    return values;
}

const ClockValues& dumAlooClock() {
    static const ClockValues values;
    return values;
}

}  // namespace kit
