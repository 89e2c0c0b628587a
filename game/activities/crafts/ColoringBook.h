#pragma once
// The coloring book, level 15: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class ColoringBook : public ActivityScene, public PhotoCaptureScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    ColoringBook() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<ColoringBook>(); }

    // The picture capture comes with the stage.
    void capturePhotoToSave() override {}
};
