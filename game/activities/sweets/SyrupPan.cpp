/*
 * Plays the two pours of the syrup, sugar from a spoon and water from a jug, as one action
 * sequence on the tool. Each hides the hints, moves the tool over the pan, starts the pour from a
 * callback and sends the tool off to the right. The callback also runs `then`, so the dish goes on
 * while the tool is still leaving. Dish and sprites must outlive the sequence.
 */
#include "activities/sweets/SyrupPan.h"

#include <utility>

#include "activities/sweets/SweetsMoves.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace sweets {

namespace {

constexpr float kLeaveBy = 1000.0f;

// The hint layer, like the particle layer below, may be null; the pour then runs without it.
void hideHints(ActivityScene& dish) {
    if (dish.hintLayer != nullptr) {
        dish.hintLayer->HideAllHints();
    }
}

void burst(ActivityScene& dish, const Node* at, float delay) {
    if (dish.particleLayer != nullptr) {
        dish.particleLayer->showParticle(at->getPosition(), false, delay);
    }
}

}  // namespace

void spoonSugar(ActivityScene& dish, Sprite* spoon, Sprite* inSpoon, Sprite* inPan, Vec2 pourAt, Then then) {
    hideHints(dish);
    // The drop point is read before the spoon moves, because the exit is measured from it and not
    // from the pan: dropped at x 300, the spoon leaves to x 1300.
    const Vec2 droppedAt = spoon->getPosition();
    auto poured = [&dish, inSpoon, inPan, then = std::move(then)] {
        AudioEngine::instance().playEffect("add flour.mp3");
        inSpoon->runAction(FadeTo::create(0.5f, 0));
        inPan->runAction(ScaleTo::create(0.5f, 1.0f));
        burst(dish, inPan, 0.5f);
        // `then` runs at 0.5 s, as the sugar starts to fall, not at the end: the spoon stays until
        // 1.5 s and is gone at 2 s. An empty `then` is skipped.
        if (then) {
            then();
        }
    };
    spoon->runAction(Sequence::create(MoveTo::create(0.5f, dish.design(pourAt.x, pourAt.y)),
                                      CallFunc::create(std::move(poured)), DelayTime::create(1.0f),
                                      leave(droppedAt, kLeaveBy)));
}

void pourWater(ActivityScene& dish, Sprite* jug, Sprite* water, Vec2 pourAt, Then then) {
    hideHints(dish);
    const Vec2 droppedAt = jug->getPosition();
    jug->setOpacity(250);
    AudioEngine::instance().playEffect("pour_milk.mp3");
    auto poured = [&dish, water, then = std::move(then)] {
        // The water grows to the dish's design scale, whereas the sugar in the pan grows to plain
        // 1.
        water->runAction(ScaleTo::create(0.5f, dish.designScale));
        burst(dish, water, 0.5f);
        if (then) {
            then();
        }
    };
    // The jug turns upright and moves in the same 0.5 s, then pours. It leaves at 1.4 s and is
    // gone at 1.9 s.
    jug->runAction(Sequence::create(
        Spawn::create(RotateTo::create(0.5f, 0.0f), MoveTo::create(0.5f, dish.design(pourAt.x, pourAt.y))),
        CallFunc::create(std::move(poured)), DelayTime::create(0.9f), leave(droppedAt, kLeaveBy)));
}

}  // namespace sweets
