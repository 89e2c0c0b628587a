#include "activities/rituals/BabyShowerRitual.h"

#include <cstdio>
#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/SceneFactory.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

constexpr float kOffStage = 800.0f;
constexpr float kHintDelay = 0.5f;
constexpr float kMissHintDelay = 0.6f;

const Vec2 kGarlandThumbPlaces[4] = {{}, {94, 512}, {94, 380}, {95, 247}};
const Vec2 kGarlandSpotPlaces[4] = {{}, {1143, 503}, {1190, 451}, {1107, 394}};
const Vec2 kTempleObjectPlaces[8] = {{},         {682, 428}, {675, 263}, {767, 223},
                                     {426, 215}, {672, 221}, {589, 273}, {268, 174}};
const Vec2 kTempleThumbPlaces[8] = {{},         {100, 519}, {97, 398},  {104, 255},
                                    {103, 510}, {104, 368}, {103, 258}, {107, 394}};
const Vec2 kSupdaPlacedPlaces[5] = {{}, {607, 359}, {702, 325}, {558, 321}, {637, 297}};
const Vec2 kSupdaToolPlaces[5] = {{}, {97, 529}, {101, 424}, {100, 331}, {100, 227}};
const char* const kTexts[19] = {"",
                                "put kumkum in plate",
                                "add water in kumkum",
                                "open the door",
                                "place the feet in plate",
                                "place the feet on cloth",
                                "",
                                "let's go to another room",
                                "place garlands to character",
                                "garland to photo",
                                "place flowers",
                                "place prasad",
                                "put fruits",
                                "put diya",
                                "place agarbatti",
                                "place arti thali",
                                "let's do aarti",
                                "put all objects into supda",
                                "put all objects from supda to paalav"};

std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

bool isTempleStep(int step) { return step >= 9 && step <= 15; }
bool isBundleStep(int step) { return step >= 18 && step <= 22; }

}  // namespace

ActivityOptions BabyShowerRitual::frameOptions() {
    ActivityOptions o;
    o.backgroundPicture = "BabyShowerRitual_Bg.png";
    o.overlayOrder = ActivityOptions::OverlayOrder::OverlaysFirst;
    o.panelZ = 100;
    o.particleZ = 100;
    o.hintZ = 99;
    o.firstStep = ActivityOptions::FirstStep::ByDriver;
    o.driver = ActivityOptions::Driver::ToolEntry;
    o.hintAfterEntry = 0.6f;
    o.busyGate = ActivityOptions::BusyGate::ExactlyOne;
    o.dropTest = ActivityOptions::DropTest::PerStep;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

Scene* BabyShowerRitual::createScene() { return createSceneWith<BabyShowerRitual>(); }

void BabyShowerRitual::fillInstructionTexts() {
    for (int step = 1; step <= 18; ++step) {
        instructionTexts[step] = kTexts[step];
    }
}

// --- Stage -------------------------------------------------------------------

void BabyShowerRitual::buildStage() {
    buildOutside();
    buildWalk();
    buildGarlandRoom();
    buildTemple();
    buildSupdaRoom();
}

void BabyShowerRitual::buildOutside() {
    // The house front stands over the garden and the mother: it is added
    // again after them.
    RefPtr<Sprite> front(backgroundSprite);
    removeChild(backgroundSprite, false);
    outsideBackground = addSprite("BR_OutsideBG.png", 691, 479);
    character = addSprite("BR_Character.png", 947, 446);
    characterLeg = Sprite::create("BR_Leg1.png");
    characterLeg->setPosition(66 * designScaleX, 242 * designScaleY);
    character->addChild(characterLeg, -1);
    addChild(backgroundSprite, 0);
    RefPtr<Sprite> timer(timerNode);
    removeChild(timerNode, false);
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    timerNode->setPosition(design(670, 439));
    addChild(timerNode, -1);

    door = addSprite("BR_Door1.png", 696, 477);
    kumkumPlate = addSprite("BR_KankuPlate.png", 696, 198);
    kumkumMark = addSprite("BR_Kanku1.png", 697, 205);
    kumkumMark->setOpacity(0);
    wetKumkum = addSprite("BR_Kanku3.png", 697, 205);
    wetKumkum->setOpacity(0);
    plateWater = addSprite("BR_Water.png", 696, 201);
    plateWater->setOpacity(0);
    kumkumBag = addSprite(numbered("BR_KankuBag%d.png", 1), 977, 265);
    kumkumBag->setPositionX(kumkumBag->getPositionX() + kOffStage);
    kumkumBag->setRotation(80);
    kalash = addSprite("TW_Kalash1.png", 935, 220);
    kalash->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    kalash->setPositionX(kalash->getPositionX() + kOffStage);
    kalash->setRotation(55);
    cloth = addSprite("BR_Cloth.png", 927, 155);
    cloth->setPositionX(cloth->getPositionX() + kOffStage);
    footPrint = addSprite("BR_FootPrint.png", 929, 153);
    footPrint->setVisible(false);
}

void BabyShowerRitual::buildWalk() {
    walkLayer = Layer::create();
    walkLayer->setScale(0.0f);
    addChild(walkLayer, 10);
    walkBackground = addSprite("BR_WalkBG.png", 683, 1021, 0, walkLayer);
    walkLegs = addSprite("BR_WalkLeg1.png", 713, 214, 10);
    walkLegs->setVisible(false);
}

void BabyShowerRitual::buildGarlandRoom() {
    garlandLayer = Layer::create();
    garlandLayer->setScale(0.0f);
    addChild(garlandLayer, 10);
    addSprite("BR_GarlandBG.png", 683, 384, 0, garlandLayer);
    garlandCharacter = addSprite("BR_GarlandChar.png", 1128, 384, 0, garlandLayer);
    garlandPanel = Layer::create();
    garlandLayer->addChild(garlandPanel);
    for (int k = 1; k <= kGarlands; ++k) {
        const Vec2 p = kGarlandSpotPlaces[k];
        garlandSpots[k] = addSprite(numbered("BR_Garland%d.png", k), p.x, p.y, 0, garlandLayer);
        garlandSpots[k]->setVisible(false);
    }
    addSprite("BR_Panel.png", 128, 383, 0, garlandPanel);
    for (int k = 1; k <= kGarlands; ++k) {
        const Vec2 p = kGarlandThumbPlaces[k];
        garlandFrames[k] = addSprite("BR_Thumb.png", p.x, p.y, 0, garlandPanel);
        garlandThumbs[k] = addSprite(numbered("BR_Thumb%d.png", k), p.x, p.y, 0, garlandPanel);
    }
}

void BabyShowerRitual::buildTemple() {
    templeLayer = Layer::create();
    templeLayer->setScale(0.0f);
    addChild(templeLayer, 10);
    addSprite("BR_TempleBG.png", 683, 384, 0, templeLayer);
    addSprite("BR_Temple.png", 681, 359, 0, templeLayer);
    addSprite("BR_RedCloth.png", 683, 215, 0, templeLayer);
    photo = addSprite("BR_Photo.png", 683, 396, 0, templeLayer);
    templeCharacter = addSprite("BR_GarlandChar.png", 1002, 388, 0, templeLayer);
    const Vec2 worn[4] = {{}, {89, 374}, {138, 327}, {54, 273}};
    for (int k = 1; k <= kGarlands; ++k) {
        addSprite(numbered("BR_Garland%d.png", k), worn[k].x, worn[k].y, 0, templeCharacter);
    }
    for (int k = 1; k <= kTempleObjects; ++k) {
        const Vec2 p = kTempleObjectPlaces[k];
        templeObjects[k] = addSprite(numbered("BR_TempleObj%d.png", k), p.x, p.y, 0, templeLayer);
        templeObjects[k]->setOpacity(0);
    }
    templePanel = Layer::create();
    templeLayer->addChild(templePanel);
    addSprite("BR_Panel.png", 128, 383, 0, templePanel);
    for (int k = 1; k <= kTempleObjects; ++k) {
        const Vec2 p = kTempleThumbPlaces[k];
        Sprite* thumb = addSprite(numbered("BR_TempleObj%d.png", k), p.x, p.y, 0, templePanel);
        if (k == 1) {
            thumb->setTexture("BR_TempleObj1Thumb.png");
        }
        if (k == 2) {
            thumb->setPositionY(p.y * designScaleY - 30.0f);
        }
        if (k >= 4) {
            thumb->setScale(0.0f);
        }
        templeThumbs[k] = thumb;
    }
    dragProxy = addSprite("dummydot.png", 0, 0, 20);
    dragProxy->setVisible(false);
    dragProxy->setPosition(stage::kParkPosition);
}

void BabyShowerRitual::buildSupdaRoom() {
    supdaLayer = Layer::create();
    supdaLayer->setScale(0.0f);
    addChild(supdaLayer, 10);
    addSprite("BR_SupdaBG.png", 683, 384, 0, supdaLayer);
    addSprite("BR_SupdaChar.png", 1084, 400, 0, supdaLayer);
    paalav = addSprite("BR_SupdaPalav.png", 1085, 420, 0, supdaLayer);
    supda = addSprite("BR_Supda.png", 613, 310, 0, supdaLayer);
    for (int k = 1; k <= kSupdaObjects; ++k) {
        const Vec2 p = kSupdaPlacedPlaces[k];
        supdaPlaced[k] = addSprite(numbered("BR_SupdaObj%d.png", k), p.x, p.y, 0, supdaLayer);
        supdaPlaced[k]->setVisible(false);
    }
    supdaPanel = Layer::create();
    supdaLayer->addChild(supdaPanel);
    addSprite("BR_Panel.png", 128, 383, 0, supdaPanel);
    for (int k = 1; k <= kSupdaObjects; ++k) {
        const Vec2 p = kSupdaToolPlaces[k];
        supdaTools[k] = addSprite(numbered("BR_SupdaObj%d.png", k), p.x, p.y, 0, supdaPanel);
    }
    counterButton = addSprite("BR_Button.png", 179, 182, 0, supdaLayer);
    counterButton->setVisible(false);
    counterLabel = Label::createWithTTF("01/05", "REDRESSED.TTF", 50);
    counterLabel->setTextColor(Color4B(103, 34, 12, 255));
    const Size button = counterButton->getContentSize();
    counterLabel->setPosition(button.width / 2.0f, button.height / 2.0f + 5.0f);
    counterButton->addChild(counterLabel);
    supdaBundle = addSprite("BR_SupdaItems.png", 624, 337, 0, supdaLayer);
    supdaBundle->setScale(1.2f * designScaleX, 1.2f * designScaleY);
    supdaBundle->setVisible(false);
}

// --- Drivers -----------------------------------------------------------------

void BabyShowerRitual::bringToolsIn(int step) {
    switch (step) {
        case 1: slideTo(kumkumBag, 977, 265); break;
        case 2: slideTo(kalash, 935, 220); break;
        case 5: slideTo(cloth, 927, 155); break;
        case 7: startWalk(); break;
        case 17:
            supdaLayer->runAction(
                Sequence::create(DelayTime::create(0.5f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
            break;
        default: break;
    }
}

void BabyShowerRitual::startWalk() {
    walkLayer->runAction(Sequence::create(ScaleTo::create(0.5f, 1.0f), MoveBy::create(10.0f, Vec2{0, -1200})));
    Animation* steps = Animation::create(0.5f, 10);
    steps->addSpriteFrameWithFile("BR_WalkLeg2.png");
    steps->addSpriteFrameWithFile("BR_WalkLeg3.png");
    walkLegs->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), Animate::create(steps),
                                         CallFunc::create([this] { walkLegs->setTexture("BR_WalkLeg1.png"); })));
    garlandLayer->runAction(
        Sequence::create(DelayTime::create(11.0f), ScaleTo::create(0.3f, 1.0f), CallFunc::create([this] {
                             currentStep = 8;
                             walkLayer->setScale(0.0f);
                         })));
}

void BabyShowerRitual::showMainThumb() {
    for (int k = 1; k <= kTempleObjects; ++k) {
        templeThumbs[k]->setScale(0.0f);
    }
    const int first = thumbPage * 3 + 1;
    for (int k = first; k < first + 3 && k <= kTempleObjects; ++k) {
        if (k >= 1) {
            templeThumbs[k]->setScale(designScaleX, designScaleY);
        }
    }
}

// --- Hints -------------------------------------------------------------------

void BabyShowerRitual::hideHint() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
}

void BabyShowerRitual::hideAllHints() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
        hintLayer->HideAllMultiArrowHint();
    }
}

void BabyShowerRitual::showStepHint(int step) {
    if (hintLayer == nullptr) {
        return;
    }
    // A hand already on its way would run twice.
    hintLayer->HideHandHint();
    const Vec2 from{40 * designScaleX, -30 * designScaleY};
    const Vec2 onto{40 * designScaleX, 0};
    auto oneWay = [this](Vec2 a, Vec2 b) { hintLayer->OneWayHint(kHintDelay, a, b); };
    switch (step) {
        case 1: oneWay(kumkumBag->getPosition() + from, kumkumMark->getPosition() + onto); break;
        case 2: oneWay(kalash->getPosition() + from, kumkumMark->getPosition() + onto); break;
        case 3: hintLayer->pressHint(kHintDelay, door->getPosition() + from); break;
        case 4: oneWay(character->getPosition() + from, kumkumPlate->getPosition() + onto); break;
        case 5: oneWay(character->getPosition() + from, cloth->getPosition() + onto); break;
        case 6: oneWay(character->getPosition() + from, design(1144, 142)); break;
        case 16: oneWay(design(284, 141), photo->getPosition() + from); break;
        case 17:
            for (int k = 1; k <= kSupdaObjects; ++k) {
                if (!supdaPlaced[k]->isVisible()) {
                    oneWay(supdaTools[k]->getPosition() + from, supda->getPosition() + from);
                    break;
                }
            }
            break;
        case 18:
        case 20:
        case 22: oneWay(supda->getPosition() + from, design(1110, 422)); break;
        case 19:
        case 21: oneWay(design(1110, 422), supda->getPosition() + from); break;
        default:
            if (isTempleStep(step)) {
                const int k = step - 8;
                oneWay(templeThumbs[k]->getPosition() + from, templeObjects[k]->getPosition() + from);
            }
            break;
    }
}

// --- Touch began -------------------------------------------------------------

bool BabyShowerRitual::onStepDragBegan(const Vec2& point) { return pick(point); }

void BabyShowerRitual::onStepDragLost() { miss(); }

bool BabyShowerRitual::pick(const Vec2& point) {
    if (isDragging || isSucceededStepLatched()) {
        return false;
    }
    const int step = currentStep;
    switch (step) {
        case 1:
        case 2: {
            Sprite* tool = step == 1 ? kumkumBag : kalash;
            if (tool->getOpacity() != 255 || !stage::hits(tool, this, point)) {
                return false;
            }
            hideAllHints();
            TapSound();
            pickTool(tool);
            return true;
        }
        case 3:
            if (door->getOpacity() != 255 || !stage::hits(door, this, point)) {
                return false;
            }
            openDoor();
            return false;
        case 4:
        case 5:
        case 6:
            if (character->getOpacity() != 255 || !stage::hits(character, this, point)) {
                return false;
            }
            hideAllHints();
            TapSound();
            if (step == 4) {
                character->setLocalZOrder(1);
            }
            pickTool(character);
            return true;
        case 8:
            for (int k = 1; k <= kGarlands; ++k) {
                if (stage::hits(garlandFrames[k], this, point)) {
                    hideAllHints();
                    TapSound();
                    isDragging = true;
                    pickedTool = k;
                    toolStartPos = garlandThumbs[k]->getPosition();
                    return true;
                }
            }
            return false;
        case 16: {
            Sprite* thali = templeObjects[kTempleObjects];
            if (thali->getOpacity() != 255 || !stage::hits(thali, this, point)) {
                return false;
            }
            hideAllHints();
            pickTool(thali);
            return true;
        }
        case 17:
            for (int k = 1; k <= kSupdaObjects; ++k) {
                if (stage::hits(supdaTools[k], this, point)) {
                    pickedSupdaObject = k;
                    hideAllHints();
                    pickTool(supdaTools[k]);
                    return true;
                }
            }
            return false;
        default: break;
    }
    if (isTempleStep(step)) {
        for (int k = 1; k <= kTempleObjects; ++k) {
            Sprite* thumb = templeThumbs[k];
            if (k + 8 != step || thumb->getOpacity() != 255 || !stage::hits(thumb, this, point)) {
                continue;
            }
            dragProxy->setVisible(true);
            dragProxy->setTexture(numbered("BR_TempleObj%d.png", k));
            hideAllHints();
            thumb->setVisible(false);
            templeObjects[k]->setOpacity(150);
            isDragging = true;
            return true;
        }
        return false;
    }
    if (isBundleStep(step) && stage::hits(supdaBundle, this, point)) {
        hideAllHints();
        pickTool(supdaBundle);
        return true;
    }
    return false;
}

void BabyShowerRitual::pickTool(Node* tool) {
    isDragging = true;
    toolStartPos = tool->getPosition();
}

void BabyShowerRitual::openDoor() {
    door->setOpacity(250);
    hideAllHints();
    TapSound();
    door->setTexture("BR_Door2.png");
    door->setPosition(design(532, 477));
    latchStep();
    character->runAction(
        Sequence::create(MoveTo::create(1.0f, design(691, 459)), CallFunc::create([this] { completeStep(3); })));
}

// --- Touch moved -------------------------------------------------------------

void BabyShowerRitual::onStepTouchMoved(const Vec2& point) {
    if (!isDragging) {
        return;
    }
    dragTo(point);
    switch (currentStep) {
        case 1: pourKumkum(); break;
        case 2: pourWater(); break;
        case 8: dropGarland(); break;
        case 16: countAarti(); break;
        default: break;
    }
}

Node* BabyShowerRitual::draggedNode() const {
    const int step = currentStep;
    if (step == 1)
        return kumkumBag;
    if (step == 2)
        return kalash;
    if (step >= 4 && step <= 6)
        return character;
    if (step == 8)
        return pickedTool >= 1 && pickedTool <= kGarlands ? garlandThumbs[pickedTool] : nullptr;
    if (isTempleStep(step))
        return dragProxy;
    if (step == 16)
        return templeObjects[kTempleObjects];
    if (step == 17) {
        return pickedSupdaObject >= 1 && pickedSupdaObject <= kSupdaObjects ? supdaTools[pickedSupdaObject] : nullptr;
    }
    if (isBundleStep(step))
        return supdaBundle;
    return nullptr;
}

void BabyShowerRitual::dragTo(const Vec2& point) {
    Node* node = draggedNode();
    if (node == nullptr) {
        return;
    }
    const int step = currentStep;
    Vec2 at = point;
    if (step == 1 || step == 2) {
        at.y += 50 * designScaleY;
    } else if (step == 17) {
        at.y += 30 * designScaleY;
    } else if (step == 16) {
        node->setLocalZOrder(10);
    }
    stage::placeAt(node, this, at);
}

void BabyShowerRitual::pourKumkum() {
    if (kumkumBag->getOpacity() != 255 || !stage::boxesMeet(kumkumBag, kumkumMark, this)) {
        return;
    }
    playTimedLoop("3_Water.mp3", true, 2.7f);
    kumkumBag->setOpacity(250);
    kumkumBag->setRotation(0);
    isDragging = false;
    latchStep();
    kumkumBag->runAction(Sequence::create(
        MoveTo::create(0.3f, design(791, 304)), CallFunc::create([this] { kumkumBag->setTexture("BR_KankuBag2.png"); }),
        DelayTime::create(0.2f), CallFunc::create([this] { kumkumBag->setTexture("BR_KankuBag3.png"); }),
        DelayTime::create(2.0f), MoveBy::create(0.5f, Vec2{1500 * designScaleX, 0}),
        CallFunc::create([this] { completeStep(1); })));
    kumkumMark->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.2f)));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(kumkumMark->getPosition(), false, 2.7f);
    }
}

void BabyShowerRitual::pourWater() {
    if (kalash->getOpacity() != 255 || !stage::boxesMeet(kalash, kumkumMark, this)) {
        return;
    }
    playTimedLoop("3_Water.mp3", true, 2.7f);
    kalash->setOpacity(250);
    kalash->setRotation(0);
    isDragging = false;
    latchStep();
    auto picture = [this](const char* file) { return CallFunc::create([this, file] { kalash->setTexture(file); }); };
    kalash->runAction(Sequence::create(MoveTo::create(0.3f, design(751, 358)), picture("TW_Kalash2.png"),
                                       DelayTime::create(0.2f), picture("TW_Kalash3.png"), DelayTime::create(2.0f),
                                       picture("TW_Kalash2.png"), DelayTime::create(0.2f), picture("TW_Kalash1.png"),
                                       MoveBy::create(0.5f, Vec2{1500 * designScaleX, 0}),
                                       CallFunc::create([this] { completeStep(2); })));
    plateWater->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.2f), FadeOut::create(0.5f)));
    wetKumkum->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(2.2f)));
    kumkumMark->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(2.2f)));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(kumkumMark->getPosition(), false, 2.7f);
    }
}

void BabyShowerRitual::dropGarland() {
    const int k = pickedTool;
    if (k < 1 || k > kGarlands) {
        return;
    }
    Sprite* thumb = garlandThumbs[k];
    // A spot is taken from the drop on, not only once it shows.
    auto freeAndMet = [this, thumb](Sprite* spot) {
        return !spot->isVisible() && spot->getTag() != 1 && stage::boxesMeet(thumb, spot, this);
    };
    Sprite* spot = nullptr;
    if (k == 1) {
        spot = freeAndMet(garlandSpots[1]) ? garlandSpots[1] : nullptr;
    } else if (freeAndMet(garlandSpots[2])) {
        spot = garlandSpots[2];
    } else if (freeAndMet(garlandSpots[3])) {
        spot = garlandSpots[3];
    }
    if (spot == nullptr) {
        return;
    }
    spot->setTag(1);
    isDragging = false;
    ++garlandCount;
    const Vec2 onto = stage::toParentOf(thumb, this, stage::positionIn(spot, this));
    thumb->runAction(Sequence::create(MoveTo::create(0.3f, onto), Hide::create()));
    spot->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    if (garlandCount < kGarlands) {
        return;
    }
    latchStep();
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { currentStep = 9; })));
    garlandPanel->runAction(Sequence::create(
        DelayTime::create(0.5f), EaseBackOut::create(MoveTo::create(1.0f, Vec2{-300, 0})), CallFunc::create([this] {
            garlandCharacter->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2{400, 0})));
            for (int s = 1; s <= kGarlands; ++s) {
                garlandSpots[s]->runAction(
                    Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2{400, 0})));
            }
        })));
    garlandLayer->runAction(
        Sequence::create(DelayTime::create(1.5f), EaseBackOut::create(ScaleTo::create(0.5f, 0.0f))));
    templeLayer->runAction(Sequence::create(DelayTime::create(2.0f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
}

void BabyShowerRitual::countAarti() {
    Sprite* thali = templeObjects[kTempleObjects];
    if (!stage::boxesMeet(thali, photo, this) || !rubUntil(rubCount, kAartiMoves)) {
        return;
    }
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), false, 0.0f);
    }
    thali->runAction(MoveTo::create(0.5f, design(268, 174)));
    templeLayer->runAction(Sequence::create(DelayTime::create(0.5f), EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)),
                                            CallFunc::create([this] { completeStep(16); })));
}

// --- Touch ended -------------------------------------------------------------

void BabyShowerRitual::onStepTouchEnded(const Vec2& point) {
    if (!isDragging) {
        return;
    }
    if (dropOnRelease(point)) {
        return;
    }
    miss();
}

bool BabyShowerRitual::dropOnRelease(const Vec2& point) {
    const int step = currentStep;
    if (step >= 4 && step <= 6) {
        return dropCharacter();
    }
    if (isTempleStep(step)) {
        return dropTempleObject(point);
    }
    if (step == 17) {
        return dropSupdaObject();
    }
    if (isBundleStep(step)) {
        return dropBundle();
    }
    return false;
}

bool BabyShowerRitual::dropCharacter() {
    const int step = currentStep;
    bool met = false;
    Vec2 rest;
    if (step == 4) {
        met = stage::boxesMeet(character, kumkumPlate, this);
        rest = design(693, 413);
    } else if (step == 5) {
        met = stage::boxesMeet(character, cloth, this);
        rest = design(929, 358);
    } else {
        met = stage::meetsRect(character, this,
                               Rect{1080 * designScaleX, 122 * designScaleY, 87 * designScaleX, 55 * designScaleY});
        rest = design(1132, 358);
    }
    if (!met) {
        return false;
    }
    isDragging = false;
    latchStep();
    holdGate(0.8f);
    character->runAction(Sequence::create(MoveTo::create(0.3f, rest), CallFunc::create([this, step] {
                                              if (step == 4) {
                                                  characterLeg->setTexture("BR_Leg2.png");
                                              } else {
                                                  footPrint->setVisible(true);
                                              }
                                              completeStep(step);
                                          })));
    return true;
}

bool BabyShowerRitual::dropTempleObject(const Vec2& point) {
    const int step = currentStep;
    const int k = step - 8;
    dragProxy->setPosition(point);
    Sprite* object = templeObjects[k];
    if (object->getTag() == 1 || !stage::boxesMeet(dragProxy, object, this)) {
        return false;
    }
    object->setTag(1);
    Sprite* thumb = templeThumbs[k];
    thumb->setOpacity(150);
    isDragging = false;
    latchStep();
    const Vec2 onto = stage::positionIn(object, this);
    dragProxy->runAction(Sequence::create(JumpTo::create(0.3f, onto, 50.0f, 1), Place::create(stage::kParkPosition)));
    object->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([object] { object->setOpacity(255); })));
    thumb->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(onto, false, 0.3f);
    }
    ++currentStep;
    if (step == 11) {
        thumbPage = 1;
    } else if (step == 14) {
        thumbPage = 2;
    }
    showMainThumb();
    if (currentStep == 16) {
        templePanel->runAction(
            Sequence::create(EaseBackOut::create(MoveBy::create(1.0f, Vec2{-1500 * designScaleX, 0})),
                             CallFunc::create([this] { showHint(); })));
    } else {
        unschedule("showHint");
        scheduleOnce([this](float) { showHint(); }, 0.3f, "showHint");
    }
    return true;
}

bool BabyShowerRitual::dropSupdaObject() {
    const int k = pickedSupdaObject;
    if (k < 1 || k > kSupdaObjects) {
        return false;
    }
    Sprite* tool = supdaTools[k];
    if (!stage::boxesMeet(tool, supda, this)) {
        return false;
    }
    ++supdaCount;
    isDragging = false;
    holdGate(0.5f);
    Sprite* placed = supdaPlaced[k];
    const Vec2 placedAt = stage::positionIn(placed, this);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(placedAt, false, 0.3f);
    }
    tool->runAction(
        Sequence::create(MoveTo::create(0.3f, stage::toParentOf(tool, this, placedAt)), ScaleTo::create(0.0f, 0.0f)));
    placed->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    if (supdaCount < kSupdaObjects) {
        return true;
    }
    latchStep();
    supdaPanel->runAction(
        Sequence::create(DelayTime::create(0.3f), EaseBackIn::create(MoveBy::create(0.5f, Vec2{-500, 0}))));
    supda->runAction(Sequence::create(
        DelayTime::create(0.3f), Spawn::create(MoveTo::create(0.5f, design(833, 503)),
                                               ScaleTo::create(0.5f, 0.65f * designScaleX, 0.65f * designScaleY))));
    supdaBundle->runAction(Sequence::create(
        DelayTime::create(0.3f), Spawn::create(MoveTo::create(0.5f, design(844, 510)),
                                               ScaleTo::create(0.5f, 0.85f * designScaleX, 0.85f * designScaleY))));
    backgroundSprite->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                                     for (int s = 1; s <= kSupdaObjects; ++s) {
                                                         supdaPlaced[s]->setScale(0.0f);
                                                     }
                                                     supdaBundle->setVisible(true);
                                                     counterButton->setVisible(true);
                                                     completeStep(17);
                                                 })));
    return true;
}

bool BabyShowerRitual::dropBundle() {
    const int step = currentStep;
    const bool toPaalav = step % 2 == 0;
    Sprite* target = toPaalav ? paalav : supda;
    if (!stage::boxesMeet(supdaBundle, target, this)) {
        return false;
    }
    if (!toPaalav) {
        holdGate(1.0f);
    }
    isDragging = false;
    latchStep();
    const Vec2 rest = toPaalav ? design(1104, 434) : design(844, 510);
    supdaBundle->runAction(
        Sequence::create(MoveTo::create(0.3f, rest), CallFunc::create([this, step] { completeStep(step); })));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(stage::positionIn(target, this), false, 0.3f);
    }
    ++transferCount;
    showCounter();
    if (step == kLastStep) {
        finishLevel(1.0f, backgroundSprite->getPosition(), 0.5f);
    }
    return true;
}

void BabyShowerRitual::showCounter() { counterLabel->setString(numbered("0%d/05", transferCount)); }

void BabyShowerRitual::miss() {
    isDragging = false;
    holdGate(0.5f);
    resetSnd();
    hideAllHints();
    const int step = currentStep;
    if (step == 4) {
        character->setLocalZOrder(0);
    }
    if (isTempleStep(step)) {
        const int k = step - 8;
        Sprite* thumb = templeThumbs[k];
        dragProxy->runAction(Sequence::create(MoveTo::create(0.5f, stage::positionIn(thumb, this)),
                                              Place::create(stage::kParkPosition)));
        thumb->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
        templeObjects[k]->setOpacity(0);
    } else if (!isBundleStep(step)) {
        // Nothing moves when the step has no tool picked (a drag carried in
        // from the step before).
        if (Node* node = draggedNode()) {
            node->runAction(MoveTo::create(0.5f, toolStartPos));
        }
    }
    unschedule("showHint");
    scheduleOnce([this](float) { showHint(); }, kMissHintDelay, "showHint");
}
