#pragma once
// Makeup, level 11: a spa of twelve steps on the salon kit (the jewellery and
// bindi into the dish, apron and head cover on, the face mask brushed on and
// showered off, the drops towelled away, cucumbers on the eyes, steam, the
// face wiped, head cover and apron tapped away, the jewellery back on), then
// a free makeup in six categories from two side panels. Once every category
// was used, Done pulses and Save comes up; Save keeps a picture of the
// made-up bride.

#include <array>
#include <span>
#include <string>

#include "activities/ThumbnailPanel.h"
#include "activities/grooming/GroomingScene.h"
#include "services/DecorationPanels.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class MakeupView : public GroomingScene, public PictureScene {
public:
    static constexpr int kPieces = 5;
    static constexpr int kDrops = 18;
    static constexpr int kCategories = 6;
    static constexpr int kItemButtons = 10;
    // The free makeup's step: no tool, no hint, only its text.
    static constexpr int kFreeMakeupStep = 13;
    enum Category { Bindi = 1, Blush, Lashes, LashesColor, Lips, Eyebrow };

    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.screenName = "MakeupView";
        o.backgroundPicture = "MakeupView_Bg.png";
        o.driver = ActivityOptions::Driver::ToolEntry;
        o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
        o.dropTest = ActivityOptions::DropTest::TouchMoved;
        o.timerIsProbe = true;
        o.voiceReadsTextWhenSpoken = true;
        // A tap-away's release is a miss whose hint comes 0.6 s later, in the
        // step that has entered by then.
        o.entryCancelsMissHint = false;
        return o;
    }

    MakeupView();
    static engine::Scene* createScene() { return createSceneWith<MakeupView>(); }

    // The settings panel's Save: the bride's face as it is made up now.
    PhotoSave::Picture picture() override;

    // Items of `category` (1..6): 8, 7, 10, 8, 6, 9; none outside.
    static int itemCount(int category);
    // The face picture item n of `category` puts on, and its icon.
    static std::string facePicture(int category, int item);
    static std::string iconPicture(int category, int item);
    // The face layer `category` changes.
    engine::Sprite* faceLayerOf(int category) const;

    // Every item button and icon to scale 0.
    void hideAllThumb();
    // Item buttons 1..count at 0.7, the category's icons at 1.
    void showThumbsOf(int category);

    // Spa counters.
    int placedCount = 0;      // pieces moved: step 1 ends at 6, step 12 at 12
    int dropCount = 0;        // drops lit or wiped: 18 after the shower, 36, 54
    int cucumbersPlaced = 0;  // 2 ends step 7
    int steamCount = 0;       // 150 ends step 8

    // The bride and her face.
    engine::Sprite* chairSprite = nullptr;
    engine::Sprite* characterSprite = nullptr;
    engine::Sprite* blushLayer = nullptr;
    engine::Sprite* lipsLayer = nullptr;
    engine::Sprite* eyebrowLayer = nullptr;
    engine::Sprite* faceBindi = nullptr;
    std::array<engine::Sprite*, kPieces> faceJewellery{};
    engine::Sprite* lashesColorLayer = nullptr;
    engine::Sprite* lashesLayer = nullptr;
    engine::Sprite* eyeBlinkLayer = nullptr;
    engine::Sprite* bodyApron = nullptr;
    engine::Sprite* faceMask = nullptr;
    engine::Sprite* headCover = nullptr;
    engine::Sprite* tableSprite = nullptr;
    std::array<engine::Sprite*, kDrops> waterDrops{};
    std::array<engine::Sprite*, 2> eyeCucumbers{};
    // The spa's tools (the shower and its water are the kit's).
    engine::Sprite* jewelleryDish = nullptr;
    std::array<engine::Sprite*, kPieces> dishJewellery{};
    engine::Sprite* dishBindi = nullptr;
    engine::Sprite* apronTool = nullptr;
    engine::Sprite* headCoverTool = nullptr;
    engine::Sprite* maskBowlBack = nullptr;
    engine::Sprite* maskBowlFront = nullptr;
    engine::Sprite* maskPaste = nullptr;
    engine::Sprite* brushTool = nullptr;
    engine::Sprite* brushPaste = nullptr;
    engine::Sprite* towelTool = nullptr;
    engine::Sprite* cucumberBowlBack = nullptr;
    engine::Sprite* cucumberBowlFront = nullptr;
    std::array<engine::Sprite*, 2> cucumberTools{};
    engine::Sprite* steamerTool = nullptr;
    engine::Sprite* steamSmoke = nullptr;

    // The free makeup: the category panel on the left, the item panel on the
    // right (both empty nodes that slide in), which category is shown (0:
    // none yet) and which were used.
    DecorationPanels decoration;
    engine::Sprite* categoryPanelBack = nullptr;
    std::array<engine::Sprite*, kCategories + 1> categoryButtons{};  // 1-based
    std::array<engine::Sprite*, kCategories + 1> categoryIcons{};
    engine::Sprite* itemPanelBack = nullptr;
    std::array<engine::Sprite*, kItemButtons + 1> itemButtons{};  // 1-based
    // The icons inside the item buttons, by category.
    ThumbnailPanel itemIcons;

protected:
    void buildStage() override;
    void describeSteps() override;
    // The free makeup's panels answer every touch, whatever the step.
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    void buildSpaTools();
    void buildPanels();

    // Steps 1 and 12: the pieces between the bride and the dish.
    void describePieceSteps();
    // Steps 4 to 9: the tools worked over the face.
    void describeWorkSteps();
    void dishLeaves(bool withPieces);
    StepHint pieceArrows(engine::Sprite* bindi, std::span<engine::Sprite* const> pieces) const;

    // Where the touch being handled began (the free makeup's taps and the
    // slices' picks read it).
    engine::Vec2 touchBeganAt_{};

    void brushMask();
    void showerMask();
    void wipeDrops(int completesAt, bool hidesShowerWater);
    void cucumbersRest();

    bool tapCategory(const engine::Vec2& point);
    void tapItem(const engine::Vec2& point);
};
