/*
 * Animates the percentage of a ProgressTimer. ProgressFromTo interpolates between two fixed
 * values, and ProgressTo reuses that but takes its start value from the target when the action
 * starts. A target of another type is left untouched.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/render/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return makeAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        // The end value is written directly at t >= 1, so float rounding cannot leave the timer
        // short. From 20 to 80, t = 0.5 gives 50.
        timer->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
    }
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }

Action* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    return makeAutoreleased<ProgressTo>(duration, toPercentage);
}

bool ProgressTo::init(float duration, float toPercentage) { return ProgressFromTo::init(duration, 0.0f, toPercentage); }

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        // Replaces the 0 set by init(), so the motion continues from wherever the timer stands
        // when the action starts.
        from_ = timer->getPercentage();
    }
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

}  // namespace engine
