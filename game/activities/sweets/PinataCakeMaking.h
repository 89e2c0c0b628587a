#pragma once
// The pinata cake, the second cake scene of level 7: a shape chosen in a
// popup, then twelve spoken steps on the next-tool driver: chocolate spread
// into the shape, frozen with the freezer's clock running, the shell turned
// out over a cake on its stand, cream, candles and a tag; step 13 shows the
// arrow that opens the cake decoration at once. The chosen shape goes on in
// `var_Pintacaketype`.

#include <array>

#include "activities/cooking/CookingKit.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class PinataCakeMaking : public ActivityScene {
public:
    static constexpr int kShapes = 4;
    static constexpr int kLastStep = 13;

    static ActivityOptions frameOptions();

    PinataCakeMaking() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PinataCakeMaking>(); }

    // While the shape popup is open (scale exactly 1) touches go to it alone.
    bool isShapePopupOpen() const;

    // The shape chosen in the popup, 1..4; 0 until then.
    int shapeIndex = 0;

    // The stage, in creation order (index 0 of the numbered arrays unused).
    engine::Sprite* nextArrow = nullptr;
    engine::Layer* shapePopupLayer = nullptr;
    engine::Sprite* shapePopup = nullptr;
    std::array<engine::Sprite*, kShapes + 1> shapeButtons{};
    engine::Sprite* pinataMould = nullptr;
    engine::Sprite* pinataShape = nullptr;
    std::array<engine::Sprite*, 5> chocolateLayers{};
    engine::Sprite* syrupBowl = nullptr;
    engine::Sprite* syrupInBowl = nullptr;
    engine::Sprite* syrupBowlFront = nullptr;
    engine::Sprite* syrupSpoon = nullptr;
    engine::Sprite* syrupInSpoon = nullptr;
    std::array<engine::Sprite*, 4> freezerParts{};
    engine::Sprite* shellInMould = nullptr;
    engine::Sprite* cakeStand = nullptr;
    engine::Sprite* pinataInsideBox = nullptr;
    engine::Sprite* momTag = nullptr;
    engine::Sprite* pinataShell = nullptr;
    std::array<engine::Sprite*, 3> creamDots{};
    engine::Sprite* candles = nullptr;
    engine::Sprite* creamCone = nullptr;
    // The freezer's clock (`clockLayer` and its face and hands).
    kit::TimerClock clock;

protected:
    void addOwnOverlays() override;
    void buildStage() override;
    void describeSteps() override;
    void afterFrameInit() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onDragged(int step, const engine::Vec2& point) override;
    void showStepHint(int step) override;

private:
    void describeMouldSteps();
    void describeCakeSteps();

    // The last tapped shape wins: each choice's callback reads `shapeIndex`
    // when it runs.
    bool tapShape(const engine::Vec2& point);
    void shapeChosen();
    // Step 1: a counted move of the spoon over the shape.
    void spreadChocolate();
    // Step 10: a counted move of the cone over the two dots.
    void spreadCream();
    // Freezer door: open (part 2 shown) or closed (part 3 shown).
    void setFreezerOpen(bool open);
    void putMarker(float x, float y);
    void burst(engine::Vec2 at, float delay);
    void later(float seconds, std::function<void()> fn);
};
