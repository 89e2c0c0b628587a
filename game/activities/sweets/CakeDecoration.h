#pragma once
// The cake decoration, the third cake scene of level 7: the pinata cake of
// the second part dressed with five kinds of cake parts, four choices each,
// from a left panel of categories and a right panel of thumbnails; once
// every kind is used its own Done takes the panels away, and a tap on the
// stick breaks the pinata open and ends the level with the popup. Nothing
// is spoken; all play is in touch-began.

#include <array>

#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class CakeDecoration : public ActivityScene {
public:
    static constexpr int kParts = 5;
    static constexpr int kItems = 4;
    // The stick that breaks the pinata (part 5).
    static constexpr int kStick = 5;

    static ActivityOptions frameOptions();

    CakeDecoration() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<CakeDecoration>(); }

    // Shows the selected category's four thumbnails.
    void Func_DisplayThumbItems();
    // The pinata shape the second part chose, 1..4 (shape 1 when none was).
    static int pinataShape();

    // Index 0 unused.
    std::array<engine::Sprite*, kParts + 1> cakeParts{};
    engine::Sprite* cakeStand = nullptr;
    engine::Sprite* pinataInsideBox = nullptr;
    engine::Sprite* candles = nullptr;
    // The panels, `selectedCategory` and `categoryUsed`.
    DecorationPanels panels;
    std::array<engine::Sprite*, kParts + 1> categoryButtons{};
    std::array<engine::Sprite*, kParts + 1> categoryIcons{};
    std::array<engine::Sprite*, kItems + 1> itemHolders{};
    std::array<engine::Sprite*, kItems + 1> itemThumbs{};
    engine::Sprite* doneButton = nullptr;

protected:
    void beforeFrameInit() override;
    void buildStage() override;
    void afterFrameInit() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    bool tapDone(const engine::Vec2& point);
    bool tapStick(const engine::Vec2& point);
    void tapCategory(const engine::Vec2& point);
    void tapItem(const engine::Vec2& point);
    void breakPinata();
    bool allCategoriesUsed() const;
};
