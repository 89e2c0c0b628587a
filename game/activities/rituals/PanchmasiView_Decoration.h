#pragma once
// Rakhi decoration by free choice, level 1: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

class PanchmasiView_Decoration : public ActivityScene, public PhotoCaptureScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.particleZ = 100;
        o.hasHintLayer = false;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    PanchmasiView_Decoration() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView_Decoration>(); }

    // The picture capture comes with the stage.
    void capturePhotoToSave() override {}

    DecorationPanels decoration;
};
