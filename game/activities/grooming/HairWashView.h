#pragma once
// Hair wash, level 10: the hair brushed open, the apron on, two washes
// (wet, shampoo, spread the foam, rinse, conditioner, rinse, towel), a comb
// and two blow-dries, the front pieces combed, the apron tapped away and a
// last comb. 22 spoken, hinted steps, nearly all of them counted on every
// move of a tool over the hair; the level-complete popup ends it.

#include <array>
#include <span>

#include "activities/grooming/GroomingScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class HairWashView : public GroomingScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "HairWashView";
        o.backgroundPicture = "HairWashView_Bg.png";
        o.particleZ = 99;
        o.hintZ = 99;
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.timerIsProbe = true;
        o.voiceReadsTextWhenSpoken = true;
        o.pickHides = ActivityOptions::PickHides::Hand;
        // A release hides the hand alone (the arrows on open spots stay) and
        // lets the working sound run out.
        o.missHidesHints = false;
        o.missStopsTimedSound = false;
        return o;
    }

    HairWashView() : GroomingScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<HairWashView>(); }

    // Counters.
    int openedPieceCount = 0;
    int dropCountA = 0;
    int shampooCountA = 0;
    int foamCountA = 0;
    int conditionerCountA = 0;
    int dropCountB = 0;
    int shampooCountB = 0;
    int foamCountB = 0;
    int conditionerCountB = 0;
    int combMoveCount = 0;
    int dryMoveCount1 = 0;
    int closedPieceCount = 0;
    int dryMoveCount2 = 0;

    // The woman and her hair.
    engine::Sprite* characterSprite = nullptr;
    std::array<engine::Sprite*, 2> hairPieces{};
    engine::Sprite* backHair = nullptr;
    std::array<engine::Sprite*, 2> sinkSprites{};
    engine::Sprite* apronWorn = nullptr;
    // First wash pass.
    engine::Sprite* wetLayerA = nullptr;
    std::array<engine::Sprite*, 10> dropsA{};
    std::array<engine::Sprite*, 4> shampooSpotsA{};
    std::array<engine::Sprite*, 25> foamA{};
    std::array<engine::Sprite*, 5> conditionerSpotsA{};
    engine::Sprite* conditionerSpreadA = nullptr;
    engine::Sprite* wetHair = nullptr;
    // Second wash pass.
    engine::Sprite* wetLayerB = nullptr;
    std::array<engine::Sprite*, 15> dropsB{};
    std::array<engine::Sprite*, 7> shampooSpotsB{};
    std::array<engine::Sprite*, 35> foamB{};
    std::array<engine::Sprite*, 8> conditionerSpotsB{};
    engine::Sprite* conditionerSpreadB = nullptr;
    // Tools (the shower and its water are the kit's).
    engine::Sprite* hairBrushTool = nullptr;
    engine::Sprite* apronTool = nullptr;
    engine::Sprite* shampooBottle = nullptr;
    engine::Sprite* conditionerBottle = nullptr;
    engine::Sprite* towelTool = nullptr;
    engine::Sprite* dryerTool = nullptr;
    engine::Sprite* combTool = nullptr;

    // One wash pass: its sprites, its counters and what differs between
    // the two (the first pass is steps 3 to 9, the second 10 to 16).
    struct WashPass {
        int firstStep = 0;
        engine::Sprite* wetLayer = nullptr;
        std::span<engine::Sprite* const> drops;
        std::span<engine::Sprite* const> shampooSpots;
        std::span<engine::Sprite* const> foam;
        std::span<engine::Sprite* const> conditionerSpots;
        engine::Sprite* conditionerSpread = nullptr;
        int* dropCount = nullptr;
        int* shampooCount = nullptr;
        int* foamCount = nullptr;
        int* conditionerCount = nullptr;
        // A wetted drop raises the wet layer to the integer part of
        // (opacity + `wetRise`).
        float wetRise = 0.0f;
        // A wash clears a patch found at or below this, else lowers it by
        // `washFall`.
        int washClearAt = 5;
        int washFall = 5;
        // The rub also lowers the drops; the towel's end swaps the hair.
        bool rubLowersDrops = false;
        bool towelSwapsHair = false;
        // Design y of the spreading hint's line.
        float spreadHintY = 690.0f;
    };
    WashPass firstPass();
    WashPass secondPass();

protected:
    void buildStage() override;
    void describeSteps() override;
    void onMiss(int step, int toolId) override;

private:
    // A tool built at its home plus 1000 window units to the right.
    engine::Sprite* addTool(const char* file, float homeX, float homeY);
    void describePass(const WashPass& pass);

    void brushHair();
    void wet(const WashPass& pass);
    void pour(std::span<engine::Sprite* const> spots, int& count, engine::Sprite* bottle, engine::Vec2 besideSpot,
              engine::Vec2 besideLast, bool conditioner);
    void spread(const WashPass& pass, const engine::Vec2& point);
    void wash(const WashPass& pass);
    void rubConditioner(const WashPass& pass, const engine::Vec2& point);
    void rinse(const WashPass& pass);
    void dry(const WashPass& pass);
    void combPieces();
    void combBackHair();
    // The shower and towel steps' end.
    void showerDone(engine::Node* tool);
    void swapHair(bool wet);
};
