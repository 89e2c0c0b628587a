#pragma once
// Room decoration by free choice, level 5: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

class RoomDecorationView : public ActivityScene, public PhotoCaptureScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "RoomDecoration";
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    RoomDecorationView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<RoomDecorationView>(); }

    // The picture capture comes with the stage.
    void capturePhotoToSave() override {}

    DecorationPanels decoration;
};
