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
constexpr int kAartiStep = 19;
constexpr int kWaterStep = 20;
constexpr int kCoconutStep = 21;

const Vec2 kSlots[3] = {{76, 511}, {77, 379}, {76, 245}};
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
const Vec2 kFlowerSpots[5] = {{}, {691, 177}, {640, 170}, {715, 148}, {670, 149}};
const Vec2 kCoconutPieces[4] = {{}, {1073, 251}, {1019, 273}, {1116, 275}};
const Vec2 kFlamePlaces[11] = {{},         {365, 263}, {684, 298}, {739, 287}, {702, 275}, {641, 279},
                               {624, 289}, {559, 361}, {491, 365}, {262, 324}, {230, 322}};
const Vec2 kPourPath[6] = {{394, 412}, {392, 326}, {296, 295}, {203, 311}, {180, 407}, {289, 443}};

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
    o.dropTest = ActivityOptions::DropTest::PerStep;
    o.missHint = ActivityOptions::MissHint::OnArrival;
    o.backKey = ActivityOptions::BackKey::Stopping;
    return o;
}

RandalMatanaLotaView* RandalMatanaLotaView::create() { return makeAutoreleased<RandalMatanaLotaView>(); }

Scene* RandalMatanaLotaView::createScene() { return createSceneWith<RandalMatanaLotaView>(); }

void RandalMatanaLotaView::fillInstructionTexts() {
    for (int n = 1; n <= kThumbs; ++n) {
        instructionTexts[n] = kItemTexts[n];
    }
    setInstructionTexts(15, {"let's light the match stick", "lighten up diyas", "put some flowers"});
    setInstructionTexts(19, {"let's do aarti", "pour water around thali", "Break coconut"});
}

// --- Stage -------------------------------------------------------------------

void RandalMatanaLotaView::buildStage() {
    timerNode->setScale(0.2f * designScaleX, 0.2f * designScaleY);
    timerNode->setLocalZOrder(100);
    timerNode->setPosition(design(670, 439));
    buildPanel();
    buildAltar();
    buildMatch();
}

void RandalMatanaLotaView::buildPanel() {
    itemPanel = Layer::create();
    addChild(itemPanel, 0);
    panel = addSprite("RGP_PanelRight.png", 102, 377, 0, itemPanel);
    for (int n = 1; n <= kThumbs; ++n) {
        const Vec2 slot = kSlots[(n - 1) % 3];
        Sprite* frame = addSprite("RGP_RoundThumb.png", slot.x, slot.y, 0, itemPanel);
        if (n > 3) {
            frame->setScale(0.0f);
        }
        thumbFrames[n] = frame;
        Sprite* picture = Sprite::create(numbered("RLV_Thumb%d.png", n));
        const Size size = frame->getContentSize();
        picture->setPosition(size.width / 2.0f, size.height / 2.0f);
        frame->addChild(picture);
        thumbPictures[n] = picture;
    }
    nextArrow = addSprite("IM_NextPrev.png", 60, 129, 0, itemPanel);
    prevArrow = addSprite("IM_NextPrev.png", 59, 618, 0, itemPanel);
    prevArrow->setFlippedY(true);
    prevArrow->setOpacity(150);
}

void RandalMatanaLotaView::buildAltar() {
    chairExtra = addSprite("RLV_Use1_1.png", 673, 465);
    chairExtra->setOpacity(0);
    for (int n = 1; n <= kThumbs; ++n) {
        Sprite* item = addSprite(numbered("RLV_Use%d.png", n), kItemPlaces[n].x, kItemPlaces[n].y, n == 13 ? 0 : 1);
        item->setOpacity(0);
        placedItems[n] = item;
    }
    waterRing = ProgressTimer::create(Sprite::create("RLV_Water.png"));
    waterRing->setType(ProgressTimer::Type::Radial);
    waterRing->setPosition(design(235, 178));
    waterRing->setScale(designScaleX, designScaleY);
    waterRing->setPercentage(0.0f);
    addChild(waterRing);
    coconut = addSprite("RLV_Coconut.png", 212, 210, 1);
    coconut->setVisible(false);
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
        coconutPieces[k]->setVisible(false);
    }
    for (int k = 1; k <= kFlames; ++k) {
        diyaFlames[k] = addSprite("RLV_Diya.png", kFlamePlaces[k].x, kFlamePlaces[k].y, 2);
        diyaFlames[k]->setVisible(false);
    }
    Sprite* thali = placedItems[kThumbs];
    thaliIncense = Sprite::create("RLV_Agarbatti.png");
    thaliIncense->setPosition(19 * designScaleX, 99 * designScaleY);
    thaliIncense->setVisible(false);
    thali->addChild(thaliIncense);
    thaliDiya = Sprite::create("RLV_Diya.png");
    thaliDiya->setPosition(136 * designScaleX, 79 * designScaleY);
    thaliDiya->setVisible(false);
    thali->addChild(thaliDiya);

    kalash = addSprite("RLV_Kalash1_1.png", -1175, 511, 1);
    const Size size = kalash->getContentSize();
    for (int layer = 2; layer <= 3; ++layer) {
        Sprite* part = Sprite::create(numbered("RLV_Kalash1_%d.png", layer));
        part->setPosition(size.width / 2.0f, size.height / 2.0f);
        kalash->addChild(part, 1);
    }
    waterStream = Sprite::create("RLV_WaterPour.png");
    waterStream->setPosition(17 * designScaleX, -35 * designScaleY);
    waterStream->setVisible(false);
    kalash->addChild(waterStream, 1);
}

void RandalMatanaLotaView::buildMatch() {
    matchLayer = Layer::create();
    matchLayer->setScale(0.0f);
    addChild(matchLayer, 5);
    dimmer = addSprite("RandalMatanaLotaView_Bg.png", 683, 384, 0, matchLayer);
    dimmer->setColor(Color3B::BLACK);
    dimmer->setOpacity(180);
    matchBox = addSprite("RLV_MatchBox.png", 682, 488, 0, matchLayer);
    matchStick = addSprite("RLV_MatchStick1.png", -1102, 377, 0, matchLayer);
    matchStick->setVisible(false);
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
    if (thumbPage >= 4) {
        nextArrow->setOpacity(150);
    }
    const int first = thumbPage * 3 + 1;
    for (int n = first; n < first + 3 && n <= kThumbs; ++n) {
        if (n >= 1) {
            thumbFrames[n]->setScale(designScaleX, designScaleY);
        }
    }
}

bool RandalMatanaLotaView::matchOpen() const {
    return matchLayer->getScaleX() == 1.0f && matchLayer->getScaleY() == 1.0f;
}

bool RandalMatanaLotaView::matchClosed() const { return matchLayer->getScaleX() == 0.0f; }

bool RandalMatanaLotaView::tapArrow(const Vec2& point) {
    if (!matchClosed()) {
        return false;
    }
    for (Sprite* arrow : {nextArrow, prevArrow}) {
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

// --- Hints ---------------------------------------------------------------------

void RandalMatanaLotaView::hideHint() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
}

Vec2 RandalMatanaLotaView::hintPoint(const Node* node) const {
    return stage::positionIn(node, this) + Vec2{40 * designScaleX, -30 * designScaleY};
}

void RandalMatanaLotaView::showStepHint(int step) {
    if (hintLayer == nullptr) {
        return;
    }
    // A hand already on its way would run twice.
    hintLayer->HideHandHint();
    const Vec2 units{10, -30};
    if (step >= 1 && step <= kThumbs) {
        hintLayer->OneWayHint(0.5f, hintPoint(thumbFrames[step]), hintPoint(placedItems[step]));
    } else if (step == kMatchStep) {
        hintLayer->OneWayHint(0.5f, hintPoint(matchStick), hintPoint(matchBox));
    } else if (step == kFlameStep) {
        int firstDark = 0;
        for (int k = 1; k <= kFlames; ++k) {
            hintLayer->ShowMultiArrowHint(k, diyaFlames[k]->getPosition());
            if (diyaFlames[k]->isVisible()) {
                hintLayer->HideMultiArrowHint(k);
            } else if (firstDark == 0) {
                firstDark = k;
            }
        }
        if (firstDark != 0) {
            hintLayer->OneWayHint(0.5f, smallMatch->getPosition() + units, diyaFlames[firstDark]->getPosition());
        }
    } else if (step == kFlowerStep) {
        for (int k = 1; k <= kFlowers; ++k) {
            if (flowerSpots[k]->getTag() != 1) {
                hintLayer->OneWayHint(0.5f, plateFlowers[k]->getPosition() + units,
                                      flowerSpots[k]->getPosition() + units);
                break;
            }
        }
    } else if (step == kAartiStep) {
        hintLayer->OneWayHint(0.5f, hintPoint(placedItems[kThumbs]), design(691, 354));
    } else if (step == kWaterStep) {
        hintLayer->OneWayHint(0.5f, hintPoint(kalash), hintPoint(placedItems[kThumbs]));
    } else if (step == kCoconutStep) {
        hintLayer->OneWayHint(0.5f, design(229, 191), design(1092, 253));
    }
}

// --- Touch began -----------------------------------------------------------------

bool RandalMatanaLotaView::onStepTouchBegan(const Vec2& point) {
    if (!matchOpen()) {
        tapArrow(point);
    }
    return false;
}

bool RandalMatanaLotaView::onStepDragBegan(const Vec2& point) { return pick(point); }

void RandalMatanaLotaView::onStepDragLost() { miss(); }

bool RandalMatanaLotaView::pick(const Vec2& point) {
    if (isDragging || isSucceededStepLatched()) {
        return false;
    }
    if (matchOpen()) {
        if (matchStick->getOpacity() == 255 && stage::hits(matchStick, this, point)) {
            pickTool(matchStick);
            return true;
        }
        return false;
    }
    const int step = currentStep;
    if (step >= 1 && step <= kThumbs) {
        Sprite* frame = thumbFrames[step];
        if (step != pickedTool && frame->getOpacity() == 255 && stage::hits(frame, this, point)) {
            pickThumb(step);
            return true;
        }
        return false;
    }
    if (step == kFlowerStep) {
        for (int k = 1; k <= kFlowers; ++k) {
            if (plateFlowers[k]->getOpacity() == 255 && stage::hits(plateFlowers[k], this, point)) {
                hideHint();
                pickedFlower = k;
                isDragging = true;
                toolStartPos = plateFlowers[k]->getPosition();
                flowerSpots[k]->setOpacity(150);
                return true;
            }
        }
        return false;
    }
    Node* tool = step == kFlameStep     ? smallMatch
                 : step == kAartiStep   ? placedItems[kThumbs]
                 : step == kWaterStep   ? kalash
                 : step == kCoconutStep ? coconut
                                        : nullptr;
    if (tool == nullptr || !stage::hits(tool, this, point)) {
        return false;
    }
    // The thali is taken whatever its opacity.
    if (step != kAartiStep && tool->getOpacity() != 255) {
        return false;
    }
    pickTool(tool);
    return true;
}

void RandalMatanaLotaView::pickThumb(int n) {
    AudioEngine::instance().playEffect(kButtonSound);
    thumbFrames[n]->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * designScaleX, 0.8f * designScaleY),
                                               ScaleTo::create(0.1f, designScaleX, designScaleY)));
    hideHint();
    pickedTool = n;
    isDragging = true;
    dragProxy->setScale(designScaleX, designScaleY);
    dragProxy->setTexture(n == 11 ? numbered("RLV_Use%d.png", n) : numbered("RLV_Thumb%d.png", n));
    thumbPictures[n]->setVisible(false);
    setItemOpacity(n, 150);
}

void RandalMatanaLotaView::pickTool(Node* tool) {
    hideHint();
    isDragging = true;
    toolStartPos = tool->getPosition();
}

void RandalMatanaLotaView::setItemOpacity(int n, int opacity) {
    placedItems[n]->setOpacity(opacity);
    if (n == 1) {
        chairExtra->setOpacity(opacity);
    }
    if (n == 9) {
        for (int k = 1; k <= kFlowers; ++k) {
            plateFlowers[k]->setOpacity(opacity);
        }
    }
}

// --- Touch moved -------------------------------------------------------------------

void RandalMatanaLotaView::onStepTouchMoved(const Vec2& point) {
    if (!isDragging) {
        return;
    }
    if (pickedTool >= 1 && pickedTool <= kThumbs) {
        dragProxy->setPosition(point);
        return;
    }
    if (matchOpen() && currentStep == kMatchStep) {
        stage::placeAt(matchStick, this, point);
        strikeMatch();
        return;
    }
    switch (currentStep) {
        case kFlameStep:
            timerNode->setScale(0.2f, 0.7f);
            timerNode->setPosition(point + Vec2{30, 90});
            smallMatch->setPosition(point + Vec2{0, 50});
            lightFlames();
            break;
        case kFlowerStep:
            if (pickedFlower >= 1 && pickedFlower <= kFlowers) {
                plateFlowers[pickedFlower]->setPosition(point + Vec2{0, 40 * designScaleY});
                dropFlower();
            }
            break;
        case kAartiStep:
            placedItems[kThumbs]->setPosition(point);
            placedItems[kThumbs]->setLocalZOrder(10);
            countAarti();
            break;
        case kWaterStep:
            kalash->setPosition(point);
            kalash->setLocalZOrder(2);
            pourWater();
            break;
        case kCoconutStep:
            coconut->setPosition(point);
            breakCoconut();
            break;
        default: break;
    }
}

void RandalMatanaLotaView::strikeMatch() {
    const Rect box = Rect{690 * designScaleX, 392 * designScaleY, 228 * designScaleX, 153 * designScaleY};
    if (!stage::meetsRect(matchStick, this, box)) {
        return;
    }
    isDragging = false;
    latchStep();
    matchStick->setOpacity(250);
    matchStick->runAction(Sequence::create(
        MoveTo::create(0.2f, design(651, 292)), EaseBackIn::create(MoveTo::create(1.0f, design(906, 394))),
        MoveTo::create(0.3f, design(651, 292)), EaseBackIn::create(MoveTo::create(1.0f, design(906, 424))),
        CallFunc::create([this] { matchStick->setTexture("RLV_MatchStick1_2.png"); })));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 2.5f);
    }
    matchLayer->runAction(Sequence::create(DelayTime::create(3.5f), EaseBackOut::create(ScaleTo::create(0.5f, 0.0f))));
    smallMatch->runAction(
        Sequence::create(DelayTime::create(4.0f), MoveTo::create(1.0f, design(113, 294)), CallFunc::create([this] {
                             currentStep = kFlameStep;
                             showHint();
                         })));
}

void RandalMatanaLotaView::lightFlames() {
    for (int k = 1; k <= kFlames; ++k) {
        Sprite* flame = diyaFlames[k];
        if (flame->isVisible() || !stage::boxesMeet(flame, timerNode, this)) {
            continue;
        }
        flame->setVisible(true);
        ++litCount;
        if (hintLayer != nullptr) {
            hintLayer->HideMultiArrowHint(k);
        }
    }
    if (litCount < kFlames || !isDragging) {
        return;
    }
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 0.5f);
    }
    isDragging = false;
    smallMatch->setOpacity(250);
    smallMatch->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2{1500 * designScaleX, smallMatch->getPositionY()})));
    for (int k = 7; k <= kFlames; ++k) {
        diyaFlames[k]->runAction(FadeOut::create(1.0f));
    }
    currentStep = kFlowerStep;
    unschedule("showHint");
    scheduleOnce([this](float) { showHint(); }, 1.0f, "showHint");
}

void RandalMatanaLotaView::dropFlower() {
    const int k = pickedFlower;
    Sprite* spot = flowerSpots[k];
    if (spot->getTag() == 1 || !stage::boxesMeet(plateFlowers[k], spot, this)) {
        return;
    }
    isDragging = false;
    spot->setTag(1);
    Sprite* flower = plateFlowers[k];
    flower->setOpacity(250);
    flower->runAction(
        Sequence::create(JumpTo::create(0.3f, spot->getPosition(), 50.0f, 1), ScaleTo::create(0.0f, 0.0f)));
    spot->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([spot] { spot->setOpacity(255); })));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(spot->getPosition(), false, 0.5f);
    }
    ++flowerCount;
    if (flowerCount == kFlowers) {
        latchStep();
        currentStep = kAartiStep;
        thaliDiya->setVisible(true);
        diyaFlames[1]->setVisible(false);
    }
    unschedule("showHint");
    scheduleOnce([this](float) { showHint(); }, 0.5f, "showHint");
}

void RandalMatanaLotaView::countAarti() {
    if (!stage::boxesMeet(placedItems[kThumbs], placedItems[2], this) || !rubUntil(rubCount, kAartiMoves)) {
        return;
    }
    scheduleOnce([this](float) { artiCmp(); }, 0.0f, "artiCmp");
}

void RandalMatanaLotaView::artiCmp() {
    Sprite* thali = placedItems[kThumbs];
    thali->setLocalZOrder(1);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 0.0f);
    }
    thali->runAction(Sequence::create(MoveTo::create(0.5f, design(234, 185)),
                                      CallFunc::create([this] { currentStep = kWaterStep; })));
    kalash->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(1.0f, design(175, 511)),
                                       CallFunc::create([this] { showHint(); })));
}

void RandalMatanaLotaView::pourWater() {
    Sprite* thali = placedItems[kThumbs];
    if (!stage::boxesMeet(kalash, thali, this)) {
        return;
    }
    isDragging = false;
    latchStep();
    kalash->setOpacity(250);
    waterStream->setVisible(true);
    const float dropY = kalash->getPositionY();
    std::vector<FiniteTimeAction*> moves{MoveTo::create(0.2f, design(300, 439))};
    for (const Vec2& p : kPourPath) {
        moves.push_back(MoveTo::create(1.0f, design(p.x, p.y)));
    }
    moves.push_back(MoveTo::create(1.0f, Vec2{-1100, dropY}));
    moves.push_back(CallFunc::create([this, thali] {
        currentStep = kCoconutStep;
        thali->setTexture("RLV_Use14_1.png");
        coconut->setVisible(true);
        coconut->setLocalZOrder(2);
        showHint();
    }));
    kalash->runAction(Sequence::create(moves));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(thali->getPosition(), false, 6.5f);
    }
    waterRing->runAction(Sequence::create(DelayTime::create(0.2f), ProgressFromTo::create(6.0f, 0.0f, 100.0f)));
}

void RandalMatanaLotaView::breakCoconut() {
    if (!stage::boxesMeet(coconut, coconutPieces[1], this)) {
        return;
    }
    isDragging = false;
    latchStep();
    coconut->setOpacity(250);
    coconut->runAction(Sequence::create(
        MoveTo::create(0.2f, design(1074, 270)), EaseBackIn::create(MoveTo::create(1.0f, design(1073, 372))),
        EaseBackOut::create(MoveTo::create(1.0f, design(1074, 270))), Hide::create(), CallFunc::create([this] {
            ++currentStep;
            for (int k = 1; k <= 3; ++k) {
                coconutPieces[k]->setVisible(true);
            }
            // The popup comes in this very callback, not a frame later.
            if (particleLayer != nullptr) {
                particleLayer->showParticle(backgroundSprite->getPosition(), true, 0.5f);
            }
            if (CompletePopupClass* popup = CompletePopupClass::create()) {
                addChild(popup, 99);
            }
        })));
}

// --- Touch ended -----------------------------------------------------------------

void RandalMatanaLotaView::onStepTouchEnded(const Vec2& point) {
    if (!isDragging) {
        return;
    }
    if (pickedTool >= 1 && pickedTool <= kThumbs && dropThumb(point)) {
        return;
    }
    miss();
}

bool RandalMatanaLotaView::dropThumb(const Vec2& point) {
    const int n = pickedTool;
    dragProxy->setPosition(point);
    Sprite* item = placedItems[n];
    if (item->getTag() == 1 || !stage::boxesMeet(dragProxy, item, this)) {
        return false;
    }
    item->setTag(1);
    thumbPictures[n]->setOpacity(150);
    isDragging = false;
    latchStep();
    dragProxy->runAction(
        Sequence::create(JumpTo::create(0.3f, item->getPosition(), 50.0f, 1), Place::create(stage::kParkPosition)));
    item->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, n] {
                                         setItemOpacity(n, 255);
                                         if (n == kThumbs) {
                                             thaliIncense->setVisible(true);
                                         }
                                     })));
    thumbPictures[n]->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(item->getPosition(), false, 0.3f);
    }
    currentStep = n + 1;
    if (const int page = pageAfter(n); page >= 0) {
        thumbPage = page;
    }
    showMainThumb();
    pickedTool = 0;
    if (currentStep == kFirstToolStep) {
        openMatch();
    } else {
        unschedule("showHint");
        scheduleOnce([this](float) { showHint(); }, 0.3f, "showHint");
    }
    return true;
}

void RandalMatanaLotaView::openMatch() {
    itemPanel->runAction(Sequence::create(DelayTime::create(0.5f),
                                          EaseBackOut::create(MoveBy::create(1.0f, Vec2{-1500 * designScaleX, 0}))));
    matchLayer->runAction(Sequence::create(DelayTime::create(0.5f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
    matchStick->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(),
                                           MoveTo::create(0.5f, design(102, 377)),
                                           CallFunc::create([this] { showHint(); })));
}

Node* RandalMatanaLotaView::draggedTool() const {
    if (matchOpen() && currentStep == kMatchStep) {
        return matchStick;
    }
    switch (currentStep) {
        case kFlameStep: return smallMatch;
        case kFlowerStep: return pickedFlower >= 1 && pickedFlower <= kFlowers ? plateFlowers[pickedFlower] : nullptr;
        case kAartiStep: return placedItems[kThumbs];
        case kWaterStep: return kalash;
        case kCoconutStep: return coconut;
        default: return nullptr;
    }
}

void RandalMatanaLotaView::miss() {
    isDragging = false;
    auto rehint = CallFunc::create([this] { showHint(); });
    if (pickedTool >= 1 && pickedTool <= kThumbs) {
        const int n = pickedTool;
        const Vec2 home = stage::positionIn(thumbFrames[n], this);
        dragProxy->runAction(Sequence::create(MoveTo::create(0.5f, home), Place::create(stage::kParkPosition), rehint));
        thumbPictures[n]->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
        setItemOpacity(n, 0);
        pickedTool = 0;
        return;
    }
    Node* tool = draggedTool();
    if (tool == nullptr) {
        showHint();
        return;
    }
    tool->runAction(Sequence::create(MoveTo::create(0.5f, toolStartPos), rehint));
    if (currentStep == kFlowerStep) {
        flowerSpots[pickedFlower]->setOpacity(0);
    }
}
