#pragma once
// Cake making, the first of the three cake scenes of level 7: butter melted
// on the stove, flour sieved, sugar, chocolate syrup and the butter into
// the bowl, the batter ground and poured into the mould, baked in the oven
// view, turned out onto the stand and covered with cream, jelly and gems.
// Seventeen spoken steps on the next-tool driver; the oven's seven sub-steps
// are its rows 51..57 (sub-step k speaks text 50 + k) while the oven view is
// open. The pulsing arrow then opens the pinata cake at once.
//
// Its own rule: a tool let go off target goes home (or stays) but keeps
// the drag, so a later touch anywhere and a move take the same tool again.

#include <functional>

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Layer;
class ProgressTimer;
class Sprite;
}  // namespace engine

class CakeMakingView : public ActivityScene {
public:
    // The oven's sub-step k is row kOvenRows + k.
    static constexpr int kOvenRows = 50;
    static constexpr int kOvenSubSteps = 7;
    static constexpr int kLastStep = 17;

    static ActivityOptions frameOptions();

    CakeMakingView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<CakeMakingView>(); }

    // The oven view is open only at scale exactly 1: while it opens or
    // closes the main step rules.
    bool isOvenOpen() const;
    // Shows the next arrow: the cake is done.
    void Func_ShowNextbtn();

    int stainerTapCount = 0;
    // The oven sub-step 1..7 (0 until the oven opened; 7 once it closed).
    int ovenStep = 0;

    // The stage, in creation order.
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* stove = nullptr;
    engine::Sprite* stoveKnob = nullptr;
    engine::Sprite* stoveFlame = nullptr;
    engine::Sprite* pan = nullptr;
    engine::Sprite* meltedButterInPan = nullptr;
    engine::Sprite* butterPlate = nullptr;
    engine::Sprite* butterPiece = nullptr;
    engine::Sprite* butterBowlBack = nullptr;
    engine::Sprite* meltedButterInBowl = nullptr;
    engine::Sprite* butterDrip = nullptr;
    engine::Sprite* butterBowlFront = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* flourBag = nullptr;
    engine::Sprite* flourSpoon = nullptr;
    engine::Sprite* flourInSpoon = nullptr;
    engine::Sprite* mixingBowl = nullptr;
    engine::Sprite* flourInBowl = nullptr;
    engine::Sprite* stainer = nullptr;
    engine::Sprite* flourInStainer = nullptr;
    engine::Sprite* sugarPack = nullptr;
    engine::Sprite* sugarSpoon = nullptr;
    engine::Sprite* sugarInSpoon = nullptr;
    engine::Sprite* sugarInBowl = nullptr;
    engine::Sprite* chocolateBowlBack = nullptr;
    engine::Sprite* chocolateSyrup = nullptr;
    engine::Sprite* chocolateBowlFront = nullptr;
    engine::Sprite* grinder = nullptr;
    engine::Sprite* batterInBowl = nullptr;
    engine::Sprite* mould = nullptr;
    engine::Sprite* batterInMould = nullptr;
    engine::Sprite* batterDrip = nullptr;
    engine::Sprite* bakedMould = nullptr;
    engine::Sprite* cakeStand = nullptr;
    engine::Sprite* bakedCake = nullptr;
    engine::Sprite* creamBowl = nullptr;
    engine::Sprite* pinkCream = nullptr;
    engine::Sprite* jellyBowl = nullptr;
    engine::Sprite* jellyInBowl = nullptr;
    engine::Sprite* knife = nullptr;
    engine::Sprite* creamOnCake = nullptr;
    engine::Sprite* jellyOnCake = nullptr;
    engine::Sprite* gemsBowl = nullptr;
    engine::Sprite* gems = nullptr;
    engine::Sprite* gemsBowlFront = nullptr;
    engine::Sprite* gemsOnCake = nullptr;
    engine::Layer* ovenLayer = nullptr;
    engine::Sprite* ovenBackground = nullptr;
    engine::Sprite* ovenDoor = nullptr;
    engine::Sprite* ovenMould = nullptr;
    engine::Sprite* ovenDoorFlap = nullptr;
    engine::Sprite* ovenRedLight = nullptr;

protected:
    void beforeFrameInit() override;
    void addOwnOverlays() override;
    void buildStage() override;
    void describeSteps() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onDragged(int step, const engine::Vec2& point) override;
    void showStepHint(int step) override;

private:
    void buildOven();
    // The seventeen main steps (butter 1-4, batter 5-12, baking and
    // covering 13-17) and the oven's rows.
    void describeButterSteps();
    void describeBatterSteps();
    void describeFinishingSteps();
    void describeOvenSteps();

    // Step 5's flour bag, spoon, bowl and sieve, 0.9 s into the step.
    void func_FlourToolEntry();
    // Step 6: the sieve shaken twice, its bar to 50 % and to 100 %.
    bool tapSieve(const engine::Vec2& point);
    // Oven sub-step 1: a tap anywhere in the oven's rectangle.
    bool tapOven(const engine::Vec2& point);
    // Steps 15 and 16: a counted move of the knife over the cake.
    void spread(engine::Sprite* layer);
    void endSpread(engine::Sprite* layer, engine::Sprite* bowl, engine::Sprite* inBowl);
    void openOven();
    void closeOven();
    // Oven sub-step k is done: the next one comes after the row's delay.
    void ovenDone(int k);

    // `fn` after `seconds` on the layer (a timeline of the step's own).
    void later(float seconds, std::function<void()> fn);
    void putMarker(float x, float y);
    void burst(engine::Vec2 at, float delay);
};
