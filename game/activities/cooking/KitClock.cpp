// The timer clock: a closed layer that opens, turns its hands to looped
// sounds, closes and lets the step move on; it refuses touches meanwhile.

#include <utility>
#include <vector>

#include "activities/cooking/CookingKit.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"

using namespace engine;

namespace kit {

namespace {

// The three hands share one pivot, the design point (678, 374). As children of the layer they open
// and close with it.
Sprite* hand(Dish& dish, Layer* layer, const char* file) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(dish.design(678, 374));
    // The sprite turns about a point 15 percent up its height, so a short tail sticks out behind
    // the pivot.
    sprite->setAnchorPoint(Vec2{0.5f, 0.15f});
    sprite->setScale(dish.designScale);
    layer->addChild(sprite);
    return sprite;
}

void turn(Sprite* sprite, const HandTurn& t) {
    // A turn of 90 degrees in 1 second, repeated 3 times, moves the hand 270 degrees in 3 seconds.
    sprite->runAction(Repeat::create(RotateBy::create(t.seconds, t.degrees), t.times));
}

}  // namespace

// Has to run before run(), which uses the layer and the hands without a check.
void TimerClock::build(Dish& dish, int z) {
    layer = Layer::create();
    // Scale 0 is the closed state, and refusesTouch reads nothing else.
    layer->setScale(0.0f);
    dish.addChild(layer, z);
    face = Sprite::create("PinataCake_ClockBg.png");
    // A window point: the face sits in the middle whatever the design scale.
    face->setPosition(Vec2{683.0f, 384.0f});
    face->setScale(dish.designScale);
    layer->addChild(face);
    minuteHand = hand(dish, layer, "PinataCake_ClockMinuteHand.png");
    secondHand = hand(dish, layer, "PinataCake_ClockSecondHand.png");
    hourHand = hand(dish, layer, "PinataCake_ClockHourHand.png");
}

bool TimerClock::refusesTouch() const {
    // An unbuilt clock refuses nothing. During openDelay the scale is still 0, so refusal starts
    // with the opening and lasts until the closing ends.
    return layer != nullptr && (layer->getScaleX() != 0.0f || layer->getScaleY() != 0.0f);
}

// With openDelay 0.5, openTime 0.5, no handsDelay, runTime 3 and closeTime 0.5, the hands start at
// 1.0 and then runs at 4.5. The lambdas keep this clock and the dish by reference, so both must
// outlive the timeline; the values are copied.
void TimerClock::run(Dish& dish, const ClockValues& values, Then onOpen, Then then) {
    auto start = [this, &dish, values, onOpen = std::move(onOpen)] {
        turn(minuteHand, values.minute);
        turn(secondHand, values.second);
        turn(hourHand, values.hour);
        soundIds.clear();
        for (const std::string& file : values.loopSounds) {
            const unsigned id = AudioEngine::instance().playEffect(file, values.soundsLoop);
            // Only loops are remembered, since a sound played once ends by itself.
            if (values.soundsLoop) {
                soundIds.push_back(id);
            }
        }
        if (!soundIds.empty()) {
            // The dish holds a single id, so with several loops it gets the first; the clock stops
            // them all itself.
            dish.loopSoundId = soundIds.front();
        }
        if (onOpen) {
            onOpen();
        }
    };
    auto stop = [this, &dish, then = std::move(then)] {
        dish.isLoopSoundPlaying = false;
        for (unsigned id : soundIds) {
            AudioEngine::instance().stopEffect(id);
        }
        soundIds.clear();
        // Called last, when the loops are stopped and the ids cleared, so it can start new sounds
        // or another run.
        if (then) {
            then();
        }
    };
    ActionInterval* close = ScaleTo::create(values.closeTime, 0.0f);
    // The eased closing swells a little before it shrinks.
    FiniteTimeAction* closing = values.closeBacksIn ? static_cast<FiniteTimeAction*>(EaseBackIn::create(close))
                                                    : static_cast<FiniteTimeAction*>(close);
    std::vector<FiniteTimeAction*> timeline{DelayTime::create(values.openDelay),
                                            ScaleTo::create(values.openTime, 1.0f)};
    if (values.handsDelay > 0.0f) {
        timeline.push_back(DelayTime::create(values.handsDelay));
    }
    timeline.insert(timeline.end(), {CallFunc::create(std::move(start)), DelayTime::create(values.runTime), closing,
                                     CallFunc::create(std::move(stop))});
    layer->runAction(Sequence::create(timeline));
}

}  // namespace kit
