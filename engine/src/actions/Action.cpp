/*
 * Runs the clock behind timed actions: each step adds dt to the elapsed time, hands update the
 * progress from 0 to 1, and returns the seconds left past the end so that a container can give
 * them to the next action.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Float frame sizes: 30 frames of 1/60 s must count as 0.5 s.
constexpr double kSlack = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.0f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    // With a duration of 0.5 and 0.6 elapsed, update gets exactly 1 and 0.1 is returned; a rest
    // below the slack counts as none.
    if (elapsed_ + kSlack >= duration_) {
        done_ = true;
        const double left = std::max(0.0, elapsed_ - duration_);
        elapsed_ = duration_;
        update(1.0f);
        return left < kSlack ? 0.0 : left;
    }
    update(duration_ > 0.0f ? static_cast<float>(elapsed_ / duration_) : 1.0f);
    return 0.0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::step(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

}  // namespace engine
