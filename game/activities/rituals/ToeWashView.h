#pragma once
// The toe-wash ritual, level 14: water, milk, water again, kumkum, rice and
// flowers on the mother's toe, then a close-up where the kumkum takes water
// and the tika, rice and petals go on the toe. Ten drags, each spoken and
// hinted; the level-complete popup ends it.

#include <array>
#include <string>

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
    void buildStage() override;
    void describeSteps() override;

private:
    // Window units right of its place where a tool waits for its step.
    static constexpr float kOffStage = 800.0f;

    engine::Sprite* addOffStage(const std::string& file, float designX, float designY, int z = 0);
    engine::Vec2 offRight() const;
    void pourWater(engine::Sprite* pot, float designX, float designY, int step);
    void pourMilk();
    void placeFlowers(int step);
    void trayLeaves();
};
