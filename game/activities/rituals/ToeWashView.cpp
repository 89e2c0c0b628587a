#include "activities/rituals/ToeWashView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"

using namespace engine;

namespace {

// Far outside the screen: where a used copy of a bowl is left.
const Vec2 kParkPosition{12345678848.0f, 12345678848.0f};
constexpr float kJumpHeight = 100.0f;

// The step-6 flowers and where a miss sends each.
const Vec2 kFlowerHomes[3] = {{1181, 282}, {1227, 238}, {1164, 235}};

CallFunc* picture(Sprite* sprite, const char* file) {
    return CallFunc::create([sprite, file] { sprite->setTexture(file); });
}

}  // namespace

void ToeWashView::fillInstructionTexts() {
    setInstructionTexts(
        1, {"wash the toe", "pour some mik on toe", "wash the toe again", "apply kumkum on toe", "put some rice",
            "put some flowers", "add water in kumkum", "apply tika", "stick some rice", "put some petals"});
}

Sprite* ToeWashView::addOffStage(const std::string& file, float designX, float designY, int z) {
    Sprite* sprite = addSprite(file, designX, designY, z);
    sprite->setPositionX(sprite->getPositionX() + kOffStage);
    return sprite;
}

Vec2 ToeWashView::offRight() const { return {1500.0f * designScaleX, 0.0f}; }

void ToeWashView::buildStage() {
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    timerNode->setPosition(design(670, 439));

    basin = addSprite("TW_Bowl.png", 673, 380);
    basinWater = addSprite("TW_Water.png", 673, 380);
    basinWater->setOpacity(0);
    legs = addSprite("TW_Legs.png", 654, 450);
    toeMilk = addSprite("TW_ToeMilk.png", 699, 167);
    toeMilk->setOpacity(0);
    toeKumkum = addSprite("TW_LegKanku.png", 702, 189);
    toeKumkum->setVisible(false);
    toeRice = addSprite("TW_ToeRice.png", 703, 192);
    toeRice->setVisible(false);
    tray = addSprite("TW_Plate.png", 1887, 257);
    const Vec2 flowerSpots[3] = {{707, 191}, {706, 205}, {699, 183}};
    for (int k = 0; k < 3; ++k) {
        toeFlowers[k] = addSprite("TW_Flower" + std::to_string(k + 1) + ".png", flowerSpots[k].x, flowerSpots[k].y);
        toeFlowers[k]->setVisible(false);
    }
    kalash = addOffStage("TW_Kalash1.png", 1142, 289);
    kumkumTool = addOffStage("TW_Kanku.png", 1187, 257);
    riceTool = addOffStage("TW_Rice.png", 1187, 257);
    for (int k = 0; k < 3; ++k) {
        flowerTools[k] =
            addOffStage("TW_Flower" + std::to_string(k + 1) + ".png", kFlowerHomes[k].x, kFlowerHomes[k].y);
    }
    milkBowlBack = addOffStage("TW_Bowl1.png", 1191, 234);
    milkBowlFront = addOffStage("TW_Bowl2.png", 1191, 234, 1);
    spoon = addOffStage("TW_Spoon.png", 1284, 287);
    spoonMilk = Sprite::create("TW_SpoonMilk.png");
    spoonMilk->setPosition(design(48, 37));
    spoon->addChild(spoonMilk);
    bowlMilk = addOffStage("TW_BowlMilk.png", 1193, 217);

    closeUpLayer = Layer::create();
    closeUpLayer->setScale(0.0f);
    addChild(closeUpLayer, 10);
    closeUpBackground = addSprite("TW_FrontBG.png", 683, 384, 0, closeUpLayer);
    closeUpPlate = addSprite("TW_FrontPlate.png", 693, 162, 0, closeUpLayer);
    const Vec2 itemSpots[3] = {{786, 161}, {604, 161}, {697, 164}};
    const Vec2 markSpots[3] = {{693, 614}, {695, 612}, {695, 648}};
    const char* markFiles[3] = {"TW_FrontObj1.png", "TW_FrontObj2.png", "TW_FrontPlateObj3.png"};
    for (int k = 0; k < 3; ++k) {
        plateItems[k] = addSprite("TW_FrontPlateObj" + std::to_string(k + 1) + ".png", itemSpots[k].x, itemSpots[k].y,
                                  0, closeUpLayer);
        toeMarks[k] = addSprite(markFiles[k], markSpots[k].x, markSpots[k].y, 0, closeUpLayer);
        toeMarks[k]->setVisible(false);
    }
    plateWater = addSprite("TW_FrontPlateWater.png", 791, 153, 0, closeUpLayer);
    plateWater->setOpacity(0);
    closeUpKalash = addSprite("TW_Kalash1.png", 988, 160, 0, closeUpLayer);
    closeUpKalash->setScale(0.6f * designScaleX, 0.6f * designScaleY);
    closeUpKalash->setRotation(55.0f);
    closeUpKalash->setPositionX(closeUpKalash->getPositionX() + kOffStage);
    dragProxy = addSprite("dummydot.png", 0, 0, 0, closeUpLayer);
    dragProxy->setScale(0.5f * designScaleX, 0.5f * designScaleY);
    dragProxy->setVisible(false);
}

bool ToeWashView::isCloseUpOpen() const { return closeUpLayer->getScaleX() != 0.0f; }

// --- Driver ------------------------------------------------------------------

void ToeWashView::bringToolsIn(int step) {
    const float dx = 90.0f;  // window units
    auto slideToOffset = [this, dx](Node* node, float x, float y) {
        node->runAction(MoveTo::create(0.5f, Vec2{x * designScaleX - dx, y * designScaleY}));
    };
    switch (step) {
        case 1: slideTo(kalash, 1142, 289); break;
        case 2:
            slideToOffset(milkBowlBack, 1191, 234);
            slideToOffset(milkBowlFront, 1191, 234);
            slideToOffset(spoon, 1284, 287);
            slideToOffset(bowlMilk, 1193, 217);
            break;
        case 3:
            kalash->setOpacity(255);
            slideTo(kalash, 1142, 289);
            break;
        case 4:
            slideTo(tray, 1187, 257);
            slideTo(kumkumTool, 1187, 257);
            break;
        case 5:
            slideTo(riceTool, 1187, 257);
            slideTo(tray, 1187, 257);
            break;
        case 6:
            slideTo(tray, 1187, 257);
            for (int k = 0; k < 3; ++k) {
                slideTo(flowerTools[k], kFlowerHomes[k].x, kFlowerHomes[k].y);
            }
            break;
        case 7: slideTo(closeUpKalash, 988, 160); break;
        default: break;
    }
}

void ToeWashView::showStepHint(int step) {
    if (hintLayer == nullptr) {
        return;
    }
    const Vec2 fromOffset{40.0f * designScaleX, -30.0f * designScaleY};
    const Vec2 toOffset{40.0f * designScaleX, 0.0f};
    const Vec2 down{0.0f, -30.0f * designScaleY};
    Node* stageTool = nullptr;
    switch (step) {
        case 1:
        case 3: stageTool = kalash; break;
        case 2: stageTool = spoon; break;
        case 4: stageTool = kumkumTool; break;
        case 5: stageTool = riceTool; break;
        case 6: stageTool = flowerTools[0]; break;
        default: break;
    }
    if (stageTool != nullptr) {
        hintLayer->OneWayHint(0.5f, stageTool->getPosition() + fromOffset, toeKumkum->getPosition() + toOffset);
        return;
    }
    switch (step) {
        case 7:
            hintLayer->OneWayHint(0.5f, closeUpKalash->getPosition() + fromOffset,
                                  plateItems[0]->getPosition() + toOffset);
            break;
        case 8: hintLayer->OneWayHint(0.5f, plateItems[0]->getPosition(), toeMarks[0]->getPosition()); break;
        case 9: hintLayer->OneWayHint(0.5f, plateItems[1]->getPosition() + down, toeMarks[1]->getPosition()); break;
        case 10: hintLayer->OneWayHint(0.5f, plateItems[2]->getPosition() + down, toeMarks[2]->getPosition()); break;
        default: break;
    }
}

// --- Pick ----------------------------------------------------------------------

void ToeWashView::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    proxyArmed_ = false;
    const bool wasDragging = isDragging;
    ActivityScene::onTouchesBegan(touches, event);
    proxyArmed_ = false;
    // The copy was picked: the bowl it stands for is where it goes home.
    if (!wasDragging && isDragging && (currentStep == 8 || currentStep == 9)) {
        toolStartPos = plateItems[currentStep - 8]->getPosition();
    }
}

bool ToeWashView::onStepTouchBegan(const Vec2& point) {
    if ((currentStep != 8 && currentStep != 9) || !isCloseUpOpen() || isSucceededStepLatched()) {
        return false;
    }
    Sprite* bowl = plateItems[currentStep - 8];
    if (!bowl->getBoundingBox().containsPoint(point) || bowl->getOpacity() != 255) {
        return false;
    }
    // The bowl stays; a copy with its picture is put under the finger.
    proxyArmed_ = true;
    dragProxy->stopAllActions();
    dragProxy->setVisible(true);
    dragProxy->setOpacity(255);
    dragProxy->setTexture(currentStep == 8 ? "TW_FrontPlateObj1.png" : "TW_FrontPlateObj2.png");
    dragProxy->setPosition(point);
    return false;
}

std::vector<StepTool> ToeWashView::toolsOfStep(int step) {
    const bool stageStep = step >= 1 && step <= 6;
    if (stageStep == isCloseUpOpen()) {
        return {};
    }
    const Vec2 lift{0.0f, 50.0f * designScaleY};
    auto tool = [&lift](int id, Node* node) { return StepTool{id, node, lift, false, {}, std::nullopt, {}}; };
    switch (step) {
        case 1:
        case 3: return {tool(1, kalash)};
        case 2: return {tool(2, spoon)};
        case 4: return {tool(4, kumkumTool)};
        case 5: return {tool(5, riceTool)};
        case 6: {
            // One drag carries all three flowers, whichever was touched.
            const Vec2 offsets[3] = {lift,
                                     {46.0f * designScaleX, -44.0f + 50.0f * designScaleY},
                                     {-17.0f * designScaleX, -47.0f + 50.0f * designScaleY}};
            std::vector<StepTool> tools;
            for (int k = 0; k < 3; ++k) {
                StepTool t{6, flowerTools[k], offsets[k], false, {}, design(kFlowerHomes[k].x, kFlowerHomes[k].y), {}};
                for (int j = 0; j < 3; ++j) {
                    if (j != k) {
                        t.followers.push_back(
                            DragFollower{flowerTools[j], offsets[j], design(kFlowerHomes[j].x, kFlowerHomes[j].y)});
                    }
                }
                tools.push_back(std::move(t));
            }
            return tools;
        }
        case 7: return {StepTool{7, closeUpKalash, {-50.0f * designScaleX, 0.0f}, false, {}, std::nullopt, {}}};
        case 8:
        case 9:
            if (!proxyArmed_) {
                return {};
            }
            return {StepTool{step, dragProxy, lift, false, {}, plateItems[step - 8]->getPosition(), {}}};
        case 10: return {tool(10, plateItems[2])};
        default: return {};
    }
}

DropTarget ToeWashView::targetOfStep(int step, int toolId) {
    (void)toolId;
    if (step == 6) {
        // Only the first flower's box counts, whichever flower leads the drag.
        const bool hit = flowerTools[0]->getBoundingBox().intersectsRect(toeKumkum->getBoundingBox());
        return hit ? DropTarget::rect(-1.0e7f, -1.0e7f, 2.0e7f, 2.0e7f) : DropTarget{};
    }
    if (step >= 1 && step <= 5) {
        return DropTarget::box(toeKumkum);
    }
    if (step == 7) {
        return DropTarget::box(plateItems[0]);
    }
    if (step >= 8 && step <= 10) {
        Sprite* mark = toeMarks[step - 8];
        return mark->getOpacity() == 255 ? DropTarget::box(mark) : DropTarget{};
    }
    return {};
}

// --- Drops -----------------------------------------------------------------------

bool ToeWashView::onDropSucceeded(int step, int toolId) {
    (void)toolId;
    switch (step) {
        case 1:
        case 3:
            pourWater(kalash, 803, 416, step);
            if (step == 1) {
                basinWater->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(2.2f, 255)));
                particleLayer->showParticle(toeKumkum->getPosition(), false, 2.7f);
            } else {
                toeMilk->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(2.2f, 0)));
                particleLayer->showParticle(toeMilk->getPosition(), false, 2.8f);
            }
            break;
        case 2: pourMilk(); break;
        case 4: placeOnToe(kumkumTool, toeKumkum, step); break;
        case 5: placeOnToe(riceTool, toeRice, step); break;
        case 6: placeFlowers(step); break;
        case 7:
            closeUpKalash->setRotation(0.0f);
            pourWater(closeUpKalash, 850, 315, step);
            plateWater->runAction(
                Sequence::create(DelayTime::create(0.5f), FadeTo::create(2.2f, 255), FadeTo::create(1.0f, 150)));
            particleLayer->showParticle(plateWater->getPosition(), false, 2.7f);
            break;
        case 8:
        case 9: placeMark(dragProxy, step - 8, step); break;
        case 10: placeMark(plateItems[2], 2, step); break;
        default: return false;
    }
    return true;
}

void ToeWashView::pourWater(Sprite* pot, float designX, float designY, int step) {
    playTimedLoop("3_Water.mp3", true, 2.7f);
    pot->runAction(Sequence::create(MoveTo::create(0.3f, design(designX, designY)), picture(pot, "TW_Kalash2.png"),
                                    DelayTime::create(0.2f), picture(pot, "TW_Kalash3.png"), DelayTime::create(2.0f),
                                    picture(pot, "TW_Kalash2.png"), DelayTime::create(0.2f),
                                    picture(pot, "TW_Kalash1.png"), MoveBy::create(0.5f, offRight()),
                                    CallFunc::create([this, step] { completeStep(step); })));
}

void ToeWashView::pourMilk() {
    playTimedLoop("3_Water.mp3", true, 2.8f);
    spoon->runAction(Sequence::create(MoveTo::create(0.3f, design(843, 261)), DelayTime::create(2.0f),
                                      MoveTo::create(0.5f, Vec2{1284.0f * designScaleX - 90.0f, 287.0f * designScaleY}),
                                      MoveBy::create(0.5f, offRight()), CallFunc::create([this] { completeStep(2); })));
    for (Sprite* bowl : {milkBowlBack, milkBowlFront, bowlMilk}) {
        bowl->runAction(Sequence::create(DelayTime::create(2.8f), MoveBy::create(0.5f, offRight())));
    }
    spoonMilk->runAction(Sequence::create(DelayTime::create(0.8f), FadeTo::create(2.0f, 0)));
    toeMilk->runAction(Sequence::create(DelayTime::create(0.8f), FadeTo::create(2.0f, 255)));
    particleLayer->showParticle(toeMilk->getPosition(), false, 2.8f);
}

void ToeWashView::placeOnToe(Sprite* tool, Sprite* placed, int step) {
    tool->runAction(Sequence::create(JumpTo::create(0.5f, placed->getPosition(), kJumpHeight, 1),
                                     ScaleTo::create(0.0f, 0.0f), DelayTime::create(0.5f),
                                     CallFunc::create([this, step] { completeStep(step); })));
    placed->runAction(
        Sequence::create(DelayTime::create(0.5f), Show::create(), CallFunc::create([this] { putSound(); })));
    tray->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, offRight())));
    particleLayer->showParticle(placed->getPosition(), false, 0.5f);
}

void ToeWashView::placeFlowers(int step) {
    for (int k = 0; k < 3; ++k) {
        flowerTools[k]->setOpacity(250);
        auto* land = JumpTo::create(0.5f, toeFlowers[k]->getPosition(), kJumpHeight, 1);
        auto* vanish = ScaleTo::create(0.0f, 0.0f);
        if (k == 0) {
            flowerTools[k]->runAction(Sequence::create(land, vanish, DelayTime::create(0.5f),
                                                       CallFunc::create([this, step] { completeStep(step); })));
        } else if (k == 1) {
            flowerTools[k]->runAction(Sequence::create(land, vanish, CallFunc::create([this] { putSound(); })));
        } else {
            flowerTools[k]->runAction(Sequence::create(land, vanish));
        }
        toeFlowers[k]->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    }
    tray->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, offRight())));
    particleLayer->showParticle(toeKumkum->getPosition(), false, 0.5f);
    closeUpLayer->runAction(
        Sequence::create(DelayTime::create(1.0f), EaseBackOut::create(ScaleTo::create(0.3f, 1.0f))));
}

void ToeWashView::placeMark(Sprite* carrier, int mark, int step) {
    Sprite* target = toeMarks[mark];
    // The target's opacity tells a used spot; the carrier may be picked again.
    target->setOpacity(250);
    carrier->setOpacity(255);
    carrier->runAction(Sequence::create(JumpTo::create(0.5f, target->getPosition(), kJumpHeight, 1), Hide::create(),
                                        Place::create(kParkPosition)));
    const bool last = step == 10;
    target->runAction(
        Sequence::create(DelayTime::create(0.5f), Show::create(), CallFunc::create([this, step, target, last] {
                             completeStep(step);
                             putSound();
                             if (last) {
                                 particleLayer->showParticle(target->getPosition(), false, 0.0f);
                             }
                         })));
    if (!last) {
        particleLayer->showParticle(target->getPosition(), false, 0.5f);
        return;
    }
    finishLevel(1.0f, backgroundSprite->getPosition(), 0.8f);
}
