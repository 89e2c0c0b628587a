#include "activities/sweets/CakeStage.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/SceneChange.h"
#include "services/StageSpace.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

namespace cake {

namespace {

constexpr int kWaitingArrow = 254;

}  // namespace

Sprite* addStageSprite(ActivityScene& scene, const std::string& file, float x, float y, int z, StageScale scale,
                       float side, Node* parent) {
    Sprite* sprite = scene.addSprite(file, x, y, z, parent);
    switch (scale.kind) {
        case StageScale::Kind::Design: break;
        case StageScale::Kind::Mean: sprite->setScale(scale.factor * scene.designScale); break;
        case StageScale::Kind::Plain: sprite->setScale(scale.factor); break;
    }
    if (side != 0.0f) {
        sprite->setPositionX(sprite->getPositionX() + side * kOffStage);
    }
    return sprite;
}

Sprite* addNextArrow(ActivityScene& scene) {
    Sprite* arrow = scene.addSprite("Setting_Back.png", 1170, 700);
    arrow->setFlippedX(true);
    arrow->setVisible(false);
    arrow->setOpacity(kWaitingArrow);
    const float s = scene.designScale;
    arrow->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.1f * s), ScaleTo::create(0.5f, s))));
    return arrow;
}

void showNextArrow(Sprite* arrow) {
    arrow->setVisible(true);
    arrow->setOpacity(255);
}

bool nextArrowTakesTap(ActivityScene& scene, Sprite* arrow, const Vec2& point, int part) {
    if (arrow->getOpacity() != 255 || !stage::hits(arrow, &scene, point)) {
        return false;
    }
    // A second tap while the next part is on its way changes nothing.
    replaceAtOnce(catalogue::nextPart(kLevel, part));
    return true;
}

void after(Node* node, float seconds, std::function<void()> fn) {
    node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn))));
}

FiniteTimeAction* goOff(float side) { return MoveBy::create(0.5f, Vec2{side * kOffStage, 0.0f}); }

}  // namespace cake
