#pragma once
// Dress-up by free choice, level 12: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

class Dressup : public ActivityScene, public PhotoCaptureScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.writeRectAds = false;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    Dressup() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<Dressup>(); }

    // The picture capture comes with the stage.
    void capturePhotoToSave() override {}

    DecorationPanels decoration;
};
