/*
 * Runs the Panchmasi-making stage: the child drags ingredients, tools and decorations onto a dish
 * until the rakhi is done, then the level moves to its next part. The stage is built with most
 * pieces hidden, and describeSteps turns them into a table of thirteen steps holding targets,
 * hints and success plans. Three moments sit outside plain dragging and claim touches first: the
 * intro popup, the four potli taps and the turn-over prompt. Stitching and gluing play their own
 * timed animations and report the step done themselves. The hidden state of a piece, by scale,
 * opacity, visibility or tag, doubles as the sign that its place is still open.
 */
#include "activities/rituals/PanchmasiView.h"

#include <cstdio>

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
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

namespace {

// Window units added to both ends of a hand hint.
const Vec2 kHintOffset{10.0f, -30.0f};
// Used for the finger on the potli folds; the turn-over press uses kHintOffset instead.
const Vec2 kPressOffset{30.0f, -30.0f};

struct ToolPlace {
    float x, y;
};
// Indexed by tool number, which is also the step number, so entry 0 is only a filler. Later tools
// reuse the places of earlier ones: tool 5 at (140, 498) sits where tool 1 was, at (139, 501),
// over the same bowl.
constexpr ToolPlace kToolPlaces[PanchmasiView::kTools + 1] = {
    {0, 0},      {139, 501},  {139, 238}, {1228, 500}, {1233, 225}, {140, 498},  {140, 235},
    {1226, 500}, {1193, 276}, {134, 500}, {139, 250},  {1223, 500}, {1230, 223}, {137, 495}};

}  // namespace

// --- Stage ---------------------------------------------------------------------

void PanchmasiView::fillInstructionTexts() {
    // buildIntro copies this text into its label, so it has to be filled before the stage is
    // built.
    introText =
        "The sister-in-law (Nanand), ties Rakhi, a cloth filled with certain things for the well being of a "
        "would-be mother & a baby. It is not to be removed until the delivery. After the delivery, it is tied to "
        "the cradle of the newborn.This Rakhi is also known as \u201CPanchmasi.\u201D";
}

// Tools 10 and 11 break the numbering. Tool 10 is glue again and borrows the picture of tool 7,
// while tool 11 is the first of three diamonds and carries a second number, matching the 11_2 and
// 11_3 of the loose pieces.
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
    // Starts empty; onStepAnnounced and tapTurnOver write the names.
    itemNameLabel = Label::createWithTTF("", font, 70);
    itemNameLabel->setTextColor(Color4B{0, 0, 0, 255});
    const Size board = titleBoard->getContentSize();
    itemNameLabel->setPosition(board.width / 2.0f, board.height / 2.0f);
    titleBoard->addChild(itemNameLabel);

    // One sprite per place, numbered from `first` where the name has a %d,
    // hidden until its step shows it.
    enum class Hidden { ByScale, ByVisibility };
    // The row's size drives the loop, so `places` needs at least as many entries. A name without
    // %d ignores the number, which lets all red or all white stones share one picture. The way of
    // hiding must match the step's reveal: ByScale for plans that scale in, ByVisibility for those
    // that just show the target.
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

    // Four bowls serve all the tools, which come and go above them in sets.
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
    // The marks that fade in start at opacity 0 rather than invisible, because their steps accept
    // a drop only while the mark is transparent.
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
    // Only tools 1 to 4 show at the start. The others wait at scale 0 until the bringIn list of
    // step 5, 9 or 13 scales them in.
    for (int t = 1; t <= kTools; ++t) {
        tools[t] = addSprite(bowlPicture(t), kToolPlaces[t].x, kToolPlaces[t].y);
        if (t > 4) {
            tools[t]->setScale(0.0f);
        }
    }
    // Numbering starts at 2, so diamondPieces[0] has the picture of placedDiamonds[1], and
    // diamondPieces[1] that of placedDiamonds[2]. The piece-to-spot pairs of step 11 and of
    // diamondHint rely on this shift by one.
    const ToolPlace piecePlaces[2] = {{1240, 442}, {1240, 561}};
    addRow(diamondPieces, piecePlaces, "PV_BowItem11_%d.png", 2, Hidden::ByScale);
    buildIntro();
}

// Everything hangs under introLayer, so scaling that one layer to 0 closes the whole popup, and
// its scale of exactly 1 tells onStepTouchBegan that the popup is open.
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
    // Touches must be let through by now, since only a tap on the close button gets the child past
    // the popup.
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

void PanchmasiView::speak(const std::string& text) { TextToSpeechController::text_To_Speech(text, strVocalLang); }

void PanchmasiView::putSnd() { putSound(); }

// --- Steps -----------------------------------------------------------------------

void PanchmasiView::describeSteps() {
    struct Line {
        const char* text;
        const char* name;  // on the title board
    };
    // Indexed by step. Step 9 has a blank name because it opens with the turn-over prompt;
    // tapTurnOver writes "Sea shell" on the board once the rakhi is turned.
    const Line lines[kLastStep + 1] = {{"", ""},
                                       {"add piece of cloth", "Cloth"},
                                       {"add particles of iron", "Iron"},
                                       {"add hanumanji's mari", "Hanumanji's mari"},
                                       {"add some chanothi", "Chanothi"},
                                       {"add sand", "Sand"},
                                       {"tap to make potli", "Potli"},
                                       {"apply glue", "Glue"},
                                       {"stick red thread", "Red thread"},
                                       {"flip rakhi", ""},
                                       {"apply glue", "Glue"},
                                       {"stick diamonds", "Diamonds"},
                                       {"add red stones", "Red Stones"},
                                       {"add white stones", "White Stones"}};
    // The common drop: onto the target, vanish, burst, the placed item
    // appears, and the step moves on at once (its hint 0.2 s later).
    SuccessPlan place;
    // The base of the plans below; each variant copies it, so a change here must come before the
    // copies to reach them.
    place.motionTime = 0.2f;
    place.putSoundDelay = 0.2f;
    place.holdGate = 0.5f;
    place.burstDelay = 0.2f;
    place.revealDelay = 0.2f;
    place.advance = SuccessPlan::Advance::AtDrop;
    // For pieces hidden by scale: the ingredients and the red and white stones.
    SuccessPlan placeScaledIn = place;
    placeScaledIn.reveal = SuccessPlan::Reveal::ScaleIn;
    // For targets hidden by visibility: the threaded front, the sea shell and the diamonds.
    SuccessPlan placeTarget = place;
    placeTarget.revealTarget = true;

    // The rows take the sprite pointers as they are at this moment, so the stage must already be
    // built.
    StepTable& steps = stepTable();
    for (int step = 1; step <= kLastStep; ++step) {
        itemNames[step] = lines[step].name;
        StepRow& row = steps.add(step, lines[step].text);
        // Each step starts with one tool bearing its own number; step 11 replaces this list with
        // three pieces.
        row.tools = {{.id = step, .node = tools[step]}};
        row.hint = StepHint::toolToTarget(kHintOffset, kHintOffset);
        row.plan = place;
    }
    auto open = [](Node* node, DropTarget::OpenWhile rule) { return DropTarget::box(node).openWhile(rule); };
    using Open = DropTarget::OpenWhile;

    for (int k = 1; k <= 5; ++k) {
        StepRow& row = *steps.find(k);
        // The ingredient's place has no size yet: a tool over its point reaches it.
        row.target = DropTarget::spot(dishItems[k - 1]);
        row.plan = placeScaledIn;
        row.plan.revealTarget = true;
        // Step 1 follows no drop; its hint is scheduled when the intro closes.
        if (k > 1) {
            row.hintDelay = 0.2f;
        }
    }
    // Tools 5 to 8 arrive together, though each waits for its own step, and step 9 clears all four
    // from the bowls.
    steps.find(5)->bringIn = {Arrival::scaleIn(tools[5]), Arrival::scaleIn(tools[6]), Arrival::scaleIn(tools[7]),
                              Arrival::scaleIn(tools[8])};

    StepRow& stitch = *steps.find(6);
    stitch.hintDelay = 0.2f;
    stitch.target = open(stitchMark, Open::Transparent);
    stitch.tools.front().heldPicture = "PV_RakhiItem6.png";
    // With its own plan the step does not move on at the drop; runStitch calls completeStep when
    // the needle is done. The glue steps work the same way through runGlue.
    stitch.plan = SuccessPlan::own();
    stitch.onSuccess = [this](const StepDrop&) { runStitch(); };
    // Four taps fold the potli first; then the needle.
    stitch.hintNow = [this] {
        // The count picks the frame whose place the finger points at, 0 to 3. Those frames may
        // still be at scale 0, but their positions are already set.
        if (tapCount < 4) {
            return StepHint::press(StagePoint::of(potliFrames[tapCount], kPressOffset));
        }
        return StepHint::toolToTarget(kHintOffset, kHintOffset);
    };

    StepRow& glue = *steps.find(7);
    glue.target = open(potliGlue, Open::Transparent);
    glue.tools.front().heldPicture = "PV_RakhiItem7.png";
    glue.plan = SuccessPlan::own();
    // One leg of 2 s between two points, matching the 2 s of sound and fade; the bottle then
    // leaves towards x 1800 in another 0.5 s.
    glue.onSuccess = [this](const StepDrop&) { runGlue(2.0f, potliGlue, {{688, 504}, {835, 495}}, 2.0f, 1800.0f); };

    StepRow& thread = *steps.find(8);
    thread.target = open(rakhiFront, Open::Invisible);
    thread.plan = placeTarget;
    thread.onSuccess = [this](const StepDrop&) {
        // The drop has already moved the game to step 9, so the showHint after the prompt has
        // opened asks step 9, which finds the layer at scale 1 and points at the rotation icon.
        potliGlue->setScale(0.0f);
        flipLayer->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                              CallFunc::create([this] { showHint(); })));
    };

    StepRow& shell = *steps.find(9);
    // The turn-over prompt opens first and shows the hint itself.
    shell.hintAtStart = false;
    shell.bringIn = {Arrival::vanish(tools[5]),         Arrival::vanish(tools[6]),   Arrival::vanish(tools[7]),
                     Arrival::vanish(tools[8]),         Arrival::scaleIn(tools[9]),  Arrival::scaleIn(tools[10]),
                     Arrival::scaleIn(tools[11]),       Arrival::scaleIn(tools[12]), Arrival::scaleIn(diamondPieces[0]),
                     Arrival::scaleIn(diamondPieces[1])};
    shell.target = open(seaShell, Open::Invisible);
    shell.plan = placeTarget;
    // One step, two hints: the icon while the prompt is fully open, then the shell. tapTurnOver
    // asks for the second only after the layer has shrunk to 0.
    shell.hintNow = [this] {
        if (flipLayer->getScaleX() == 1.0f) {
            return StepHint::press(StagePoint::of(rotationIcon, kHintOffset));
        }
        return StepHint::toolToTarget(kHintOffset, kHintOffset);
    };

    StepRow& decorGlueRow = *steps.find(10);
    decorGlueRow.hintDelay = 0.2f;
    decorGlueRow.target = open(decorGlue, Open::Transparent);
    decorGlueRow.tools.front().heldPicture = "PV_RakhiItem7.png";
    decorGlueRow.plan = SuccessPlan::own();
    decorGlueRow.onSuccess = [this](const StepDrop&) {
        // Nine points make eight legs of 1 s, which is why the sound, fade and gate last 8 s.
        // Adding or removing a point means changing that figure too.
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
    };

    // Three pieces in any order, each onto its own diamond; a spot is taken
    // from its drop on. Tool 11 is tried first; of the loose pieces the
    // later one wins.
    StepRow& diamonds = *steps.find(11);
    auto piece = [&](int id, Node* node, Node* spot) {
        StepTool tool{.id = id, .node = node};
        // The tag set at the drop is what closes the spot, and diamondHint reads the same tag to
        // skip it.
        tool.targets = {open(spot, Open::Untagged).marks(DropTarget::Mark::Tag)};
        return tool;
    };
    diamonds.tools = {piece(11, tools[11], placedDiamonds[0]), piece(kPieceTool2, diamondPieces[1], placedDiamonds[2]),
                      piece(kPieceTool1, diamondPieces[0], placedDiamonds[1])};
    // The step ends after three placements, one for each spot.
    diamonds.placements = 3;
    diamonds.rehintAfterPlacement = 0.2f;
    diamonds.plan = placeTarget;
    diamonds.plan.putSoundDelay.reset();
    diamonds.hintNow = [this] { return diamondHint(); };
    diamonds.onSuccess = [this](const StepDrop&) { ++diamondsPlaced; };

    StepRow& red = *steps.find(12);
    red.hintDelay = 0.2f;
    red.target = DropTarget::box(placedDiamonds[0]);
    red.plan = placeScaledIn;
    // A single drop brings up both red stones; step 13 does the same with four white ones.
    red.plan.reveals = {redStones[0], redStones[1]};
    // rakhiFront has been invisible since the turn, but it still marks the centre of the rakhi for
    // the burst.
    red.plan.burstAt = StagePoint::of(rakhiFront);
    red.hint = StepHint::oneWay(StagePoint::tool(kHintOffset), StagePoint::of(placedDiamonds[0], kHintOffset));

    StepRow& white = *steps.find(13);
    white.hintDelay = 0.2f;
    white.bringIn = {Arrival::scaleIn(tools[13])};
    white.target = DropTarget::box(placedDiamonds[0]);
    white.plan = placeScaledIn;
    white.plan.reveals = {whiteStones[0], whiteStones[1], whiteStones[2], whiteStones[3]};
    white.plan.burstAt = StagePoint::of(rakhiFront);
    // The table holds no step after this one, so the scene takes over: it sets currentStep to 14,
    // past the last row, and runs the ending itself.
    white.plan.advance = SuccessPlan::Advance::ByScene;
    white.hint = red.hint;
    white.onSuccess = [this](const StepDrop&) {
        currentStep = 14;
        finishMaking();
    };
}

// Pairs each spot with the piece that fits it. If spot 1 is taken and spot 2 is empty, the hand
// goes from diamondPieces[0] to placedDiamonds[1]; with all three tagged there is no hint.
StepHint PanchmasiView::diamondHint() const {
    // The first spot still empty, in the order 1, 2, 3.
    Node* const from[3] = {tools[11], diamondPieces[0], diamondPieces[1]};
    for (int k = 0; k < 3; ++k) {
        if (placedDiamonds[k]->getTag() != 1) {
            return StepHint::oneWay(StagePoint::of(from[k], kHintOffset),
                                    StagePoint::of(placedDiamonds[k], kHintOffset));
        }
    }
    return StepHint::none();
}

void PanchmasiView::onStepAnnounced(int step) {
    // Keeps the index inside the names filled by describeSteps.
    if (step >= 1 && step <= kLastStep) {
        itemNameLabel->setString(itemNames[step]);
    }
}

// Records which diamond is held: 3 for tool 11, 1 or 2 for the loose pieces. For the loose ones
// pickedTool is set back to 11, so code going by the tool number sees the step's own tool.
void PanchmasiView::onPicked(int step, const StepTool& tool) {
    (void)step;
    // Every piece of step 11 counts as tool 11.
    if (tool.id == 11) {
        selectedPiece = 3;
    } else if (tool.id == kPieceTool1 || tool.id == kPieceTool2) {
        selectedPiece = tool.id == kPieceTool1 ? 1 : 2;
        pickedTool = 11;
    }
}

// --- Taps ----------------------------------------------------------------------

bool PanchmasiView::onStepTouchBegan(const Vec2& point) {
    // An open popup claims every touch, even one that misses the button, so nothing behind it
    // reacts. The same holds for the prompt and the unfinished potli below.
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
    if (!stage::hits(closeButton, this, point) || closeButton->getOpacity() != 255) {
        return false;
    }
    // Opacity 250 looks the same as 255 but fails the check above, so a second tap cannot close
    // the popup twice. The rotation icon and the cloth use the same mark.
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
    if (!stage::hits(rotationIcon, this, point) || rotationIcon->getOpacity() != 255) {
        return;
    }
    TapSound();
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    rotationIcon->setOpacity(250);
    // The sides are swapped only after the prompt has shrunk away, and before showHint, so the new
    // hint belongs to the turned rakhi.
    flipLayer->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                                              rakhiFront->setVisible(false);
                                              rakhiBack->setVisible(true);
                                              showHint();
                                          }),
                                          CallFunc::create([this] { speak("add sea shell"); })));
    itemNameLabel->setString("Sea shell");
}

// The first tap lands on the cloth and replaces the five ingredients with frame 0. Each later tap
// hides frame tapCount - 1 and shows the next: at count 1, frame 0 goes, the count becomes 2 and
// frame 1 appears. At 4 the last frame stays and the needle takes over.
void PanchmasiView::tapPotli(const Vec2& point) {
    if (tapCount == 0) {
        Sprite* cloth = dishItems[0];
        // The first fold also waits until the background runs no action, such as a delayed speech.
        if (!stage::hits(cloth, this, point) || cloth->getOpacity() != 255 ||
            backgroundSprite->getNumberOfRunningActions() != 0) {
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
    if (!stage::hits(shown, this, point) || shown->getScaleX() != designScaleX) {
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

// --- Own successes -------------------------------------------------------------

void PanchmasiView::runStitch() {
    playTimedLoop("stitch.mp3", true, 2.0f);
    // Opacity leaves 0 at once, not on the first frame of the fade, so the target no longer counts
    // as transparent.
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
    // Zero-length moves and turns place the needle for each stitch, and four visible moves of 0.5
    // s add up to the 2 s of sound, fade and gate. The flip is undone after the third stitch and
    // the rotation at the end. The needle is then set far to the right of the tool places before
    // the step completes.
    needle->runAction(Sequence::create(
        {jump(900, 374), move(750, 371), RotateTo::create(0.0f, 90.0f), jump(642, 191), move(648, 445),
         RotateTo::create(0.0f, 0.0f), FlipX::create(true), jump(463, 510), move(736, 515), FlipX::create(false),
         RotateTo::create(0.0f, -90.0f), jump(721, 618), move(715, 367), RotateTo::create(0.0f, 0.0f),
         CallFunc::create([this, needle] { needle->setPositionX(1721.0f * designScaleX); }),
         CallFunc::create([this] { completeStep(6); })}));
}

// Moves the glue bottle along `path` while the glue fades in. `path` must not be empty, and
// `seconds` should equal the number of legs times `stepTime`, since sound, fade and gate go by
// `seconds` but the bottle by its legs. The step completes 0.5 s after the last leg, once the
// bottle is at `offX`.
void PanchmasiView::runGlue(float seconds, Sprite* glue, const std::vector<Vec2>& path, float stepTime, float offX) {
    // Kept by value, so the callback at the end completes the step that began the gluing.
    const int step = currentStep;
    playTimedLoop("glue.mp3", true, seconds);
    glue->setOpacity(1);
    glue->runAction(FadeTo::create(seconds, 255));
    holdGate(seconds);
    if (particleLayer != nullptr) {
        particleLayer->showParticle(glue->getPosition(), false, seconds);
    }
    Sprite* bottle = tools[step];
    bottle->setOpacity(255);
    std::vector<FiniteTimeAction*> moves;
    moves.push_back(MoveTo::create(0.0f, design(path.front().x, path.front().y)));
    for (std::size_t i = 1; i < path.size(); ++i) {
        moves.push_back(MoveTo::create(stepTime, design(path[i].x, path[i].y)));
    }
    moves.push_back(MoveTo::create(0.5f, design(offX, path.back().y)));
    moves.push_back(CallFunc::create([this, step] { completeStep(step); }));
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
    // On to the tying, the level's next part.
    backgroundSprite->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] {
                                                     // Without a next part the finished rakhi simply
                                                     // stays on the screen.
                                                     if (SceneFactoryFn next = catalogue::nextPart(1, 1)) {
                                                         Director::getInstance().replaceScene(
                                                             TransitionFade::create(0.5f, next()));
                                                     }
                                                 })));
}
