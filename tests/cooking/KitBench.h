/*
 * Puts the pieces a cooking dish hands to the kit on one stage and runs that stage frame by frame
 * under a recorded audio backend. A test makes a KitWorld, which starts the scene and finds its
 * KitDish, then passes the dish's sprites to kit functions and moves time on with advance or
 * secondsUntil. What the kit did is read back from the sprites, the recorded sounds, the particle
 * layer and the background sprite's running actions. The sprites exist only once the scene has
 * been built, so the dish is reached through the world and not made alone.
 */
#pragma once
// A bare dish for the kit's own tests: the frame with the kit's pieces on an
// empty stage, and a game world that runs it and measures timelines.

#include <functional>
#include <string>
#include <vector>

#include "activities/cooking/CookingKit.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/SceneFactory.h"
#include "support/GameWorld.h"

namespace cooking_test {

class KitDish : public ActivityScene {
public:
    // Static because the base constructor takes the options before any member of KitDish exists.
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "KitDish";
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        return o;
    }
    KitDish() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<KitDish>(); }

    engine::Sprite* stoveSwitch = nullptr;
    engine::Sprite* fryPicture = nullptr;
    engine::Sprite* bottle = nullptr;
    engine::Sprite* oil = nullptr;
    engine::Sprite* grownOil = nullptr;
    engine::Sprite* stream = nullptr;
    engine::Sprite* jug = nullptr;
    engine::Sprite* water = nullptr;
    engine::Sprite* lid = nullptr;
    engine::Sprite* knob = nullptr;
    engine::Sprite* mixing = nullptr;
    engine::Sprite* layer = nullptr;
    engine::Sprite* partner = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* ladle = nullptr;
    // Order matters: ladleTest reports a scoop as an index into this list, and the lowest visible
    // index wins where two overlap.
    std::vector<engine::Node*> sources;
    engine::Sprite* target = nullptr;
    kit::TimerClock clock;

protected:
    void buildStage() override {
        stoveSwitch = addSprite("PUM_Switch.png", 809, 223);
        stoveSwitch->setVisible(false);
        fryPicture = addSprite("PUM_FryAnim1.png", 683, 401);
        fryPicture->setOpacity(0);
        bottle = addSprite("PUM_OilBottle2.png", 322, 323);
        bottle->setRotation(-78.0f);
        oil = addSprite("PUM_Oil.png", 675, 366);
        oil->setVisible(false);
        grownOil = addSprite("VDH_PanOil.png", 678, 383);
        grownOil->setScale(0.0f);
        stream = addSprite("PUM_OilAnim1.png", 631, 485);
        stream->setVisible(false);
        jug = addSprite("PUM_Jug1.png", 990, 354);
        jug->setRotation(50.0f);
        water = addSprite("PUM_MachineWater.png", 679, 390);
        water->setOpacity(0);
        lid = addSprite("PUM_Machine3.png", 480, 238);
        knob = addSprite("PUM_Machine4.png", 676, 274);
        mixing = addSprite("PUM_MachineAnim1.png", 682, 397);
        mixing->setOpacity(0);
        layer = addSprite("VDH_PanOil.png", 678, 383);
        layer->setOpacity(0);
        partner = addSprite("VDH_PanOil.png", 678, 383);
        spoon = addSprite("VDH_WoodenSpoon.png", 248, 343);
        ladle = addSprite("PUM_Chamcho.png", 1151, 313);
        // Placeholders are 64 wide, so the first two span x 268 to 332 and 308 to 372 and share
        // 308 to 332, while the third stands clear of both. The ladle table relies on these
        // numbers.
        for (float x : {300.0f, 340.0f, 600.0f}) {
            sources.push_back(addSprite("PUM_Puri.png", x, 400));
        }
        // Spans y 248 to 312, below the sources, which start at y 368, so a small probe is never
        // over both.
        target = addSprite("PUM_Dish.png", 230, 280);
        // Tests call clock.run straight away, so the clock's own nodes have to be built with the
        // stage.
        clock.build(*this);
    }
};

class KitWorld : public testing_support::GameWorld {
public:
    KitWorld() {
        runScene(KitDish::createScene());
        // The cast gives null when the top layer is not a KitDish, so the scene must be running
        // before this line.
        dish = dynamic_cast<KitDish*>(scene()->getTopLayer());
    }

    // Frames until `done` holds, at most `limit` seconds; the seconds taken.
    double secondsUntil(const std::function<bool()>& done, double limit = 30.0) {
        // The condition is asked before each frame, so one that already holds costs 0 s. Reaching
        // the limit is not a failure here: about 30 s comes back, and the caller's check of the
        // time catches it.
        const double start = time();
        while (!done() && time() - start < limit) {
            step();
        }
        return time() - start;
    }
    // The gate that the frame's kind-1 busy gate reads.
    bool gateHeld() const { return dish->backgroundSprite->getNumberOfRunningActions() == 1; }

    std::size_t effects(const std::string& file) const {
        std::size_t n = 0;
        for (const std::string& f : audio().effectFiles()) {
            n += f == file ? 1 : 0;
        }
        return n;
    }
    // Reads the active effects only, so a sound that was played and then stopped still counts in
    // effects() but gives false here.
    bool effectAlive(const std::string& file) const {
        for (const auto& [id, effect] : audio().activeEffects()) {
            if (effect.file == file) {
                return true;
            }
        }
        return false;
    }
    std::vector<engine::Vec2> bursts() const {
        std::vector<engine::Vec2> out;
        // Only direct children of the particle layer are looked at, and the positions are in that
        // layer's own space.
        for (engine::Node* child : dish->particleLayer->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
                out.push_back(child->getPosition());
            }
        }
        return out;
    }

    KitDish* dish = nullptr;
};

// Seconds compare within one frame.
constexpr double kFrameSlack = 1.5 / 60.0;

}  // namespace cooking_test
