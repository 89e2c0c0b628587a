#include "activities/sweets/SweetsMoves.h"

#include "activities/sweets/CakeStage.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"

using namespace engine;

namespace sweets {

void play(const char* file, bool loop) { AudioEngine::instance().playEffect(file, loop); }

void playAfter(Node* node, float seconds, const char* file) {
    cake::after(node, seconds, [file] { play(file); });
}

FiniteTimeAction* tiltOnto(float seconds, Vec2 to, float degrees) {
    return Spawn::create(RotateTo::create(seconds, degrees), MoveTo::create(seconds, to));
}

FiniteTimeAction* leave(Vec2 from, float by) { return MoveTo::create(0.5f, from + Vec2{by, 0.0f}); }

}  // namespace sweets
