#pragma once
// The baby-shower ceremony, level 13: outside the house (kumkum, water, the
// door, the mother's feet), the walk, the garland room, the temple with its
// offerings and the aarti, and the supda room with its five transfers.

#include <array>

#include "services/ActivityScene.h"

namespace engine {
class Label;
class Layer;
class Sprite;
}  // namespace engine

class BabyShowerRitual : public ActivityScene {
public:
    static constexpr int kGarlands = 3;
    static constexpr int kTempleObjects = 7;
    static constexpr int kSupdaObjects = 4;
    static constexpr int kTransfers = 5;
    static constexpr int kAartiMoves = 150;
    static constexpr int kLastStep = 22;

    static ActivityOptions frameOptions();

    BabyShowerRitual() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene();

    // Shows the temple thumbnails of `thumbPage`.
    void showMainThumb();
    void hideHint();

    // Outside the house.
    engine::Sprite* outsideBackground = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* characterLeg = nullptr;
    engine::Sprite* door = nullptr;
    engine::Sprite* kumkumPlate = nullptr;
    engine::Sprite* kumkumMark = nullptr;
    engine::Sprite* wetKumkum = nullptr;
    engine::Sprite* plateWater = nullptr;
    engine::Sprite* kumkumBag = nullptr;
    engine::Sprite* kalash = nullptr;
    engine::Sprite* cloth = nullptr;
    engine::Sprite* footPrint = nullptr;
    // The walk.
    engine::Layer* walkLayer = nullptr;
    engine::Sprite* walkBackground = nullptr;
    engine::Sprite* walkLegs = nullptr;
    // The garland room; index 0 of the numbered members is not used.
    engine::Layer* garlandLayer = nullptr;
    engine::Sprite* garlandCharacter = nullptr;
    engine::Layer* garlandPanel = nullptr;
    std::array<engine::Sprite*, kGarlands + 1> garlandSpots{};
    std::array<engine::Sprite*, kGarlands + 1> garlandFrames{};
    std::array<engine::Sprite*, kGarlands + 1> garlandThumbs{};
    // The temple.
    engine::Layer* templeLayer = nullptr;
    engine::Sprite* photo = nullptr;
    engine::Sprite* templeCharacter = nullptr;
    std::array<engine::Sprite*, kTempleObjects + 1> templeObjects{};
    engine::Layer* templePanel = nullptr;
    std::array<engine::Sprite*, kTempleObjects + 1> templeThumbs{};
    engine::Sprite* dragProxy = nullptr;
    // The supda room.
    engine::Layer* supdaLayer = nullptr;
    engine::Sprite* paalav = nullptr;
    engine::Sprite* supda = nullptr;
    std::array<engine::Sprite*, kSupdaObjects + 1> supdaPlaced{};
    engine::Layer* supdaPanel = nullptr;
    std::array<engine::Sprite*, kSupdaObjects + 1> supdaTools{};
    engine::Sprite* counterButton = nullptr;
    engine::Label* counterLabel = nullptr;
    engine::Sprite* supdaBundle = nullptr;

    int garlandCount = 0;
    int thumbPage = 0;
    int rubCount = 0;
    int pickedSupdaObject = 0;
    int supdaCount = 0;
    int transferCount = 0;

protected:
    void buildStage() override;
    void describeSteps() override;
    // The garland and supda objects picked, by number.
    void onPicked(int step, const StepTool& tool) override;

private:
    void buildOutside();
    void buildWalk();
    void buildGarlandRoom();
    void buildTemple();
    void buildSupdaRoom();
    void startWalk();

    void openDoor();
    void restMother(int step, engine::Vec2 rest);
    void pourKumkum();
    void pourWater();
    void leaveGarlandRoom();
    void offered(int step);
    void endAarti();
    void fillSupda();
    void showCounter();
};
