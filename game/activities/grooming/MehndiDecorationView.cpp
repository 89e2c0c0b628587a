/*
 * Runs a touch scene in which a hand is painted, dabbed, rinsed and dried. buildStage() makes the
 * sprites at their starting places, and describeSteps() fills a ten-row table with tools, targets,
 * hints and delays. Taps enter through onStepTouchBegan(); moves of a held tool enter through
 * onDragged(), which calls the routine for that tool. That routine raises an opacity or a count,
 * and when it is full ends the drag, slides the tool away and calls completeStep(). mehndiMode,
 * lemonWaterStep and the buttons' opacities decide what answers a touch, so they have to change in
 * step with the table.
 */
#include "activities/grooming/MehndiDecorationView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"

using namespace engine;

namespace {

using End = OpacityCounter::End;
using Past = OpacityCounter::Past;

// By twos while at 250 or less; the move that finds it above ends it.
constexpr OpacityCounter kByTwos{2, 251, End::OnFinding, Past::Wrap};
// By ones while not 255; the move that finds it at 255 ends it.
constexpr OpacityCounter kByOnes{1, 255, End::OnFinding, Past::Wrap};

// One design point for each drop, and wipe() waits for all 17. An entry left out would be a zero
// Vec2, which puts a drop in the corner that the towel would still have to reach.
const Vec2 kDropsAt[MehndiDecorationView::kDrops] = {
    {450, 633}, {527, 578}, {588, 676}, {479, 495}, {595, 482}, {593, 389}, {523, 332}, {753, 628}, {903, 612},
    {804, 529}, {857, 450}, {699, 398}, {753, 366}, {757, 287}, {819, 304}, {879, 366}, {876, 271}};
// Index 0 is mode 1, so button k sits at k - 1 here and in modeButtons.
const Vec2 kModeButtons[3] = {{66, 498}, {70, 367}, {68, 233}};
const Vec2 kDesignButtons[MehndiDecorationView::kDesigns] = {{1214, 570}, {1315, 570}, {1214, 470},
                                                             {1315, 470}, {1214, 373}, {1315, 373},
                                                             {1214, 274}, {1315, 274}, {1214, 172}};
// Unscaled design points; buildStage() turns them into scene points in stirPath, which is what
// stir() reads.
const Vec2 kStirPath[4] = {{637, 415}, {689, 453}, {744, 440}, {690, 396}};
// Where the drag hints of the hand steps end.
constexpr Vec2 kOnHand{721, 512};
constexpr Vec2 kInBowl{663, 301};

// The first half goes to 0.8 of the design scale, the second to `back`, which must be the button's
// own resting scale. A mode button rests at 1.0, so it dips; a design button rests at 0.7, so it
// swells to 0.8 first.
void pulse(Node* node, float sx, float sy, float back) {
    node->runAction(
        Sequence::create(ScaleTo::create(0.1f, 0.8f * sx, 0.8f * sy), ScaleTo::create(0.1f, back * sx, back * sy)));
}

// A child at its parent's centre.
Sprite* addCentred(Sprite* parent, const std::string& file) {
    Sprite* child = Sprite::create(file);
    const Size size = parent->getContentSize();
    child->setPosition({size.width / 2.0f, size.height / 2.0f});
    parent->addChild(child);
    return child;
}

}  // namespace

// --- Stage ---------------------------------------------------------------------

void MehndiDecorationView::buildStage() {
    const float sx = designScaleX;
    const float sy = designScaleY;

    // Tools and bowl start outside the stage and are slid in by the step before the one that needs
    // them. Sprites added with the same order draw in the order they are added, so moving these
    // lines changes what covers what.
    waterBowl = addSprite("MDV_WaterBowl1.png", -673, 359);
    mehndiWater = addSprite("MDV_WaterMehndi.png", 667, 335);
    mehndiWater->setOpacity(0);
    handSprite = addSprite("MDV_Hand.png", 673, 440);
    pasteLayer = addSprite("MDV_Mehndi1_1.png", 670, 439);
    // Hidden until a design is chosen; applyDesign() also uses this flag to tell the first choice
    // from later ones. The opacity of 100 is where draw() starts counting: 76 moves of 2 bring it
    // to 252, and the next one ends the drawing.
    pasteLayer->setVisible(false);
    pasteLayer->setOpacity(100);
    stainLayer = addSprite("MDV_Mehndi1_2.png", 670, 439);
    stainLayer->setOpacity(0);
    // Serves as a counter only: it stays hidden, and dab() raises its opacity from 0. That takes
    // 126 counted moves to reach 252, then one more to end.
    dabProgress = addSprite("MDV_Mehndi1_1.png", 670, 439);
    dabProgress->setVisible(false);
    dabProgress->setOpacity(0);
    // The drops are visible but fully transparent. washOff() raises their opacity, while wipe()
    // uses the visible flag to mark the ones already wiped.
    for (int i = 0; i < kDrops; ++i) {
        waterDrops[i] = addSprite("MDV_Drop.png", kDropsAt[i].x, kDropsAt[i].y);
        waterDrops[i]->setOpacity(0);
    }
    coneTool = addSprite("MDV_Cone.png", 1949, 283);
    cottonTool = addSprite("MDV_Cotton2.png", -740, 221);
    // `timerNode` is also the tip of the cone and of the towel.
    timerNode->setPosition(design(670, 439));
    timerNode->setLocalZOrder(0);
    timerNode->setScale(0.5f * sx, 0.5f * sy);
    showerTool = addSprite("MDV_Shower.png", -146, 372);
    // A child of the shower, so it follows the drag without being moved itself. Its two pictures
    // alternate forever, even while hidden; onPicked() shows it, and onMiss() or the end of
    // washOff() hides it.
    showerWater = Sprite::create("MDV_ShowerWater1.png");
    showerWater->setPosition({215.0f, 113.0f});
    showerWater->setVisible(false);
    showerTool->addChild(showerWater);
    Animation* flow = Animation::create(0.5f);
    flow->addSpriteFrameWithFile("MDV_ShowerWater2.png");
    flow->addSpriteFrameWithFile("MDV_ShowerWater1.png");
    showerWater->runAction(RepeatForever::create(Animate::create(flow)));
    towelTool = addSprite("MDV_Towel.png", -269, 247);

    modePanel = Layer::create();
    addChild(modePanel);
    designPanel = Layer::create();
    // Starts 500 to the right, the same offset that startDrawing() and openPopup() send it back
    // to.
    designPanel->setPositionX(500.0f);
    addChild(designPanel);
    lemonWaterPopup = Layer::create();
    // Scale 0 keeps the popup closed; order 5 puts it above the stage when it grows.
    lemonWaterPopup->setScale(0.0f);
    addChild(lemonWaterPopup, 5);

    modePanelBack = addSprite("RGP_PanelRight.png", 80, 365, 0, modePanel);
    for (int k = 0; k < 3; ++k) {
        modeButtons[k] = addSprite("RGP_RoundThumb.png", kModeButtons[k].x, kModeButtons[k].y, 0, modePanel);
        modeIcons[k] = addCentred(modeButtons[k], "MDV_MainThumb" + std::to_string(k + 1) + ".png");
        // Opacity doubles as the enabled flag: pressModeButton() accepts a button only at exactly
        // 255, so just the first one answers at the start.
        modeButtons[k]->setOpacity(k == 0 ? 255 : 150);
    }

    designPanelBack = addSprite("BigRightPnl.png", 1260, 374, 0, designPanel);
    for (int n = 0; n < kDesigns; ++n) {
        designButtons[n] = addSprite("RGP_RoundThumb.png", kDesignButtons[n].x, kDesignButtons[n].y, 0, designPanel);
        designButtons[n]->setScale(0.7f * sx, 0.7f * sy);
        designIcons[n] = addCentred(designButtons[n], "MDV_MehndiThumb_" + std::to_string(n + 1) + ".png");
    }

    // The scene's own background picture, tinted black and made partly transparent, dims the stage
    // behind the popup board.
    popupShade = addSprite("MehndiDecorationView_Bg.png", 683, 384, 0, lemonWaterPopup);
    popupShade->setColor(Color3B{0, 0, 0});
    popupShade->setOpacity(150);
    lemonPopupBoard = addSprite("MDV_Popup.png", 683, 421, 0, lemonWaterPopup);
    popupTitle = Label::createWithTTF("Make Lemon Water", "BALOOBHAI2-BOLD.TTF", 40.0f);
    popupTitle->setPosition(design(679, 673));
    lemonWaterPopup->addChild(popupTitle);
    bowlBack = addSprite("MDV_Bowl1.png", 673, 310, 0, lemonWaterPopup);
    // Order 1 against 0 for the other popup sprites, so the lemon water, sugar, spoon and cotton
    // are drawn between the back and the front of the bowl.
    bowlFront = addSprite("MDV_Bowl2.png", 673, 310, 1, lemonWaterPopup);
    lemonWater = addSprite("MDV_BowlLemon.png", 671, 336, 0, lemonWaterPopup);
    lemonWater->setOpacity(0);
    lemonSprite = addSprite("MDV_Lemon1.png", 574, 524, 0, lemonWaterPopup);
    lemonDrop = addSprite("MDV_LemonDrop.png", 597, 469, 0, lemonWaterPopup);
    lemonDrop->setVisible(false);
    bowlSugar = addSprite("MDV_Sugar.png", 670, 321, 0, lemonWaterPopup);
    bowlSugar->setOpacity(0);
    spoonTool = addSprite("MDV_Spoon2.png", 1905, 501, 0, lemonWaterPopup);
    spoonTool->setRotation(70.0f);
    sugarPour = addSprite("MDV_Sugar.png", 681, 443, 0, lemonWaterPopup);
    sugarPour->setVisible(false);
    popupCotton = addSprite("MDV_Cotton1.png", 1932, 414, 0, lemonWaterPopup);

    for (std::size_t i = 0; i < stirPath.size(); ++i) {
        stirPath[i] = design(kStirPath[i].x, kStirPath[i].y);
    }
}

// Exact equality means the popup is not open while it grows, overshoots or shrinks, so touches in
// those half seconds take the stage's path. Ending the opening at another scale would leave the
// lemon out of reach.
bool MehndiDecorationView::isPopupOpen() const {
    return lemonWaterPopup->getScaleX() == 1.0f && lemonWaterPopup->getScaleY() == 1.0f;
}

PhotoSave::Picture MehndiDecorationView::picture() {
    std::vector<Node*> panel;
    if (settingPanel != nullptr) {
        panel.push_back(settingPanel);
    }
    // The settings panel is added to the list only if it exists, so no null node is handed over.
    return PhotoSave::Picture(backgroundSprite, {this}, panel, panel);
}

// --- Steps -----------------------------------------------------------------------

void MehndiDecorationView::describeSteps() {
    // Needs the sprites from buildStage(), since the rows keep pointers to them and the hints are
    // placed from them. The delays are matched to the slides started by the step before: a changed
    // slide time needs its hintDelay changed too.
    StepTable& steps = stepTable();
    const float sx = designScaleX;
    const float sy = designScaleY;
    // A hand at a node is placed (40, -30) off it.
    auto at = [this](Node* node) { return StagePoint::of(node, {40.0f * designScaleX, -30.0f * designScaleY}); };
    auto to = [this](Vec2 p) { return StagePoint::at(design(p.x, p.y)); };
    // The stage's tools follow the finger whatever their opacity.
    auto stageTool = [](Tool id, Sprite* node, Vec2 offset) {
        return StepTool{.id = id, .node = node, .dragOffset = offset, .needsLive = false};
    };

    StepRow& choose = steps.add(1, "Select design");
    choose.gesture = StepRow::Gesture::Own;
    choose.hint = StepHint::press(at(modeButtons[0]));

    StepRow& drawing = steps.add(2, "Draw mehndi");
    StepTool cone = stageTool(Cone, coneTool, {0.0f, 20.0f * sy});
    // Makes the probe, which is `timerNode`, go with the cone at this offset. draw() tests the
    // probe's box rather than the cone's, so the paste fills under the tip.
    cone.useProbe = true;
    cone.probeOffset = {170.0f * sx, -70.0f * sy};
    drawing.tools = {cone};
    drawing.hintDelay = 0.5f;
    drawing.hintNow = [this, at, to] {
        // An exact float match that holds because the cone's slide in startDrawing() ends on
        // design x 1149. If that stop is changed without this number, the hint keeps pointing at
        // the second mode button.
        if (coneTool->getPositionX() == 1149.0f * designScaleX) {
            return StepHint::oneWay(at(coneTool), to(kOnHand));
        }
        return StepHint::press(at(modeButtons[1]));
    };

    StepRow& liquid = steps.add(3, "make liquid");
    liquid.gesture = StepRow::Gesture::Own;
    liquid.hint = StepHint::press(at(modeButtons[2]));
    liquid.hintDelay = 2.0f;

    StepRow& squeezing = steps.add(4, "tap on lemon to squeeze");
    squeezing.gesture = StepRow::Gesture::Own;
    squeezing.hint = StepHint::press(at(lemonSprite));
    squeezing.hintDelay = 1.5f;

    StepRow& sugar = steps.add(5, "add sugar and stir");
    sugar.tools = {{.id = Spoon, .node = spoonTool}};
    sugar.target = DropTarget::box(bowlBack);
    // With its own plan, the step is finished by stir(), which calls completeStep(5) itself;
    // dipCotton() does the same for step 6.
    sugar.plan = SuccessPlan::own();
    sugar.onSuccess = [this](const StepDrop&) { stir(); };
    sugar.hint = StepHint::oneWay(at(spoonTool), to(kInBowl));
    sugar.hintDelay = 2.5f;

    StepRow& dip = steps.add(6, "dab cotton in bowl");
    dip.tools = {{.id = PopupCotton, .node = popupCotton}};
    dip.target = DropTarget::box(bowlBack);
    dip.plan = SuccessPlan::own();
    dip.onSuccess = [this](const StepDrop&) { dipCotton(); };
    dip.hint = StepHint::oneWay(at(popupCotton), to(kInBowl));
    // stir() brings the popup's cotton in after 6.0 s and 0.5 s of travel, so the hint appears as
    // it arrives.
    dip.hintDelay = 6.5f;

    StepRow& dabbing = steps.add(7, "dab cotton on hands");
    dabbing.tools = {stageTool(Cotton, cottonTool, {0.0f, 20.0f * sy})};
    dabbing.hint = StepHint::oneWay(at(cottonTool), to(kOnHand));
    dabbing.hintDelay = 3.0f;

    StepRow& washing = steps.add(8, "Remove mehndi");
    washing.tools = {stageTool(Shower, showerTool, {0.0f, 80.0f * sy})};
    washing.hint = StepHint::oneWay(at(showerTool), to(kOnHand));
    washing.hintDelay = 3.0f;

    StepRow& drying = steps.add(9, "Dry your hands with towel");
    StepTool towel = stageTool(Towel, towelTool, {});
    // No offset is given, so the probe is not set apart from the towel as it is for the cone;
    // wipe() tests the probe's box.
    towel.useProbe = true;
    drying.tools = {towel};
    drying.hint = StepHint::oneWay(at(towelTool), to(kOnHand));
    drying.hintDelay = 4.0f;

    // After the last step: its empty text, no hint.
    StepRow& after = steps.add(10);
    after.gesture = StepRow::Gesture::Own;
    after.hintDelay = 1.0f;
}

void MehndiDecorationView::startFirstStep() {
    ++currentStep;
    showHint();
}

// Takes the first tool of a row, so the row must exist and have one. Rows 1, 3, 4 and 10 have no
// tools and must not be asked for here.
const StepTool& MehndiDecorationView::toolOf(int step) const { return stepRow(step)->tools.front(); }

std::vector<StepTool> MehndiDecorationView::toolsOfStep(int step) {
    (void)step;
    // The step number is ignored: inside the popup lemonWaterStep picks the tool, and values 0 and
    // 3 offer none. The tools come from rows 5 and 6, so ids and offsets are described in one
    // place.
    if (isPopupOpen()) {
        switch (lemonWaterStep) {
            case 1: return {toolOf(5)};
            case 2: return {toolOf(6)};
            default: return {};
        }
    }
    std::vector<StepTool> tools = {toolOf(7), toolOf(8), toolOf(9)};
    // The cone is offered in mode 2 only, so once the popup mode begins it can no longer be
    // picked.
    if (mehndiMode == 2) {
        tools.push_back(toolOf(2));
    }
    return tools;
}

// --- Taps ----------------------------------------------------------------------------

bool MehndiDecorationView::onStepTouchBegan(const Vec2& point) {
    if (isPopupOpen()) {
        // False passes the touch on to the tool pick, which the spoon and the cotton need. While
        // the lemon is being squeezed the touch is used up here, whether or not it hit the lemon.
        if (lemonWaterStep != 0) {
            return false;
        }
        if (lemonTapCount <= 2 && stage::hits(lemonSprite, this, point)) {
            squeeze();
        }
        return true;
    }
    // The stage's tools come in only once both panels have gone: a button
    // and a tool are never under one finger, and the frame's pick follows.
    pressModeButton(point);
    pressDesignButton(point);
    return false;
}

void MehndiDecorationView::pressModeButton(const Vec2& point) {
    for (int k = 1; k <= 3; ++k) {
        Sprite* button = modeButtons[k - 1];
        // The mode already running is refused, so a second tap cannot start its slides again. The
        // opacity test keeps the order: choosing a design enables button 2, finishing the drawing
        // enables button 3.
        if (!stage::hits(button, this, point) || mehndiMode == k || button->getOpacity() != 255) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        pulse(button, designScaleX, designScaleY, 1.0f);
        mehndiMode = k;
        switch (k) {
            case 1: openDesigns(); break;
            case 2: startDrawing(); break;
            default: openPopup(); break;
        }
        return;
    }
}

void MehndiDecorationView::pressDesignButton(const Vec2& point) {
    for (int n = 1; n <= kDesigns; ++n) {
        Sprite* button = designButtons[n - 1];
        if (!stage::hits(button, this, point) || button->getOpacity() != 255) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        pulse(button, designScaleX, designScaleY, 0.7f);
        // A tap still pulses and sounds in other modes, but the design changes in mode 1 only, so
        // the paste cannot be swapped once drawing has begun.
        if (mehndiMode == 1) {
            applyDesign(n);
        }
        return;
    }
}

void MehndiDecorationView::openDesigns() {
    designPanel->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2{0.0f, 0.0f})));
}

void MehndiDecorationView::applyDesign(int design) {
    // Only the first choice completes step 1. Later taps skip this block and just swap the
    // pictures, so the step is not counted twice.
    if (!pasteLayer->isVisible()) {
        pasteLayer->setVisible(true);
        if (hintLayer != nullptr) {
            hintLayer->HideHandHint();
        }
        completeStep(1);
    }
    modeButtons[0]->setOpacity(150);
    modeButtons[1]->setOpacity(255);
    const std::string n = std::to_string(design);
    // Both layers take the same design number, so the stain washOff() brings out matches the paste
    // that was drawn.
    pasteLayer->setTexture("MDV_Mehndi" + n + "_1.png");
    stainLayer->setTexture("MDV_Mehndi" + n + "_2.png");
}

void MehndiDecorationView::startDrawing() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    designPanel->runAction(EaseBackIn::create(MoveTo::create(1.0f, Vec2{500.0f, 0.0f})));
    modePanel->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2{-500.0f, 0.0f})));
    // The hint comes with the cone, 2 s on: timers run before actions in a
    // frame, so a 2 s timer would find it a hair short of its place.
    coneTool->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, design(1149, 283)),
                                         CallFunc::create([this] { showHint(); })));
}

void MehndiDecorationView::openPopup() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    // Disables the last mode button. The popup then waits 1 s for both panels to leave and grows
    // for 0.5 s, which gives the 1.5 s after which the lemon can be tapped.
    modeButtons[2]->setOpacity(150);
    designPanel->runAction(EaseBackIn::create(MoveTo::create(1.0f, Vec2{500.0f, 0.0f})));
    modePanel->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2{-500.0f, 0.0f})));
    lemonWaterPopup->runAction(
        Sequence::create(DelayTime::create(1.0f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
    completeStep(3);
}

void MehndiDecorationView::squeeze() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    TapSound();
    ++lemonTapCount;
    // Each squeeze's share: quick taps still end at 85 a squeeze.
    lemonWater->runAction(
        Sequence::create(DelayTime::create(0.8f), FadeTo::create(0.2f, std::min(85 * lemonTapCount, 255))));
    lemonSprite->setTexture("MDV_Lemon2.png");
    lemonSprite->runAction(Sequence::create(DelayTime::create(0.3f),
                                            CallFunc::create([this] { lemonSprite->setTexture("MDV_Lemon1.png"); })));
    lemonDrop->setRotation(-20.0f);
    // The drop waits 0.3 s, falls for 0.5 s and goes back to its start while hidden, ready for the
    // next tap. The water begins to rise at 0.8 s, just as the drop lands.
    lemonDrop->runAction(
        Sequence::create({DelayTime::create(0.3f), Show::create(), MoveTo::create(0.5f, design(669, 343)),
                          Hide::create(), Place::create(design(597, 469))}));
    if (lemonTapCount < 3) {
        scheduleHint(0.8f);
        return;
    }
    // Set at once on the third squeeze, so further taps no longer count. The lemon leaves between
    // 1.2 and 1.7 s and the spoon arrives at 2.2 s, shortly before step 5's hint at 2.5 s.
    lemonWaterStep = 1;
    lemonSprite->runAction(Sequence::create(
        DelayTime::create(1.2f),
        EaseBackIn::create(MoveTo::create(0.5f, Vec2{1900.0f * designScaleX, lemonSprite->getPositionY()}))));
    spoonTool->runAction(
        Sequence::create(DelayTime::create(1.7f), EaseBackOut::create(MoveTo::create(0.5f, design(905, 501)))));
    completeStep(4);
}

// Runs the whole stirring by timed actions: 0.5 s to the pouring place, 1.0 s of pouring, 0.4 s to
// straighten, then five rounds of four 0.2 s moves. That is 5.9 s, plus 1.0 s to leave.
void MehndiDecorationView::stir() {
    const float droppedAt = spoonTool->getPositionY();
    std::vector<FiniteTimeAction*> round{
        MoveTo::create(0.5f, design(774, 459)),
        CallFunc::create([this] { spoonTool->setTexture("MDV_Spoon.png"); }),
        DelayTime::create(1.0f),
        RotateTo::create(0.4f, 0.0f),
    };
    for (int pass = 0; pass < 5; ++pass) {
        for (const Vec2& p : stirPath) {
            round.push_back(MoveTo::create(0.2f, p));
        }
    }
    round.push_back(MoveTo::create(1.0f, Vec2{1900.0f, droppedAt}));
    // The cotton becomes pickable only when the spoon has gone, at 6.9 s, although the step itself
    // is completed at the drop.
    round.push_back(CallFunc::create([this] { lemonWaterStep = 2; }));
    spoonTool->runAction(Sequence::create(round));
    sugarPour->runAction(Sequence::create(
        {DelayTime::create(0.5f), Show::create(), MoveTo::create(0.5f, bowlSugar->getPosition()), Hide::create()}));
    // Appears as the poured sugar lands at 1.0 s, then thins to 150 over 4 s while the spoon goes
    // round.
    bowlSugar->runAction(Sequence::create(
        {DelayTime::create(1.0f), FadeTo::create(0.2f, 255), DelayTime::create(0.5f), FadeTo::create(4.0f, 150)}));
    popupCotton->runAction(Sequence::create(DelayTime::create(6.0f), MoveTo::create(0.5f, design(932, 414))));
    completeStep(5);
}

void MehndiDecorationView::dipCotton() {
    popupCotton->runAction(
        Sequence::create({MoveTo::create(0.5f, design(675, 301)),
                          CallFunc::create([this] { popupCotton->setTexture("MDV_Cotton2.png"); }),
                          DelayTime::create(1.0f), MoveTo::create(1.0f, design(701, 474)), CallFunc::create([this] {
                              // Offers no more popup tools, then closes the popup. It starts to
                              // shrink at 2.5 s and is gone at 3.0 s, when the stage's cotton
                              // reaches its place and step 7's hint is due.
                              lemonWaterStep = 3;
                              lemonWaterPopup->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)));
                          })}));
    cottonTool->runAction(Sequence::create(DelayTime::create(2.0f), MoveTo::create(1.0f, design(240, 221))));
    completeStep(6);
}

// --- Moves ---------------------------------------------------------------------------

void MehndiDecorationView::onPicked(int step, const StepTool& tool) {
    (void)step;
    if (tool.id == Shower) {
        showerWater->setVisible(true);
    }
}

void MehndiDecorationView::onDragged(int step, const Vec2& point) {
    (void)step;
    (void)point;
    // Called for each move of a held tool, so progress depends on how many moves arrive and not on
    // time or distance.
    switch (pickedTool) {
        case Cone: draw(); break;
        case Cotton: dab(); break;
        case Shower: washOff(); break;
        case Towel: wipe(); break;
        default: break;  // the spoon and the popup's cotton drop on the bowl
    }
}

void MehndiDecorationView::draw() {
    // False until the count is full, so the lines below run once, on the move that ends the
    // drawing.
    if (!opacityProgress(pasteLayer, stage::boxIn(timerNode, this), kByTwos)) {
        return;
    }
    modeButtons[1]->setOpacity(150);
    modeButtons[2]->setOpacity(255);
    endDrag();
    modePanel->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2{0.0f, 0.0f})));
    coneTool->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, design(1949, 283))));
    completeStep(2);
}

void MehndiDecorationView::dab() {
    playTimedLoop("4_cotton_rub.mp3", false, 0.6f);
    if (!opacityProgress(dabProgress, stage::boxIn(cottonTool, this), kByTwos)) {
        return;
    }
    resetSnd();
    endDrag();
    leave(cottonTool);
    // leave() takes 2 s to clear the cotton; the bowl then slides in by 2.5 s and the shower by
    // 3.0 s, when its hint is due.
    waterBowl->runAction(Sequence::create(DelayTime::create(2.0f), MoveTo::create(0.5f, design(673, 359))));
    showerTool->runAction(Sequence::create(DelayTime::create(2.5f), MoveTo::create(0.5f, design(146, 372))));
    completeStep(7);
}

void MehndiDecorationView::washOff() {
    playTimedLoop("shower.mp3", false, 2.0f);
    const OpacityMove move = opacityMove(stainLayer, stage::boxIn(showerTool, this), kByOnes);
    // Each counted move shifts everything by one: stain, tinted water and drops go up, paste goes
    // down. All the rising ones start at 0, so they reach 255 together with the stain.
    if (move == OpacityMove::Counted) {
        mehndiWater->setOpacity(mehndiWater->getOpacity() + 1);
        for (Sprite* drop : waterDrops) {
            drop->setOpacity(drop->getOpacity() + 1);
        }
        // The paste enters at about 252 and the stain takes 255 moves, so the last few would go
        // below zero without the clamp.
        pasteLayer->setOpacity(std::max(0, pasteLayer->getOpacity() - 1));
        return;
    }
    if (move != OpacityMove::Ended) {
        return;
    }
    // The wash ends in the middle of a drag, so the spray is turned off here without waiting for a
    // release.
    showerWater->setVisible(false);
    resetSnd();
    // Sets the finished stain to full opacity, whatever the ending move left in the wrapping
    // counter.
    stainLayer->setOpacity(255);
    endDrag();
    leave(showerTool);
    for (Node* node : {static_cast<Node*>(waterBowl), static_cast<Node*>(mehndiWater)}) {
        node->runAction(
            Sequence::create(DelayTime::create(2.0f), MoveBy::create(1.0f, Vec2{-2000.0f * designScaleX, 0.0f})));
    }
    towelTool->runAction(Sequence::create(DelayTime::create(3.0f), MoveTo::create(1.0f, design(269, 247))));
    completeStep(8);
}

void MehndiDecorationView::wipe() {
    playTimedLoop("4_towel.mp3", false, 0.6f);
    const Rect tip = stage::boxIn(timerNode, this);
    for (Sprite* drop : waterDrops) {
        // Hidden drops are skipped, so each one is counted once however often the towel crosses
        // it. One move can wipe several.
        if (drop->isVisible() && tip.intersectsRect(drop->getBoundingBox())) {
            drop->setVisible(false);
            ++wipedDropCount;
        }
    }
    if (wipedDropCount < kDrops) {
        return;
    }
    resetSnd();
    endDrag();
    towelTool->runAction(MoveTo::create(1.0f, Vec2{1949.0f * designScaleX, towelTool->getPositionY() * designScaleY}));
    // The popup when the towel is out, the level burst with it.
    finishLevel(1.0f, backgroundSprite->getPosition(), 1.0f);
    completeStep(9);
}

void MehndiDecorationView::leave(Node* tool) {
    tool->runAction(
        Sequence::create(DelayTime::create(1.0f),
                         MoveTo::create(1.0f, Vec2{1949.0f * designScaleX, tool->getPositionY() * designScaleY})));
}

void MehndiDecorationView::onMiss(int step, int toolId) {
    (void)step;
    (void)toolId;
    // Runs for a missed release of any tool; hiding the spray when another tool was held changes
    // nothing.
    showerWater->setVisible(false);
}
