#pragma once
// The ritual scenes of level 1 and 14 in the activity world of the test kit.

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"
#include "support/ActivityWorld.h"

namespace rituals_test {

// The exit popup's No button.
constexpr engine::Vec2 kExitNo{1148, 289};

class RitualWorld : public testing_support::ActivityPlay {
public:
    explicit RitualWorld(int level) {
        whichLevel = level;
        isVideo[level] = true;
    }

    template <class T>
    T* start() {
        runScene(T::createScene());
        T* running = dynamic_cast<T*>(scene()->getTopLayer());
        activity_ = running;
        return running;
    }
};

}  // namespace rituals_test
