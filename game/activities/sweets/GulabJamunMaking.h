#pragma once
// Gulab jamun, dish 3 of the food menu: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class GulabJamunMaking : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.writeRectAds = false;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    GulabJamunMaking() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<GulabJamunMaking>(); }
};
