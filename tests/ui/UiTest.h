#pragma once
// A running scene with one layer, and a recorder of what reaches an
// all-at-once listener on that layer (what the widgets let through).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::getInstance().runWithScene(scene);
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) {
            below.push_back("began");
        };
        listener->onTouchesEnded = [this](const std::vector<engine::Touch*>&, engine::Event*) {
            below.push_back("ended");
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
        world.step();
    }

    testing_support::World world;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    // Touch phases the layer's own listener saw.
    std::vector<std::string> below;
};

}  // namespace ui_test
