/*
 * Runs one page of a coloring book in one of two modes, fixed when the scene is built: brush
 * strokes clipped to the page, or fills of its areas with a pinch zoom. Page turns and mode
 * switches write the globals WhichClrPg and isFloodFill and then, like a reset, replace the whole
 * scene; the new buildStage reads both. A touch first answers the buttons, its moves draw, and its
 * lift bakes the strokes or fills an area. The busy gate holds back strokes, fills and the zoom
 * while a tap's animation plays.
 */
#include "activities/crafts/ColoringBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "imaging/SpriteFloodFill.h"
#include "services/SceneChange.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"

using namespace engine;

namespace {

constexpr const char* kTag = "coloring-book";
constexpr const char* kButtonSound = "Other button.mp3";
// This value and the next lie below 255, and answers() takes only a button at 255: dimming a
// button also switches it off.
constexpr std::uint8_t kDimmed = 120;
constexpr std::uint8_t kEnd = 150;  // an arrow at the first or last page

// By page 1..16, in hundredths.
constexpr int kMaxZoom[ColoringBook::kPages + 1] = {0,   120, 115, 110, 115, 115, 110, 115, 105,
                                                    105, 105, 105, 105, 105, 105, 105, 105};
constexpr Color3B kPencilColors[ColoringBook::kPencils + 1] = {
    {0, 0, 0},      {255, 0, 0},   {0, 255, 100},   {0, 0, 255},    {96, 0, 45},     {236, 6, 255},   {255, 147, 7},
    {106, 90, 205}, {255, 99, 71}, {235, 115, 152}, {16, 219, 255}, {254, 249, 110}, {109, 135, 100},
};
constexpr int kBrushSizes[ColoringBook::kSizeButtons + 1] = {0, 5, 9, 13};
constexpr float kSizeButtonY[ColoringBook::kSizeButtons + 1] = {0, 187, 136, 85};
constexpr float kSizeButtonScale[ColoringBook::kSizeButtons + 1] = {0, 0.7f, 0.8f, 1.0f};
constexpr float kPencilRowY[7] = {0, 545, 475, 405, 335, 265, 195};

// Where strokes may be drawn, and where a pinch may start.
bool inStrokeBounds(Vec2 p) { return p.x > 120 && p.x < 906 && p.y > 117 && p.y < 700; }
bool inPinchBounds(Vec2 p) { return p.x > 200 && p.x <= 800 && p.y > 172 && p.y < 620; }

// The tool column, top down; which tools a mode offers.
struct ToolRow {
    // A pointer to the book's field, so buildTools can store each sprite it makes without a branch
    // per tool.
    Sprite* ColoringBook::*member;
    const char* picture;
    float y;
    int z;
    bool inBrushMode;
    bool inFillMode;
};
// The brush and fill tools are each offered in the opposite mode: a tool leads into its mode, so
// it is dimmed while that mode is shown.
constexpr ToolRow kTools[] = {
    {&ColoringBook::eraserTool, "CP_Eraser.png", 616, 5, true, false},
    {&ColoringBook::brushTool, "CP_Brush.png", 523, 4, false, true},
    {&ColoringBook::fillTool, "CP_FloodFill.png", 430, 4, true, false},
    {&ColoringBook::resetTool, "CP_Reset.png", 337, 5, true, true},
    {&ColoringBook::saveTool, "CP_Save.png", 244, 4, true, true},
    {&ColoringBook::sizeTool, "Cp_brushSize.png", 151, 4, true, false},
};

std::string numbered(const char* format, int n) {
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// A delay, a grow to 1.1 and back to 1, each of `seconds`, then `then`.
FiniteTimeAction* pulse(float delay, float seconds, std::function<void()> then = {}) {
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) {
        steps.push_back(DelayTime::create(delay));
    }
    // Both scales are absolute, so a node that starts at 0 ends at full size; this is how the
    // pencils appear. The whole takes delay + 2 * seconds, 1.2 s for pulse(0.2, 0.5).
    steps.push_back(ScaleTo::create(seconds, 1.1f));
    steps.push_back(ScaleTo::create(seconds, 1.0f));
    if (then) {
        steps.push_back(CallFunc::create(std::move(then)));
    }
    return Sequence::create(steps);
}

// The page picture's pixels; a missing or unreadable page is the
// placeholder every missing picture shows.
Image pagePicture(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        log::missingAsset("sprite", file, "cannot load picture '" + file + "'; showing a placeholder");
    } else if (std::optional<Image> image = Image::load(path)) {
        return std::move(*image);
    }
    Texture2D* box = Sprite::placeholderTexture(file);
    return Image(box->getPixelsWide(), box->getPixelsHigh(), box->getPixels(), box->hasPremultipliedAlpha());
}

}  // namespace

ActivityOptions ColoringBook::frameOptions() {
    ActivityOptions o;
    o.screenName = "ColoringBook";
    o.backgroundPicture = "CB_BG.png";
    o.particleZ = 90;
    o.hintZ = 90;
    o.firstStep = ActivityOptions::FirstStep::None;
    o.backKey = ActivityOptions::BackKey::Empty;
    o.busyGate = ActivityOptions::BusyGate::AnyAction;
    o.twoFingers = true;
    o.switchesInputOn = true;
    return o;
}

ColoringBook::ColoringBook()
    : ActivityScene(frameOptions()),
      PictureScene(PhotoSave::Options{PhotoSave::PollForm::ShareCapable, PhotoSave::PollStart::AtCapture, true}) {}

// A page out of range takes the nearest one, so the 0 before page 1 is not read: page 0 gives 1.2,
// as page 1 does.
float ColoringBook::maxZoomOf(int page) { return static_cast<float>(kMaxZoom[std::clamp(page, 1, kPages)]) / 100.0f; }

// Unlike the clamped lookups, a number out of range gives pencil 1: 13 is red, not the color of
// pencil 12.
Color3B ColoringBook::pencilColorOf(int pencil) {
    return kPencilColors[pencil >= 1 && pencil <= kPencils ? pencil : 1];
}

int ColoringBook::brushSizeOf(int button) { return kBrushSizes[std::clamp(button, 1, kSizeButtons)]; }

Vec2 ColoringBook::pencilPositionOf(int pencil) {
    // Two columns, odd numbers left and even right. Pencils 5 and 6 share a row: (5 + 1) / 2 and,
    // in whole numbers, (6 + 1) / 2 both give 3, which is y 405.
    const int k = std::clamp(pencil, 1, kPencils);
    return {k % 2 == 1 ? 1241.0f : 1323.0f, kPencilRowY[(k + 1) / 2]};
}

// --- Stage -------------------------------------------------------------------

void ColoringBook::buildStage() {
    // The globals are read once; from here on the members say what this scene shows, even after a
    // tap has written new globals for the next one.
    fillMode_ = isFloodFill;
    page_ = std::clamp(WhichClrPg, 1, kPages);
    // Only Save is offered, in Done's place, and it stays hidden.
    if (settingPanel != nullptr) {
        settingPanel->skipButton->setScale(0.0f);
        settingPanel->doneButton->setScale(0.0f);
        settingPanel->saveButton->setPosition(settingPanel->doneButton->getPosition());
    }

    drawLayer = Layer::create();
    addChild(drawLayer, 3);

    // The frame made the background at the design scale; it stands at 1.
    backgroundSprite->setScale(1.0f);
    whiteBackground = addSprite("ColoringPage_WhiteBg.png", 648, 427, 2);

    if (fillMode_) {
        buildFillStage();
    } else {
        buildBrushStage();
    }
    buildTools();
    buildPencils();

    nextPageButton = addSprite("ClrNextBtn.png", 1068, 700, 4);
    prevPageButton = addSprite("ClrNextBtn.png", 228, 700, 4);
    prevPageButton->setScale(1.0f);
    prevPageButton->setFlippedX(true);

    selectedPencil = 1;
    pencilMarks[1]->setVisible(true);
    isBrushOn = true;

    if (page_ == kPages) {
        // Below 255 the arrow no longer answers, so page_ + 1 cannot run past the book; the first
        // page guards page_ - 1 in the same way.
        nextPageButton->setOpacity(kEnd);
    }
    if (page_ == 1) {
        prevPageButton->setOpacity(kEnd);
        // Every build of the first page greets; the delay holds the gate.
        backgroundSprite->runAction(Sequence::create(
            DelayTime::create(0.5f),
            CallFunc::create([] { TextToSpeechController::text_To_Speech("Let's do Coloring", strVocalLang); })));
    }
    brushSize = kBrushSizes[1];
}

// Outline and stencil share one place and scale, or the clip edge would not follow the drawn
// lines. The outline stands at z 5, above the clipped strokes at 3, so the color stays under it.
void ColoringBook::buildBrushStage() {
    const Vec2 at{681 - 20 * designScaleX, 408 * designScaleY};
    brushBorder = Sprite::create(numbered("ColorBook_BlackBorder%d.png", page_));
    brushBorder->setScale(designScaleX, designScaleY);
    brushBorder->setPosition(at);
    addChild(brushBorder, 5);

    pageStencil = Sprite::create(numbered("ColorBook_WhitePg%d.png", page_));
    pageStencil->setScale(designScaleX, designScaleY);
    pageStencil->setPosition(at);
    clipNode = ClippingNode::create(pageStencil);
    // Strokes show wherever the page is not transparent.
    clipNode->setAlphaThreshold(0.0f);
    addChild(clipNode, 3);
    strokes.attach(clipNode, 4);
}

// Both pictures go into drawLayer, so a pinch scales the colored page and its outline as one.
void ColoringBook::buildFillStage() {
    const Vec2 at{680 - 20 * designScaleX, 413 * designScaleY};
    // The sprite paints a copy; the picture itself is not kept.
    const Image pageImage = pagePicture(numbered("ColorBook_WhitePg%d.png", page_));
    floodSprite = imaging::SpriteFloodFill::create(pageImage);
    // Without a flood sprite the outline stands alone, and onStepTouchEnded skips the fill.
    if (floodSprite != nullptr) {
        floodSprite->setPosition(at);
        drawLayer->addChild(floodSprite);
    }
    fillBorder = Sprite::create(numbered("ColorBook_BlackBorder%d.png", page_));
    fillBorder->setPosition(at);
    drawLayer->addChild(fillBorder);
}

void ColoringBook::buildTools() {
    for (const ToolRow& row : kTools) {
        Sprite* tool = addSprite(row.picture, 97, row.y, row.z);
        // Dimmed: the tool of the mode shown, or one the mode does not offer.
        if (!(fillMode_ ? row.inFillMode : row.inBrushMode)) {
            tool->setOpacity(kDimmed);
        }
        this->*row.member = tool;
    }
    sizePanel = addSprite("Cp_Brushsizepanel.png", 162, 140, 5);
    sizePanel->setScale(0.0f);
    for (int i = 1; i <= kSizeButtons; ++i) {
        sizeButtons[i] = addSprite("Cp_brushsize1.png", 175, kSizeButtonY[i], 7);
        sizeButtons[i]->setScale(0.0f);
    }
}

void ColoringBook::buildPencils() {
    whitePanel = addSprite("IM_WhitePanel.png", 1253, 368, 5);
    for (int k = 1; k <= kPencils; ++k) {
        const Vec2 at = pencilPositionOf(k);
        pencils[k] = addSprite("CP_Pncl.png", at.x, at.y, 6);
        pencils[k]->setScale(0.0f);
        pencils[k]->setColor(kPencilColors[k]);
        pencilStrokes[k] = addSprite("CP_PnclStroke.png", at.x, at.y, 7);
        pencilStrokes[k]->setScale(0.0f);
        const Size size = pencils[k]->getContentSize();
        pencilMarks[k] = Sprite::create("Cp_Pencil_Select.png");
        pencilMarks[k]->setScale(0.85f);
        pencilMarks[k]->setVisible(false);
        pencilMarks[k]->setPosition(size.width / 2 + 18, size.height / 2 + 18);
        // As a child the mark takes the stroke picture's scale: it stays unseen at 0 and grows
        // with its parent, without a pulse of its own.
        pencilStrokes[k]->addChild(pencilMarks[k], 7);
    }
    for (int k = 1; k <= kPencils; ++k) {
        for (Sprite* s : {pencils[k], pencilStrokes[k]}) {
            s->runAction(pulse(0.2f, 0.5f));
        }
    }
}

void ColoringBook::beforeFrameInit() {
    // Before the background, the first picture of the stage, is loaded.
    formatHold_.emplace();
}

void ColoringBook::onExit() {
    // The default texture format goes back once no book holds it.
    formatHold_.reset();
    ActivityScene::onExit();
}

// --- Taps --------------------------------------------------------------------

bool ColoringBook::answers(const Sprite* target, const Vec2& point) const {
    // Opacity is the switch: a tool at 120, an end arrow at 150 and a mode tool already tapped, at
    // 250, all refuse. A null target refuses too.
    return target != nullptr && target->getOpacity() == 255 && stage::hits(target, this, point);
}

bool ColoringBook::onStepTouchBegan(const Vec2& point) {
    touchPoint = point;
    drawPoint = toDrawLayer(point);
    // In fill mode the fingers of a pinch tap nothing.
    if (fillMode_ && (touchesInEvent() == 2 || isMultiFingerGesture())) {
        return true;
    }
    AudioEngine::instance().playEffect("button_tap_3.mp3");
    setting_penal::TapSound();
    using Tap = void (ColoringBook::*)();
    const std::pair<Sprite*, Tap> targets[] = {
        {prevPageButton, &ColoringBook::tapPrevPage}, {nextPageButton, &ColoringBook::tapNextPage},
        {brushTool, &ColoringBook::tapBrush},         {fillTool, &ColoringBook::tapFill},
        {eraserTool, &ColoringBook::tapEraser},       {resetTool, &ColoringBook::tapReset},
        {saveTool, &ColoringBook::tapSave},           {sizeTool, &ColoringBook::tapSize},
    };
    for (const auto& [target, tap] : targets) {
        if (answers(target, point)) {
            (this->*tap)();
            break;
        }
    }
    // Tested after the tools on the same touch: when the eraser or save tap has just closed the
    // panel, its buttons are already at scale 0 and miss.
    tapSizeButtons(point);
    tapPencils(point);
    return true;
}

// Puts a fresh book in place of this one. A new page or mode must be in the globals before the
// call, since the new book knows nothing else of this one.
void ColoringBook::rebuild() {
    if (!replaceAtOnce(&ColoringBook::createScene)) {
        // No new book comes: the globals say what this one shows.
        WhichClrPg = page_;
        isFloodFill = fillMode_;
    }
}

void ColoringBook::turnTo(int page) {
    isBrushOn = true;
    isEraserOn = false;
    strokes.clear();
    WhichClrPg = page;
    rebuild();
    holdGate(1.0f);
}

void ColoringBook::tapPrevPage() {
    TapSound();
    turnTo(page_ - 1);
}

void ColoringBook::tapNextPage() {
    TapSound();
    nextPageButton->runAction(pulse(0.0f, 0.2f));
    turnTo(page_ + 1);
}

// The global changes at once, but the rebuild waits for the pulse, 0.2 + 0.2 + 0.2 = 0.6 s. Until
// then fillMode_ keeps the stage in its old mode, and the gate of 1.0 s covers the wait.
void ColoringBook::switchMode(Sprite* tool, bool fill) {
    isFloodFill = fill;
    // Close to full opacity for the eye but not 255, so a second tap cannot start a second
    // rebuild.
    tool->setOpacity(250);
    tool->runAction(pulse(0.2f, 0.2f, [this] { rebuild(); }));
    holdGate(1.0f);
}

void ColoringBook::tapBrush() { switchMode(brushTool, false); }

void ColoringBook::tapFill() { switchMode(fillTool, true); }

// Brush and eraser exclude each other; tapping a pencil brings the brush back.
void ColoringBook::tapEraser() {
    closeSizePanel();
    eraserTool->runAction(pulse(0.5f, 0.5f));
    isBrushOn = false;
    isEraserOn = true;
    holdGate(1.0f);
}

void ColoringBook::tapReset() {
    TapSound();
    // The same page and mode, blank again.
    resetTool->runAction(pulse(0.0f, 0.1f, [this] { rebuild(); }));
    // The rebuild comes 0.2 s later; with the brush off, a finger still down adds no brush stroke
    // to the cleared page meanwhile.
    isBrushOn = false;
    strokes.clear();
    holdGate(1.0f);
}

void ColoringBook::tapSave() {
    // The size panel is not among the nodes picture() hides, so left open it would be in the
    // photo.
    closeSizePanel();
    TapSound();
    saveTool->runAction(pulse(0.5f, 0.5f));
    holdGate(0.5f);
    setShareRequested(false);
    HostBridge::instance().callStaticVoid(AndroidJniPackage, "RequestPermission", "()V");
    // At 0.4 s the gate still holds and the tool's pulse, delayed by 0.5 s, has not begun, so the
    // capture falls in a quiet moment.
    scheduleOnce([this](float) { capturePhotoToSave(); }, 0.4f, "capturePhotoToSave");
}

void ColoringBook::tapSize() {
    AudioEngine::instance().playEffect(kButtonSound);
    sizeTool->runAction(pulse(0.5f, 0.5f));
    openSizePanel();
}

void ColoringBook::openSizePanel() {
    // A button's closing sequence still running would close it again.
    sizePanel->stopAllActions();
    sizePanel->setScale(1.0f);
    for (int i = 1; i <= kSizeButtons; ++i) {
        sizeButtons[i]->stopAllActions();
        sizeButtons[i]->setScale(kSizeButtonScale[i]);
    }
}

void ColoringBook::closeSizePanel() {
    // A button's pulse still running would bring it back over a closed panel.
    sizePanel->stopAllActions();
    sizePanel->setScale(0.0f);
    for (int i = 1; i <= kSizeButtons; ++i) {
        // A button's own sequence calls this too; the call is its last action, so stopping the
        // sequence there cuts nothing off.
        sizeButtons[i]->stopAllActions();
        sizeButtons[i]->setScale(0.0f);
    }
}

void ColoringBook::tapSizeButtons(const Vec2& point) {
    for (int i = 1; i <= kSizeButtons; ++i) {
        Sprite* button = sizeButtons[i];
        // Closed, the buttons stand at scale 0: no box to hit.
        if (!stage::hits(button, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect(kButtonSound);
        // A second tap on the same button starts its wait anew: 0.5 s delay, 0.5 up, 0.5 down and
        // 0.2 more, 1.7 s before the panel closes. The new brush size counts from the tap itself.
        button->stopAllActions();
        button->runAction(Sequence::create(pulse(0.5f, 0.5f), DelayTime::create(0.2f),
                                           CallFunc::create([this] { closeSizePanel(); })));
        brushSize = kBrushSizes[i];
    }
}

void ColoringBook::tapPencils(const Vec2& point) {
    for (int k = 1; k <= kPencils; ++k) {
        // An action on the background, such as the greeting's 0.5 s delay on page 1, makes the
        // pencils refuse while it runs.
        if (!answers(pencils[k], point) || backgroundSprite->getNumberOfRunningActions() > 0) {
            continue;
        }
        isBrushOn = true;
        isEraserOn = false;
        selectedPencil = k;
        TapSound();
        for (int j = 1; j <= kPencils; ++j) {
            pencilMarks[j]->setVisible(j == k);
        }
        pencils[k]->runAction(pulse(0.0f, 0.5f));
        holdGate(0.6f);
    }
}

// --- Strokes, fills and the zoom ------------------------------------------------

void ColoringBook::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    // Where the finger was before this move: refused moves count too, so a
    // stroke never starts from a point the finger left long ago.
    if (!touches.empty()) {
        // Stored before the base call, which leads on to onStepTouchMoved, and in the scene's
        // space, the same as the point it is joined to there.
        prevPoint = convertToNodeSpace(touches.front()->getPreviousLocation());
    }
    ActivityScene::onTouchesMoved(touches, event);
}

void ColoringBook::onStepTouchMoved(const Vec2& point) {
    touchPoint = point;
    // Only the new point is tested. A stroke coming in from outside therefore begins beyond the
    // bounds, and the page stencil clips what lies off the page.
    if (fillMode_ || busyGateHolds() || !inStrokeBounds(point)) {
        return;
    }
    if (isBrushOn) {
        strokes.drawSegment(prevPoint, point, static_cast<float>(brushSize),
                            Color4F(Color4B(pencilColorOf(selectedPencil), 255)));
    }
    if (isEraserOn) {
        // Erasing is painting opaque white over the strokes, with one radius whatever brush size
        // is chosen.
        strokes.drawSegment(prevPoint, point, static_cast<float>(kEraserRadius), Color4F(1, 1, 1, 1));
    }
    // The stroke-sound latch; strokes themselves stay silent.
    if ((isBrushOn || isEraserOn) && !isLoopSoundPlaying) {
        isLoopSoundPlaying = true;
        scheduleOnce([this](float) { resetSnd(); }, 1.0f, "resetSnd");
    }
}

void ColoringBook::onStepTouchEnded(const Vec2& point) {
    if (!fillMode_) {
        // Comes before the gate test, so strokes already drawn are baked even while the gate
        // holds.
        strokes.bake();
        return;
    }
    drawPoint = toDrawLayer(point);
    // The lifts of a pinch fill nothing, one by one or together.
    if (busyGateHolds() || touchesInEvent() == 2 || isMultiFingerGesture() || floodSprite == nullptr) {
        return;
    }
    const Color3B c = pencilColorOf(selectedPencil);
    // The color goes in on the lift, at a point in the draw layer's space; scene coordinates would
    // miss the area once the page is zoomed.
    floodSprite->fillFromPoint(drawPoint, {c.r, c.g, c.b, 255});
}

void ColoringBook::onFingersMoved(const std::vector<Touch*>& touches) {
    if (!fillMode_ || busyGateHolds()) {
        return;
    }
    // The first touch is read before the count is tested, so the list must hold at least one.
    touchPoint = convertToNodeSpace(touches.front()->getLocation());
    if (!inPinchBounds(touchPoint) || touches.size() != 2) {
        return;
    }
    auto inDrawLayer = [this](Vec2 world) { return drawLayer->convertToNodeSpace(world); };
    const float before =
        inDrawLayer(touches[0]->getPreviousLocation()).distance(inDrawLayer(touches[1]->getPreviousLocation()));
    const float after = inDrawLayer(touches[0]->getLocation()).distance(inDrawLayer(touches[1]->getLocation()));
    // Tested before the step: the zoom may end one step past either limit.
    if (after > before && zoomHundredths_ <= kMaxZoom[page_]) {
        // One hundredth per move event, however far the fingers went. On page 1, with its limit of
        // 120, a zoom of 120 still goes to 121 and stops there; on the way down 100 still goes to
        // 99.
        ++zoomHundredths_;
    } else if (after < before && zoomHundredths_ >= 100) {
        --zoomHundredths_;
    }
    drawLayer->setScale(static_cast<float>(zoomHundredths_) / 100.0f);
}

// Takes the zoom out of a point: by way of world space, the same spot of the page gives the same
// result at scale 1.0 and at 1.2.
Vec2 ColoringBook::toDrawLayer(const Vec2& point) const {
    return drawLayer->convertToNodeSpace(convertToWorldSpace(point));
}

// --- Picture -------------------------------------------------------------------

PhotoSave::Picture ColoringBook::picture() {
    std::vector<Node*> hidden = {settingPanel, whitePanel, nextPageButton, prevPageButton};
    for (int k = 1; k <= kPencils; ++k) {
        hidden.insert(hidden.end(), {pencils[k], pencilStrokes[k], pencilMarks[k]});
    }
    hidden.insert(hidden.end(), {fillTool, brushTool, sizeTool, eraserTool, resetTool, saveTool});
    std::vector<Node*> shownAgain;
    for (Node* node : hidden) {
        // The marks are kept off the list of nodes to show again, and only the selected one is
        // added below; otherwise all twelve pencils would look chosen after a photo.
        if (std::find(pencilMarks.begin(), pencilMarks.end(), node) == pencilMarks.end()) {
            shownAgain.push_back(node);
        }
    }
    if (selectedPencil >= 1 && selectedPencil <= kPencils) {
        shownAgain.push_back(pencilMarks[selectedPencil]);
    }
    // The scene alone: on the depth-stencil target its strokes are clipped
    // and lie under the outline as on screen (a second pass of them would
    // lay them over the outline).
    return PhotoSave::Picture(backgroundSprite, {this}, std::move(hidden), std::move(shownAgain));
}
