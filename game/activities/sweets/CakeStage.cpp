/*
 * Sets up and serves a cake scene with free functions that keep no state of their own: what they
 * change lives in the scene, sprite or node passed in. A scene takes its frame options first, then
 * places its sprites, some parked off stage, and runs delayed work on a node's action list. The
 * next arrow is created refusing taps, is switched live by showNextArrow, and from then on a hit
 * replaces the scene with the following part of the level.
 */
#include "activities/sweets/CakeStage.h"

#include <cstdio>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/ActivityScene.h"
#include "services/Particle.h"
#include "services/SceneChange.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

namespace cake {

namespace {

// One below full opacity, which the eye can't tell from 255, yet nextArrowTakesTap compares with
// exactly 255. The opacity is therefore the arrow's on/off flag, and fading the arrow would also
// switch it off.
constexpr int kWaitingArrow = 254;

}  // namespace

ActivityOptions stepPartOptions(const char* screenName, const char* background) {
    using Part = ActivityOptions::InitPart;
    ActivityOptions o;
    o.screenName = screenName;
    o.backgroundPicture = background;
    o.writeRectAds = false;
    o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
    o.initOrder = {Part::Screen, Part::Hint, Part::Panel, Part::Own, Part::Particle};
    o.driver = ActivityOptions::Driver::NextTool;
    o.busyGate = ActivityOptions::BusyGate::None;
    o.dropTest = ActivityOptions::DropTest::TouchMoved;
    o.timerIsProbe = true;
    o.missGateDelay = 0.0f;
    o.missStopsTimedSound = false;
    o.missHidesHints = false;
    o.missHint = ActivityOptions::MissHint::Never;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

void showSkip(setting_penal* panel) {
    if (panel != nullptr && panel->skipButton != nullptr) {
        panel->skipButton->setScale(1.0f);
    }
}

std::string numbered(const char* pattern, int a, int b) {
    // Holds 63 characters and the terminator; snprintf cuts a longer name short. A pattern with
    // one number simply ignores `b`.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

Sprite* addStageSprite(ActivityScene& scene, const std::string& file, float x, float y, int z, StageScale scale,
                       float side, Node* parent) {
    Sprite* sprite = scene.addSprite(file, x, y, z, parent);
    switch (scale.kind) {
        case StageScale::Kind::Design: break;
        case StageScale::Kind::Mean: sprite->setScale(scale.factor * scene.designScale); break;
        case StageScale::Kind::Plain: sprite->setScale(scale.factor); break;
    }
    // The shift is added after placing, so it stays 1000 units whatever the design scale.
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

void burst(ActivityScene& scene, Vec2 at, float delay) {
    if (scene.particleLayer != nullptr) {
        scene.particleLayer->showParticle(at, false, delay);
    }
}

void putMarker(ActivityScene& scene, float x, float y) { scene.dropMarker->setPosition(scene.design(x, y)); }

void after(Node* node, float seconds, std::function<void()> fn) {
    // The wait belongs to `node`: stopping that node's actions drops `fn` too.
    node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn))));
}

FiniteTimeAction* goOff(float side) { return MoveBy::create(0.5f, Vec2{side * kOffStage, 0.0f}); }

}  // namespace cake
