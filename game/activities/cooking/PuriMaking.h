#pragma once
// Puri, dish 5 of the food menu: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class PuriMaking : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.particleZ = 99;
        o.hintZ = 99;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.usedToolsByOpacity = false;
        return o;
    }

    PuriMaking() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PuriMaking>(); }
};
