#pragma once
// Panchmasi rakhi making, level 1's first scene: after an intro popup, 13
// steps fill a cloth with five things, fold it into a potli, stitch, glue and
// bind it, turn it over and decorate it. Each step is spoken once, named on
// the title board and hinted; tools are dropped on release. The tying scene
// follows.

#include <array>
#include <string>
#include <vector>

#include "activities/rituals/RakhiOptions.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class PanchmasiView : public ActivityScene {
public:
    static constexpr int kTools = 13;
    static constexpr int kLastStep = 13;
    // The ids of the two loose diamond pieces of step 11 in its row; picked,
    // they count as tool 11.
    static constexpr int kPieceTool1 = 111;
    static constexpr int kPieceTool2 = 112;

    static ActivityOptions frameOptions() {
        // Its own start: the intro popup waits for the child.
        ActivityOptions o = rakhiOptions("PanchmasiView", "PanchmasiView_Bg.png");
        o.panelButtonsShown = PanelSkip;
        o.driver = ActivityOptions::Driver::HintOnly;
        o.busyGate = ActivityOptions::BusyGate::PerPick;
        o.dropTest = ActivityOptions::DropTest::TouchEnded;
        // The voice waits on the background: picks wait for it.
        o.voiceOn = ActivityOptions::VoiceOn::Background;
        o.missReturnTime = 0.2f;
        o.missHintDelay = 0.2f;
        o.missStopsTimedSound = false;
        return o;
    }

    PanchmasiView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView>(); }

    void putSnd();

    engine::Sprite* dish = nullptr;
    engine::Sprite* titleBoard = nullptr;
    engine::Label* itemNameLabel = nullptr;
    std::array<engine::Sprite*, 4> bowls{};
    std::array<engine::Sprite*, 5> dishItems{};
    engine::Sprite* rakhiBack = nullptr;
    std::array<engine::Sprite*, 4> potliFrames{};
    engine::Sprite* stitchMark = nullptr;
    engine::Sprite* potliGlue = nullptr;
    engine::Sprite* rakhiFront = nullptr;
    engine::Layer* flipLayer = nullptr;
    engine::Sprite* flipShade = nullptr;
    engine::Sprite* rotationIcon = nullptr;
    engine::Sprite* seaShell = nullptr;
    engine::Sprite* decorGlue = nullptr;
    std::array<engine::Sprite*, 3> placedDiamonds{};
    std::array<engine::Sprite*, 2> redStones{};
    std::array<engine::Sprite*, 4> whiteStones{};
    // Index = tool number; 0 unused.
    std::array<engine::Sprite*, kTools + 1> tools{};
    std::array<engine::Sprite*, 2> diamondPieces{};
    engine::Layer* introLayer = nullptr;
    engine::Sprite* introBackdrop = nullptr;
    engine::Sprite* introCard = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* introTextLabel = nullptr;
    engine::Sprite* closeButton = nullptr;

    int tapCount = 0;
    int diamondsPlaced = 0;
    // 1, 2: `diamondPieces` 1, 2; 3: tool 11.
    int selectedPiece = 0;
    std::array<std::string, kTextCount> itemNames;
    std::string introText;

protected:
    void fillInstructionTexts() override;
    void buildStage() override;
    void describeSteps() override;
    void startFirstStep() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onPicked(int step, const StepTool& tool) override;
    // The board names the step with its first hint.
    void onStepAnnounced(int step) override;

private:
    void buildIntro();
    bool tapIntroClose(const engine::Vec2& point);
    void tapTurnOver(const engine::Vec2& point);
    void tapPotli(const engine::Vec2& point);
    void speak(const std::string& text);
    std::string bowlPicture(int tool) const;
    StepHint diamondHint() const;
    void runStitch();
    void runGlue(float seconds, engine::Sprite* glue, const std::vector<engine::Vec2>& path, float stepTime,
                 float offX);
    void finishMaking();
};
