#pragma once
// The toe-wash ritual, level 14: water, milk, water again, kumkum, rice and
// flowers on the mother's toe, then a close-up where the kumkum takes water
// and the tika, rice and petals go on the toe. Ten drags, each spoken and
// hinted; the level-complete popup ends it.

#include <array>
#include <vector>

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class ToeWashView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "ToeWashView";
        o.backgroundPicture = "ToeWashView_Bg.png";
        o.particleZ = 99;
        o.hintZ = 99;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        return o;
    }

    ToeWashView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<ToeWashView>(); }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // True while the close-up covers the stage (from the step-6 drop on).
    bool isCloseUpOpen() const;

    engine::Sprite* basin = nullptr;
    engine::Sprite* basinWater = nullptr;
    engine::Sprite* legs = nullptr;
    engine::Sprite* toeMilk = nullptr;
    engine::Sprite* toeKumkum = nullptr;
    engine::Sprite* toeRice = nullptr;
    engine::Sprite* tray = nullptr;
    std::array<engine::Sprite*, 3> toeFlowers{};
    engine::Sprite* kalash = nullptr;
    engine::Sprite* kumkumTool = nullptr;
    engine::Sprite* riceTool = nullptr;
    std::array<engine::Sprite*, 3> flowerTools{};
    engine::Sprite* milkBowlBack = nullptr;
    engine::Sprite* milkBowlFront = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* spoonMilk = nullptr;
    engine::Sprite* bowlMilk = nullptr;

    engine::Layer* closeUpLayer = nullptr;
    engine::Sprite* closeUpBackground = nullptr;
    engine::Sprite* closeUpPlate = nullptr;
    std::array<engine::Sprite*, 3> plateItems{};
    std::array<engine::Sprite*, 3> toeMarks{};
    engine::Sprite* plateWater = nullptr;
    engine::Sprite* closeUpKalash = nullptr;
    engine::Sprite* dragProxy = nullptr;

protected:
    void fillInstructionTexts() override;
    void buildStage() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    std::vector<StepTool> toolsOfStep(int step) override;
    DropTarget targetOfStep(int step, int toolId) override;
    bool onDropSucceeded(int step, int toolId) override;
    void bringToolsIn(int step) override;
    void showStepHint(int step) override;

private:
    // Window units right of its place where a tool waits for its step.
    static constexpr float kOffStage = 800.0f;

    engine::Sprite* addOffStage(const std::string& file, float designX, float designY, int z = 0);
    engine::Vec2 offRight() const;
    void pourWater(engine::Sprite* pot, float designX, float designY, int step);
    void pourMilk();
    void placeOnToe(engine::Sprite* tool, engine::Sprite* placed, int step);
    void placeFlowers(int step);
    void placeMark(engine::Sprite* carrier, int mark, int step);

    // The bowl of step 8 or 9 was touched in this touch: its copy may be picked.
    bool proxyArmed_ = false;
};
