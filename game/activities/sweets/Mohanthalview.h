#pragma once
// Mohanthal, dish 4 of the food menu: a besan batter whisked and strained
// onto a dish, roasted in ghee on the stove and milk stirred in, poured back
// onto the dish; a sugar syrup coloured red, the besan mixed back in, poured
// onto the tray and spread, dried under the timer clock, cut along twelve
// dotted lines and three pieces served onto the dish. 28 steps on the
// tool-entry driver (its hint 1 s after each entry); touches wait while the
// background holds exactly one action and picks until it holds none, and a
// drag goes on under a popup. Its pictures lie in the "Mohanthal" folder.

#include <array>
#include <map>

#include "activities/cooking/CookingKit.h"
#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class Mohanthalview : public ActivityScene {
public:
    static constexpr int kLastStep = 28;
    static constexpr int kCutStep = 26;
    static constexpr int kServeStep = 27;
    static constexpr int kPieces = 3;
    static constexpr int kLongCuts = 3;
    static constexpr int kCrossCuts = 9;
    static constexpr int kCutPoints = 24;

    // Member points (design units).
    static constexpr engine::Vec2 kSpoonHome{339, 400};
    static constexpr engine::Vec2 kMilkJugHome{1170, 358};
    static constexpr engine::Vec2 kMilkJugPourPos{855, 465};
    static constexpr engine::Vec2 kOilBottleHome{263, 336};
    static constexpr engine::Vec2 kWhiskHome{299, 336};
    static constexpr engine::Vec2 kBowlTiltPos{440, 570};
    static constexpr engine::Vec2 kBatterTiltPos{459, 584};
    static constexpr engine::Vec2 kDishHome{685, 290};
    static constexpr engine::Vec2 kDishPourPos{671, 582};
    static constexpr engine::Vec2 kStainerHome{685, 448};
    static constexpr engine::Vec2 kStoveHome{682, 279};
    static constexpr engine::Vec2 kPanFirstHome{599, 415};
    // Where the pan stands from step 14 on.
    static constexpr engine::Vec2 kPanLaterHome{397, 502};
    static constexpr engine::Vec2 kGheeBowlHome{1100, 283};
    static constexpr engine::Vec2 kGheeSpoonHome{1200, 361};
    static constexpr engine::Vec2 kFoodColourHome{1212, 276};
    static constexpr engine::Vec2 kPanPourPos{0, 660};
    static constexpr engine::Vec2 kTrayHome{236, 299};
    static constexpr engine::Vec2 kTrayMixturePos{240, 313};
    static constexpr engine::Vec2 kPanSpoonHome{990, 338};
    static constexpr engine::Vec2 kSugarPourPos{722, 514};
    static constexpr engine::Vec2 kWaterJugHome{1094, 320};
    static constexpr engine::Vec2 kWaterJugPourPos{767, 536};
    static constexpr engine::Vec2 kFoodColourPourPos{842, 482};
    static constexpr engine::Vec2 kCutterHome{815, 330};
    // Where the spatula waits to serve.
    static constexpr engine::Vec2 kServeHome{280, 401};

    static ActivityOptions frameOptions();

    Mohanthalview() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<Mohanthalview>(); }

    // The sugar's two homes stand 30 plain units right of design points.
    engine::Vec2 sugarBowlHome() const;
    engine::Vec2 sugarSpoonHome() const;
    // Scene points of the dish's place beside the strainer and the tray's
    // marker.
    engine::Vec2 dishAside() const;
    // `cutPoints` k, 1..24.
    engine::Vec2 cutPoint(int k) const { return cutPoints[static_cast<std::size_t>(k - 1)]; }

    // Counters.
    int stirCount = 0;
    int cutCount = 0;

    // The stage, in order of adding.
    engine::Sprite* flourBowl = nullptr;
    engine::Sprite* flourSpoon = nullptr;
    engine::Sprite* mixingBowlBack = nullptr;
    engine::Sprite* mixingBowlFront = nullptr;
    engine::Sprite* flourInBowl = nullptr;
    engine::Sprite* milkInBowl = nullptr;
    engine::Sprite* oilInBowl = nullptr;
    engine::Sprite* oilStream = nullptr;
    engine::Sprite* batterInBowl = nullptr;
    engine::Sprite* milkJug = nullptr;
    engine::Sprite* milkDrop = nullptr;
    engine::Sprite* oilBottle = nullptr;
    engine::Sprite* whisk = nullptr;
    engine::Sprite* dish = nullptr;
    engine::Sprite* dishContent = nullptr;
    engine::Sprite* stainer = nullptr;
    engine::Sprite* stainerContent = nullptr;
    engine::Sprite* gasStove = nullptr;
    // Shown while the stove is on.
    engine::Sprite* stoveSwitch = nullptr;
    engine::Sprite* pan = nullptr;
    engine::Sprite* gheeBowl = nullptr;
    engine::Sprite* gheeSpoon = nullptr;
    engine::Sprite* gheeInPan = nullptr;
    engine::Sprite* panMixture = nullptr;
    engine::Sprite* panSpoon = nullptr;
    engine::Sprite* milkInPan = nullptr;
    engine::Sprite* sugarBowl = nullptr;
    engine::Sprite* sugarSpoon = nullptr;
    engine::Sprite* sugarInSpoon = nullptr;
    engine::Sprite* sugarInPan = nullptr;
    engine::Sprite* waterJug = nullptr;
    engine::Sprite* waterInPan = nullptr;
    engine::Sprite* syrupInPan = nullptr;
    engine::Sprite* foodColourBottle = nullptr;
    engine::Sprite* foodColourDrop = nullptr;
    engine::Sprite* tray = nullptr;
    engine::Sprite* trayMixture = nullptr;
    engine::Sprite* cutter = nullptr;
    std::array<engine::Sprite*, kLongCuts> cutLines{};
    std::array<engine::Sprite*, kCrossCuts> crossCutLines{};
    std::array<engine::Sprite*, kPieces> pieces{};
    engine::Sprite* pieceOnSpoon = nullptr;
    engine::Sprite* wholeMohanthal = nullptr;
    // `clock.layer` is `clockLayer`: closed at scale 0, every touch refused
    // while it is not.
    kit::TimerClock clock;
    std::array<engine::Vec2, kCutPoints> cutPoints{};

protected:
    void buildStage() override;
    void describeSteps() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    DropTarget targetOfStep(int step, int toolId) override;

private:
    static const kit::ClockValues& clockValues();

    void describeBatterSteps();
    void describeRoastingSteps();
    void describeSyrupSteps();
    void describeTraySteps();

    // A drag of `tool` whose probe (or own box) meets the marker.
    StepRow& dragRow(int step, const char* text, engine::Sprite* tool, engine::Vec2 home);
    // A stir of the spatula: its probe 116 above the finger.
    StepRow& stirRow(int step, const char* text, int heldZ);
    // The stove switch, taken only while the stove is in the other state.
    StepRow& switchRow(int step, const char* text, bool turnsOn);

    // The steps' own successes.
    void pourMilk(engine::Sprite* into, engine::Vec2 pourAt, int step);
    void pourDish(const char* sound, float soundAfter, const char* mixturePicture, int step);
    void pourPan(const char* sound, float soundAfter, engine::Vec2 panGoesTo, engine::Vec2 mixtureTo, int step);
    void tiltBowl();
    void strain();
    void pourGhee();
    void switchStove(bool on, int step);
    void colourSyrup();
    void runClock();
    void cut();
    void serve();
    void putPieceBack();

    // One counted move of a stir (steps 4, 10, 12, 17, 21, 24).
    void whiskMove();
    void roastMove();
    void milkStirMove();
    void syrupStirMove();
    void mixStirMove();
    void spreadMove();
    // The spatula's stir done: a burst at `at`, the spatula home (or 2000
    // right of where it is), and next 0.7 s later, the timed sound cut
    // first where `cutsSound`.
    void endPanStir(engine::Node* at, bool toHome, bool cutsSound, int step);
    // The timed sound's flag cleared and its effect stopped; a cut still
    // scheduled comes at its time.
    void stopLoop();

    // The switch steps and whether each turns the stove on.
    std::map<int, bool> switchWays_;

    // A serve's piece, ready when it is at opacity 255 and not yet served.
    engine::Sprite* readyPiece() const;
    void markerAt(engine::Vec2 designPoint);
    void burst(engine::Node* at, float delay);
};
