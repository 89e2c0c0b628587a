#pragma once
// The invitation card, level 2: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

class InvitationCardView : public ActivityScene, public PhotoCaptureScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    InvitationCardView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<InvitationCardView>(); }

    // The picture capture comes with the stage.
    void capturePhotoToSave() override {}

    DecorationPanels decoration;
};
