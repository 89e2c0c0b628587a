/*
 * Supplies the sounds, moves and clock timing that the sweet dishes build their steps from. The
 * move helpers only create actions; nothing happens until the caller runs them on a node, alone or
 * inside a sequence. Sounds go straight to the audio engine, at once or after a delay.
 */
#include "activities/sweets/SweetsMoves.h"

#include "activities/sweets/CakeStage.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"

using namespace engine;

namespace sweets {

void play(const char* file, bool loop) { AudioEngine::instance().playEffect(file, loop); }

// The callback keeps the pointer, not a copy of the text, so `file` must still be valid after
// `seconds`. A string literal is.
void playAfter(Node* node, float seconds, const char* file) {
    cake::after(node, seconds, [file] { play(file); });
}

FiniteTimeAction* tiltOnto(float seconds, Vec2 to, float degrees) {
    return Spawn::create(RotateTo::create(seconds, degrees), MoveTo::create(seconds, to));
}

FiniteTimeAction* leave(Vec2 from, float by) { return MoveTo::create(0.5f, from + Vec2{by, 0.0f}); }

// One run lasts `openDelay` + 0.5 + 0.2 + 3.5 + 0.5 s, which is 4.7 s without a delay. Steps that
// time themselves against the clock depend on this sum.
kit::ClockValues shortClock(float openDelay, bool soundsLoop) {
    kit::ClockValues v;
    v.openDelay = openDelay;
    v.openTime = 0.5f;
    v.handsDelay = 0.2f;
    v.runTime = 3.5f;
    v.closeTime = 0.5f;
    v.closeBacksIn = false;
    v.minute = {360.0f, 1.5f, 2};
    v.second = {21600.0f, 1.0f, 2};
    v.hour = {30.0f, 1.5f, 2};
    v.loopSounds = {"Timeclock.mp3"};
    v.soundsLoop = soundsLoop;
    return v;
}

}  // namespace sweets
