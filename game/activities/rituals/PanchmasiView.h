#pragma once
// Panchmasi rakhi making, level 1: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class PanchmasiView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.particleZ = 100;
        o.hintZ = 99;
        o.panelButtonsShown = PanelSkip;
        // Its own start: the intro popup waits for the child.
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::HintOnly;
        o.busyGate = ActivityOptions::BusyGate::PerPick;
        o.dropTest = ActivityOptions::DropTest::TouchEnded;
        o.missReturnTime = 0.2f;
        o.missHintDelay = 0.2f;
        return o;
    }

    PanchmasiView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView>(); }
};
