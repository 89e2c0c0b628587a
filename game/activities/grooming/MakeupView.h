#pragma once
// Makeup: a spa sequence, then free makeup, level 11: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

class MakeupView : public ActivityScene, public PhotoCaptureScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    MakeupView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<MakeupView>(); }

    // The picture capture comes with the stage.
    void capturePhotoToSave() override {}

    DecorationPanels decoration;
};
