// Geometry across containers: a child of a panel that slid or of a room at
// scale 0 is hit where it is drawn, and a drag never writes a position
// through a container scaled to nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/StageSpace.h"
#include "support/World.h"

namespace {

using engine::Vec2;

struct Stage {
    Stage() {
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        panel = engine::Layer::create();
        layer->addChild(panel);
        thumb = engine::Sprite::create("missing_thumb.png");
        thumb->setPosition(100, 500);
        panel->addChild(thumb);
        target = engine::Sprite::create("missing_target.png");
        target->setPosition(600, 500);
        layer->addChild(target);
        scene->retain();
    }
    ~Stage() { scene->release(); }
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    engine::Layer* panel = nullptr;
    engine::Sprite* thumb = nullptr;
    engine::Sprite* target = nullptr;
};

TEST(StageSpace, ASlidPanelAnswersWhereItIsDrawn) {
    testing_support::World world;
    Stage s;
    EXPECT_TRUE(stage::hits(s.thumb, s.layer, Vec2{100, 500}));
    s.panel->setPosition(-1500, 0);
    EXPECT_FALSE(stage::hits(s.thumb, s.layer, Vec2{100, 500}));
    EXPECT_TRUE(stage::hits(s.thumb, s.layer, Vec2{-1400, 500}));
    EXPECT_EQ(stage::positionIn(s.thumb, s.layer), (Vec2{-1400, 500}));
    // Moved back by a drag point given in the layer's space.
    ASSERT_TRUE(stage::placeAt(s.thumb, s.layer, Vec2{600, 500}));
    EXPECT_EQ(s.thumb->getPosition(), (Vec2{2100, 500}));
    EXPECT_TRUE(stage::boxesMeet(s.thumb, s.target, s.layer));
}

TEST(StageSpace, ARoomAtScaleZeroIsNeverHitNorWrittenThrough) {
    testing_support::World world;
    Stage s;
    s.panel->setScale(0.0f);
    // Every child collapses onto the room's centre: no box, no hit there.
    EXPECT_FALSE(stage::hits(s.thumb, s.layer, Vec2{683, 384}));
    EXPECT_FALSE(stage::hasArea(stage::boxIn(s.thumb, s.layer)));
    EXPECT_FALSE(stage::boxesMeet(s.thumb, s.target, s.layer));
    EXPECT_FALSE(stage::placeAt(s.thumb, s.layer, Vec2{300, 300}));
    EXPECT_EQ(s.thumb->getPosition(), (Vec2{100, 500}));
    // Half open: hit where drawn, halfway to the centre.
    s.panel->setScale(0.5f);
    const Vec2 drawn = stage::positionIn(s.thumb, s.layer);
    EXPECT_FLOAT_EQ(drawn.x, 683 + (100 - 683) * 0.5f);
    EXPECT_TRUE(stage::hits(s.thumb, s.layer, drawn));
    EXPECT_FALSE(stage::hits(s.thumb, s.layer, Vec2{100, 500}));
}

TEST(StageSpace, NullNodesNeverMeet) {
    testing_support::World world;
    Stage s;
    EXPECT_FALSE(stage::hits(nullptr, s.layer, Vec2{}));
    EXPECT_FALSE(stage::boxesMeet(s.thumb, nullptr, s.layer));
    EXPECT_FALSE(stage::meetsRect(nullptr, s.layer, engine::Rect{0, 0, 10, 10}));
    EXPECT_FALSE(stage::placeAt(nullptr, s.layer, Vec2{}));
}

}  // namespace
