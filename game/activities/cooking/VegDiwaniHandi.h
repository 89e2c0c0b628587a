#pragma once
// Veg diwani handi, dish 1 of the food menu: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class VegDiwaniHandi : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.particleZ = 100;
        o.hintZ = 99;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    VegDiwaniHandi() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<VegDiwaniHandi>(); }
};
