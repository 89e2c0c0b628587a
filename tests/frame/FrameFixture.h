/*
 * Builds a small playable scene with two drag steps and the game world that runs it, so a test can
 * move a finger and read back what the frame did. The options travel from the world's constructor
 * through a shared static into the activity's constructor, so they have to be in place before the
 * activity is made. The running frame then asks the overrides for tools, targets and drop rules,
 * and reports drops, misses and hints to others that log them in public members.
 */
#pragma once
// A small activity on the shared frame for the frame's tests: two steps, a
// red tool for a red target and a blue tool for a blue target. Each test
// picks the frame's options before the scene is made.

#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"
#include "services/Hint.h"
#include "support/GameWorld.h"

namespace frame_test {

// Red lies on the row y 200 and blue on y 500, each tool 700 units left of its target. kNowhere is
// off both rows, so a release there is a miss.
constexpr engine::Vec2 kRedHome{200, 200};
constexpr engine::Vec2 kBlueHome{200, 500};
constexpr engine::Vec2 kRedTarget{900, 200};
constexpr engine::Vec2 kBlueTarget{900, 500};
constexpr engine::Vec2 kNowhere{550, 650};

class FixtureActivity : public ActivityScene {
public:
    // What the next made fixture runs with.
    static ActivityOptions& nextOptions() {
        // Shared by all fixtures and kept between tests; each FrameWorld overwrites it, so no
        // options leak from one world into the next.
        static ActivityOptions options;
        return options;
    }
    static ActivityOptions toolEntryOptions() {
        ActivityOptions o;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        // A drop is tested while the finger moves, so step 1 can succeed without a release.
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        return o;
    }

    FixtureActivity() : ActivityScene(nextOptions()) {}

    // How the red tool is dropped.
    bool redUsesProbe = false;
    engine::Vec2 redProbeOffset{400, 0};
    bool redTargetIsRect = false;
    // Unlike step 1, the blue step by default tests its drop when the finger lifts.
    ActivityOptions::DropTest step2Test = ActivityOptions::DropTest::TouchEnded;

    engine::Sprite* redTool = nullptr;
    engine::Sprite* blueTool = nullptr;
    engine::Sprite* redTarget = nullptr;
    engine::Sprite* blueTarget = nullptr;

    int entries = 0;
    std::vector<int> hintedSteps;
    std::vector<int> droppedSteps;
    std::vector<int> missedSteps;
    int nextToolCalls = 0;

    using ActivityScene::finishLevel;
    using ActivityScene::holdGate;

protected:
    void fillInstructionTexts() override {
        instructionTexts[1] = "drag the red";
        instructionTexts[2] = "drag the blue";
    }
    void buildStage() override {
        redTarget = addSprite("red_target.png", kRedTarget.x, kRedTarget.y);
        blueTarget = addSprite("blue_target.png", kBlueTarget.x, kBlueTarget.y);
        redTool = addSprite("red_tool.png", kRedHome.x, kRedHome.y, 1);
        blueTool = addSprite("blue_tool.png", kBlueHome.x, kBlueHome.y, 1);
    }
    std::vector<StepTool> toolsOfStep(int step) override {
        if (step == 1) {
            // Built afresh on each call, so a changed probe flag or offset counts from the next
            // time the frame asks.
            StepTool red{1, redTool, {}, redUsesProbe, redProbeOffset, std::nullopt, {}};
            return {red};
        }
        if (step == 2) {
            return {StepTool{2, blueTool, {}, false, {}, std::nullopt, {}}};
        }
        return {};
    }
    DropTarget targetOfStep(int step, int toolId) override {
        (void)toolId;
        if (step == 1) {
            // The red target's own box, as a design rectangle.
            return redTargetIsRect ? DropTarget::rect(868, 168, 64, 64) : DropTarget::box(redTarget);
        }
        // Steps past 2 get an empty target, to match their empty tool list.
        return step == 2 ? DropTarget::box(blueTarget) : DropTarget{};
    }
    ActivityOptions::DropTest dropTestOfStep(int step) override {
        return step == 2 ? step2Test : ActivityOptions::DropTest::TouchMoved;
    }
    bool onDropSucceeded(int step, int toolId) override {
        droppedSteps.push_back(step);
        // The base's answer is passed on, so logging does not change how the frame goes on.
        return ActivityScene::onDropSucceeded(step, toolId);
    }
    void bringToolsIn(int step) override {
        (void)step;
        ++entries;
    }
    void showStepHint(int step) override {
        hintedSteps.push_back(step);
        // Only steps 1 and 2 have a tool to point at, but later steps are still logged above.
        if (hintLayer != nullptr && step <= 2) {
            engine::Node* tool = step == 1 ? redTool : blueTool;
            engine::Node* target = step == 1 ? redTarget : blueTarget;
            hintLayer->OneWayHint(0.5f, tool->getPosition(), target->getPosition());
        }
    }
    float hintDelayOfStep(int step) override {
        (void)step;
        // Counts how often the frame asks for this delay.
        ++nextToolCalls;
        return 0.4f;
    }
    void onMiss(int step, int toolId) override {
        (void)toolId;
        missedSteps.push_back(step);
    }
};

// The game world with the fixture running on an unlocked level.
class FrameWorld : public testing_support::GameWorld {
public:
    explicit FrameWorld(const ActivityOptions& options = FixtureActivity::toolEntryOptions(), bool run = true) {
        // The level and its unlock flag are globals, set before any scene is made.
        whichLevel = 14;
        isVideo[14] = true;
        FixtureActivity::nextOptions() = options;
        if (run) {
            start();
        }
    }
    void start() {
        engine::Scene* scene = engine::Scene::create();
        // Null until this runs, so a world made with `run` false has no `activity` to use before
        // start().
        activity = engine::makeAutoreleased<FixtureActivity>();
        scene->addChild(activity);
        runScene(scene);
    }

    std::size_t effects(const std::string& file) const {
        std::size_t n = 0;
        for (const std::string& f : audio().effectFiles()) {
            n += f == file ? 1 : 0;
        }
        return n;
    }
    std::size_t audioCalls(engine::AudioCall::Kind kind) const { return audio().calls(kind).size(); }
    std::vector<std::string> screenNames() const {
        std::vector<std::string> names;
        for (const HostCall& call : hostCalls()) {
            if (call.first == "storeScreenName") {
                names.push_back(call.second);
            }
        }
        return names;
    }
    // Picks the tool at `from` and moves it in a few steps to `to`, leaving
    // the finger down.
    void dragWithoutLift(engine::Vec2 from, engine::Vec2 to, int id = 0) {
        touchDown(from, id);
        // The touch down gets a frame of its own, so the tool is picked before the first move.
        step();
        for (int i = 1; i <= 4; ++i) {
            // Quarter steps, one per frame: from kRedHome to kRedTarget x goes 375, 550, 725, 900.
            // The last one lands exactly on `to`.
            touchMove(from + (to - from) * (static_cast<float>(i) / 4.0f), id);
            step();
        }
    }

    FixtureActivity* activity = nullptr;
};

}  // namespace frame_test
