/*
 * Plays a worship scene as a table of numbered steps, with its nodes created up front and many of
 * them left transparent, invisible, zero-scaled or off screen until their step. describeSteps
 * stores pointers to those nodes, so buildStage has to run first. For the panel items the row's
 * plan does the placing and onSuccess only handles the page and the way to the match; the match,
 * the aarti, the water and the coconut use an own plan, whose method runs a timed action chain and
 * then moves the step on itself. The scale of the match layer doubles as its open or closed state,
 * which decides when taps count.
 */
#include "activities/rituals/RandalMatanaLotaView.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/SceneFactory.h"
#include "services/StageSpace.h"
#include "shell/CompletePopupClass.h"

using namespace engine;

namespace {

constexpr const char* kButtonSound = "Other button.mp3";
constexpr int kFirstToolStep = 15;
constexpr int kMatchStep = 15;
constexpr int kFlameStep = 16;
constexpr int kFlowerStep = 17;
// No row has number 18: the flowers row names this step as its next, so the count jumps from 17 to
// 19.
constexpr int kAartiStep = 19;
constexpr int kWaterStep = 20;
constexpr int kCoconutStep = 21;

const Vec2 kSlots[3] = {{76, 511}, {77, 379}, {76, 245}};
// Item n, step n and picture n share one number, so index 0 is only a filler that keeps the tables
// in line.
const Vec2 kItemPlaces[15] = {{},         {675, 261}, {681, 380}, {683, 167}, {677, 173},
                              {984, 170}, {616, 214}, {749, 210}, {687, 409}, {1072, 261},
                              {683, 664}, {525, 297}, {683, 269}, {682, 446}, {328, 229}};
const char* const kItemTexts[15] = {"",
                                    "drag and drop the chair",
                                    "put the photo of Goddess",
                                    "put the bajot",
                                    "put cloth on it",
                                    "place the plate of fruit",
                                    "put the laddus",
                                    "set the mohanthal dish",
                                    "place the garland",
                                    "put the plate of flowers",
                                    "set the toran",
                                    "put the agarbatti set",
                                    "put diya",
                                    "place chunri",
                                    "put the pooja thali"};
const Vec2 kPlateFlowers[5] = {{}, {1073, 285}, {1019, 276}, {1096, 255}, {1053, 259}};
// Flower k on the plate belongs to spot k here, so both tables must keep the same order.
const Vec2 kFlowerSpots[5] = {{}, {691, 177}, {640, 170}, {715, 148}, {670, 149}};
const Vec2 kCoconutPieces[4] = {{}, {1073, 251}, {1019, 273}, {1116, 275}};
const Vec2 kFlamePlaces[11] = {{},         {365, 263}, {684, 298}, {739, 287}, {702, 275}, {641, 279},
                               {624, 289}, {559, 361}, {491, 365}, {262, 324}, {230, 322}};
// Stops of the pouring kalash around the thali, which rests at (234, 185) by then; they are
// visited in this order.
const Vec2 kPourPath[6] = {{394, 412}, {392, 326}, {296, 295}, {203, 311}, {180, 407}, {289, 443}};

// The pattern needs exactly one %d; a result longer than 63 characters is cut, not overrun.
std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// The completion of steps 3, 6, 9 and 12 turns to the next page.
int pageAfter(int finishedStep) { return finishedStep % 3 == 0 && finishedStep <= 12 ? finishedStep / 3 : -1; }

}  // namespace

ActivityOptions RandalMatanaLotaView::frameOptions() {
    ActivityOptions o;
    o.backgroundPicture = "RandalMatanaLotaView_Bg.png";
    o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
    o.panelZ = 100;
    o.particleZ = 99;
    o.hintZ = 99;
    o.firstStep = ActivityOptions::FirstStep::ByDriver;
    o.driver = ActivityOptions::Driver::HintOnly;
    o.busyGate = ActivityOptions::BusyGate::None;
    // The panel items count when the finger lifts; the match, the flowers, the water and the
    // coconut count while it still moves.
    o.dropTest = ActivityOptions::DropTest::PerStep;
    // A miss holds no gate: a used tool is refused by its step, tag or opacity.
    o.missGateDelay = 0.0f;
    o.missHidesHints = false;
    o.pickHides = ActivityOptions::PickHides::Hand;
    o.missHint = ActivityOptions::MissHint::OnArrival;
    o.backKey = ActivityOptions::BackKey::Stopping;
    return o;
}

RandalMatanaLotaView* RandalMatanaLotaView::create() { return makeAutoreleased<RandalMatanaLotaView>(); }

Scene* RandalMatanaLotaView::createScene() { return createSceneWith<RandalMatanaLotaView>(); }

// --- Stage -------------------------------------------------------------------

void RandalMatanaLotaView::buildStage() {
    // The timer node is the flame's touch area in the diya step, so this scale is its size until
    // onDragged changes it.
    timerNode->setScale(0.2f * designScaleX, 0.2f * designScaleY);
    timerNode->setLocalZOrder(100);
    timerNode->setPosition(design(670, 439));
    buildPanel();
    buildAltar();
    buildMatch();
}

void RandalMatanaLotaView::buildPanel() {
    // The panel has a layer of its own so that openMatch can slide frames and arrows away with one
    // action.
    itemPanel = Layer::create();
    addChild(itemPanel, 0);
    panel = addSprite("RGP_PanelRight.png", 102, 377, 0, itemPanel);
    for (int n = 1; n <= kThumbs; ++n) {
        // Item n sits on page (n - 1) / 3 in slot (n - 1) % 3: item 5 is the second slot of page
        // 1, item 14 the second slot of page 4.
        const Vec2 slot = kSlots[(n - 1) % 3];
        Sprite* frame = addSprite("RGP_RoundThumb.png", slot.x, slot.y, 0, itemPanel);
        if (n > 3) {
            // Scale zero is what hides a thumbnail here; the scene starts on page 0, which shows
            // items 1 to 3.
            frame->setScale(0.0f);
        }
        thumbFrames[n] = frame;
        Sprite* picture = Sprite::create(numbered("RLV_Thumb%d.png", n));
        const Size size = frame->getContentSize();
        // A child is placed in its frame's own space, so half the frame's size centres it, and it
        // shrinks and vanishes with the frame.
        picture->setPosition(size.width / 2.0f, size.height / 2.0f);
        frame->addChild(picture);
        thumbPictures[n] = picture;
    }
    nextArrow = addSprite("IM_NextPrev.png", 60, 129, 0, itemPanel);
    prevArrow = addSprite("IM_NextPrev.png", 59, 618, 0, itemPanel);
    prevArrow->setFlippedY(true);
    // Opacity 150 means a disabled arrow: tapArrow accepts only 255, and nothing comes before page
    // 0.
    prevArrow->setOpacity(150);
}

void RandalMatanaLotaView::buildAltar() {
    chairExtra = addSprite("RLV_Use1_1.png", 673, 465);
    chairExtra->setOpacity(0);
    for (int n = 1; n <= kThumbs; ++n) {
        // Item 13 gets z 0, below the other items at 1, so that they are drawn over it.
        Sprite* item = addSprite(numbered("RLV_Use%d.png", n), kItemPlaces[n].x, kItemPlaces[n].y, n == 13 ? 0 : 1);
        // The items stay in the tree at opacity 0 because their boxes are already the drop targets
        // and the hint ends.
        item->setOpacity(0);
        placedItems[n] = item;
    }
    waterRing = ProgressTimer::create(Sprite::create("RLV_Water.png"));
    waterRing->setType(ProgressTimer::Type::Radial);
    waterRing->setPosition(design(235, 178));
    waterRing->setScale(designScaleX, designScaleY);
    // At zero per cent nothing of the ring is drawn; pourWater fills it.
    waterRing->setPercentage(0.0f);
    addChild(waterRing);
    coconut = addSprite("RLV_Coconut.png", 212, 210, 1);
    coconut->setVisible(false);
    // One proxy carries the copy of each panel item in turn; its first picture does not matter,
    // since each row's copy names its own.
    dragProxy = addSprite("RLV_Coconut.png", 0, 0, 1);
    dragProxy->setPosition(stage::kParkPosition);
    for (int k = 1; k <= kFlowers; ++k) {
        plateFlowers[k] = addSprite(numbered("RLV_Use9_%d.png", k), kPlateFlowers[k].x, kPlateFlowers[k].y, 1);
        plateFlowers[k]->setOpacity(0);
    }
    for (int k = 1; k <= kFlowers; ++k) {
        flowerSpots[k] = addSprite(numbered("RLV_Use9_%d.png", k), kFlowerSpots[k].x, kFlowerSpots[k].y, 1);
        flowerSpots[k]->setOpacity(0);
    }
    for (int k = 1; k <= 3; ++k) {
        coconutPieces[k] = addSprite(numbered("RLV_Coconut%d.png", k), kCoconutPieces[k].x, kCoconutPieces[k].y, 1);
        // Piece 1 is the coconut's drop target while it is still hidden, so it must already stand
        // at its final place.
        coconutPieces[k]->setVisible(false);
    }
    for (int k = 1; k <= kFlames; ++k) {
        diyaFlames[k] = addSprite("RLV_Diya.png", kFlamePlaces[k].x, kFlamePlaces[k].y, 2);
        diyaFlames[k]->setVisible(false);
    }
    // The incense and the lamp are children of the thali, so they travel with it during the aarti.
    Sprite* thali = placedItems[kThumbs];
    thaliIncense = Sprite::create("RLV_Agarbatti.png");
    thaliIncense->setPosition(19 * designScaleX, 99 * designScaleY);
    thaliIncense->setVisible(false);
    thali->addChild(thaliIncense);
    thaliDiya = Sprite::create("RLV_Diya.png");
    thaliDiya->setPosition(136 * designScaleX, 79 * designScaleY);
    thaliDiya->setVisible(false);
    thali->addChild(thaliDiya);

    // Waits far to the left of the stage until artiCmp brings it in.
    kalash = addSprite("RLV_Kalash1_1.png", -1175, 511, 1);
    const Size size = kalash->getContentSize();
    for (int layer = 2; layer <= 3; ++layer) {
        Sprite* part = Sprite::create(numbered("RLV_Kalash1_%d.png", layer));
        part->setPosition(size.width / 2.0f, size.height / 2.0f);
        kalash->addChild(part, 1);
    }
    // The stream hangs on the kalash and so follows its whole path while pouring.
    waterStream = Sprite::create("RLV_WaterPour.png");
    waterStream->setPosition(17 * designScaleX, -35 * designScaleY);
    waterStream->setVisible(false);
    kalash->addChild(waterStream, 1);
}

void RandalMatanaLotaView::buildMatch() {
    matchLayer = Layer::create();
    // Scale 0 is the closed state and exactly 1 the open one; matchOpen and matchClosed read
    // nothing else.
    matchLayer->setScale(0.0f);
    addChild(matchLayer, 5);
    dimmer = addSprite("RandalMatanaLotaView_Bg.png", 683, 384, 0, matchLayer);
    dimmer->setColor(Color3B::BLACK);
    // The blackened background at 180 of 255 covers the altar with about 70 per cent black.
    dimmer->setOpacity(180);
    matchBox = addSprite("RLV_MatchBox.png", 682, 488, 0, matchLayer);
    matchStick = addSprite("RLV_MatchStick1.png", -1102, 377, 0, matchLayer);
    matchStick->setVisible(false);
    // Added to the scene, not to the match layer, because it is used after that layer has shrunk
    // to zero.
    smallMatch = addSprite("RLV_MatchStickSmall.png", -1113, 294, 2);
}

// --- Panel ---------------------------------------------------------------------

void RandalMatanaLotaView::showMainThumb() {
    for (int n = 1; n <= kThumbs; ++n) {
        // A pick's pulse still running would bring a thumbnail of another
        // page back.
        thumbFrames[n]->stopAllActions();
        thumbFrames[n]->setScale(0.0f);
    }
    nextArrow->setOpacity(255);
    prevArrow->setOpacity(255);
    if (thumbPage <= 0) {
        prevArrow->setOpacity(150);
    }
    // Fourteen items in threes end on page 4, which holds just 13 and 14.
    if (thumbPage >= 4) {
        nextArrow->setOpacity(150);
    }
    // Page 4 starts at 4 * 3 + 1 = 13, and the kThumbs limit then stops the loop at 14, so no
    // frame past the end is read.
    const int first = thumbPage * 3 + 1;
    for (int n = first; n < first + 3 && n <= kThumbs; ++n) {
        if (n >= 1) {
            thumbFrames[n]->setScale(designScaleX, designScaleY);
        }
    }
}

bool RandalMatanaLotaView::matchOpen() const {
    // Any other scale counts as neither open nor closed, so while the layer grows or shrinks
    // neither the match nor the arrows react.
    return matchLayer->getScaleX() == 1.0f && matchLayer->getScaleY() == 1.0f;
}

bool RandalMatanaLotaView::matchClosed() const { return matchLayer->getScaleX() == 0.0f; }

bool RandalMatanaLotaView::tapArrow(const Vec2& point) {
    if (!matchClosed()) {
        return false;
    }
    for (Sprite* arrow : {nextArrow, prevArrow}) {
        // The opacity test also keeps thumbPage within 0 to 4: at either end showMainThumb has
        // dimmed the arrow that would leave the range.
        if (arrow->getOpacity() != 255 || !stage::hits(arrow, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect(kButtonSound);
        arrow->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * designScaleX, 0.8f * designScaleY),
                                          ScaleTo::create(0.1f, designScaleX, designScaleY)));
        thumbPage += arrow == nextArrow ? 1 : -1;
        showMainThumb();
        return true;
    }
    return false;
}

void RandalMatanaLotaView::hideHint() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
}

// --- Steps -----------------------------------------------------------------------

void RandalMatanaLotaView::describeSteps() {
    StepTable& steps = stepTable();
    const Vec2 off{40 * designScaleX, -30 * designScaleY};
    const Vec2 units{10, -30};
    using Test = ActivityOptions::DropTest;

    // Steps 1 to 14: a copy of the thumbnail out of the paged panel onto its
    // place on the altar, let go over it.
    SuccessPlan setOut;
    setOut.motion = SuccessPlan::Motion::Jump;
    setOut.jumpHeight = 50.0f;
    setOut.then = SuccessPlan::Then::Park;
    setOut.putSoundDelay.reset();
    // The step counts as done at the drop, so the next item need not wait for the jump to land.
    setOut.advance = SuccessPlan::Advance::AtDrop;
    for (int n = 1; n <= kThumbs; ++n) {
        StepRow& row = steps.add(n, kItemTexts[n]);
        // The finger is tested on the thumbnail frame, but what moves is the proxy; the frame
        // itself stays in its slot.
        StepTool tool{.id = n, .node = dragProxy};
        tool.hitNode = thumbFrames[n];
        tool.copy = DragCopy{.proxy = dragProxy,
                             .picture = n == 11 ? numbered("RLV_Use%d.png", n) : numbered("RLV_Thumb%d.png", n),
                             .hiddenWhileOut = thumbPictures[n],
                             .usedOpacity = 150,
                             .scale = Vec2{designScaleX, designScaleY}};
        tool.pickSound = kButtonSound;
        tool.pulse = true;
        // Nodes hidden by opacity go in as ghosts; the thali's incense is hidden by its visible
        // flag and so goes in as a reveal.
        tool.ghosts = {placedItems[n]};
        if (n == 1) {
            tool.ghosts.push_back(chairExtra);
        } else if (n == 9) {
            // The plate of flowers comes with its four loose flowers, which are the tools of step
            // 17.
            tool.ghosts.insert(tool.ghosts.end(), plateFlowers.begin() + 1, plateFlowers.end());
        } else if (n == kThumbs) {
            tool.reveals = {thaliIncense};
        }
        row.tools = {tool};
        // The drop tags the item and a tagged box is closed, so each place takes one drop.
        row.target =
            DropTarget::box(placedItems[n]).openWhile(DropTarget::OpenWhile::Untagged).marks(DropTarget::Mark::Tag);
        row.drop = Test::TouchEnded;
        row.plan = setOut;
        row.hint = StepHint::oneWay(StagePoint::of(thumbFrames[n], off), StagePoint::of(placedItems[n], off));
        if (n > 1) {
            row.hintDelay = 0.3f;
        }
        row.onSuccess = [this](const StepDrop& drop) {
            // Step 3 gives page 1 and step 12 gives page 4; steps such as 4 or 13 give -1 and
            // leave the page as the player has it.
            if (const int page = pageAfter(drop.step); page >= 0) {
                thumbPage = page;
            }
            // Runs even when the page stays, since it also stops the picked thumbnail's pulse and
            // resets its scale.
            showMainThumb();
            if (drop.step == kThumbs) {
                openMatch();
            }
        };
    }

    // The match: struck on the box, it brings the small match in.
    StepRow& match = steps.add(kMatchStep, "let's light the match stick");
    // The stick is still on its way when the step begins; openMatch shows the hint after it has
    // arrived.
    match.hintAtStart = false;
    match.tools = {{.id = kMatchStep, .node = matchStick, .pickSound = ""}};
    match.target = DropTarget::rect(690, 392, 228, 153);
    match.drop = Test::TouchMoved;
    // With an own plan the row does not finish the step: strikeMatch does, five seconds after the
    // drop.
    match.plan = SuccessPlan::own();
    match.onSuccess = [this](const StepDrop&) { strikeMatch(); };
    match.hint = StepHint::oneWay(StagePoint::of(matchStick, off), StagePoint::of(matchBox, off));

    // The diyas: one sweep of the lit match, the flame at its tip (the
    // timer node) lights each one it meets.
    StepRow& diyas = steps.add(kFlameStep, "lighten up diyas");
    // The match hangs at (0, 50) from the finger and the probe at (30, 90), so the flame, not the
    // stick, has to meet a diya. The row has no target; lightFlames ends the step.
    StepTool lit{
        .id = kFlameStep, .node = smallMatch, .dragOffset = {0, 50}, .useProbe = true, .probeOffset = {30, 90}};
    lit.probe = timerNode;
    lit.pickSound = "";
    diyas.tools = {lit};
    diyas.drop = Test::TouchMoved;
    // Built anew when a hint is wanted, because the set of dark diyas changes during the step.
    diyas.hintNow = [this] { return flameHint(); };

    // Four flowers from the plate, each onto its own spot; then step 19.
    StepRow& flowers = steps.add(kFlowerStep, "put some flowers");
    flowers.hintDelay = 1.0f;
    for (int k = 1; k <= kFlowers; ++k) {
        StepTool flower{.id = k, .node = plateFlowers[k], .dragOffset = {0, 40 * designScaleY}};
        // Flower k is accepted by spot k alone, and the tag closes that spot after its drop.
        flower.targets = {
            DropTarget::box(flowerSpots[k]).openWhile(DropTarget::OpenWhile::Untagged).marks(DropTarget::Mark::Tag)};
        flower.ghosts = {flowerSpots[k]};
        flower.pickSound = "";
        flowers.tools.push_back(flower);
    }
    flowers.drop = Test::TouchMoved;
    // The fourth placement finishes the step; the ones before it bring a new hint after half a
    // second.
    flowers.placements = kFlowers;
    flowers.rehintAfterPlacement = 0.5f;
    flowers.next = kAartiStep;
    flowers.plan.motion = SuccessPlan::Motion::Jump;
    flowers.plan.jumpHeight = 50.0f;
    flowers.plan.putSoundDelay.reset();
    flowers.plan.burstDelay = 0.5f;
    flowers.plan.advance = SuccessPlan::Advance::AtDrop;
    flowers.hint = StepHint::toolToTarget(units, units);
    flowers.onSuccess = [this](const StepDrop& drop) {
        ++flowerCount;
        if (drop.completesStep) {
            // On the last flower the lamp on the thali takes over from the free-standing flame 1,
            // which would stay behind when the thali is dragged.
            thaliDiya->setVisible(true);
            diyaFlames[1]->setVisible(false);
        }
    };

    // The aarti: 150 moves of the thali over the photo, counted across drags.
    Sprite* thali = placedItems[kThumbs];
    StepRow& aarti = steps.add(kAartiStep, "let's do aarti");
    aarti.hintDelay = 0.5f;
    aarti.gesture = StepRow::Gesture::Rub;
    StepTool plate{.id = kAartiStep, .node = thali};
    plate.needsLive = false;
    // Lifts the thali over the altar while it is held; artiCmp puts it back to 1.
    plate.heldZ = 10;
    plate.pickSound = "";
    aarti.tools = {plate};
    aarti.rubCount = &rubCount;
    aarti.rubMoves = kAartiMoves;
    aarti.rubOver = placedItems[2];
    aarti.plan = SuccessPlan::own();
    // Goes through the scheduler, so artiCmp moves the thali outside the touch's own callback.
    aarti.onSuccess = [this](const StepDrop&) { scheduleOnce([this](float) { artiCmp(); }, 0.0f, "artiCmp"); };
    aarti.hint = StepHint::oneWay(StagePoint::of(thali, off), StagePoint::at(design(691, 354)));

    // The kalash pours round the thali.
    StepRow& water = steps.add(kWaterStep, "pour water around thali");
    // The step starts half a second into artiCmp, a second before the kalash arrives, so artiCmp
    // shows the hint itself.
    water.hintAtStart = false;
    water.tools = {{.id = kWaterStep, .node = kalash, .heldZ = 2, .pickSound = ""}};
    water.target = DropTarget::box(thali);
    water.drop = Test::TouchMoved;
    water.plan = SuccessPlan::own();
    water.onSuccess = [this](const StepDrop&) { pourWater(); };
    water.hint = StepHint::oneWay(StagePoint::of(kalash, off), StagePoint::of(thali, off));

    StepRow& coconutRow = steps.add(kCoconutStep, "Break coconut");
    coconutRow.tools = {{.id = kCoconutStep, .node = coconut, .pickSound = ""}};
    coconutRow.target = DropTarget::box(coconutPieces[1]);
    coconutRow.drop = Test::TouchMoved;
    coconutRow.plan = SuccessPlan::own();
    coconutRow.onSuccess = [this](const StepDrop&) { breakCoconut(); };
    coconutRow.hint = StepHint::oneWay(StagePoint::at(design(229, 191)), StagePoint::at(design(1092, 253)));
}

// Gives each dark diya an arrow and aims the hand at the first of them. With 1 and 2 lit, the
// arrows are 3 to 10 and the hand goes to 3; with all lit the hint stays empty.
StepHint RandalMatanaLotaView::flameHint() const {
    StepHint hint;
    int firstDark = 0;
    for (int k = 1; k <= kFlames; ++k) {
        if (!diyaFlames[k]->isVisible()) {
            // The arrow carries the diya's index, by which lightFlames later hides just that
            // arrow.
            hint.arrows.push_back({k, StagePoint::of(diyaFlames[k])});
            if (firstDark == 0) {
                firstDark = k;
            }
        }
    }
    if (firstDark != 0) {
        hint.kind = StepHint::Kind::OneWay;
        hint.from = StagePoint::of(smallMatch, {10, -30});
        hint.to = StagePoint::of(diyaFlames[firstDark]);
    }
    return hint;
}

// --- Own taps and gestures ------------------------------------------------------

bool RandalMatanaLotaView::onStepTouchBegan(const Vec2& point) {
    // False lets the touch go on to the step. In all other cases an arrow is tried first, and the
    // true returned during the match step holds the touch back while the layer opens or closes.
    if (matchOpen()) {
        return false;
    }
    tapArrow(point);
    // The match answers only once its layer is fully open.
    return currentStep == kMatchStep;
}

void RandalMatanaLotaView::onPicked(int step, const StepTool& tool) {
    if (step == kFlowerStep) {
        pickedFlower = tool.id;
    }
}

void RandalMatanaLotaView::onDragged(int step, const Vec2& point) {
    (void)point;
    if (step == kFlameStep) {
        // Makes the flame's box taller before the test, so diyas a little above or below the tip
        // are met too.
        timerNode->setScale(0.2f, 0.7f);
        lightFlames();
    }
}

void RandalMatanaLotaView::strikeMatch() {
    // Two strokes take 1.2 and 1.3 seconds, and at 2.5 s the stick's picture changes together with
    // the burst. The layer closes from 3.5 to 4.0 s, the small match slides in until 5.0 s, and
    // only then is the step done.
    matchStick->runAction(Sequence::create(
        MoveTo::create(0.2f, design(651, 292)), EaseBackIn::create(MoveTo::create(1.0f, design(906, 394))),
        MoveTo::create(0.3f, design(651, 292)), EaseBackIn::create(MoveTo::create(1.0f, design(906, 424))),
        CallFunc::create([this] { matchStick->setTexture("RLV_MatchStick1_2.png"); })));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 2.5f);
    }
    matchLayer->runAction(Sequence::create(DelayTime::create(3.5f), EaseBackOut::create(ScaleTo::create(0.5f, 0.0f))));
    smallMatch->runAction(Sequence::create(DelayTime::create(4.0f), MoveTo::create(1.0f, design(113, 294)),
                                           CallFunc::create([this] { completeStep(kMatchStep); })));
}

void RandalMatanaLotaView::lightFlames() {
    for (int k = 1; k <= kFlames; ++k) {
        Sprite* flame = diyaFlames[k];
        // A lit diya is skipped, so it is counted once however often the flame passes, and
        // litCount stops at kFlames.
        if (flame->isVisible() || !stage::boxesMeet(flame, timerNode, this)) {
            continue;
        }
        flame->setVisible(true);
        ++litCount;
        if (hintLayer != nullptr) {
            hintLayer->HideMultiArrowHint(k);
        }
    }
    if (litCount < kFlames) {
        return;
    }
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 0.5f);
    }
    // The drag has to end first, otherwise the finger could still move the match while it slides
    // away.
    endDrag();
    // Just under full opacity: it looks unchanged but no longer counts as a fresh tool.
    smallMatch->setOpacity(250);
    smallMatch->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2{1500 * designScaleX, smallMatch->getPositionY()})));
    for (int k = 7; k <= kFlames; ++k) {
        // Diyas 7 to 10 fade by opacity alone; their visible flag stays set, so they still count
        // as lit.
        diyaFlames[k]->runAction(FadeOut::create(1.0f));
    }
    completeStep(kFlameStep);
}

void RandalMatanaLotaView::artiCmp() {
    Sprite* thali = placedItems[kThumbs];
    thali->setLocalZOrder(1);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 0.0f);
    }
    // The thali lands almost on the ring's centre, (235, 178), so that the water can be drawn
    // around it.
    thali->runAction(Sequence::create(MoveTo::create(0.5f, design(234, 185)),
                                      CallFunc::create([this] { completeStep(kAartiStep); })));
    kalash->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(1.0f, design(175, 511)),
                                       CallFunc::create([this] { showHint(); })));
}

void RandalMatanaLotaView::pourWater() {
    Sprite* thali = placedItems[kThumbs];
    waterStream->setVisible(true);
    // Read before the kalash moves, so that it leaves at the height where its drop was counted.
    const float dropY = kalash->getPositionY();
    // The chain takes 0.2 s to the start, six seconds round the thali and one more to leave, so
    // the step is done at 7.2 s. The ring starts at 0.2 s and fills in six, closing at 6.2 s as
    // the last stop is reached.
    std::vector<FiniteTimeAction*> moves{MoveTo::create(0.2f, design(300, 439))};
    for (const Vec2& p : kPourPath) {
        moves.push_back(MoveTo::create(1.0f, design(p.x, p.y)));
    }
    moves.push_back(MoveTo::create(1.0f, Vec2{-1100, dropY}));
    moves.push_back(CallFunc::create([this, thali] {
        thali->setTexture("RLV_Use14_1.png");
        // Shown before completeStep, so the coconut is there when its own step begins, and raised
        // above the thali.
        coconut->setVisible(true);
        coconut->setLocalZOrder(2);
        completeStep(kWaterStep);
    }));
    kalash->runAction(Sequence::create(moves));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(thali->getPosition(), false, 6.5f);
    }
    waterRing->runAction(Sequence::create(DelayTime::create(0.2f), ProgressFromTo::create(6.0f, 0.0f, 100.0f)));
}

void RandalMatanaLotaView::breakCoconut() {
    // Onto the spot, away and back again: the whole coconut vanishes after 2.2 s and the pieces
    // take its place at once.
    coconut->runAction(Sequence::create(
        MoveTo::create(0.2f, design(1074, 270)), EaseBackIn::create(MoveTo::create(1.0f, design(1073, 372))),
        EaseBackOut::create(MoveTo::create(1.0f, design(1074, 270))), Hide::create(), CallFunc::create([this] {
            // No step follows: nothing is hinted or spoken.
            ++currentStep;
            for (int k = 1; k <= 3; ++k) {
                coconutPieces[k]->setVisible(true);
            }
            // The popup comes in this very callback, not a frame later.
            if (particleLayer != nullptr) {
                particleLayer->showParticle(backgroundSprite->getPosition(), true, 0.5f);
            }
            CompletePopupClass::openOn(this, 99);
        })));
}

void RandalMatanaLotaView::openMatch() {
    itemPanel->runAction(Sequence::create(DelayTime::create(0.5f),
                                          EaseBackOut::create(MoveBy::create(1.0f, Vec2{-1500 * designScaleX, 0}))));
    // The end scale must be exactly 1, not the design scale, because matchOpen compares with it.
    matchLayer->runAction(Sequence::create(DelayTime::create(0.5f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
    // The stick waits until the layer has its full size at 1.0 s and is in place at 1.5 s, just as
    // the panel finishes leaving.
    matchStick->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(),
                                           MoveTo::create(0.5f, design(102, 377)),
                                           CallFunc::create([this] { showHint(); })));
}
