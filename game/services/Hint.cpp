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

void park(Sprite* sprite, const Vec2& point) {
    sprite->stopAllActions();
    sprite->setPosition(point);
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
    return arrows_[static_cast<std::size_t>(index - 1)];
}

void Hint::ShowRoundHint(float delay, const Vec2& pos) {
    auto* pulse = Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 1.0f));
    ring_->runAction(Sequence::create(DelayTime::create(delay), Place::create(pos), Repeat::create(pulse, kRepeats)));
}

void Hint::HideRoundHint() { park(ring_, kParkPoint); }

void Hint::OneWayHint(float delay, const Vec2& from, const Vec2& to) {
    auto* travel = Sequence::create(MoveTo::create(2.0f, to), Place::create(from));
    hand_->runAction(Sequence::create(DelayTime::create(delay), Place::create(from), Repeat::create(travel, kRepeats)));
}

void Hint::pressHint(float delay, const Vec2& pos) {
    auto* pulse = Sequence::create(ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.0f));
    hand_->runAction(Sequence::create(DelayTime::create(delay), Place::create(pos), Repeat::create(pulse, kRepeats)));
}

void Hint::HideHandHint() { park(hand_, kParkPoint); }

void Hint::ShowMultiArrowHint(int index, const Vec2& pos) {
    Sprite* sprite = arrow(index);
    if (sprite == nullptr) {
        return;
    }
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
