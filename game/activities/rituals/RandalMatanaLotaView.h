#pragma once
// The Randal Mata na Lota pooja, level 9: fourteen things set out from a
// paged panel, then the match, the diyas, the flowers, the aarti, the water
// around the thali and the coconut.

#include <array>

#include "services/ActivityScene.h"

namespace engine {
class Layer;
class ProgressTimer;
class Sprite;
}  // namespace engine

class RandalMatanaLotaView : public ActivityScene {
public:
    static constexpr int kThumbs = 14;
    static constexpr int kFlames = 10;
    static constexpr int kFlowers = 4;
    static constexpr int kAartiMoves = 150;

    static ActivityOptions frameOptions();

    RandalMatanaLotaView() : ActivityScene(frameOptions()) {}
    static RandalMatanaLotaView* create();
    static engine::Scene* createScene();

    // Lays out the page `thumbPage` of the thumbnail panel.
    void showMainThumb();
    // The end of the aarti.
    void artiCmp();
    void hideHint();

    // Index 0 of the numbered members is not used.
    engine::Layer* itemPanel = nullptr;
    engine::Sprite* panel = nullptr;
    std::array<engine::Sprite*, kThumbs + 1> thumbFrames{};
    std::array<engine::Sprite*, kThumbs + 1> thumbPictures{};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* chairExtra = nullptr;
    std::array<engine::Sprite*, kThumbs + 1> placedItems{};
    engine::ProgressTimer* waterRing = nullptr;
    engine::Sprite* coconut = nullptr;
    engine::Sprite* dragProxy = nullptr;
    std::array<engine::Sprite*, kFlowers + 1> plateFlowers{};
    std::array<engine::Sprite*, kFlowers + 1> flowerSpots{};
    std::array<engine::Sprite*, 4> coconutPieces{};
    std::array<engine::Sprite*, kFlames + 1> diyaFlames{};
    engine::Sprite* thaliIncense = nullptr;
    engine::Sprite* thaliDiya = nullptr;
    engine::Sprite* kalash = nullptr;
    engine::Sprite* waterStream = nullptr;
    engine::Layer* matchLayer = nullptr;
    engine::Sprite* dimmer = nullptr;
    engine::Sprite* matchBox = nullptr;
    engine::Sprite* matchStick = nullptr;
    engine::Sprite* smallMatch = nullptr;

    int thumbPage = 0;
    int litCount = 0;
    int pickedFlower = 0;
    int flowerCount = 0;
    int rubCount = 0;

protected:
    void buildStage() override;
    void describeSteps() override;
    // The page arrows, and the match that answers only once its layer is open.
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onPicked(int step, const StepTool& tool) override;
    // The lit match's flame lights the diyas it passes.
    void onDragged(int step, const engine::Vec2& point) override;

private:
    void buildPanel();
    void buildAltar();
    void buildMatch();

    bool matchOpen() const;
    bool matchClosed() const;
    bool tapArrow(const engine::Vec2& point);

    void strikeMatch();
    void lightFlames();
    void pourWater();
    void breakCoconut();
    void openMatch();
    StepHint flameHint() const;
};
