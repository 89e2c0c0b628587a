// The stove switch, the two pours and the mixer's lid and knob.

#include <utility>

#include "activities/cooking/CookingKit.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace kit {

namespace {

// Counted from the start of a pour, so the sound waits until the vessel has been brought over.
constexpr float kSoundDelay = 0.5f;
constexpr const char* kPourSound = "3_Water.mp3";

// Turns an empty Then into a step that does nothing, so sequences can be built without checking
// for one.
CallFunc* call(Then fn) {
    return CallFunc::create([fn = std::move(fn)] {
        if (fn) {
            fn();
        }
    });
}

// Only the pointer is captured, so the name must outlive the wait, as a string constant does.
void soundAfter(Dish& dish, float seconds, const char* file) {
    dish.timerNode->runAction(Sequence::create(DelayTime::create(seconds),
                                               CallFunc::create([file] { AudioEngine::instance().playEffect(file); })));
}

void burst(Dish& dish, const Vec2& at, float delay) {
    if (dish.particleLayer != nullptr) {
        dish.particleLayer->showParticle(at, false, delay);
    }
}

void hideHints(Dish& dish) {
    if (dish.hintLayer != nullptr) {
        dish.hintLayer->HideAllHints();
    }
}

// A piece at scale 0 has a box without area. The tests below let such a box meet or hold nothing.
bool hasArea(const Rect& r) { return r.size.width > 0.0f && r.size.height > 0.0f; }

// One pass takes the number of files times frameTime: two files at 0.3 give 0.6 seconds per loop.
Animate* frames(const std::vector<std::string>& files, float frameTime, unsigned loops) {
    Animation* animation = Animation::create(frameTime, loops);
    for (const std::string& file : files) {
        animation->addSpriteFrameWithFile(file);
    }
    return Animate::create(animation);
}

}  // namespace

// Place and size are scaled by axis: with scales 0.5 and 2, {100, 100, 40, 40} becomes {50, 200,
// 20, 80}.
Rect scaled(const Dish& dish, const DesignRect& r) {
    return Rect{r.x * dish.designScaleX, r.y * dish.designScaleY, r.w * dish.designScaleX, r.h * dish.designScaleY};
}

bool boxMeets(const Dish& dish, const Node* node, const DesignRect& r) {
    if (node == nullptr) {
        return false;
    }
    // The box is in the space of the node's parent, so the test suits direct children of the dish.
    const Rect box = node->getBoundingBox();
    const Rect goal = scaled(dish, r);
    return hasArea(box) && hasArea(goal) && box.intersectsRect(goal);
}

bool boxMeets(const Rect& box, const Node* target) {
    if (target == nullptr) {
        return false;
    }
    const Rect goal = target->getBoundingBox();
    return hasArea(box) && hasArea(goal) && box.intersectsRect(goal);
}

bool boxHolds(const Node* node, const Vec2& point) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    return hasArea(box) && box.containsPoint(point);
}

// --- Stove switch -----------------------------------------------------------

bool switchTakesTap(const Node* stoveSwitch, const Vec2& point, SwitchWay way) {
    if (!boxHolds(stoveSwitch, point)) {
        return false;
    }
    // On needs a hidden switch and Off a visible one. The box is tested without regard to
    // visibility, so the hidden switch can still be hit.
    return stoveSwitch->isVisible() == (way == SwitchWay::Off);
}

void switchStove(Dish& dish, Sprite* stoveSwitch, SwitchWay way, const SwitchValues& values, Node* fadeIn, Then then) {
    if (values.hidesHints) {
        hideHints(dish);
    }
    AudioEngine::instance().playEffect("P004_stove.mp3");
    stoveSwitch->setVisible(way == SwitchWay::On);
    burst(dish, stoveSwitch->getPosition(), 0.0f);
    // With a node to fade, then waits for the fade to end. Without one it runs from an action on
    // the background.
    if (fadeIn != nullptr) {
        fadeIn->runAction(Sequence::create(FadeIn::create(values.fadeInTime), call(std::move(then))));
    } else if (then) {
        dish.backgroundSprite->runAction(Sequence::create(call(std::move(then))));
    }
}

// --- Pours ------------------------------------------------------------------

void pourOil(Dish& dish, const OilPourNodes& nodes, const OilPourValues& values, float gateSeconds, PourAdvance advance,
             Then then) {
    // The bottle tilts until 0.3, pours until 4.3 and is gone at 4.8. The oil and the stream start
    // at 0.3, when the bottle is in place.
    soundAfter(dish, kSoundDelay, kPourSound);

    std::vector<FiniteTimeAction*> bottle{
        Spawn::create(RotateTo::create(0.3f, 0.0f),
                      MoveTo::create(0.3f, dish.design(values.pourPoint.x, values.pourPoint.y))),
        DelayTime::create(4.0f), MoveBy::create(0.5f, Vec2{-900.0f, 0.0f})};
    // then runs once, either here when the bottle has left or after gateSeconds. In the first case
    // the background still gets its delay, but without a callback.
    if (advance == PourAdvance::Bottle) {
        bottle.push_back(call(then));
    }
    nodes.bottle->runAction(Sequence::create(bottle));

    // Oil that grows in place keeps this point, which is then also the default for the burst.
    Vec2 oilEnd = nodes.oil->getPosition();
    if (values.oilRisesTo) {
        oilEnd = dish.design(values.oilRisesTo->x, values.oilRisesTo->y);
        // Ends at 0.3 + 2.0 = 2.3 seconds, the delay of the burst below.
        nodes.oil->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(), MoveTo::create(2.0f, oilEnd)));
    } else {
        // Without growsTo the oil grows to the design scale. This branch has no Show, so the oil
        // must already be visible, at a small or zero scale.
        ActionInterval* grow = values.growsTo ? ScaleTo::create(values.growTime, *values.growsTo)
                                              : ScaleTo::create(values.growTime, dish.designScaleX, dish.designScaleY);
        nodes.oil->runAction(Sequence::create(DelayTime::create(0.3f), grow));
    }

    // 0.3 of waiting, 0.6 of starting, 1.6 of flow and 0.6 of ending hide the stream at 3.1, well
    // before the bottle moves off.
    nodes.stream->runAction(Sequence::create(
        DelayTime::create(0.3f), Show::create(), frames({"PUM_OilAnim2.png", "PUM_OilAnim3.png"}, 0.3f, 1),
        DelayTime::create(1.6f), frames({"PUM_OilAnim2.png", "PUM_OilAnim1.png"}, 0.3f, 1), Hide::create()));
    burst(dish, values.burstAt ? dish.design(values.burstAt->x, values.burstAt->y) : oilEnd, 2.3f);

    if (advance == PourAdvance::Gate) {
        dish.backgroundSprite->runAction(Sequence::create(DelayTime::create(gateSeconds), call(std::move(then))));
    } else {
        dish.backgroundSprite->runAction(DelayTime::create(gateSeconds));
    }
}

// The jug arrives at 0.5, pours until 3.5, is back at its start at 4.1 and gone at 5.1, when then
// runs. The delay on the background ends earlier, at 4.0.
void pourWater(Dish& dish, Sprite* jug, Node* water, const WaterPourValues& values, Then then) {
    soundAfter(dish, kSoundDelay, kPourSound);
    dish.backgroundSprite->runAction(DelayTime::create(4.0f));
    // toolStartPos is read now, while the sequence is built, so it must still hold the place from
    // which the jug was picked up.
    jug->runAction(Sequence::create(
        {Spawn::create(RotateTo::create(0.5f, 0.0f),
                       MoveTo::create(0.5f, dish.design(values.pourPoint.x, values.pourPoint.y) + values.pourPlain)),
         CallFunc::create([jug] { jug->setTexture("PUM_Jug2.png"); }), DelayTime::create(3.0f),
         CallFunc::create([jug] { jug->setTexture("PUM_Jug1.png"); }), RotateTo::create(0.3f, 50.0f),
         MoveTo::create(0.3f, dish.toolStartPos), MoveBy::create(1.0f, Vec2{values.leaveBy * dish.designScaleX, 0.0f}),
         call(std::move(then))}));
    // Fades in over exactly the time the jug pours, 0.5 to 3.5. The node must be visible with
    // opacity 0 beforehand.
    water->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(3.0f)));
    const Vec2 burstAt = values.burstAt ? dish.design(values.burstAt->x, values.burstAt->y) : water->getPosition();
    burst(dish, burstAt, values.burstDelay);
}

// --- Mixer --------------------------------------------------------------------

void snapLid(Dish& dish, Node* lid, const Vec2& designPoint, Then then) {
    const Vec2 point = dish.design(designPoint.x, designPoint.y);
    dish.timerNode->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([&dish] { dish.putSound(); })));
    lid->runAction(Sequence::create(MoveTo::create(0.3f, point), call(std::move(then))));
    // Outlasts the lid's move by 0.1 seconds; then is called before that, at 0.3.
    dish.backgroundSprite->runAction(DelayTime::create(0.4f));
    burst(dish, point, 0.3f);
}

bool knobTakesTap(const MixerNodes& mixer, const Vec2& point, KnobWay way) {
    if (!boxHolds(mixer.knob, point)) {
        return false;
    }
    // An On tap waits for the mixing to end, an Off tap only for the knob's own turn. Without a
    // busy node an On tap inside the knob's box is taken.
    const Node* busy = way == KnobWay::On ? mixer.busy : mixer.knob;
    return busy == nullptr || busy->getNumberOfRunningActions() == 0;
}

void knobOn(Dish& dish, const MixerNodes& mixer, const MixerValues& values, const Vec2& burstAt, Then afterMixing) {
    hideHints(dish);
    dish.TapSound();
    dish.playTimedLoop("mixer_electric_01.mp3", false, values.soundTime);
    mixer.knob->runAction(RotateTo::create(1.0f, -60.0f));

    // The mixing waits out the knob's turn of 1 second. With a fade-in of 0.5 and 3 frames of 0.2
    // played 5 times, the frames end at 1.0 + 0.5 + 3.0 = 4.5.
    std::vector<FiniteTimeAction*> mixing{DelayTime::create(1.0f)};
    if (values.fadeIn > 0.0f) {
        mixing.push_back(FadeIn::create(values.fadeIn));
    }
    mixing.push_back(frames(values.frames, values.frameTime, values.loops));
    if (values.fadeOut > 0.0f) {
        mixing.push_back(FadeOut::create(values.fadeOut));
    }
    // Set after the frames and any fade-out, so the animation cannot overwrite it. An empty name
    // skips the change.
    if (!values.still.empty()) {
        Sprite* sprite = mixer.mixing;
        const std::string still = values.still;
        mixing.push_back(CallFunc::create([sprite, still] { sprite->setTexture(still); }));
    }
    if (afterMixing) {
        mixing.push_back(call(std::move(afterMixing)));
    }
    mixer.mixing->runAction(Sequence::create(mixing));
    burst(dish, burstAt, values.burstDelay);
}

void knobOff(Dish& dish, const MixerNodes& mixer, const MixerValues& values, Then then) {
    // The running sound is reset before TapSound, so the reset comes ahead of the tap's own sound.
    if (values.offCutsSound) {
        dish.resetSnd();
    }
    hideHints(dish);
    dish.TapSound();
    // then and the burst both come after 1 second, when the knob is back at 0.
    mixer.knob->runAction(Sequence::create(RotateTo::create(1.0f, 0.0f), call(std::move(then))));
    burst(dish, mixer.knob->getPosition(), 1.0f);
}

}  // namespace kit
