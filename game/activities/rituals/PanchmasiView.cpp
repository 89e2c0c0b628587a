#include "activities/rituals/PanchmasiView.h"

#include <cstdio>

#include "activities/rituals/PanchmasiView_Hand.h"
#include "activities/rituals/TurnOverPrompt.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/TextToSpeechController.h"

using namespace engine;

namespace {

// Window units added to both ends of a hand hint.
const Vec2 kHintOffset{10.0f, -30.0f};
const Vec2 kPressOffset{30.0f, -30.0f};

struct ToolPlace {
    float x, y;
};
constexpr ToolPlace kToolPlaces[PanchmasiView::kTools + 1] = {
    {0, 0},      {139, 501},  {139, 238}, {1228, 500}, {1233, 225}, {140, 498},  {140, 235},
    {1226, 500}, {1193, 276}, {134, 500}, {139, 250},  {1223, 500}, {1230, 223}, {137, 495}};

bool hit(const Node* node, const Vec2& point) {
    const Rect box = node->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f && box.containsPoint(point);
}

// A target at scale 0 has a box of no size; a tool covering its point still
// reaches it.
DropTarget pointTarget(const Node* node, float sx, float sy) {
    const Vec2 p = node->getPosition();
    return DropTarget::rect(p.x / sx - 0.5f, p.y / sy - 0.5f, 1.0f, 1.0f);
}

}  // namespace

// --- Stage ---------------------------------------------------------------------

void PanchmasiView::fillInstructionTexts() {
    introText =
        "The sister-in-law (Nanand), ties Rakhi, a cloth filled with certain things for the well being of a "
        "would-be mother & a baby. It is not to be removed until the delivery. After the delivery, it is tied to "
        "the cradle of the newborn.This Rakhi is also known as \u201CPanchmasi.\u201D";
    const char* texts[kLastStep + 1] = {"",
                                        "add piece of cloth",
                                        "add particles of iron",
                                        "add hanumanji's mari",
                                        "add some chanothi",
                                        "add sand",
                                        "tap to make potli",
                                        "apply glue",
                                        "stick red thread",
                                        "flip rakhi",
                                        "apply glue",
                                        "stick diamonds",
                                        "add red stones",
                                        "add white stones"};
    const char* names[kLastStep + 1] = {"",     "Cloth",    "Iron",       "Hanumanji's mari", "Chanothi",
                                        "Sand", "Potli",    "Glue",       "Red thread",       "",
                                        "Glue", "Diamonds", "Red Stones", "White Stones"};
    for (int step = 1; step <= kLastStep; ++step) {
        instructionTexts[step] = texts[step];
        itemNames[step] = names[step];
    }
}

std::string PanchmasiView::bowlPicture(int tool) const {
    if (tool == 11) {
        return "PV_BowItem11_1.png";
    }
    char file[32];
    std::snprintf(file, sizeof file, "PV_BowItem%d.png", tool == 10 ? 7 : tool);
    return file;
}

void PanchmasiView::buildStage() {
    const char* font = "BALOOBHAI2-BOLD.TTF";
    dish = addSprite("PV_Dish.png", 675, 418);
    titleBoard = addSprite("PV_Title.png", 682, 662);
    itemNameLabel = Label::createWithTTF("", font, 70);
    itemNameLabel->setTextColor(Color4B{0, 0, 0, 255});
    const Size board = titleBoard->getContentSize();
    itemNameLabel->setPosition(board.width / 2.0f, board.height / 2.0f);
    titleBoard->addChild(itemNameLabel);

    // One sprite per place, numbered from `first` where the name has a %d,
    // hidden until its step shows it.
    enum class Hidden { ByScale, ByVisibility };
    auto addRow = [this](auto& row, const auto& places, const char* name, int first, Hidden hidden) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            char file[32];
            std::snprintf(file, sizeof file, name, static_cast<int>(k) + first);
            row[k] = addSprite(file, places[k].x, places[k].y);
            if (hidden == Hidden::ByScale) {
                row[k]->setScale(0.0f);
            } else {
                row[k]->setVisible(false);
            }
        }
    };

    const ToolPlace bowlPlaces[4] = {{134, 497}, {134, 237}, {1217, 494}, {1216, 227}};
    for (int b = 0; b < 4; ++b) {
        bowls[b] = addSprite("PV_Bowl.png", bowlPlaces[b].x, bowlPlaces[b].y);
    }
    const ToolPlace itemPlaces[5] = {{688, 408}, {684, 432}, {677, 431}, {691, 425}, {676, 427}};
    addRow(dishItems, itemPlaces, "PV_RakhiItem%d.png", 1, Hidden::ByScale);
    rakhiBack = addSprite("PV_RakhiItem8.png", 683, 407);
    rakhiBack->setVisible(false);
    const ToolPlace framePlaces[4] = {{609, 436}, {665, 434}, {671, 386}, {683, 406}};
    addRow(potliFrames, framePlaces, "PV_RakhiItem1_Anim%d.png", 1, Hidden::ByScale);
    stitchMark = addSprite("PV_Stitch.png", 683, 407);
    stitchMark->setOpacity(0);
    potliGlue = addSprite("PV_GluePotli.png", 683, 407);
    potliGlue->setOpacity(0);
    rakhiFront = addSprite("PV_RakhiItem8.png", 683, 407);
    rakhiFront->setVisible(false);

    TurnOverPrompt::addTo(*this, flipLayer, flipShade, rotationIcon);

    seaShell = addSprite("PV_RakhiItem9_2.png", 571, 509);
    seaShell->setVisible(false);
    decorGlue = addSprite("PV_GlueDecor.png", 685, 401);
    decorGlue->setOpacity(0);
    const ToolPlace diamondPlaces[3] = {{685, 404}, {556, 403}, {799, 409}};
    addRow(placedDiamonds, diamondPlaces, "PV_BowItem11_%d.png", 1, Hidden::ByVisibility);
    const ToolPlace redPlaces[2] = {{611, 402}, {754, 407}};
    addRow(redStones, redPlaces, "PV_RakhiItem12.png", 0, Hidden::ByScale);
    const ToolPlace whitePlaces[4] = {{624, 459}, {624, 352}, {739, 461}, {743, 352}};
    addRow(whiteStones, whitePlaces, "PV_RakhiItem13.png", 0, Hidden::ByScale);
    for (int t = 1; t <= kTools; ++t) {
        tools[t] = addSprite(bowlPicture(t), kToolPlaces[t].x, kToolPlaces[t].y);
        if (t > 4) {
            tools[t]->setScale(0.0f);
        }
    }
    const ToolPlace piecePlaces[2] = {{1240, 442}, {1240, 561}};
    addRow(diamondPieces, piecePlaces, "PV_BowItem11_%d.png", 2, Hidden::ByScale);
    buildIntro();
}

void PanchmasiView::buildIntro() {
    introLayer = Layer::create();
    addChild(introLayer, 5);
    introBackdrop = addSprite("IntroPopup_Bg.png", 683, 384, 0, introLayer);
    introCard = addSprite("IntroPopup.png", 683, 384, 0, introLayer);
    titleLabel = Label::createWithTTF("Panchmasi/Rakhi Making", "REDRESSED.TTF", 40);
    titleLabel->setTextColor(Color4B{255, 255, 255, 255});
    titleLabel->setPosition(design(453, 561));
    introCard->addChild(titleLabel);
    introTextLabel = Label::createWithTTF(introText, "REDRESSED.TTF", 40, Size{710, 350});
    introTextLabel->setTextColor(Color4B{255, 255, 255, 255});
    const Size card = introCard->getContentSize();
    introTextLabel->setPosition(card.width / 2.0f, card.height / 2.0f - 20.0f);
    introCard->addChild(introTextLabel);
    closeButton = addSprite("IntroPopup_Close.png", 1084, 624, 0, introLayer);
}

void PanchmasiView::startFirstStep() {
    // No step yet: the intro popup waits for the child.
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { speak("Let's make Panchmasi"); })));
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

void PanchmasiView::speak(const std::string& text) { TextToSpeechController::text_To_Speech(text, strVocalLang); }

void PanchmasiView::putSnd() { putSound(); }

void PanchmasiView::showTools(int from, int to) {
    for (int t = from; t <= to; ++t) {
        tools[t]->setScale(designScaleX, designScaleY);
    }
}

// --- Hint ----------------------------------------------------------------------

void PanchmasiView::scheduleHint(float delay) {
    unschedule("showHint");
    scheduleOnce([this](float) { showHint(); }, delay, "showHint");
}

void PanchmasiView::showHint() {
    const int step = currentStep;
    if (step < 1 || step > kLastStep) {
        return;
    }
    if (!isHintSpoken[step]) {
        isHintSpoken[step] = true;
        // On the background, so the picks wait for the voice.
        const std::string text = instructionTexts[step];
        backgroundSprite->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, text] { speak(text); })));
        itemNameLabel->setString(itemNames[step]);
    }
    if (hintLayer == nullptr) {
        return;
    }
    auto oneWay = [this](const Node* from, const Node* to) {
        hintLayer->OneWayHint(0.5f, from->getPosition() + kHintOffset, to->getPosition() + kHintOffset);
    };
    switch (step) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: oneWay(tools[step], dishItems[step - 1]); break;
        case 6:
            if (tapCount < 4) {
                hintLayer->pressHint(0.5f, potliFrames[tapCount]->getPosition() + kPressOffset);
            } else {
                oneWay(tools[6], stitchMark);
            }
            break;
        case 7: oneWay(tools[7], potliGlue); break;
        case 8: oneWay(tools[8], rakhiFront); break;
        case 9:
            if (flipLayer->getScaleX() == 1.0f) {
                hintLayer->pressHint(0.5f, rotationIcon->getPosition() + kHintOffset);
            } else {
                oneWay(tools[9], seaShell);
            }
            break;
        case 10: oneWay(tools[10], decorGlue); break;
        case 11: {
            Node* const from[3] = {tools[11], diamondPieces[0], diamondPieces[1]};
            for (int k = 0; k < 3; ++k) {
                if (!placedDiamonds[k]->isVisible() && !diamondSpotTaken_[k]) {
                    oneWay(from[k], placedDiamonds[k]);
                    break;
                }
            }
            break;
        }
        case 12:
        case 13: oneWay(tools[step], placedDiamonds[0]); break;
        default: break;
    }
}

// --- Taps ----------------------------------------------------------------------

void PanchmasiView::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    const bool wasDragging = isDragging;
    ActivityScene::onTouchesBegan(touches, event);
    if (wasDragging || !isDragging) {
        return;
    }
    // A fresh pick: the tool shows what it looks like in the hand.
    switch (pickedTool) {
        case 6: tools[6]->setTexture("PV_RakhiItem6.png"); break;
        case 7:
        case 10: tools[pickedTool]->setTexture("PV_RakhiItem7.png"); break;
        case 11: selectedPiece = 3; break;
        case kPieceTool1:
        case kPieceTool2:
            selectedPiece = pickedTool == kPieceTool1 ? 1 : 2;
            pickedTool = 11;
            break;
        default: break;
    }
}

bool PanchmasiView::onStepTouchBegan(const Vec2& point) {
    if (introLayer->getScaleX() == 1.0f) {
        tapIntroClose(point);
        return true;
    }
    if (flipLayer->getScaleX() == 1.0f) {
        tapTurnOver(point);
        return true;
    }
    if (currentStep == 6 && tapCount < 4) {
        tapPotli(point);
        return true;
    }
    return false;
}

bool PanchmasiView::tapIntroClose(const Vec2& point) {
    if (!hit(closeButton, point) || closeButton->getOpacity() != 255) {
        return false;
    }
    closeButton->setOpacity(250);
    closeButton->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * designScaleX, 0.8f * designScaleY),
                                            ScaleTo::create(0.1f, designScaleX, designScaleY)));
    TapSound();
    TextToSpeechController::stopSpeech();
    introLayer->runAction(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)));
    scheduleHint(0.2f);
    return true;
}

void PanchmasiView::tapTurnOver(const Vec2& point) {
    if (!hit(rotationIcon, point) || rotationIcon->getOpacity() != 255) {
        return;
    }
    TapSound();
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    rotationIcon->setOpacity(250);
    flipLayer->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                                              rakhiFront->setVisible(false);
                                              rakhiBack->setVisible(true);
                                              showHint();
                                          }),
                                          CallFunc::create([this] { speak("add sea shell"); })));
    itemNameLabel->setString("Sea shell");
}

void PanchmasiView::tapPotli(const Vec2& point) {
    if (tapCount == 0) {
        Sprite* cloth = dishItems[0];
        if (!hit(cloth, point) || cloth->getOpacity() != 255 || backgroundSprite->getNumberOfRunningActions() != 0) {
            return;
        }
        if (hintLayer != nullptr) {
            hintLayer->HideHandHint();
        }
        TapSound();
        cloth->setOpacity(250);
        for (Sprite* item : dishItems) {
            item->setScale(0.0f);
        }
        potliFrames[0]->setScale(designScaleX, designScaleY);
        tapCount = 1;
        showHint();
        return;
    }
    // The folds answer as fast as the child taps: no gate here.
    Sprite* shown = potliFrames[tapCount - 1];
    if (!hit(shown, point) || shown->getScaleX() != designScaleX) {
        return;
    }
    TapSound();
    shown->setScale(0.0f);
    ++tapCount;
    potliFrames[tapCount - 1]->setScale(designScaleX, designScaleY);
    showHint();
    if (tapCount == 4) {
        backgroundSprite->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { speak("stitch the potli"); })));
    }
}

// --- Picks and drops -------------------------------------------------------------

std::vector<StepTool> PanchmasiView::toolsOfStep(int step) {
    auto tool = [](int id, Node* node) { return StepTool{id, node, {}, false, {}, std::nullopt, {}}; };
    if (step == 11) {
        // Tool 11 first; of the loose pieces the later one wins.
        return {tool(11, tools[11]), tool(kPieceTool2, diamondPieces[1]), tool(kPieceTool1, diamondPieces[0])};
    }
    if (step < 1 || step > kLastStep) {
        return {};
    }
    return {tool(step, tools[step])};
}

DropTarget PanchmasiView::targetOfStep(int step, int toolId) {
    auto openIf = [](bool open, Node* node) { return open ? DropTarget::box(node) : DropTarget{}; };
    switch (step) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: return pointTarget(dishItems[step - 1], designScaleX, designScaleY);
        case 6: return openIf(stitchMark->getOpacity() == 0, stitchMark);
        case 7: return openIf(potliGlue->getOpacity() == 0, potliGlue);
        case 8: return openIf(!rakhiFront->isVisible(), rakhiFront);
        case 9: return openIf(!seaShell->isVisible(), seaShell);
        case 10: return openIf(decorGlue->getOpacity() == 0, decorGlue);
        case 11: {
            const int spot = toolId == 11 ? 0 : toolId == kPieceTool1 ? 1 : 2;
            return openIf(!placedDiamonds[spot]->isVisible(), placedDiamonds[spot]);
        }
        case 12:
        case 13: return DropTarget::box(placedDiamonds[0]);
        default: return {};
    }
}

void PanchmasiView::place(Node* dragged, Node* target, const std::vector<Node*>& placed, bool scaleIn, bool putSound,
                          Node* burstAt) {
    if (putSound) {
        timerNode->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { putSnd(); })));
    }
    holdGate(0.5f);
    dragged->setOpacity(250);
    dragged->runAction(Sequence::create(MoveTo::create(0.2f, target->getPosition()), ScaleTo::create(0.0f, 0.0f)));
    if (particleLayer != nullptr) {
        particleLayer->showParticle(burstAt->getPosition(), false, 0.2f);
    }
    for (Node* node : placed) {
        FiniteTimeAction* appear =
            scaleIn ? static_cast<FiniteTimeAction*>(ScaleTo::create(0.0f, designScaleX, designScaleY))
                    : static_cast<FiniteTimeAction*>(Show::create());
        node->runAction(Sequence::create(DelayTime::create(0.2f), appear));
    }
}

void PanchmasiView::advanceStep() {
    ++currentStep;
    scheduleHint(0.2f);
}

bool PanchmasiView::onDropSucceeded(int step, int toolId) {
    switch (step) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            place(tools[step], dishItems[step - 1], {dishItems[step - 1]}, true, true, dishItems[step - 1]);
            advanceStep();
            if (currentStep == 5) {
                showTools(5, 8);
            }
            return true;
        case 6: runStitch(); return true;
        case 7: runGlue(2.0f, potliGlue, {{688, 504}, {835, 495}}, 2.0f, 1800.0f); return true;
        case 8:
            place(tools[8], rakhiFront, {rakhiFront}, false, true, rakhiFront);
            potliGlue->setScale(0.0f);
            currentStep = 9;
            flipLayer->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                                  CallFunc::create([this] { showHint(); })));
            for (int t = 5; t <= 8; ++t) {
                tools[t]->setScale(0.0f);
            }
            showTools(9, 12);
            for (Sprite* piece : diamondPieces) {
                piece->setScale(designScaleX, designScaleY);
            }
            return true;
        case 9:
            place(tools[9], seaShell, {seaShell}, false, true, seaShell);
            advanceStep();
            return true;
        case 10:
            runGlue(8.0f, decorGlue,
                    {{629, 489},
                     {684, 504},
                     {757, 527},
                     {801, 470},
                     {723, 470},
                     {738, 521},
                     {761, 497},
                     {858, 512},
                     {903, 494}},
                    1.0f, 1903.0f);
            return true;
        case 11: {
            ++diamondsPlaced;
            const int spot = toolId == 11 ? 0 : toolId == kPieceTool1 ? 1 : 2;
            Node* dragged = toolId == 11 ? tools[11] : diamondPieces[spot - 1];
            diamondSpotTaken_[spot] = true;
            // Every piece counts as tool 11, which places without the put sound.
            place(dragged, placedDiamonds[spot], {placedDiamonds[spot]}, false, false, placedDiamonds[spot]);
            const bool done = diamondsPlaced >= 3;
            if (done) {
                ++currentStep;
            }
            scheduleHint(0.2f);
            return done;
        }
        case 12:
            place(tools[12], placedDiamonds[0], {redStones[0], redStones[1]}, true, true, rakhiFront);
            advanceStep();
            showTools(13, 13);
            return true;
        case 13:
            place(tools[13], placedDiamonds[0], {whiteStones[0], whiteStones[1], whiteStones[2], whiteStones[3]}, true,
                  true, rakhiFront);
            currentStep = 14;
            finishMaking();
            return true;
        default: return false;
    }
}

void PanchmasiView::runStitch() {
    playTimedLoop("stitch.mp3", true, 2.0f);
    stitchMark->setOpacity(1);
    stitchMark->runAction(FadeTo::create(2.0f, 255));
    holdGate(2.0f);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(stitchMark->getPosition(), false, 2.0f);
    }
    Sprite* needle = tools[6];
    needle->setOpacity(255);
    auto jump = [this](float x, float y) { return MoveTo::create(0.0f, design(x, y)); };
    auto move = [this](float x, float y) { return MoveTo::create(0.5f, design(x, y)); };
    needle->runAction(Sequence::create(
        {jump(900, 374), move(750, 371), RotateTo::create(0.0f, 90.0f), jump(642, 191), move(648, 445),
         RotateTo::create(0.0f, 0.0f), FlipX::create(true), jump(463, 510), move(736, 515), FlipX::create(false),
         RotateTo::create(0.0f, -90.0f), jump(721, 618), move(715, 367), RotateTo::create(0.0f, 0.0f),
         CallFunc::create([this, needle] { needle->setPositionX(1721.0f * designScaleX); }), CallFunc::create([this] {
             ++currentStep;
             showHint();
         })}));
}

void PanchmasiView::runGlue(float seconds, Sprite* glue, const std::vector<Vec2>& path, float stepTime, float offX) {
    playTimedLoop("glue.mp3", true, seconds);
    glue->setOpacity(1);
    glue->runAction(FadeTo::create(seconds, 255));
    holdGate(seconds);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(glue->getPosition(), false, seconds);
    }
    Sprite* bottle = tools[currentStep];
    bottle->setOpacity(255);
    std::vector<FiniteTimeAction*> moves;
    moves.push_back(MoveTo::create(0.0f, design(path.front().x, path.front().y)));
    for (std::size_t i = 1; i < path.size(); ++i) {
        moves.push_back(MoveTo::create(stepTime, design(path[i].x, path[i].y)));
    }
    moves.push_back(MoveTo::create(0.5f, design(offX, path.back().y)));
    moves.push_back(CallFunc::create([this] {
        ++currentStep;
        showHint();
    }));
    bottle->runAction(Sequence::create(moves));
}

void PanchmasiView::finishMaking() {
    decorGlue->setScale(0.0f);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(backgroundSprite->getPosition(), true, 0.5f);
    }
    for (Sprite* bowl : bowls) {
        bowl->setVisible(false);
    }
    backgroundSprite->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] {
                                                     Director::getInstance().replaceScene(TransitionFade::create(
                                                         0.5f, PanchmasiView_Hand::createScene()));
                                                 })));
}

void PanchmasiView::onMiss(int step, int toolId) {
    (void)step;
    const int tool = toolId == kPieceTool1 || toolId == kPieceTool2 ? 11 : toolId;
    if (tool >= 1 && tool <= kTools) {
        tools[tool]->setTexture(bowlPicture(tool));
    }
    scheduleHint(0.2f);
}
