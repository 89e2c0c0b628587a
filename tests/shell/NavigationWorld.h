#pragma once
// The game test world with what the shell tests read: the layer on show
// (or arriving through a fade), host calls by name and the analytics
// events, and taps in design points.

#include <string>
#include <vector>

#include "activity/HostActivity.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "support/HostCallWorld.h"

namespace shell_test {

class NavigationWorld : public testing_support::HostCallWorld {
public:
    static bool fading() { return engine::Director::getInstance().isTransitionRunning(); }
    static engine::TransitionFade* fade() {
        return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    }
    template <class T>
    static T* shown() {
        return dynamic_cast<T*>(destination());
    }

    // Number of scene changes started since the last call (each fade counts once).
    int newFades() {
        int n = 0;
        engine::Scene* now = engine::Director::getInstance().getRunningScene();
        if (now != lastRunning_ && dynamic_cast<engine::TransitionScene*>(now) != nullptr) {
            ++n;
        }
        lastRunning_ = now;
        return n;
    }
    // Steps frame by frame, counting the fades that start.
    int fadesDuring(double seconds) {
        int n = 0;
        newFades();
        const double end = time() + seconds;
        while (time() < end - 1e-9) {
            step();
            n += newFades();
        }
        return n;
    }

private:
    engine::Scene* lastRunning_ = nullptr;
};

}  // namespace shell_test
