#pragma once
// Puri, dish 5 of the food menu: two spoonfuls of flour and a jug of water
// into the mixer, the lid, the mixer run, the dough onto the dish and into
// five balls; five times a ball on the board, rolled flat and put in the
// bowl; oil in the pan, the stove on, the five puris into the oil and the
// ladle carrying them fried to the dish. 27 spoken, hinted steps on the
// cooking kit; the level-complete popup ends it.

#include <array>
#include <string>
#include <vector>

#include "activities/cooking/CookingKit.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class PuriMaking : public ActivityScene {
public:
    static constexpr int kBalls = 5;

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "PuriMaking";
        o.backgroundPicture = "PuriMaking_Bg.png";
        o.particleZ = 99;
        o.hintZ = 99;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.usedToolsByOpacity = false;
        o.timerIsProbe = true;
        o.voiceReadsTextWhenSpoken = true;
        return o;
    }

    PuriMaking() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PuriMaking>(); }

    // The stage, in creation order.
    std::array<engine::Sprite*, 2> jarFlour{};
    engine::Sprite* jarWater = nullptr;
    engine::Sprite* mixingSprite = nullptr;
    std::array<engine::Sprite*, 2> jarDough{};
    engine::Sprite* mixerBase = nullptr;
    engine::Sprite* mixerJar = nullptr;
    engine::Sprite* mixerLid = nullptr;
    engine::Sprite* mixerKnob = nullptr;
    engine::Sprite* flourBowl = nullptr;
    engine::Sprite* flourSpoon = nullptr;
    engine::Sprite* spoonFlour = nullptr;
    engine::Sprite* fallingFlour = nullptr;
    engine::Sprite* jug = nullptr;
    engine::Sprite* dish = nullptr;
    engine::Sprite* dishDough = nullptr;
    std::array<engine::Sprite*, kBalls> doughParts{};
    engine::Sprite* board = nullptr;
    engine::Sprite* boardDough = nullptr;
    engine::Sprite* rolledPuri = nullptr;
    engine::Sprite* rollingPin = nullptr;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    std::array<engine::Sprite*, kBalls> bowlPuris{};
    engine::Sprite* stove = nullptr;
    engine::Sprite* stoveSwitch = nullptr;
    engine::Sprite* panBack = nullptr;
    engine::Sprite* panFront = nullptr;
    std::array<engine::Sprite*, kBalls> panPuris{};
    engine::Sprite* panOil = nullptr;
    engine::Sprite* fryPicture = nullptr;
    engine::Sprite* oilBottle = nullptr;
    engine::Sprite* oilStream = nullptr;
    std::array<engine::Sprite*, kBalls> dishPuris{};
    engine::Sprite* ladle = nullptr;

    // Counters.
    int flourSpoonCount = 0;
    // The ball being worked, 1 to 5.
    int doughPartIndex = 1;
    int puriInPanCount = 0;
    int puriOnPlateCount = 0;

    // The puri column of the kit's values.
    static const kit::KitValues& kitValues();

protected:
    void buildStage() override;
    void describeSteps() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    bool onStepDragBegan(const engine::Vec2& point) override;
    void onStepTouchMoved(const engine::Vec2& point) override;
    void onPicked(int step, const StepTool& tool) override;
    DropTarget targetOfStep(int step, int toolId) override;

private:
    // `side` -1: left of its place, +1: right.
    engine::Sprite* addOffStage(const std::string& file, engine::Vec2 place, float side, int z = 0);
    // Ball, rolling and bowl of one of the five rounds.
    void describeRound(int round);
    kit::MixerNodes mixer() const;
    bool isRollingStep() const;

    void addSpoonful(int spoonful);
    void runMixer();
    void cutDough();
    void roll(const engine::Vec2& delta);
    void puriIntoBowl(int step, engine::Sprite* bowlPuri, int round);
    void slideIntoOil(const StepDrop& drop);
    void ladleMoved(const engine::Vec2& point);
    void serveLadleful();

    // The finger's last point: the rolling pin moves by the difference.
    engine::Vec2 lastTouch_;
    // The ladle filled on this move: it cannot also deliver on it.
    bool scoopedNow_ = false;
};
