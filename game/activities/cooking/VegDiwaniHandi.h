#pragma once
// Veg diwani handi, dish 1 of the food menu: the gravy of the handi dishes
// (steps 1 to 22), then the sabji: the stove lit again, oil, four vegetables,
// the gravy back into the pan, ghee, two rounds of four spices, salt, the
// last stir and the serving into the white bowl. 35 spoken, hinted steps; the
// level-complete popup ends it.

#include <array>

#include "activities/cooking/HandiDish.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class VegDiwaniHandi : public HandiDish {
public:
    static constexpr int kVegetables = 4;

    static GravyDifferences gravyDifferences() {
        GravyDifferences d;
        d.screenName = "VegDiwaniHandi";
        d.hintAfterEntry = 0.6f;
        return d;
    }

    VegDiwaniHandi() : HandiDish(gravyDifferences()) {}
    static engine::Scene* createScene() { return createSceneWith<VegDiwaniHandi>(); }

    // The dish's own pieces, in creation order among the gravy's.
    std::array<engine::Sprite*, kVegetables> vegetables{};
    engine::Sprite* gheeBowl = nullptr;
    engine::Sprite* gheeSpoon = nullptr;
    engine::Sprite* panGhee = nullptr;
    engine::Sprite* whiteBowlSabji = nullptr;
    engine::Sprite* panPourStream = nullptr;
    std::array<engine::Sprite*, kSpices> spiceBowls{};
    std::array<engine::Sprite*, kSpices> panSpices{};
    std::array<engine::Sprite*, kSpices> gravySpiceBowls{};
    std::array<engine::Sprite*, kSpices> panSpiceHeaps{};
    engine::Sprite* panSabji = nullptr;
    engine::Sprite* cream = nullptr;
    engine::Sprite* garnish = nullptr;

    // Step 31: the bowl picked (1 to 4) and the spices dropped; step 32 the same.
    int spiceIndex = 0;
    int spiceCount = 0;
    int gravySpiceIndex = 0;
    int gravySpiceCount = 0;

protected:
    void buildStage() override;
    void describeSteps() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onDragged(int step, const engine::Vec2& point) override;

private:
    void describeSabji();
    void gravyBack();
    void gheeIn();
};
