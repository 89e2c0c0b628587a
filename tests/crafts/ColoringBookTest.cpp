// The coloring book: its stage, the tools each mode offers, the size panel,
// the page arrows, pencils, mode changes and reset (each a new scene), the
// brush and eraser strokes with their bounds, the pinch zoom and the fill
// under the finger, the lifts of a pinch, the strokes baked as they finish,
// and the default texture format it sets while it runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/crafts/StrokeCanvas.h"
#include "activities/crafts/TextureFormatHold.h"
#include "crafts/ColoringBookWorld.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "imaging/SpriteFloodFill.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/SceneChange.h"
#include "services/setting_penal.h"
#include "shell/LevelScreenNew.h"

namespace crafts_test {
namespace {

using engine::Color3B;
using engine::Sprite;
using engine::Vec2;

// Counted apart from the two button_tap sounds. A touch on an empty spot plays those two and not
// this one, while a pencil taken or a page turned adds one here, so the count shows whether a
// touch found a target.
constexpr const char* kTapSound = "tap.mp3";
// A size choice makes this sound twice, once when the size tool opens the panel and once when a
// size button answers. Three full rounds therefore give 6, and a button tapped while the panel is
// closed gives none.
constexpr const char* kClick = "Other button.mp3";

class Book : public ::testing::Test {
protected:
    // Asks the world again on each call, because a page turn, a mode change or a reset puts a new
    // book in place. A pointer kept from before such a change stands for the old book: read
    // through it only until the swap, and afterwards just compare it.
    ColoringBook* a() const { return world.a(); }
    BookWorld world;
};

TEST_F(Book, BuildsItsStageOnThePageOfTheGlobals) {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // The dispatcher belongs to the Director and outlives a scene, so it is switched off first.
    // Otherwise the check after opening could pass on a state left by something else.
    dispatcher.setEnabled(false);
    world.open(3, false, false);
    EXPECT_TRUE(dispatcher.isEnabled()) << "it takes touches";
    ColoringBook* b = a();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->page(), 3);
    EXPECT_FALSE(b->isFillMode());
    EXPECT_EQ(world.hostCalls().front(), (testing_support::GameWorld::HostCall{"storeScreenName", "ColoringBook"}));
    EXPECT_EQ(b->getTag(), 100);
    EXPECT_EQ(b->particleLayer->getLocalZOrder(), 90);
    EXPECT_EQ(b->hintLayer->getLocalZOrder(), 90);
    // Only Save, in Done's place, hidden.
    EXPECT_EQ(b->settingPanel->saveButton->getPosition(), b->settingPanel->doneButton->getPosition());
    EXPECT_EQ(b->settingPanel->saveButton->getScaleX(), 0.0f);
    EXPECT_EQ(b->settingPanel->skipButton->getScaleX(), 0.0f);

    struct Placed {
        const Sprite* sprite;
        const char* picture;
        Vec2 at;
        int z;
    };
    // The z values carry the drawing order of a page: white background at 2, strokes at 3, black
    // border at 5, so paint covers the white and stays under the lines. The border's picture name
    // ends in the page number, here 3.
    const Placed stage[] = {
        {b->backgroundSprite, "CB_BG.png", {683, 384}, 0},
        {b->whiteBackground, "ColoringPage_WhiteBg.png", {648, 427}, 2},
        {b->brushBorder, "ColorBook_BlackBorder3.png", {661, 408}, 5},
        {b->eraserTool, "CP_Eraser.png", {97, 616}, 5},
        {b->brushTool, "CP_Brush.png", {97, 523}, 4},
        {b->fillTool, "CP_FloodFill.png", {97, 430}, 4},
        {b->resetTool, "CP_Reset.png", {97, 337}, 5},
        {b->saveTool, "CP_Save.png", {97, 244}, 4},
        {b->sizeTool, "Cp_brushSize.png", {97, 151}, 4},
        {b->sizePanel, "Cp_Brushsizepanel.png", {162, 140}, 5},
        {b->whitePanel, "IM_WhitePanel.png", {1253, 368}, 5},
        {b->nextPageButton, "ClrNextBtn.png", {1068, 700}, 4},
        {b->prevPageButton, "ClrNextBtn.png", {228, 700}, 4},
    };
    for (const Placed& p : stage) {
        SCOPED_TRACE(p.picture);
        EXPECT_EQ(p.sprite->getPictureName(), p.picture);
        EXPECT_EQ(p.sprite->getPosition(), p.at);
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z);
    }
    EXPECT_TRUE(b->prevPageButton->isFlippedX());
    EXPECT_EQ(b->drawLayer->getLocalZOrder(), 3);
    EXPECT_EQ(b->clipNode->getLocalZOrder(), 3);
    EXPECT_EQ(b->clipNode->getStencil(), b->pageStencil);
    EXPECT_EQ(b->pageStencil->getPictureName(), "ColorBook_WhitePg3.png");
    // The stencil stands exactly where brushBorder stands. Moving one without the other would
    // shift the area that takes paint away from the lines drawn round it.
    EXPECT_EQ(b->pageStencil->getPosition(), (Vec2{661, 408}));
    EXPECT_EQ(b->clipNode->getAlphaThreshold(), 0.0f);
    // The flood sprite exists in fill mode alone, so code that both modes share has to expect null
    // here.
    EXPECT_EQ(b->floodSprite, nullptr);
    // The button array is read from 1, like the pencils. The buttons already stand at their final
    // places while the panel is closed and are hidden by scale 0 alone, so a tap can land there
    // before the panel opens.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(b->sizeButtons[i]->getPictureName(), "Cp_brushsize1.png");
        EXPECT_EQ(b->sizeButtons[i]->getPosition(), BookWorld::kSizeButton[i]);
        EXPECT_EQ(b->sizeButtons[i]->getScaleX(), 0.0f);
    }
    EXPECT_EQ(b->brushSize, 5);
    EXPECT_EQ(b->selectedPencil, 1);
    EXPECT_TRUE(b->isBrushOn);
    EXPECT_FALSE(b->isEraserOn);

    // The pencils grow in after 0.2 s and stand at 1 by 1.2 s.
    EXPECT_EQ(b->pencils[1]->getScaleX(), 0.0f);
    world.advance(1.25);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b->pencils[k]->getPictureName(), "CP_Pncl.png");
        EXPECT_EQ(b->pencils[k]->getPosition(), ColoringBook::pencilPositionOf(k));
        EXPECT_EQ(b->pencilStrokes[k]->getPosition(), ColoringBook::pencilPositionOf(k));
        EXPECT_FLOAT_EQ(b->pencils[k]->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(b->pencilStrokes[k]->getScaleX(), 1.0f);
        EXPECT_EQ(b->pencils[k]->getColor(), ColoringBook::pencilColorOf(k));
        // The mark is a child of the pencil's stroke sprite, so its position is in that sprite's
        // space and not the screen's: 64 / 2 + 18 = 50 on both axes. It moves and scales with its
        // parent.
        EXPECT_EQ(b->pencilMarks[k]->getParent(), b->pencilStrokes[k]);
        EXPECT_EQ(b->pencilMarks[k]->getPosition(), (Vec2{50, 50}));  // half of 64, and 18
        EXPECT_EQ(b->pencilMarks[k]->isVisible(), k == 1);
    }
    EXPECT_TRUE(world.spoken().empty()) << "only page 1 greets";
}

TEST_F(Book, PencilsAndZoomsReadTheirTablesFromOneToTheLast) {
    // Pencil numbers start at 1, so the first and the last entry are checked along with one
    // between. An index off by one would give the wrong colour at 1 or read past the end at 12.
    const std::pair<int, Color3B> colours[] = {{1, {255, 0, 0}}, {4, {96, 0, 45}}, {12, {109, 135, 100}}};
    for (const auto& [k, c] : colours) {
        EXPECT_EQ(ColoringBook::pencilColorOf(k), c) << k;
    }
    // Two columns: 1 and 11 share x 1241, 2 and 12 share x 1323, and a pair shares its y. The
    // checks take the top and the bottom row, which catches a swapped column as well as a shifted
    // row.
    EXPECT_EQ(ColoringBook::pencilPositionOf(1), (Vec2{1241, 545}));
    EXPECT_EQ(ColoringBook::pencilPositionOf(2), (Vec2{1323, 545}));
    EXPECT_EQ(ColoringBook::pencilPositionOf(11), (Vec2{1241, 195}));
    EXPECT_EQ(ColoringBook::pencilPositionOf(12), (Vec2{1323, 195}));
    // This is the limit the pinch compares with, not the largest scale that can be reached: page 1
    // has 1.2 here, yet spreading far enough leaves the zoom at 1.21.
    const std::pair<int, float> zooms[] = {{1, 1.2f}, {2, 1.15f}, {3, 1.1f}, {8, 1.05f}, {9, 1.05f}, {16, 1.05f}};
    for (const auto& [page, zoom] : zooms) {
        EXPECT_FLOAT_EQ(ColoringBook::maxZoomOf(page), zoom) << page;
    }
}

TEST_F(Book, GreetsOnTheFirstPageWithTheGateHeld) {
    world.open(1, false, false);
    // The gate shows itself as a running action on backgroundSprite: a count above 0 means touches
    // are refused, 0 means it is open. The tests read the gate this way, so another action run on
    // that sprite would look like a held gate.
    EXPECT_EQ(a()->backgroundSprite->getNumberOfRunningActions(), 1u);
    // The two waits bracket the greeting: nothing is spoken at 0.45 s, and by 0.45 + 0.1 = 0.55 s
    // the line is there.
    world.advance(0.45);
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.1);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's do Coloring"});
}

// Which tools answer in each mode: a dimmed one (120) does nothing.
TEST_F(Book, EachModeOffersItsTools) {
    struct Case {
        bool fill;
        // A pointer to member names the tool without naming a book. It is applied to the current
        // book after each open, so a row never holds a sprite of a scene that has gone.
        Sprite* ColoringBook::*tool;
        bool offered;
    };
    const Case cases[] = {
        {false, &ColoringBook::brushTool, false}, {false, &ColoringBook::fillTool, true},
        {false, &ColoringBook::eraserTool, true}, {false, &ColoringBook::sizeTool, true},
        {false, &ColoringBook::resetTool, true},  {false, &ColoringBook::saveTool, true},
        {true, &ColoringBook::brushTool, true},   {true, &ColoringBook::fillTool, false},
        {true, &ColoringBook::eraserTool, false}, {true, &ColoringBook::sizeTool, false},
        {true, &ColoringBook::resetTool, true},   {true, &ColoringBook::saveTool, true},
    };
    for (const Case& c : cases) {
        world.open(2, c.fill);
        SCOPED_TRACE(std::string(c.fill ? "fill " : "brush ") + (a()->*c.tool)->getPictureName());
        EXPECT_EQ((a()->*c.tool)->getOpacity(), c.offered ? 255 : 120);
    }
    // Dimmed tools do nothing: the eraser and size in fill mode, the brush in brush mode.
    world.open(2, true);
    // The 1.1 s outlasts the 1.0 s gate an eraser tap would take. With a shorter wait the size tap
    // could be refused by that gate, and the panel would stay closed for the wrong reason.
    world.tapAndWait(BookWorld::kEraser, 1.1);
    world.tapAndWait(BookWorld::kSize, 0.1);
    EXPECT_FALSE(a()->isEraserOn);
    EXPECT_EQ(a()->sizePanel->getScaleX(), 0.0f);
    world.open(2, false);
    ColoringBook* before = a();
    // A mode tool that answers rebuilds the book after a pulse of 0.6 s, so after 1.1 s an
    // unchanged pointer shows that no rebuild was begun.
    world.tapAndWait(BookWorld::kBrush, 1.1);
    EXPECT_EQ(a(), before);
    EXPECT_FALSE(isFloodFill);
}

TEST_F(Book, EveryTouchItTakesPlaysBothTapSounds) {
    world.open(2);
    world.tap({700, 60});  // nothing there
    EXPECT_EQ(world.effects("button_tap_3.mp3"), 1u);
    EXPECT_EQ(world.effects("button_tap_new.mp3"), 1u);
    EXPECT_EQ(world.effects(kTapSound), 0u);
    // A pencil holds the gate for 0.6 s: touches meanwhile are refused whole.
    world.tap(ColoringBook::pencilPositionOf(3));
    EXPECT_EQ(world.effects(kTapSound), 1u);
    world.tap({700, 60});
    world.tap(ColoringBook::pencilPositionOf(4));
    // One sound came from the empty spot and one from pencil 3, while the two touches under the
    // gate added nothing: 1 + 1 + 0 + 0 = 2. A refused touch is dropped before its sounds, not
    // just before its action.
    EXPECT_EQ(world.effects("button_tap_3.mp3"), 2u);
    EXPECT_EQ(world.effects("button_tap_new.mp3"), 2u);
    EXPECT_EQ(a()->selectedPencil, 3);
    world.advance(0.6);
    world.tap({700, 60});
    EXPECT_EQ(world.effects("button_tap_3.mp3"), 3u);
}

TEST_F(Book, APencilIsChosenWithItsMarkAndColoursTheNextStroke) {
    world.open(2);
    // The eraser is taken first so that the pencil has something to undo: choosing a colour also
    // has to bring the brush back.
    world.tapAndWait(BookWorld::kEraser, 1.1);
    ASSERT_TRUE(a()->isEraserOn);
    world.tap(ColoringBook::pencilPositionOf(12));
    EXPECT_EQ(a()->selectedPencil, 12);
    EXPECT_TRUE(a()->isBrushOn);
    EXPECT_FALSE(a()->isEraserOn);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(a()->pencilMarks[k]->isVisible(), k == 12) << k;
    }
    EXPECT_EQ(a()->pencils[12]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(a()->backgroundSprite->getNumberOfRunningActions(), 1u);
    world.advance(0.6);
    // The finger stays down because a lifted stroke is baked, which empties the live triangles
    // whose colours are read below.
    world.dragHeld(BookWorld::kOnPage, {450, 400}, 3);
    // Without this the loop would pass over an empty list and prove nothing.
    ASSERT_FALSE(world.liveTriangles().empty());
    for (const auto& t : world.liveTriangles()) {
        // Triangle colours are floats from 0 to 1. Adding 0.5 before the cast rounds to the
        // nearest byte: a red of 109 may come back as 108.99999, which a bare cast would turn into
        // 108.
        EXPECT_EQ(engine::Color4B(static_cast<std::uint8_t>(t.color.r * 255 + 0.5f),
                                  static_cast<std::uint8_t>(t.color.g * 255 + 0.5f),
                                  static_cast<std::uint8_t>(t.color.b * 255 + 0.5f), 255),
                  engine::Color4B(ColoringBook::pencilColorOf(12), 255));
    }
}

TEST_F(Book, TheSizePanelOpensAndEachButtonSetsTheBrushAndClosesIt) {
    world.open(2);
    // Closed, its buttons do nothing.
    world.tap(BookWorld::kSizeButton[3]);
    EXPECT_EQ(a()->brushSize, 5);
    EXPECT_EQ(world.effects(kClick), 0u);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        world.tap(BookWorld::kSize);
        EXPECT_EQ(a()->sizePanel->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(a()->sizeButtons[1]->getScaleX(), 0.7f);
        EXPECT_FLOAT_EQ(a()->sizeButtons[2]->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(a()->sizeButtons[3]->getScaleX(), 1.0f);
        world.tap(BookWorld::kSizeButton[i]);
        EXPECT_EQ(a()->brushSize, ColoringBook::brushSizeOf(i));
        // Its pulse (0.5 s, 0.5 s, 0.5 s), 0.2 s, then the panel closes.
        world.advance(1.6);
        // The pulse and the pause add up to 3 x 0.5 + 0.2 = 1.7 s. At 1.6 s the panel must still
        // stand, and at 1.8 s it must be gone.
        EXPECT_GT(a()->sizePanel->getScaleX(), 0.0f);
        world.advance(0.2);
        EXPECT_EQ(a()->sizePanel->getScaleX(), 0.0f);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(a()->sizeButtons[j]->getScaleX(), 0.0f);
        }
    }
    EXPECT_EQ(world.effects(kClick), 6u);
    EXPECT_EQ(ColoringBook::brushSizeOf(1), 5);
    EXPECT_EQ(ColoringBook::brushSizeOf(2), 9);
    EXPECT_EQ(ColoringBook::brushSizeOf(3), 13);
}

TEST_F(Book, ClosingThePanelStopsAButtonsPulseSoItCannotComeBack) {
    world.open(2);
    world.tap(BookWorld::kSize);
    world.tap(BookWorld::kSizeButton[2]);
    world.advance(0.6);  // the button is growing
    world.tapAndWait(BookWorld::kEraser, 1.5);
    // By now 0.6 + 1.5 = 2.1 s have passed since the button was tapped, longer than its 1.5 s
    // pulse. A pulse left running would have set the scale again after the close, giving a button
    // that answers without its panel.
    EXPECT_EQ(a()->sizeButtons[2]->getScaleX(), 0.0f);
    world.tap(BookWorld::kSizeButton[2]);
    EXPECT_EQ(world.effects(kClick), 2u) << "the closed panel's button does not answer";
}

// One tap may act on one tool, then on a size button and a pencil too; a
// pencil waits until the tool's gate is open.
TEST_F(Book, OverlappingTargetsActInTheirOrder) {
    world.open(2);
    world.advance(0.1);
    // A pencil over the eraser: the eraser's gate keeps the pencil out.
    a()->pencils[3]->setPosition(BookWorld::kEraser);
    world.tap(BookWorld::kEraser);
    // The eraser acts and takes the gate within this one touch, and the pencil under the same
    // point asks for the gate after that. Testing the pencil first would let both act.
    EXPECT_TRUE(a()->isEraserOn);
    EXPECT_EQ(a()->selectedPencil, 1);
    world.advance(1.1);
    // A size button over the size tool: the tool opens the panel, then the
    // button answers in the same tap.
    a()->sizeButtons[3]->setPosition(BookWorld::kSize);
    world.tap(BookWorld::kSize);
    EXPECT_EQ(a()->brushSize, 13);
    world.advance(1.8);
    EXPECT_EQ(a()->sizePanel->getScaleX(), 0.0f);
    // Over Save: Save closes the panel first, so the button does not answer.
    world.tap(BookWorld::kSize);
    world.advance(1.6);
    a()->sizeButtons[1]->setPosition(BookWorld::kSave);
    world.tap(BookWorld::kSave);
    EXPECT_EQ(world.hostCount("RequestPermission"), 1u);
    // Button 1 would have set 5. The size stays 13 because Save shuts the panel before the size
    // buttons are asked, while the size tool above opens it before they are asked.
    EXPECT_EQ(a()->brushSize, 13);
    world.advance(2.0);
    // Two tools in one place: the first in the order (the fill before reset).
    ColoringBook* before = a();
    a()->resetTool->setPosition(BookWorld::kFill);
    world.tap(BookWorld::kFill);
    EXPECT_TRUE(isFloodFill);
    world.advance(0.7);
    EXPECT_NE(a(), before);
    EXPECT_TRUE(a()->isFillMode());
}

// The arrows turn the page at once; the first page has no previous and the
// last no next.
TEST_F(Book, ArrowsTurnThePageWithinOneToSixteen) {
    struct Case {
        int page;
        Vec2 arrow;
        int after;  // the page shown then
    };
    const Case cases[] = {
        {1, BookWorld::kPrevPage, 1}, {1, BookWorld::kNextPage, 2},   {3, BookWorld::kPrevPage, 2},
        {3, BookWorld::kNextPage, 4}, {16, BookWorld::kNextPage, 16}, {16, BookWorld::kPrevPage, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " -> " + std::to_string(c.after));
        world.open(c.page);
        EXPECT_EQ(a()->prevPageButton->getOpacity(), c.page == 1 ? 150 : 255);
        EXPECT_EQ(a()->nextPageButton->getOpacity(), c.page == 16 ? 150 : 255);
        // Counted just before the tap and compared as a difference, so sounds from earlier rows or
        // from opening the page do not matter.
        const std::size_t taps = world.effects(kTapSound);
        ColoringBook* before = a();
        world.tap(c.arrow);
        EXPECT_EQ(world.effects(kTapSound), taps + (c.after != c.page ? 1 : 0));
        // The global page number moves together with the book. At either end of the range both
        // stay: page 16 with the next arrow keeps 16 and the same book, and the arrow makes no tap
        // sound.
        EXPECT_EQ(WhichClrPg, c.after);
        EXPECT_EQ(a() != before, c.after != c.page);
        EXPECT_EQ(a()->page(), c.after);
        EXPECT_EQ(a()->pageStencil->getPictureName(), "ColorBook_WhitePg" + std::to_string(c.after) + ".png");
    }
}

TEST_F(Book, APageThatCannotComeKeepsTheGlobalsOfThePageShown) {
    world.open(3);
    // Another screen is on its way: the next page is refused.
    ASSERT_TRUE(replaceAtOnce(&LevelScreenNew::createScene));
    // The scene change already under way wins. The page number must not be left at 4 when page 4
    // was never shown, or the next book opened from the global would come up on the wrong page.
    world.tap(BookWorld::kNextPage);
    EXPECT_EQ(WhichClrPg, 3);
    EXPECT_NE(dynamic_cast<LevelScreenNew*>(world.scene()->getTopLayer()), nullptr);
}

TEST_F(Book, ANewPageStartsBlankWithTheFirstPencilAndTheBrush) {
    world.open(1);
    // Pencil, size and page are all moved off their starting values first, so that the checks
    // after the turn tell a reset state from one that never changed.
    world.choosePencil(5);
    world.tap(BookWorld::kSize);
    world.tap(BookWorld::kSizeButton[3]);
    world.advance(1.9);
    world.dragTo(BookWorld::kOnPage, {450, 450});
    ASSERT_GT(a()->strokes.segmentsDrawn(), 0u);
    world.tap(BookWorld::kNextPage);
    EXPECT_EQ(a()->page(), 2);
    EXPECT_EQ(a()->selectedPencil, 1);
    EXPECT_EQ(a()->brushSize, 5);
    EXPECT_EQ(a()->strokes.segmentsDrawn(), 0u);
    EXPECT_FALSE(a()->isFillMode());
    world.advance(1.0);
    // The one line in the list is page 1's greeting from the start of the test. The wait of 1.0 s
    // is longer than the half second or so a greeting takes to come, so a second one would show.
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's do Coloring"}) << "page 2 does not greet";
}

TEST_F(Book, TheModeToolsRebuildTheBookAfterTheirPulse) {
    world.open(4);
    ColoringBook* brush = a();
    world.tap(BookWorld::kFill);
    // The global changes at the tap, the book only after the pulse of 3 x 0.2 = 0.6 s. In between,
    // the global already names the coming mode while the old book is still the scene: unchanged at
    // 0.55 s, replaced by 0.65 s.
    EXPECT_TRUE(isFloodFill);
    EXPECT_EQ(brush->fillTool->getOpacity(), 250);
    world.advance(0.55);
    EXPECT_EQ(a(), brush) << "the pulse runs first (0.2 s, 0.2 s, 0.2 s)";
    world.advance(0.1);
    ColoringBook* fill = a();
    ASSERT_NE(fill, brush);
    EXPECT_TRUE(fill->isFillMode());
    EXPECT_EQ(fill->page(), 4);
    ASSERT_NE(fill->floodSprite, nullptr);
    EXPECT_EQ(fill->floodSprite->getParent(), fill->drawLayer);
    // Fill mode places the page a little apart from brush mode, which uses (661, 408). At 700 x
    // 500 the left edge is 660 - 350 = 310 and the top is 413 + 250 = 663, the numbers pagePoint
    // is built on, so moving the sprite means changing that helper too.
    EXPECT_EQ(fill->floodSprite->getPosition(), (Vec2{660, 413}));
    EXPECT_EQ(fill->fillBorder->getPictureName(), "ColorBook_BlackBorder4.png");
    EXPECT_EQ(fill->fillBorder->getPosition(), (Vec2{660, 413}));
    EXPECT_EQ(fill->fillBorder->getParent(), fill->drawLayer);
    EXPECT_EQ(fill->drawLayer->getChildren().back(), fill->fillBorder) << "the border lies over the page";
    EXPECT_EQ(fill->clipNode, nullptr);
    EXPECT_FALSE(fill->strokes.isAttached());
    world.advance(1.3);
    world.tapAndWait(BookWorld::kBrush, 0.7);
    EXPECT_FALSE(isFloodFill);
    EXPECT_FALSE(a()->isFillMode());
}

TEST_F(Book, ResetClearsTheStrokesAndRebuildsTheSamePageAndMode) {
    world.open(6);
    world.dragTo(BookWorld::kOnPage, {500, 500});
    // Held, because the stroke before it is already baked and has no live triangles left. The
    // reset is thus tried on a page that has had both kinds of stroke.
    world.dragHeld({420, 300}, {480, 320}, 3);
    ASSERT_FALSE(world.liveTriangles().empty());
    world.touchUp({480, 320});
    world.step();
    ColoringBook* before = a();
    world.tap(BookWorld::kReset);
    // These two checks read the old book between the tap and its replacement, so the pointer is
    // still good. The strokes go at once and do not wait for the new scene.
    EXPECT_FALSE(before->isBrushOn);
    EXPECT_EQ(before->strokes.segmentsDrawn(), 0u) << "cleared at once";
    world.advance(0.25);
    ASSERT_NE(a(), before);
    EXPECT_EQ(a()->page(), 6);
    EXPECT_FALSE(a()->isFillMode());
    EXPECT_TRUE(a()->isBrushOn);
}

TEST_F(Book, AToolsGateHoldsForItsTime) {
    struct Case {
        Vec2 tool;
        double held;
    };
    const Case cases[] = {{BookWorld::kEraser, 1.0}, {BookWorld::kSave, 0.5}, {ColoringBook::pencilPositionOf(2), 0.6}};
    for (const Case& c : cases) {
        world.open(2);
        world.tap(c.tool);
        // Each gate is looked at 0.1 s before its end and 0.05 s after it. For Save, with 0.5 s,
        // that is held at 0.4 s and open at 0.55 s.
        world.advance(c.held - 0.1);
        EXPECT_GT(a()->backgroundSprite->getNumberOfRunningActions(), 0u);
        world.advance(0.15);
        EXPECT_EQ(a()->backgroundSprite->getNumberOfRunningActions(), 0u);
    }
}

// --- Brush and eraser ---------------------------------------------------------

TEST_F(Book, StrokesFollowTheFingerWithTheBrushSize) {
    world.open(2);
    world.dragHeld(BookWorld::kOnPage, {460, 400}, 3);
    const engine::Rect box = world.liveBox();
    // The stroke runs from x 400 to 460 in three moves, and the starting brush size 5 is a radius,
    // not a width: it adds 5 beyond both ends and 5 above and below y 400.
    EXPECT_NEAR(box.getMinX(), 395, 0.01);
    EXPECT_NEAR(box.getMaxX(), 465, 0.01);
    EXPECT_NEAR(box.getMinY(), 395, 0.01);
    EXPECT_NEAR(box.getMaxY(), 405, 0.01);
    EXPECT_EQ(a()->strokes.liveSegments(), 3u);
}

TEST_F(Book, MovesOutsideTheBoundsDrawNothingAndTheFirstBackJoinsFromThere) {
    world.open(2);
    // Right of x 906 (on the page still), then back in.
    world.dragHeld({850, 400}, {950, 400}, 2);  // 900 in, 950 out
    ASSERT_EQ(a()->strokes.liveSegments(), 1u);
    world.touchMove({980, 420});
    world.step();
    EXPECT_EQ(a()->strokes.liveSegments(), 1u);
    world.touchMove({880, 420});
    world.step();
    // The move outside to (980, 420) draws nothing but is remembered as the last point. The next
    // segment therefore runs from 980 to 880, and 980 plus the radius 5 gives the 985 below.
    ASSERT_EQ(a()->strokes.liveSegments(), 2u);
    EXPECT_NEAR(world.liveBox().getMaxX(), 985, 0.01) << "from the last point outside";
    // Each bound, just outside and just inside.
    struct Case {
        Vec2 to;
        bool draws;
    };
    // The bounds are exclusive on all four sides: 120 < x < 906 and 117 < y < 700. The rows swing
    // between outside and inside with the finger down, and a move is judged by where it ends, not
    // by where it came from.
    const Case cases[] = {{{120, 400}, false}, {{121, 400}, true}, {{906, 400}, false}, {{905, 400}, true},
                          {{500, 117}, false}, {{500, 118}, true}, {{500, 700}, false}, {{500, 699}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        // Counted with segmentsDrawn, which keeps its total when segments are baked; liveSegments
        // can fall back between two moves.
        const std::size_t before = a()->strokes.segmentsDrawn();
        world.touchMove(c.to);
        world.step();
        EXPECT_EQ(a()->strokes.segmentsDrawn(), before + (c.draws ? 1 : 0));
    }
}

TEST_F(Book, NoLineJoinsAPencilTapToThePage) {
    world.open(2);
    // Down on a pencil, sliding onto the page while its gate holds.
    const Vec2 pencil = ColoringBook::pencilPositionOf(3);
    world.touchDown(pencil);
    world.step();
    // The points from 900 down to 700 lie inside the drawing bounds, so the gate alone keeps them
    // from drawing. They still move the last point, which ends at x 700.
    for (float x = 1200; x >= 700; x -= 100) {
        world.touchMove({x, 400});
        world.step();
    }
    world.advance(0.7);
    world.touchMove({690, 400});
    world.step();
    // One segment, from 700 to 690, so the box is 690 - 5 = 685 to 700 + 5 = 705. Had the last
    // point not followed the finger under the gate, the line would reach back to the pencil at x
    // 1241.
    ASSERT_EQ(a()->strokes.liveSegments(), 1u);
    EXPECT_NEAR(world.liveBox().getMinX(), 685, 0.01);
    EXPECT_NEAR(world.liveBox().getMaxX(), 705, 0.01) << "from where the finger was, not from the pencil";
}

TEST_F(Book, ASecondFingerDownDoesNotJoinTheFirstFingersStroke) {
    world.open(2);
    world.dragHeld({400, 400}, {420, 400}, 2);
    world.touchDown({800, 250}, 1);
    world.step();
    world.fingers(engine::TouchPhase::Moved, {{0, {440, 400}}, {1, {800, 260}}});
    // Two segments came from the first drag and one from this move, which follows finger 0 alone.
    // If the second finger's touch had become the last point, the box would stretch to about x 805
    // and down to y 245.
    EXPECT_EQ(a()->strokes.liveSegments(), 3u);
    EXPECT_NEAR(world.liveBox().getMaxX(), 445, 0.01);
    EXPECT_NEAR(world.liveBox().getMinY(), 395, 0.01);
}

TEST_F(Book, TheEraserPaintsWhiteAtRadiusFiveWhateverTheBrushSize) {
    world.open(2);
    world.tap(BookWorld::kSize);
    world.tap(BookWorld::kSizeButton[3]);
    world.advance(1.9);
    ASSERT_EQ(a()->brushSize, 13);
    world.tapAndWait(BookWorld::kEraser, 1.1);
    world.dragHeld(BookWorld::kOnPage, {460, 400}, 3);
    const engine::Rect box = world.liveBox();
    // A radius of 13 would give 387 to 413. The eraser ignores the chosen size without changing
    // it, and it works by laying white paint over the stroke, not by taking segments away.
    EXPECT_NEAR(box.getMinY(), 395, 0.01);
    EXPECT_NEAR(box.getMaxY(), 405, 0.01);
    for (const auto& t : world.liveTriangles()) {
        EXPECT_EQ(t.color, (engine::Color4F{1, 1, 1, 1}));
    }
}

TEST_F(Book, FinishedStrokesAreBakedSoTheLiveStrokeStaysShort) {
    world.open(2);
    for (int i = 0; i < 200; ++i) {
        // The y values run from 150 to 640 and x from 200 to 800, all within the drawing bounds,
        // so each stroke gives its full 8 segments and the total can be checked exactly as 200 x
        // 8.
        const float y = 150.0f + static_cast<float>(i % 50) * 10.0f;
        world.dragTo({200, y}, {800, y + 5}, 8);
        ASSERT_EQ(a()->strokes.liveSegments(), 0u) << "stroke " << i;
    }
    EXPECT_EQ(a()->strokes.segmentsDrawn(), 200u * 8u);
    EXPECT_TRUE(world.liveTriangles().empty());
    // One long stroke is baked on its way as well.
    world.touchDown({200, 300});
    world.step();
    std::size_t most = 0;
    for (int i = 1; i <= 300; ++i) {
        world.touchMove({200.0f + static_cast<float>(i % 600), 300.0f + static_cast<float>(i % 7)});
        world.step();
        // The peak is kept because the count falls at each bake; looking only at the end could
        // miss a stroke that had grown too long on the way.
        most = std::max(most, a()->strokes.liveSegments());
    }
    EXPECT_LT(most, StrokeCanvas::kSegmentsBeforeBake);
    // Live strokes and baked picture share the clip node, so both are cut by the page's stencil. A
    // baked picture placed elsewhere would let paint show off the page as soon as the finger
    // lifts.
    EXPECT_EQ(a()->strokes.liveNode()->getParent(), a()->clipNode);
    EXPECT_EQ(a()->strokes.bakedPicture()->getParent(), a()->clipNode);
}

// --- Fill and zoom ----------------------------------------------------------------

// Page 1 in fill mode lies in drawLayer at (660, 413), 700 x 500: pixel
// (x, y) at (310 + x, 663 - y), the divider at x 175..178, the cross at y 250.
Vec2 pagePoint(int x, int y) { return {310.5f + static_cast<float>(x), 662.5f - static_cast<float>(y)}; }
// The screen point over drawLayer point `q` at zoom `z` (about the centre).
Vec2 screenOver(Vec2 q, float z) { return Vec2{683, 384} + (q - Vec2{683, 384}) * z; }

// Reads the page's own texture, in rows counted from the top, and not the screen. Zoom, border and
// tools have no part in the result.
imaging::Rgba pixelOf(const ColoringBook* b, int x, int y) {
    return b->floodSprite->getMutableTexture()->pixelAt({static_cast<float>(x), static_cast<float>(y)});
}
// Compares red, green and blue and leaves alpha out.
bool painted(const ColoringBook* b, int x, int y, Color3B c) {
    const imaging::Rgba p = pixelOf(b, x, y);
    return p.r == c.r && p.g == c.g && p.b == c.b;
}
constexpr Color3B kWhite{255, 255, 255};

TEST_F(Book, ATapFillsTheRegionUnderItWithThePencilsColour) {
    world.open(1, true);
    world.tap(pagePoint(60, 100));
    EXPECT_TRUE(painted(a(), 60, 100, ColoringBook::pencilColorOf(1)));
    EXPECT_TRUE(painted(a(), 30, 470, ColoringBook::pencilColorOf(1))) << "the whole left region";
    EXPECT_TRUE(painted(a(), 300, 100, kWhite)) << "not past the line";
    world.choosePencil(7);
    // The cross line at y 250 splits the right side, so (300, 400) is in the lower region and
    // (300, 100) in the upper one. The left side has no such line, which is why one tap there
    // reached from y 100 down to 470.
    world.tap(pagePoint(300, 400));
    EXPECT_TRUE(painted(a(), 300, 400, ColoringBook::pencilColorOf(7)));
    EXPECT_TRUE(painted(a(), 300, 100, kWhite));
    // A pencil tap's own lift fills nothing: its gate holds.
    EXPECT_TRUE(painted(a(), 60, 100, ColoringBook::pencilColorOf(1)));
}

struct PinchCase {
    const char* name;
    int page;
    bool fill;
    Vec2 centre;
    // Distances between the two fingers at the start and the end. The first finger stands half of
    // it left of the centre: 860 - 60 = 800 is just inside the right bound, and 250 - 60 = 190 is
    // left of the 200 it has to pass.
    float from, to;
    int moves;
    // Whole hundredths, so repeated steps add up exactly, and the layer's scale is this number
    // divided by 100.
    int zoom;  // hundredths after
};

class BookPinch : public ::testing::TestWithParam<PinchCase> {};

TEST_P(BookPinch, StepsTheZoomByOneHundredthAMove) {
    const PinchCase& c = GetParam();
    BookWorld world;
    world.open(c.page, c.fill);
    world.pinch(c.centre, c.from, c.to, c.moves);
    // The number of moves sets the zoom, not how far the fingers travel. With 40 moves on page 1,
    // the first 20 reach 120, one more is still taken because 120 is not past the limit, and the
    // other 19 change nothing.
    EXPECT_EQ(world.a()->zoomHundredths(), c.zoom);
    EXPECT_FLOAT_EQ(world.a()->drawLayer->getScaleX(), static_cast<float>(c.zoom) / 100.0f);
}

// Spreading past the page's largest zoom ends one step beyond it; closing
// below 1 ends at 0.99. The first finger must lie in 200 < x <= 800,
// 172 < y < 620.
INSTANTIATE_TEST_SUITE_P(
    Moves, BookPinch,
    ::testing::Values(PinchCase{"Spread", 1, true, {500, 400}, 100, 300, 10, 110},
                      PinchCase{"SpreadToPageOnesLimit", 1, true, {500, 400}, 100, 400, 40, 121},
                      PinchCase{"SpreadToPageSixteensLimit", 16, true, {500, 400}, 100, 400, 40, 106},
                      PinchCase{"SpreadToPageThreesLimit", 3, true, {500, 400}, 100, 400, 40, 111},
                      PinchCase{"CloseAtOne", 1, true, {500, 400}, 300, 100, 10, 99},
                      PinchCase{"FirstFingerLeftOfTheBounds", 1, true, {250, 400}, 120, 300, 10, 100},
                      PinchCase{"FirstFingerOnTheRightBound", 1, true, {860, 400}, 120, 300, 10, 110},
                      PinchCase{"FirstFingerAboveTheBounds", 1, true, {500, 620}, 100, 300, 10, 100},
                      PinchCase{"BrushMode", 1, false, {500, 400}, 100, 300, 10, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Book, APinchSpreadThenClosedComesBackToOneStepBelowOne) {
    world.open(1, true);
    world.pinch({500, 400}, 100, 300, 10);
    ASSERT_EQ(a()->zoomHundredths(), 110);
    world.pinch({500, 400}, 300, 100, 20);
    // Closing from 110 takes 11 of the 20 moves to reach 99; below 1 the other 9 are ignored.
    EXPECT_EQ(a()->zoomHundredths(), 99);
    // Three fingers do not zoom; nor does a pinch while the gate holds.
    world.fingers(engine::TouchPhase::Began, {{0, {450, 400}}, {1, {550, 400}}, {2, {500, 300}}});
    world.fingers(engine::TouchPhase::Moved, {{0, {400, 400}}, {1, {600, 400}}, {2, {500, 300}}});
    world.fingers(engine::TouchPhase::Ended, {{0, {400, 400}}, {1, {600, 400}}, {2, {500, 300}}});
    EXPECT_EQ(a()->zoomHundredths(), 99);
    world.tap(BookWorld::kSave);
    world.pinch({500, 400}, 100, 300, 5);
    EXPECT_EQ(a()->zoomHundredths(), 99);
}

TEST_F(Book, AFillAfterAZoomFillsThePixelUnderTheFinger) {
    world.open(1, true);
    world.pinch({500, 400}, 100, 300, 10);
    ASSERT_EQ(a()->zoomHundredths(), 110);
    // Right of the divider on the page, left of it on the unzoomed screen.
    const Vec2 finger = screenOver(pagePoint(185, 100), 1.1f);
    // Checks that the chosen point can tell the two answers apart. Pixel 185 lies at x 495.5,
    // which the zoom moves to 683 - 187.5 x 1.1 = 476.75. Read without the zoom that would be
    // pixel 166, left of the divider at 175, and the wrong region would fill.
    ASSERT_LT(finger.x, pagePoint(175, 100).x);
    world.tap(finger);
    EXPECT_TRUE(painted(a(), 185, 100, ColoringBook::pencilColorOf(1)));
    EXPECT_TRUE(painted(a(), 650, 30, ColoringBook::pencilColorOf(1))) << "its region, the upper right";
    EXPECT_TRUE(painted(a(), 100, 100, kWhite));
    EXPECT_TRUE(painted(a(), 300, 400, kWhite));
}

TEST_F(Book, TheLiftsOfAPinchFillNothing) {
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "lifted together" : "lifted one by one");
        world.open(1, true);
        // The fingers start 40 apart round pixel (100, 100), so the first goes down at (80, 100).
        // Centre and starting point are both checked, since a fill from either lift would colour
        // this whole region.
        world.pinch(pagePoint(100, 100), 40, 60, 3, together);
        EXPECT_TRUE(painted(a(), 100, 100, kWhite));
        EXPECT_TRUE(painted(a(), 100, 60, kWhite));
        EXPECT_TRUE(painted(a(), 80, 100, kWhite));
    }
    // Fingers put down one by one and lifted one by one, without a move.
    world.touchDown(pagePoint(100, 100), 0);
    world.step();
    world.touchDown(pagePoint(300, 100), 1);
    world.step();
    world.touchUp(pagePoint(300, 100), 1);
    world.step();
    // At this lift only one finger is left, which looks like the end of a plain tap. The book has
    // to remember that a second finger was down during the touch, or the page would fill here.
    world.touchUp(pagePoint(100, 100), 0);
    world.step();
    EXPECT_TRUE(painted(a(), 100, 100, kWhite));
    EXPECT_TRUE(painted(a(), 300, 100, kWhite));
    EXPECT_EQ(world.effects("button_tap_3.mp3"), 1u) << "the second finger taps nothing";
    // And the next single tap fills again.
    world.tap(pagePoint(100, 100));
    EXPECT_TRUE(painted(a(), 100, 100, ColoringBook::pencilColorOf(1)));
}

TEST_F(Book, AMissingPageIsThePlaceholderAndFillsNoCrash) {
    BookWorld bare(false);
    bare.open(5, true);
    ASSERT_NE(bare.a()->floodSprite, nullptr);
    EXPECT_EQ(bare.a()->floodSprite->getContentSize(), (engine::Size{64, 64}));
    // The 64 x 64 placeholder centred on (660, 413) covers x 628 to 692, so this tap lands on it
    // and the next one falls far outside. There is nothing to expect of the picture: getting
    // through both taps is the check.
    bare.tap({660, 413});
    bare.tap({100, 700});
}

// --- The default texture format -----------------------------------------------------

TEST_F(Book, SetsTheDefaultTextureFormatWhileItRunsAndPutsItBack) {
    using Format = engine::Texture2D::PixelFormat;
    // A format other than the one the book sets, so that both the change and the return to the old
    // value can be seen.
    engine::Texture2D::setDefaultAlphaPixelFormat(Format::RGBA4444);
    world.open(1);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), Format::RGBA8888);
    world.tap(BookWorld::kNextPage);
    world.step();
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), Format::RGBA8888) << "from book to book";
    // One hold, although a second book has been opened: the new book's hold and the old one's
    // release must balance. If the old book simply put its saved format back on leaving, the new
    // one would run with RGBA4444.
    EXPECT_EQ(TextureFormatHold::holds(), 1);
    ASSERT_TRUE(replaceAtOnce(&LevelScreenNew::createScene));
    world.step(2);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), Format::RGBA4444);
    EXPECT_EQ(TextureFormatHold::holds(), 0);
    // The default is static and shared by the whole process, so it is set back for the tests that
    // run after this one.
    engine::Texture2D::setDefaultAlphaPixelFormat(Format::RGBA8888);
}

}  // namespace
}  // namespace crafts_test
