#pragma once
// The game world with one ritual scene running, and what the tests read of
// it: sounds, host calls, spoken texts, bursts, the hand hint and popups.

#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"
#include "support/GameWorld.h"

namespace rituals_test {

// Where the hint layer parks its hand.
constexpr float kParkedBeyond = 50000.0f;
// The exit popup's No button.
constexpr engine::Vec2 kExitNo{1148, 289};

class RitualWorld : public testing_support::GameWorld {
public:
    explicit RitualWorld(int level) {
        whichLevel = level;
        isVideo[level] = true;
    }

    template <class T>
    T* start() {
        runScene(T::createScene());
        return dynamic_cast<T*>(scene()->getTopLayer());
    }

    std::size_t effects(const std::string& file) const {
        std::size_t n = 0;
        for (const std::string& f : audio().effectFiles()) {
            n += f == file ? 1 : 0;
        }
        return n;
    }
    std::size_t effectsStartingWith(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& f : audio().effectFiles()) {
            n += f.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    std::size_t hostCount(const std::string& method) const {
        std::size_t n = 0;
        for (const std::string& m : hostMethods()) {
            n += m == method ? 1 : 0;
        }
        return n;
    }

    // The bursts shown so far, in order, by where they went off.
    static std::vector<engine::Vec2> bursts(const ActivityScene* a) {
        std::vector<engine::Vec2> out;
        for (engine::Node* child : a->particleLayer->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
                out.push_back(child->getPosition());
            }
        }
        return out;
    }
    static bool handShown(const ActivityScene* a) { return a->hintLayer->hand()->getPositionX() < kParkedBeyond; }
    static engine::Vec2 handAt(const ActivityScene* a) { return a->hintLayer->hand()->getPosition(); }
    static CompletePopupClass* popupOf(const engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* popup = dynamic_cast<CompletePopupClass*>(child)) {
                return popup;
            }
        }
        return nullptr;
    }

    // Down at `from`, `moves` moves along the line, the finger stays down.
    void dragHeld(engine::Vec2 from, engine::Vec2 to, int moves = 6, int id = 0) {
        touchDown(from, id);
        step();
        for (int i = 1; i <= moves; ++i) {
            touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), id);
            step();
        }
    }
    // A whole drag, lifted at `to`.
    void dragTo(engine::Vec2 from, engine::Vec2 to, int moves = 6) {
        dragHeld(from, to, moves);
        touchUp(to);
        step();
    }
};

}  // namespace rituals_test
