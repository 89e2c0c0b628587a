#pragma once
// Dum aloo, dish 2 of the food menu: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class DumAloo : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.particleZ = 100;
        o.hintZ = 99;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.hintAfterEntry = 1.0f;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    DumAloo() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<DumAloo>(); }
};
