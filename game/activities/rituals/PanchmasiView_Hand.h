#pragma once
// Tying the rakhi on the hand, level 1: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class PanchmasiView_Hand : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.particleZ = 100;
        o.hintZ = 99;
        o.panelButtonsShown = PanelSkip;
        // Its entry animation starts it; the steps are taps.
        o.firstStep = ActivityOptions::FirstStep::None;
        o.busyGate = ActivityOptions::BusyGate::TappedNode;
        return o;
    }

    PanchmasiView_Hand() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView_Hand>(); }
};
