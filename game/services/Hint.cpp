/*
 * Drives the hint sprites purely through actions: init creates them all off screen, a show queues
 * a delay, a jump to the spot and a looping animation, and a hide stops the actions and moves the
 * sprite away again. Shows with fixed points build the whole action at once, while those with late
 * points go through MadeAtStart, which builds it when the delay is over. No visibility flag is
 * kept, so a sprite's position and running actions are its whole state.
 */
#include "services/Hint.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

const Vec2 kParkPoint{100000.0f, 100000.0f};
const Vec2 kArrowStartPoint{500000.0f, 500000.0f};
const Vec2 kArrowParkPoint{100000.0f, 1000000.0f};
// Outlasts any scene.
constexpr unsigned kRepeats = 1000000;
constexpr float kArrowRise = 20.0f;

// Stopping comes first, or a running move would pull the sprite back on screen. It also cancels a
// show still waiting out its delay.
void park(Sprite* sprite, const Vec2& point) {
    sprite->stopAllActions();
    sprite->setPosition(point);
}

// An action made when it starts, so that what it reads (a hint's points)
// is read in the frame its turn comes, not when it was queued.
class MadeAtStart : public FiniteTimeAction {
public:
    using Make = std::function<FiniteTimeAction*(void)>;

    static MadeAtStart* create(float duration, Make make) {
        return makeAutoreleased<MadeAtStart>(duration, std::move(make));
    }
    // An empty maker fails here, because startWithTarget calls it unchecked.
    bool init(float duration, Make make) {
        setDuration(duration);
        make_ = std::move(make);
        return static_cast<bool>(make_);
    }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        // Each start calls the maker anew and drives the result by hand: start, step and stop are
        // passed on, since the inner action is never given to the node itself.
        inner_ = make_();
        if (inner_ != nullptr) {
            inner_->startWithTarget(target);
        }
    }
    // A maker that returned nullptr counts as done at once, and step then hands its dt back whole.
    bool isDone() const override { return inner_ == nullptr || inner_->isDone(); }
    double step(double dt) override { return inner_ != nullptr ? inner_->step(dt) : dt; }
    void stop() override {
        if (inner_ != nullptr) {
            inner_->stop();
        }
        FiniteTimeAction::stop();
    }
    // The copy takes the maker, not the inner action, so it reads its points at its own start.
    MadeAtStart* clone() const override { return create(getDuration(), make_); }

private:
    Make make_;
    RefPtr<FiniteTimeAction> inner_;
};

constexpr float kRingBeat = 0.3f;
constexpr float kTravelTime = 2.0f;
constexpr float kPressBeat = 0.5f;

// Place comes after the delay and before the pulse, so the ring stays parked until its turn. The
// scales are absolute, so repeats cannot drift: 0.6 seconds a beat, back at 1 each time.
FiniteTimeAction* ringPulse(const Vec2& pos) {
    auto* pulse = Sequence::create(ScaleTo::create(kRingBeat, 0.9f), ScaleTo::create(kRingBeat, 1.0f));
    return Sequence::create(Place::create(pos), Repeat::create(pulse, kRepeats));
}

// The leading Place matters because MoveTo starts from wherever the hand is, which at first is the
// park point. The Place inside the loop snaps the hand back for the next trip.
FiniteTimeAction* handTravel(const Vec2& from, const Vec2& to) {
    auto* travel = Sequence::create(MoveTo::create(kTravelTime, to), Place::create(from));
    return Sequence::create(Place::create(from), Repeat::create(travel, kRepeats));
}

FiniteTimeAction* handPress(const Vec2& pos) {
    auto* pulse = Sequence::create(ScaleTo::create(kPressBeat, 0.9f), ScaleTo::create(kPressBeat, 1.0f));
    return Sequence::create(Place::create(pos), Repeat::create(pulse, kRepeats));
}

// `show`, made once `delay` has passed; `cycle` is the length of one of its
// repeats.
Action* late(float delay, float cycle, MadeAtStart::Make show) {
    // The duration has to be given before the inner action exists, so it is worked out from the
    // cycle: a ring beat of 0.6 seconds times 1000000 repeats gives 600000 seconds.
    return Sequence::create(DelayTime::create(delay),
                            MadeAtStart::create(cycle * static_cast<float>(kRepeats), std::move(show)));
}

}  // namespace

Hint* Hint::create() { return makeAutoreleased<Hint>(); }

bool Hint::init() {
    if (!Layer::init()) {
        return false;
    }
    ring_ = Sprite::create("RoundHint.png");
    ring_->setScale(1.0f);
    ring_->setPosition(kParkPoint);
    addChild(ring_);

    hand_ = Sprite::create("HandHint.png");
    hand_->setScale(1.0f);
    // The fingertip is the picture's top-left corner.
    hand_->setAnchorPoint(Vec2{0.0f, 1.0f});
    hand_->setPosition(kParkPoint);
    addChild(hand_);

    // The loop variable is a reference to the slot, so the new sprite is stored in the array. The
    // anchor puts the arrow's bottom middle on its position.
    for (Sprite*& arrow : arrows_) {
        arrow = Sprite::create("commonHint_arrow.png");
        arrow->setScale(0.7f);
        arrow->setAnchorPoint(Vec2{0.5f, 0.0f});
        arrow->setPosition(kArrowStartPoint);
        addChild(arrow);
    }
    return true;
}

Sprite* Hint::arrow(int index) const {
    if (index < 1 || index > kArrowCount) {
        return nullptr;
    }
    // Arrow 1 sits in slot 0 and arrow 15 in slot 14.
    return arrows_[static_cast<std::size_t>(index - 1)];
}

void Hint::ShowRoundHint(float delay, const Vec2& pos) {
    ring_->runAction(Sequence::create(DelayTime::create(delay), ringPulse(pos)));
}

void Hint::ShowRoundHint(float delay, LatePoint pos) {
    // The point function is called only after the delay, so whatever it captures must still be
    // alive then. An empty function would throw at that moment, not here.
    ring_->runAction(late(delay, 2.0f * kRingBeat, [pos = std::move(pos)] { return ringPulse(pos()); }));
}

void Hint::HideRoundHint() { park(ring_, kParkPoint); }

void Hint::OneWayHint(float delay, const Vec2& from, const Vec2& to) {
    hand_->runAction(Sequence::create(DelayTime::create(delay), handTravel(from, to)));
}

void Hint::OneWayHint(float delay, LatePoint from, LatePoint to) {
    // Both ends are read together when the trip starts and stay fixed for all its repeats.
    hand_->runAction(
        late(delay, kTravelTime, [from = std::move(from), to = std::move(to)] { return handTravel(from(), to()); }));
}

void Hint::pressHint(float delay, const Vec2& pos) {
    hand_->runAction(Sequence::create(DelayTime::create(delay), handPress(pos)));
}

void Hint::pressHint(float delay, LatePoint pos) {
    hand_->runAction(late(delay, 2.0f * kPressBeat, [pos = std::move(pos)] { return handPress(pos()); }));
}

void Hint::HideHandHint() { park(hand_, kParkPoint); }

void Hint::ShowMultiArrowHint(int index, const Vec2& pos) {
    Sprite* sprite = arrow(index);
    if (sprite == nullptr) {
        return;
    }
    // Unlike the ring and hand shows, this one replaces what runs, so showing an arrow again moves
    // it to the new spot instead of adding a second bob.
    sprite->stopAllActions();
    // Each cycle starts from pos again, so the bobbing never drifts.
    sprite->runAction(
        RepeatForever::create(Sequence::create(Place::create(pos), MoveBy::create(1.0f, Vec2{0.0f, kArrowRise}),
                                               MoveBy::create(1.0f, Vec2{0.0f, -kArrowRise}))));
}

void Hint::ShowArrowHint(float delay, const Vec2& pos) {
    (void)delay;
    ShowMultiArrowHint(kArrowCount, pos);
}

void Hint::HideMultiArrowHint(int index) {
    if (Sprite* sprite = arrow(index)) {
        park(sprite, kArrowParkPoint);
    }
}

void Hint::HideAllMultiArrowHint() {
    for (Sprite* sprite : arrows_) {
        park(sprite, kArrowParkPoint);
    }
}

void Hint::HideAllHints() {
    HideAllMultiArrowHint();
    HideHandHint();
    HideRoundHint();
}
