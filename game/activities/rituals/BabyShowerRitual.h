#pragma once
// The baby-shower ceremony, level 13: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class BabyShowerRitual : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.particleZ = 100;
        o.hintZ = 99;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::PerStep;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    BabyShowerRitual() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<BabyShowerRitual>(); }
};
