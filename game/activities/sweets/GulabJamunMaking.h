#pragma once
// Gulab jamun, dish 3 of the food menu: milk powder, flour, baking powder,
// ghee and milk into the mixing bowl and stirred into dough; sugar, water,
// elachi and kesar cooked into syrup on the stove; rose water; the syrup
// scooped into the serving bowl in two spoonfuls; oil on the stove, balls
// made from the dough and fried, put into the syrup; the stove off, the
// timer clock, the level-complete popup. 25 steps on the next-tool driver,
// without a busy gate; each pick shows where its tool goes.

#include <functional>
#include <initializer_list>
#include <optional>

#include "activities/cooking/CookingKit.h"
#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class GulabJamunMaking : public ActivityScene {
public:
    static constexpr int kLastStep = 25;
    // The syrup spoon's two steps: a scoop from the pan, then into the bowl.
    static constexpr int kScoopStep = 15;
    static constexpr int kPourStep = 16;

    // Named points (design units).
    static constexpr engine::Vec2 kMixingBowlPlace{675, 297};
    static constexpr engine::Vec2 kBowlAside{198, 277};
    static constexpr engine::Vec2 kDoughAside{198, 308};
    static constexpr engine::Vec2 kStovePlace{671, 268};
    static constexpr engine::Vec2 kPanPlace{670, 373};
    static constexpr engine::Vec2 kSugarPour{722, 514};
    static constexpr engine::Vec2 kJugPour{767, 536};
    static constexpr engine::Vec2 kSmallBowlPour{743, 509};
    static constexpr engine::Vec2 kRoseWaterPour{769, 492};
    static constexpr engine::Vec2 kSyrupSpoonOverPan{748, 501};
    static constexpr engine::Vec2 kSyrupSpoonRest{1210, 455};
    static constexpr engine::Vec2 kOilPour{534, 500};
    static constexpr engine::Vec2 kBallsInPan{670, 420};
    static constexpr engine::Vec2 kBallSpoonPour{1235, 391};

    static ActivityOptions frameOptions();

    GulabJamunMaking() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<GulabJamunMaking>(); }

    // The delay `ShowNextTool` last chose for the hint and the voice.
    float stepDelay = 0.0f;
    // Spoonfuls poured into the serving bowl; the second ends the loop.
    int syrupScoops = 0;
    static constexpr int kSyrupScoops = 2;

    // The stage, in creation order.
    engine::Sprite* mixingBowlBack = nullptr;
    engine::Sprite* mixingBowlFront = nullptr;
    engine::Sprite* milkPowderInBowl = nullptr;
    engine::Sprite* flourInBowl = nullptr;
    engine::Sprite* bakingPowderInBowl = nullptr;
    engine::Sprite* milkInBowl = nullptr;
    engine::Sprite* doughSprite = nullptr;
    engine::Sprite* mixingSpoon = nullptr;
    engine::Sprite* bakingPowderBox = nullptr;
    engine::Sprite* bakingPowderStream = nullptr;
    engine::Sprite* gheeInBowl = nullptr;
    engine::Sprite* powderSpoon = nullptr;
    engine::Sprite* powderInSpoon = nullptr;
    engine::Sprite* powderTin = nullptr;
    engine::Sprite* flourBag = nullptr;
    engine::Sprite* flourSpoon = nullptr;
    engine::Sprite* flourInSpoon = nullptr;
    engine::Sprite* gheeBowl = nullptr;
    engine::Sprite* gheeSpoon = nullptr;
    engine::Sprite* gheeInSpoon = nullptr;
    engine::Sprite* milkPacket = nullptr;
    engine::Sprite* milkStream = nullptr;
    engine::Sprite* gasStove = nullptr;
    engine::Sprite* stoveKnob = nullptr;
    engine::Sprite* stoveFlame = nullptr;
    engine::Sprite* panBack = nullptr;
    engine::Sprite* panFront = nullptr;
    engine::Sprite* sugarInPan = nullptr;
    engine::Sprite* waterInPan = nullptr;
    engine::Sprite* elachiInPan = nullptr;
    engine::Sprite* kesarInPan = nullptr;
    engine::Sprite* syrupInPan = nullptr;
    engine::Sprite* sugarBowl = nullptr;
    engine::Sprite* sugarSpoon = nullptr;
    engine::Sprite* sugarInSpoon = nullptr;
    engine::Sprite* waterJug = nullptr;
    engine::Sprite* smallBowlBack = nullptr;
    engine::Sprite* smallBowlFront = nullptr;
    engine::Sprite* elachiInSmallBowl = nullptr;
    engine::Sprite* kesarInSmallBowl = nullptr;
    engine::Sprite* stirSpoon = nullptr;
    engine::Sprite* roseWaterBottle = nullptr;
    engine::Sprite* roseWaterDrop = nullptr;
    engine::Sprite* servingBowlBack = nullptr;
    engine::Sprite* syrupInServingBowl = nullptr;
    engine::Sprite* friedBallsInBowl = nullptr;
    engine::Sprite* servingBowlFront = nullptr;
    engine::Sprite* syrupSpoon = nullptr;
    engine::Sprite* oilBottle = nullptr;
    engine::Sprite* oilStream = nullptr;
    engine::Sprite* oilInPan = nullptr;
    engine::Sprite* rawBalls = nullptr;
    engine::Sprite* ballSpoon = nullptr;
    engine::Sprite* friedBallsOnSpoon = nullptr;
    // `clock.layer` is the clock layer, closed at scale 0.
    kit::TimerClock clock;

    // The two ghee pieces wait at points a plain 20 units left of design.
    engine::Vec2 gheeBowlHome() const;
    engine::Vec2 gheeSpoonHome() const;

protected:
    void buildStage() override;
    void describeSteps() override;
    // A row without a delay of its own keeps the one chosen last.
    float hintDelayOfStep(int step) override;

private:
    static const kit::ClockValues& clockValues();

    // A drag onto the drop marker with `tipProbe` at the finger + `probe`,
    // the tool at z-order 15 while held; the hint `idle` while nothing is
    // held, `held` while the tool is.
    StepRow& dragRow(int step, const char* text, engine::Sprite* tool, engine::Vec2 probe,
                     std::optional<float> probeScale, StepHint idle, StepHint held);
    StepRow& tapRow(int step, const char* text, engine::Sprite* tapped);
    void describeBowlSteps();
    void describeSyrupSteps();
    void describeFryingSteps();

    // The bowl steps' own successes.
    void spoonIntoBowl(engine::Sprite* spoon, engine::Sprite* inSpoon, engine::Sprite* inBowl, engine::Vec2 pourAt,
                       int step);
    // The spoon stirs its path twice in 6 s while `result` fades in and
    // what was stirred in fades out; then every sound stops and `done`.
    void stirInto(engine::Sprite* spoon, int z, std::initializer_list<engine::Vec2> path, engine::Sprite* result,
                  std::initializer_list<engine::Sprite*> stirredIn, std::function<void()> done);
    void tipIntoPan(engine::Sprite* inSmallBowl, engine::Sprite* inPan, int step);
    // The burner's flame and knob shown (on) or hidden.
    void showFlame(bool on);
    // The syrup spoon's scoop and pour, and the rule that sends it back.
    void scoopSyrup();
    void pourSyrup();
    void syrupRule();
    void pourOil();
    void fryBalls();
    void ballsIntoSyrup();
    void runClock();

    // Where the drop marker goes for the step now starting.
    void markerAt(engine::Vec2 designPoint);
    void burst(engine::Node* at, float delay);
    void burstAt(engine::Vec2 scenePoint, float delay);
};
