// The ladle: its tag is its load; it scoops from the first visible source
// under its probe and delivers onto its target.

#include "activities/cooking/CookingKit.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace kit {

namespace {

// The load is kept in the node's tag; any value but 1 counts as not full.
constexpr int kFull = 1;
constexpr int kEmpty = 0;

}  // namespace

bool isLadleFull(const Node* ladle) { return ladle != nullptr && ladle->getTag() == kFull; }

// Only decides and changes nothing. A full ladle looks at the target alone, an empty one at the
// sources alone. If sources[0] is hidden and the probe meets sources[1], the result is Scoop with
// index 1; a delivery carries -1.
LadleHit ladleTest(const Node* ladle, const std::vector<Node*>& sources, const Node* target, const Rect& probeBox) {
    if (ladle == nullptr) {
        return {};
    }
    if (isLadleFull(ladle)) {
        return boxMeets(probeBox, target) ? LadleHit{LadleMove::Deliver, -1} : LadleHit{};
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Node* source = sources[i];
        if (source != nullptr && source->isVisible() && boxMeets(probeBox, source)) {
            return {LadleMove::Scoop, static_cast<int>(i)};
        }
    }
    return {};
}

// Tag and picture change together, so what the player sees agrees with what ladleTest decides.
void setLadleLoad(Sprite* ladle, bool full, const LadleValues& values) {
    ladle->setTag(full ? kFull : kEmpty);
    ladle->setTexture(full ? values.fullPicture : values.emptyPicture);
}

// probePlain is in window units and probeDesign is scaled: a touch at x 100 with plain 10, design
// 20 and scale 0.5 gives 120.
Vec2 ladleProbeAt(const Dish& dish, const Vec2& touch, const LadleValues& values) {
    return touch + values.probePlain +
           Vec2{values.probeDesign.x * dish.designScaleX, values.probeDesign.y * dish.designScaleY};
}

void scoopIntoLadle(Dish& dish, Sprite* ladle, Node* source, const LadleValues& values) {
    setLadleLoad(ladle, true, values);
    // A hidden source is passed over by ladleTest, so it cannot be scooped twice.
    source->setVisible(false);
    if (dish.hintLayer != nullptr) {
        dish.hintLayer->ShowArrowHint(0.0f, dish.design(values.arrowAt.x, values.arrowAt.y));
    }
}

void deliverLadle(Dish& dish, Sprite* ladle, Node* placed, int count, const LadleValues& values, Then more, Then last) {
    if (dish.hintLayer != nullptr) {
        dish.hintLayer->HideAllHints();
    }
    dish.timerNode->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([&dish] { dish.putSound(); })));
    // A copy, because the callback runs 0.3 seconds later, when the caller's reference may be
    // gone.
    const LadleValues v = values;
    // The ladle stays full until it arrives, then empties as the placed piece appears, also at
    // 0.3.
    std::vector<FiniteTimeAction*> moves{MoveTo::create(0.3f, placed->getPosition() + values.emptyAtPlain),
                                         CallFunc::create([ladle, v] { setLadleLoad(ladle, false, v); })};
    ladle->runAction(Sequence::create(moves));
    // count must already include this delivery: with 3 loads, the call with count 3 is the last.
    const bool isLast = count >= values.loads;
    if (isLast) {
        // Counted from the drop, beside the move above.
        ladle->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, values.leaveByPlain)));
    }
    placed->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    if (dish.particleLayer != nullptr) {
        dish.particleLayer->showParticle(placed->getPosition(), false, 0.3f);
    }
    Then next = isLast ? std::move(last) : std::move(more);
    // After a last delivery this second ends just as the ladle has left, 0.5 of waiting plus 0.5
    // of moving.
    dish.backgroundSprite->runAction(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([next = std::move(next)] {
                             if (next) {
                                 next();
                             }
                         })));
}

}  // namespace kit
