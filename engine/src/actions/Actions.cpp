/*
 * Implements the actions a node can run: moves, jumps, scales, turns, fades and tints over time,
 * one-shot changes, and the containers and easings that wrap other actions. Starting a timed
 * change reads the node's present state, and update writes a value worked out from that start and
 * the progress. Containers drive their inner actions through startWithTarget, step and stop, and
 * pass leftover time on, so that a chain does not lag behind at low frame rates. Easings call the
 * inner update with a bent progress instead. Clones are built from the settings, not from the
 * progress of a run.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Check.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

template <class T, class... Args>
T* make(Args&&... args) {
    return makeAutoreleased<T>(std::forward<Args>(args)...);
}

constexpr const char* kTag = "Actions";

// t == 1 lands exactly on b; eased times beyond 1 overshoot.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

}  // namespace

// --- MoveBy / MoveTo -----------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    interference_ = {};
}

// Whatever moved the node since the last update shifts the start, so two moves on one node add up.
// With start 0, delta 100 and t = 0.5 the node stands at 50; if something pushes it to 60, the
// start becomes 10 and the move ends at 110.
void MoveBy::update(float t) {
    const Vec2 now = target_->getPosition();
    const Vec2 change = now - previous_;
    if (change.x != 0.0f || change.y != 0.0f) {
        start_ += change;
        // MoveTo reads this sum at its end to learn whether the node was shifted from elsewhere.
        interference_ += change;
    }
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
Action* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return make<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

// The distance depends on where the node stands at the start, so it is worked out here and again
// on every restart. The base call comes first to record the start and clear the interference.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

void MoveTo::update(float t) {
    MoveBy::update(t);
    if (t == 1.0f && interference_ == Vec2{}) {
        // Land exactly on the end point when nothing else moved the node.
        target_->setPosition(end_);
        // Kept equal to the position, or the next update would take this correction for a movement
        // from elsewhere.
        previous_ = end_;
    }
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// --- JumpBy / JumpTo -----------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(1, jumps);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    // Each jump has its own run from 0 to 1. With 2 jumps and t = 0.25, frac is 0.5 and the lift
    // is 4 * 0.5 * 0.5 = 1 times the height, the top of the first arc. From t = 1 on there is no
    // lift, so an easing that overshoots does not begin another hop.
    const float frac = t >= 1.0f ? 0.0f : std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float lift = height_ * 4.0f * frac * (1.0f - frac);
    const Vec2 now = target_->getPosition();
    // As in MoveBy, a movement from elsewhere shifts the start and is kept.
    start_ += now - previous_;
    const Vec2 next = start_ + Vec2{delta_.x * t, delta_.y * t + lift};
    target_->setPosition(next);
    previous_ = next;
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
Action* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    // The zero distance is a placeholder until the start, when the node's position is known.
    return JumpBy::init(duration, Vec2{}, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

// --- Scale ---------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return make<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Writes absolute values: unlike in a move, a scale set from elsewhere during the run is
// overwritten by the next update.
void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return make<ScaleBy>(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return make<ScaleBy>(duration, sx, sy); }

bool ScaleBy::init(float duration, float sx, float sy) {
    byX_ = sx;
    byY_ = sy;
    return ScaleTo::init(duration, sx, sy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale read by the base call. From 2 with a factor of 1.5 the end is 3; a
    // repeat reads 3 as its start and goes on to 4.5.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
// The opposite of a factor is its inverse, so 4 becomes 0.25. Zero has no inverse and stays 0.
Action* ScaleBy::reverse() const {
    return create(duration_, byX_ != 0 ? 1.0f / byX_ : 0.0f, byY_ != 0 ? 1.0f / byY_ : 0.0f);
}

// --- Rotate and skew -----------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The short way round.
    start_ = start_ > 0 ? std::fmod(start_, 360.0f) : std::fmod(start_, -360.0f);
    // From 350 to 10 the difference is -340; adding 360 makes it a turn of 20 degrees forward.
    // Only one full turn is taken off or added, so from 0 to 720 the node still turns by 360.
    diff_ = end_ - start_;
    if (diff_ > 180.0f)
        diff_ -= 360.0f;
    if (diff_ < -180.0f)
        diff_ += 360.0f;
}

void RotateTo::update(float t) {
    // The end is the angle asked for, not start + turn (350 -> 10 ends at 10, not 370).
    target_->setRotation(t == 1.0f ? end_ : start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    by_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// No short way here: by 720 the node makes two full turns.
void RotateBy::update(float t) { target_->setRotation(start_ + by_ * t); }
RotateBy* RotateBy::clone() const { return create(duration_, by_); }
Action* RotateBy::reverse() const { return create(duration_, -by_); }

SkewTo* SkewTo::create(float duration, float sx, float sy) { return make<SkewTo>(duration, sx, sy); }

bool SkewTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

SkewTo* SkewTo::clone() const { return create(duration_, endX_, endY_); }

// --- Opacity and colour --------------------------------------------------

FadeTo* FadeTo::create(float duration, int opacity) { return make<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, int opacity) {
    to_ = std::clamp(opacity, 0, 255);
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The cast drops the fraction, so halfway from 0 to 255 gives 127. The clamp is for eased
    // progress, which may leave the range from 0 to 1.
    target_->setOpacity(t == 1.0f ? to_ : std::clamp(static_cast<int>(from_ + (to_ - from_) * t), 0, 255));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

// Begins at the opacity the node has when the action starts, not at 0; a node already at 255 shows
// no change.
FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration, 255); }
FadeIn* FadeIn::clone() const { return create(duration_); }
Action* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration, 0); }
FadeOut* FadeOut::clone() const { return create(duration_); }
Action* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float duration, Color3B color) { return make<TintTo>(duration, color); }

bool TintTo::init(float duration, Color3B color) {
    to_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    // The clamp comes before the cast because an overshoot can leave the range of a byte, and
    // converting such a float is undefined.
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(t == 1.0f ? b : std::clamp(a + (b - a) * t, 0.0f, 255.0f));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

DelayTime* DelayTime::create(float duration) {
    auto* d = new (std::nothrow) DelayTime();
    if (d == nullptr) {
        return nullptr;
    }
    d->initWithDuration(duration);
    d->autorelease();
    return d;
}

DelayTime* DelayTime::clone() const { return create(duration_); }

Blink* Blink::create(float duration, int times) { return make<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    times_ = std::max(1, times);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice, hidden in its first half and shown in its second. With 4 blinks
    // a slice is 0.25: at t = 0.3 the remainder is 0.05 and the node is hidden, at t = 0.4 it is
    // 0.15 and the node shows.
    const float slice = 1.0f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

void Blink::stop() {
    // Stopping in the middle of a blink would otherwise leave the node hidden. This must come
    // before the base stop, which clears the target; on a second stop the target is null and
    // nothing is done.
    if (target_ != nullptr) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }

// --- Instant -------------------------------------------------------------

Show* Show::create() { return make<Show>(); }
void Show::execute() { target_->setVisible(true); }
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return make<Hide>(); }
void Hide::execute() { target_->setVisible(false); }
Hide* Hide::clone() const { return create(); }

Place* Place::create(const Vec2& position) { return make<Place>(position); }
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
void Place::execute() { target_->setPosition(position_); }
Place* Place::clone() const { return create(position_); }

FlipX* FlipX::create(bool flipped) { return make<FlipX>(flipped); }
bool FlipX::init(bool flipped) {
    flipped_ = flipped;
    return true;
}
void FlipX::execute() { target_->setFlippedX(flipped_); }
FlipX* FlipX::clone() const { return create(flipped_); }

FlipY* FlipY::create(bool flipped) { return make<FlipY>(flipped); }
bool FlipY::init(bool flipped) {
    flipped_ = flipped;
    return true;
}
void FlipY::execute() { target_->setFlippedY(flipped_); }
FlipY* FlipY::clone() const { return create(flipped_); }

CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}
void CallFunc::execute() {
    if (fn_) {
        auto fn = fn_;  // the call may release this action
        fn();
    }
}
// The clone holds its own copy of the function with its captured values; objects captured by
// pointer or reference are shared.
CallFunc* CallFunc::clone() const { return create(fn_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return make<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
void RemoveSelf::execute() { target_->removeFromParentAndCleanup(cleanup_); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

// --- Sequence ------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) { return make<Sequence>(steps); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& steps) {
    float total = 0.0f;
    for (FiniteTimeAction* s : steps) {
        // A step left out shortens the sequence and shifts all that follows.
        if (failIf(s == nullptr, kTag, "Sequence: a step is missing; left out")) {
            continue;
        }
        steps_.emplace_back(s);
        total += s->getDuration();
    }
    // The sum is what an enclosing container reads as the duration. The steps below run by their
    // own ends, not by this total.
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No step is started yet. Each one starts only when its turn comes, so that it reads the node
    // as the step before left it.
    index_ = 0;
    stepStarted_ = false;
}

double Sequence::step(double dt) {
    // One call may pass through several steps. With steps of 0.1 and 0.5 seconds and a dt of 0.3,
    // the first gives back 0.2 and the second uses it at once. An instant step gives dt back whole
    // and takes no time.
    while (index_ < steps_.size()) {
        // Held while it runs, since a step may cause the removal of actions, this sequence among
        // them.
        RefPtr<FiniteTimeAction> current = steps_[index_];
        if (!stepStarted_) {
            current->startWithTarget(target_);
            stepStarted_ = true;
        }
        const double left = current->step(dt);
        if (target_ == nullptr) {
            return 0.0;  // stopped from inside a step
        }
        if (!current->isDone()) {
            return 0.0;
        }
        current->stop();
        ++index_;
        stepStarted_ = false;
        dt = left;
    }
    return dt;
}

void Sequence::stop() {
    // Only a step under way needs stopping; the earlier ones were stopped as they ended and the
    // later ones have not started.
    if (index_ < steps_.size() && stepStarted_) {
        steps_[index_]->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    // These are bare pointers to autoreleased copies; the new sequence takes its own references
    // when it is created.
    std::vector<FiniteTimeAction*> copies;
    for (const auto& s : steps_) {
        copies.push_back(static_cast<FiniteTimeAction*>(s->clone()));
    }
    return create(copies);
}

Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Both the order and each step are turned round: a move by 10 and then a fade in becomes a
    // fade out and then a move by -10. If one step has no reverse, the whole sequence has none.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        Action* r = (*it)->reverse();
        if (r == nullptr) {
            return nullptr;
        }
        reversed.push_back(static_cast<FiniteTimeAction*>(r));
    }
    return create(reversed);
}

// --- Spawn ---------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return make<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (failIf(a == nullptr, kTag, "Spawn: an action is missing; left out")) {
            continue;
        }
        actions_.emplace_back(a);
        // The actions run side by side, so the longest sets the duration.
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& a : actions_) {
        a->startWithTarget(target);
    }
}

double Spawn::step(double dt) {
    // Ends up as the time left by the action that finished last. With actions of 0.1 and 0.3
    // seconds and a dt of 0.5, the leftovers are 0.4 and 0.2, and 0.2 is returned. An action still
    // running brings it to 0.
    double left = dt;
    for (auto& a : actions_) {
        // An action earlier in this round may have stopped the spawn; the rest must not run
        // without a target.
        if (target_ == nullptr) {
            return 0.0;
        }
        if (a->isDone()) {
            continue;
        }
        const double l = a->step(dt);
        if (a->isDone()) {
            a->stop();
            left = std::min(left, l);
        } else {
            left = 0.0;
        }
    }
    return isDone() ? left : 0.0;
}

// Goes by the actions themselves, not by the elapsed time. A spawn without actions is done from
// the start and gives dt back whole.
bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isDone(); });
}

void Spawn::stop() {
    for (auto& a : actions_) {
        // Finished actions were already stopped in step, so they are skipped here.
        if (!a->isDone()) {
            a->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) {
        copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    }
    return create(copies);
}

// --- Repeat --------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return make<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (failIf(action == nullptr, kTag, "Repeat: nothing to repeat")) {
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    // With zero times the inner action never starts, and step gives dt back whole.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

double Repeat::step(double dt) {
    // Leftover time flows into the next round: an inner action of 0.2 seconds with a dt of 0.5
    // makes two full rounds and 0.1 seconds of the third.
    while (count_ < times_) {
        const double left = inner_->step(dt);
        if (target_ == nullptr || !inner_->isDone()) {
            return 0.0;
        }
        inner_->stop();
        ++count_;
        // A new round starts from the node's present state, so a MoveBy repeated three times
        // covers three distances. After the last round the inner action stays stopped.
        if (count_ < times_) {
            inner_->startWithTarget(target_);
        }
        dt = left;
    }
    return dt;
}

void Repeat::stop() {
    // Once all rounds are over, the inner action has already had its stop.
    if (count_ < times_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

// The inner action is copied as well, because it holds the target and elapsed time of its run,
// which two owners could not share.
Repeat* Repeat::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return make<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (failIf(action == nullptr, kTag, "RepeatForever: nothing to repeat")) {
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    // An inner action that takes no time runs once a frame, never in a loop.
    const bool timeless = inner_->getDuration() <= 0.0f;
    // At most 1000 rounds in one call, so that a very short inner action cannot hold up the frame;
    // time left after that is dropped. Every path returns 0, as an endless action has no end to
    // leave time after.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        const double left = inner_->step(dt);
        if (target_ == nullptr || !inner_->isDone()) {
            return 0.0;
        }
        inner_->stop();
        // Restarted at once, so that the inner action is under way between frames and stop can end
        // it without a test.
        inner_->startWithTarget(target_);
        if (timeless) {
            return 0.0;
        }
        dt = left;
    }
    return 0.0;
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone())); }

// --- Easing --------------------------------------------------------------

bool ActionEase::init(ActionInterval* inner) {
    if (failIf(inner == nullptr, kTag, "easing: no action to ease")) {
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is started to read the node's state, but its own clock is not used: this
    // action keeps the time and calls the inner update directly.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The end goes round the curve, so the inner action gets exactly 1 and lands on its end value
// without a rounding error.
void ActionEase::update(float t) { inner_->update(t >= 1.0f ? 1.0f : ease(t)); }

namespace {
// Shared by both curves; a larger value makes the swing beyond the start or the end wider.
constexpr float kOvershoot = 1.70158f;
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) { return make<EaseBackIn>(inner); }
// Dips below 0 before it rises: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088, so a
// move first backs away from its goal.
float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1.0f) * t - kOvershoot); }
EaseBackIn* EaseBackIn::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

EaseBackOut* EaseBackOut::create(ActionInterval* inner) { return make<EaseBackOut>(inner); }
// The mirror image of EaseBackIn: at t = 0.5 it gives about 1.088, so a move runs past its goal
// and then settles back on it.
float EaseBackOut::ease(float t) const {
    t -= 1.0f;
    return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}
EaseBackOut* EaseBackOut::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

}  // namespace engine
