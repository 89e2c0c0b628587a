/*
 * Plays the tying of the rakhi in three tap steps: lay it on the wrist, turn the hand over, then
 * tie it with five taps. The hand and rakhi first slide up from below; each step's handler then
 * changes the sprites, starts the next hint and speaks the next instruction. Animations outlast
 * the step changes, so onStepTouchBegan() checks what is actually on screen before a tap may
 * count. The last tap fades to the level's next part.
 */
#include "activities/rituals/PanchmasiView_Hand.h"

#include <cstdio>

#include "activities/rituals/TurnOverPrompt.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/TextToSpeechController.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

namespace {

// Window units below the screen where the hand and the rakhi wait.
constexpr float kBelow = 1000.0f;
// Needs one more PV_TieRakhi picture than taps: number 1 is shown before the first tap and number
// 6 after the fifth.
constexpr int kTieTaps = 5;

}  // namespace

void PanchmasiView_Hand::buildStage() {
    motherHand = addSprite("PV_Hand.png", 618, 465);
    motherHand->setFlippedX(true);
    motherHand->setPositionY(motherHand->getPositionY() - kBelow);
    rakhi = addSprite("PV_Rakhi1.png", 667, 343);
    rakhi->setPositionY(rakhi->getPositionY() - kBelow);
    // The back of the hand and the tied rakhi stay hidden until turnHand() swaps them in.
    flippedHand = addSprite("PV_Hand2.png", 724, 1);
    flippedHand->setVisible(false);
    tiedRakhi = addSprite("PV_TieRakhi1.png", 690, 273);
    tiedRakhi->setVisible(false);

    TurnOverPrompt::addTo(*this, flipLayer, flipShade, rotationIcon);
}

void PanchmasiView_Hand::startFirstStep() {
    scheduleOnce([this](float) { handEntryEffect(); }, 1.0f, "handEntryEffect");
    // The 3.0 matches the one second wait plus the two second slide of handEntryEffect().
    if (hintLayer != nullptr) {
        hintLayer->pressHint(3.0f, design(691, 306));
    }
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

// Hand and rakhi make the same move over the same time, so they keep their distance. The first
// instruction hangs on the rakhi's sequence and is spoken when the slide ends.
void PanchmasiView_Hand::handEntryEffect() {
    const Vec2 rise{0.0f, kBelow * designScaleY};
    motherHand->runAction(MoveBy::create(2.0f, rise));
    const std::string text = instructionTexts[1];
    rakhi->runAction(Sequence::create(MoveBy::create(2.0f, rise), CallFunc::create([text] {
                                          TextToSpeechController::text_To_Speech(text, strVocalLang);
                                      })));
}

void PanchmasiView_Hand::describeSteps() {
    StepTable& steps = stepTable();
    // The rakhi answers once its slide is over (the gate is the rakhi's own).
    StepRow& lay = steps.add(1, "tap to tie rakhi");
    lay.gesture = StepRow::Gesture::Tap;
    lay.tools = {{.id = 1, .node = rakhi}};
    lay.hintAtStart = false;
    // With its own plan, the handler does the success work itself, including the call to
    // completeStep(). Steps 1 and 2 both rely on this.
    lay.plan = SuccessPlan::own();
    lay.onSuccess = [this](const StepDrop&) { layOnWrist(); };

    StepRow& flip = steps.add(2, "flip the hand");
    flip.gesture = StepRow::Gesture::Tap;
    flip.tools = {{.id = 2, .node = rotationIcon}};
    flip.hintAtStart = false;
    flip.plan = SuccessPlan::own();
    flip.onSuccess = [this](const StepDrop&) { turnHand(); };

    // Five taps on the tied rakhi, as fast as the child taps.
    StepRow& tying = steps.add(3, "tap to tie rakhi");
    tying.gesture = StepRow::Gesture::Tap;
    StepTool knot{.id = 3, .node = tiedRakhi};
    // The same sprite has to take five taps, so it is neither marked used after the first nor held
    // to the live check.
    knot.needsLive = false;
    knot.markedUsed = false;
    tying.tools = {knot};
    tying.placements = kTieTaps;
    tying.hintAtStart = false;
    tying.plan = SuccessPlan::own();
    // drop.placed is the running count of taps, from 1 to 5, and tie() picks the picture from it.
    tying.onSuccess = [this](const StepDrop& drop) { tie(drop.placed); };
}

// Returning true keeps the touch from the step's tool. Step 2 waits until the prompt has grown to
// exactly 1, which ScaleTo sets at its end; during the growth EaseBackOut overshoots that size.
// Step 3 waits for the tied rakhi, which appears only after the prompt's 0.2 second shrink,
// although completeStep(2) has already run.
bool PanchmasiView_Hand::onStepTouchBegan(const Vec2& point) {
    (void)point;
    switch (currentStep) {
        case 1: return !rakhi->isVisible();
        case 2: return flipLayer->getScaleX() != 1.0f;
        case 3: return !tiedRakhi->isVisible();
        default: return true;
    }
}

void PanchmasiView_Hand::layOnWrist() {
    rakhi->setTexture("PV_Rakhi1_2.png");
    rakhi->setPosition(design(641, 294));
    if (hintLayer != nullptr) {
        hintLayer->OneWayHint(2.5f, design(520, 385), design(851, 389));
    }
    const std::string text = instructionTexts[2];
    // The prompt is fully grown after 2.5 seconds, the same figure given to the hint above, and
    // the instruction follows.
    flipLayer->runAction(
        Sequence::create(DelayTime::create(2.0f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                         CallFunc::create([text] { TextToSpeechController::text_To_Speech(text, strVocalLang); })));
    completeStep(1);
}

void PanchmasiView_Hand::turnHand() {
    const std::string text = instructionTexts[3];
    flipLayer->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                             motherHand->setVisible(false);
                             rakhi->setVisible(false);
                             tiedRakhi->setVisible(true);
                             flippedHand->setVisible(true);
                         }),
                         CallFunc::create([text] { TextToSpeechController::text_To_Speech(text, strVocalLang); })));
    if (hintLayer != nullptr) {
        hintLayer->pressHint(0.5f, design(721, 257));
    }
    completeStep(2);
}

// Shows the picture after the given tap: tap 1 gives PV_TieRakhi2.png, tap 5 gives
// PV_TieRakhi6.png. Taps 1 to 4 renew the hint and return; the fifth goes on to the scene change.
void PanchmasiView_Hand::tie(int taps) {
    tapCount = taps;
    char file[32];
    std::snprintf(file, sizeof file, "PV_TieRakhi%d.png", tapCount + 1);
    tiedRakhi->setTexture(file);
    if (tapCount < kTieTaps) {
        if (hintLayer != nullptr) {
            hintLayer->pressHint(0.5f, design(731, 213));
        }
        return;
    }
    // On to the decoration, the level's next part.
    backgroundSprite->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                                     // If the catalogue has no next part, this scene
                                                     // simply stays up.
                                                     if (SceneFactoryFn next = catalogue::nextPart(1, 2)) {
                                                         Director::getInstance().replaceScene(
                                                             TransitionFade::create(0.5f, next()));
                                                     }
                                                 })));
}
