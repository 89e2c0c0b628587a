#pragma once
// Mehndi, level 6: a design chosen from the right panel and drawn on the
// hand with a cone, lemon water made in a popup (three squeezes, sugar
// stirred in by the spoon, the cotton dipped), the water dabbed on, the
// paste washed off under the shower and the drops wiped with the towel.
// Nine spoken steps on the hint driver; three mode buttons on the left say
// what comes next. The level-complete popup ends it.
//
// The scene routes a touch by the popup first (open only at scale exactly
// 1), then by `lemonWaterStep` inside it, else by the mode and design
// buttons and the tools on the stage, whatever the step; a move follows the
// tool held; a release sends it back.

#include <array>

#include "services/ActivityScene.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class MehndiDecorationView : public ActivityScene, public PictureScene {
public:
    static constexpr int kDesigns = 9;
    static constexpr int kDrops = 17;

    // The tools, as `pickedTool` names them.
    enum Tool { None = 0, Cotton = 1, Shower = 2, Towel = 3, Cone = 4, Spoon = 5, PopupCotton = 6 };

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "MehndiDecorationView";
        o.backgroundPicture = "MehndiDecorationView_Bg.png";
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.particleZ = 99;
        o.hintZ = 99;
        o.driver = ActivityOptions::Driver::HintOnly;
        o.stepAtInit = 0;
        o.busyGate = ActivityOptions::BusyGate::PerPick;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.timerIsProbe = true;
        o.voiceReadsTextWhenSpoken = true;
        o.pickHides = ActivityOptions::PickHides::Hand;
        // A release sends the tool back and shows no hint again.
        o.missHidesHints = false;
        o.missHint = ActivityOptions::MissHint::Never;
        return o;
    }

    MehndiDecorationView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<MehndiDecorationView>(); }

    // The whole scene but the settings panel; nothing starts it.
    PhotoSave::Picture picture() override;

    // The popup counts as open at scale exactly 1.
    bool isPopupOpen() const;

    // 0 none, 1 choose design, 2 draw, 3 lemon water.
    int mehndiMode = 0;
    // 0 squeeze, 1 sugar and spoon, 2 cotton, 3 done.
    int lemonWaterStep = 0;
    int lemonTapCount = 0;
    int wipedDropCount = 0;

    // Main stage.
    engine::Sprite* waterBowl = nullptr;
    engine::Sprite* mehndiWater = nullptr;
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* pasteLayer = nullptr;
    engine::Sprite* stainLayer = nullptr;
    engine::Sprite* dabProgress = nullptr;
    std::array<engine::Sprite*, kDrops> waterDrops{};
    engine::Sprite* coneTool = nullptr;
    engine::Sprite* cottonTool = nullptr;
    engine::Sprite* showerTool = nullptr;
    engine::Sprite* showerWater = nullptr;
    engine::Sprite* towelTool = nullptr;
    // Left panel.
    engine::Layer* modePanel = nullptr;
    engine::Sprite* modePanelBack = nullptr;
    std::array<engine::Sprite*, 3> modeButtons{};
    std::array<engine::Sprite*, 3> modeIcons{};
    // Right panel.
    engine::Layer* designPanel = nullptr;
    engine::Sprite* designPanelBack = nullptr;
    std::array<engine::Sprite*, kDesigns> designButtons{};
    std::array<engine::Sprite*, kDesigns> designIcons{};
    // The lemon-water popup.
    engine::Layer* lemonWaterPopup = nullptr;
    engine::Sprite* popupShade = nullptr;
    engine::Sprite* lemonPopupBoard = nullptr;
    engine::Label* popupTitle = nullptr;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::Sprite* lemonWater = nullptr;
    engine::Sprite* lemonSprite = nullptr;
    engine::Sprite* lemonDrop = nullptr;
    engine::Sprite* bowlSugar = nullptr;
    engine::Sprite* spoonTool = nullptr;
    engine::Sprite* sugarPour = nullptr;
    engine::Sprite* popupCotton = nullptr;
    // The spoon's stirring round, in scene points.
    std::array<engine::Vec2, 4> stirPath{};

protected:
    void buildStage() override;
    void describeSteps() override;
    // Raised from 0 to 1, then the first hint.
    void startFirstStep() override;
    // The popup's tool by `lemonWaterStep`; else the stage's three, and the
    // cone while drawing.
    std::vector<StepTool> toolsOfStep(int step) override;
    // The lemon, the mode buttons and the design buttons.
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onPicked(int step, const StepTool& tool) override;
    // What the held tool does on each move.
    void onDragged(int step, const engine::Vec2& point) override;
    void onMiss(int step, int toolId) override;

private:
    const StepTool& toolOf(int step) const;
    void pressModeButton(const engine::Vec2& point);
    void pressDesignButton(const engine::Vec2& point);
    void openDesigns();
    void applyDesign(int design);
    void startDrawing();
    void openPopup();
    void squeeze();
    void stir();
    void dipCotton();

    void draw();
    void dab();
    void washOff();
    void wipe();
    // Off to the right, in 1 s after a 1 s wait.
    void leave(engine::Node* tool);
};
