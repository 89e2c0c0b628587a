// Stirring: counted move events written into a layer's opacity.

#include <algorithm>

#include "activities/cooking/CookingKit.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "services/ActivityScene.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"

using namespace engine;

namespace kit {

namespace {

// Partners follow the layer but never wrap past either end.
void addOpacity(Node* node, int delta) {
    node->setOpacity(std::clamp(static_cast<int>(node->getOpacity()) + delta, 0, 255));
}

}  // namespace

// One call is one move event, and the opacity stored in the layer decides what it does. A rising
// layer climbs by riseUnit until it reads above snapAbove, then jumps to 255 and gets the finished
// tag; from then on the same calls lower it towards 0. The sound is requested before the hit test,
// so a missed move requests it too.
StirEvent stirMove(Dish& dish, const Stir& stir, const Rect& probeBox) {
    dish.playTimedLoop(stir.sound, false, stir.soundTime);
    Node* layer = stir.layer;
    if (layer == nullptr || !boxMeets(probeBox, stir.target != nullptr ? stir.target : layer)) {
        return StirEvent::Missed;
    }
    const int read = layer->getOpacity();
    const bool falling = !stir.rises || layer->getTag() == kFinishedPhaseTag;
    if (!falling) {
        if (read == 255) {
            return StirEvent::Missed;
        }
        if (read > stir.snapAbove) {
            layer->setOpacity(255);
            layer->setTag(kFinishedPhaseTag);
            if (stir.onFlip) {
                stir.onFlip();
            }
            return StirEvent::Flipped;
        }
        // Not clamped: the largest result is snapAbove + riseUnit, so the two must add up to 255
        // at most.
        layer->setOpacity(read + stir.riseUnit);
        return StirEvent::Rose;
    }
    if (read == 0) {
        return StirEvent::Missed;
    }
    if (read >= stir.fallAtLeast) {
        layer->setOpacity(read + stir.fallUnit);
        for (const StirPartner& p : stir.partners) {
            if (p.node != nullptr) {
                addOpacity(p.node, p.delta);
            }
        }
        if (stir.onStep) {
            stir.onStep();
        }
        return StirEvent::Fell;
    }
    // Below fallAtLeast the layer goes straight to 0, and partners that have an endOpacity take
    // it, whatever their deltas have added up to. onStep is not called here.
    layer->setOpacity(0);
    for (const StirPartner& p : stir.partners) {
        if (p.node != nullptr && p.endOpacity) {
            p.node->setOpacity(*p.endOpacity);
        }
    }
    return StirEvent::Ended;
}

void endStir(Dish& dish, Node* tool, const Vec2& home, const Vec2& burstAt, Then then) {
    dish.resetSnd();
    if (dish.particleLayer != nullptr) {
        dish.particleLayer->showParticle(burstAt, false, 0.0f);
    }
    dish.backgroundSprite->runAction(DelayTime::create(1.0f));
    // The callback is moved into the action, so it outlives this call and runs after the
    // half-second trip home; it may be empty.
    tool->runAction(Sequence::create(MoveTo::create(0.5f, home), CallFunc::create([then = std::move(then)] {
                                         if (then) {
                                             then();
                                         }
                                     })));
}

}  // namespace kit
