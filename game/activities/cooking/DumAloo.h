#pragma once
// Dum aloo, dish 2 of the food menu: the gravy of the handi dishes (steps 1
// to 22), then ten potatoes boiled in a pressure cooker under a ten-second
// clock, peeled on a board, spiced, salted and stirred in a bowl, shallow
// fried, cooked with the gravy, whole spices and salt, and served into the
// white bowl with a garnish. 44 spoken, hinted steps; the level-complete
// popup ends it.

#include <array>

#include "activities/cooking/HandiDish.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class DumAloo : public HandiDish {
public:
    static constexpr int kPotatoes = 10;
    static constexpr int kLastStep = 44;

    static GravyDifferences gravyDifferences() {
        GravyDifferences d;
        d.screenName = "DumAloo";
        d.hintAfterEntry = 1.0f;
        d.sideBowlBackZ = 5;
        d.jugZ = 1;
        return d;
    }

    DumAloo() : HandiDish(gravyDifferences()) {}
    static engine::Scene* createScene() { return createSceneWith<DumAloo>(); }

    // Both timed sounds: the clock's second one is the boiling pot.
    void resetSnd() override;
    // The boiling clock of step 26, once it has opened: the potatoes in the
    // cooker are boiled.
    void clockAnim();

    // The dish's own pieces, in creation order among the gravy's.
    engine::Sprite* napkin = nullptr;
    engine::Sprite* fryPotatoes = nullptr;
    std::array<engine::Sprite*, kSpices> panSpreads{};
    engine::Sprite* panSalt = nullptr;
    engine::Sprite* panDumAloo = nullptr;
    std::array<engine::Sprite*, kPotatoes> rawPotatoes{};
    engine::Sprite* bowlDumAloo = nullptr;
    std::array<engine::Sprite*, kSpices> potatoSpiceBowls{};
    std::array<engine::Sprite*, kSpices> gravySpiceBowls{};
    std::array<engine::Sprite*, kSpices> panSpiceHeaps{};
    std::array<engine::Sprite*, 3> garnish{};
    engine::Sprite* cookerBack = nullptr;
    engine::Sprite* cookerFront = nullptr;
    std::array<engine::Sprite*, kPotatoes> cookerPotatoes{};
    engine::Sprite* cookerBoiled = nullptr;
    engine::Sprite* bowlBoiled = nullptr;
    engine::Sprite* cookerWater = nullptr;
    engine::Sprite* cookerCover = nullptr;
    engine::Sprite* fallingPotato = nullptr;
    engine::Sprite* woodenBoard = nullptr;
    std::array<engine::Sprite*, kPotatoes> boardPotatoes{};
    std::array<engine::Sprite*, kPotatoes> peels{};
    engine::Sprite* knife = nullptr;
    engine::Sprite* bowlPotatoes = nullptr;
    std::array<engine::Sprite*, kSpices> potatoHeaps{};
    std::array<engine::Sprite*, kSpices> bowlSpreads{};
    engine::Sprite* bowlSalt = nullptr;
    engine::Sprite* boardGroup = nullptr;
    engine::Sprite* smallSpoon = nullptr;
    kit::TimerClock clock;

    // The effect id of the boiling pot (the clock's first is `loopSoundId`).
    unsigned boilingSoundId = 0;
    // Step 33: the spice picked (1 to 4) and the spices put on the potatoes;
    // step 41 the same for the pan.
    int potatoSpiceIndex = 0;
    int potatoSpiceCount = 0;
    int panSpiceIndex = 0;
    int spiceCount = 0;
    // Step 31: potatoes peeled (0 to 10) and the number of the last one.
    int peelCount = 0;
    int lastPeeledIndex = 0;

protected:
    void buildStage() override;
    void describeSteps() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onPicked(int step, const StepTool& tool) override;
    void onDragged(int step, const engine::Vec2& point) override;

private:
    void describeCooker();
    void describePotatoes();
    void describeSabji();
    // Whether the step's tool may be picked now (opacity, visibility or a
    // move of its own).
    bool pickAllowed(int step) const;
    void potatoesIntoCooker();
    void peelMoved();
    void peel(int k);
    void wobble();
    // The lowest-numbered board potato still unpeeled, or nullptr.
    engine::Sprite* nextUnpeeled() const;
};
