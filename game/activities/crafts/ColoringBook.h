#pragma once
// The coloring book, level 15: a page in the middle, a column of tools on the
// left, twelve pencils on the right and page arrows at the top. The child
// colours with a brush (strokes that show only on the page's white area,
// under its outline) or by filling regions with a tap, and zooms a page in
// fill mode with two fingers. A page, mode or reset change builds a new
// scene, so the page and the mode live in the globals `WhichClrPg` and
// `isFloodFill`. It has no end; Save keeps a picture of the page.

#include <array>
#include <optional>
#include <vector>

#include "activities/crafts/StrokeCanvas.h"
#include "activities/crafts/TextureFormatHold.h"
#include "engine/base/Geometry.h"
#include "services/ActivityScene.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class ClippingNode;
class Layer;
class Sprite;
}  // namespace engine

namespace imaging {
class SpriteFloodFill;
}

class ColoringBook : public ActivityScene, public PictureScene {
public:
    static constexpr int kPages = 16;
    static constexpr int kPencils = 12;
    static constexpr int kSizeButtons = 3;
    static constexpr int kEraserRadius = 5;

    static ActivityOptions frameOptions();

    ColoringBook();
    static engine::Scene* createScene() { return createSceneWith<ColoringBook>(); }

    // Save: the screen under the background with the tools, pencils, arrows
    // and panel hidden, the strokes once more on top in brush mode, and the
    // chosen pencil's mark back afterwards.
    PhotoSave::Picture picture() override;

    // By page 1..16 and pencil 1..12; out of range: page 16, pencil 1.
    static float maxZoomOf(int page);
    static engine::Color3B pencilColorOf(int pencil);
    // The brush radius of size button 1..3.
    static int brushSizeOf(int button);
    // The design point of pencil 1..12.
    static engine::Vec2 pencilPositionOf(int pencil);

    // The mode this scene was built in (`isFloodFill` when it was made).
    bool isFillMode() const { return fillMode_; }
    // The page this scene shows, 1..16.
    int page() const { return page_; }
    // The zoom of the fill-mode page in hundredths (100: none).
    int zoomHundredths() const { return zoomHundredths_; }

    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onExit() override;

    engine::Vec2 prevPoint;
    engine::Vec2 drawPoint;
    engine::Vec2 touchPoint;

    engine::Layer* drawLayer = nullptr;
    imaging::SpriteFloodFill* floodSprite = nullptr;
    engine::Sprite* fillBorder = nullptr;

    engine::Sprite* brushTool = nullptr;
    engine::Sprite* sizeTool = nullptr;
    engine::Sprite* fillTool = nullptr;
    engine::Sprite* whiteBackground = nullptr;
    // Index = pencil number; 0 unused.
    std::array<engine::Sprite*, kPencils + 1> pencils{};
    std::array<engine::Sprite*, kPencils + 1> pencilStrokes{};
    std::array<engine::Sprite*, kPencils + 1> pencilMarks{};
    engine::Sprite* eraserTool = nullptr;
    engine::Sprite* nextPageButton = nullptr;
    engine::Sprite* prevPageButton = nullptr;
    engine::Sprite* resetTool = nullptr;
    engine::Sprite* saveTool = nullptr;

    engine::ClippingNode* clipNode = nullptr;
    engine::Sprite* pageStencil = nullptr;
    engine::Sprite* whitePanel = nullptr;
    engine::Sprite* brushBorder = nullptr;

    int selectedPencil = 1;
    bool isBrushOn = true;
    bool isEraserOn = false;

    // The brush mode's strokes (none in fill mode).
    StrokeCanvas strokes;
    engine::Sprite* sizePanel = nullptr;
    // Index = button number; 0 unused.
    std::array<engine::Sprite*, kSizeButtons + 1> sizeButtons{};
    int brushSize = 5;

protected:
    void beforeFrameInit() override;
    void buildStage() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onStepTouchMoved(const engine::Vec2& point) override;
    void onStepTouchEnded(const engine::Vec2& point) override;
    void onFingersMoved(const std::vector<engine::Touch*>& touches) override;

private:
    void buildBrushStage();
    void buildFillStage();
    void buildTools();
    void buildPencils();

    // What a tap on each target does.
    void tapPrevPage();
    void tapNextPage();
    void tapBrush();
    void tapFill();
    void tapEraser();
    void tapReset();
    void tapSave();
    void tapSize();
    void tapSizeButtons(const engine::Vec2& point);
    void tapPencils(const engine::Vec2& point);

    // Turns to `page` at once; the page stays when no change can start.
    void turnTo(int page);
    // The mode tool's pulse, then a new book in `fill` mode.
    void switchMode(engine::Sprite* tool, bool fill);
    // A new book from the globals, at once.
    void rebuild();
    void openSizePanel();
    void closeSizePanel();
    // Takes a tap: inside its box and at opacity 255.
    bool answers(const engine::Sprite* target, const engine::Vec2& point) const;
    engine::Vec2 toDrawLayer(const engine::Vec2& point) const;

    // Held from before the first picture of the stage until the book leaves.
    std::optional<TextureFormatHold> formatHold_;
    bool fillMode_ = false;
    int page_ = 1;
    int zoomHundredths_ = 100;
};
