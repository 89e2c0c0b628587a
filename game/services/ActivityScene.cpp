/*
 * Runs the shared life of an activity: it builds the layer, walks through numbered steps, and
 * handles the timed sound, the back key and the level end. `init()` lets the hooks add the stage
 * and the step rows, then starts the driver chosen in `options_`. From there a step brings its
 * tools in, hints and speaks after a delay, and `completeStep` moves `currentStep` on and calls
 * the driver again. Repeatable delayed calls use named scheduler entries that are cancelled by
 * name. Voice and popup delays run as actions on `timerNode` and `backgroundSprite`, so both must
 * exist before the first step starts.
 */
#include "services/ActivityScene.h"

#include <string>
#include <utility>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/ScreenSetup.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"

using namespace engine;

namespace {

constexpr int kLayerTag = 100;
constexpr int kBannerActionTag = 0x0BA7;
constexpr int kLevelPopupZ = 99;
constexpr float kSpeakDelay = 0.5f;
constexpr float kVocalDelay = 0.2f;

// Accepts 1 to 99. Slot 0 of the text table exists but counts as no step, so its text is not
// spoken.
bool validStep(int step) { return step >= 1 && step < ActivityScene::kTextCount; }

}  // namespace

ActivityScene::ActivityScene(ActivityOptions options) : options_(std::move(options)) {}

ActivityScene::~ActivityScene() = default;

// The order matters: design scales come before anything is placed, the overlays before
// `showPanelButtons`, the stage before the rows that may refer to it, and the rows before the
// first step, which reads them.
bool ActivityScene::init() {
    if (!Layer::init()) {
        return false;
    }
    if (options_.writeRectAds) {
        clearRectAds();
    }
    listenForKeys(this);

    takeDesignScaleOfWindow(*this);
    touchEndCount = 1;
    currentStep = options_.stepAtInit;
    beforeFrameInit();

    using Part = ActivityOptions::InitPart;
    // The two presets below replace the whole list, and neither holds `Part::Own`, so
    // `addOwnOverlays()` runs only when neither preset is chosen and `initOrder` names it.
    std::vector<Part> order = options_.initOrder;
    if (options_.overlayOrder == ActivityOptions::OverlayOrder::OverlaysFirst) {
        order = {Part::Panel, Part::Particle, Part::Hint, Part::Screen};
    } else if (options_.overlayOrder == ActivityOptions::OverlayOrder::ScreenFirst) {
        order = {Part::Screen, Part::Panel, Part::Particle, Part::Hint};
    }
    for (Part part : order) {
        addInitPart(part);
    }
    showPanelButtons(options_.panelButtonsShown);

    fillInstructionTexts();

    // The sprite is made even without a picture, because gate holds, the popup delay and, for some
    // scenes, the voice run as actions on it.
    backgroundSprite =
        options_.backgroundPicture.empty() ? Sprite::create() : Sprite::create(options_.backgroundPicture);
    backgroundSprite->setPosition(design(683, 384));
    backgroundSprite->setScale(designScaleX, designScaleY);
    addChild(backgroundSprite, 0);
    // Invisible but kept in the scene, since the delayed voice calls run as actions on this node.
    timerNode = addSprite("dummydot.png", 683, 384, -1);
    timerNode->setVisible(false);
    if (options_.timerIsProbe) {
        tipProbe = timerNode;
    } else {
        tipProbe = addSprite("dummydot.png", 683, 384);
        tipProbe->setVisible(false);
    }
    if (options_.driver == ActivityOptions::Driver::NextTool) {
        dropMarker = addSprite("dummydot.png", 683, 384);
        dropMarker->setVisible(false);
    }
    buildStage();
    describeSteps();
    // A row's text wins over what `fillInstructionTexts()` put in the same slot; a row with an
    // empty text leaves that slot alone.
    for (const auto& [step, row] : steps_.rows()) {
        if (!row.text.empty() && validStep(step)) {
            instructionTexts[static_cast<std::size_t>(step)] = row.text;
        }
    }

    startFirstStep();
    registerListeners();
    scheduleUpdate();
    if (options_.switchesInputOn) {
        Director::getInstance().getEventDispatcher().setEnabled(true);
    }
    afterFrameInit();
    return true;
}

namespace {

// A shared overlay, once, on `scene` at `z`.
template <class T>
void addOverlay(Layer& scene, T*& member, bool wanted, int z) {
    // A member that is already set is kept, so a scene can create its own overlay earlier, for
    // example in `beforeFrameInit()`, without getting a second one.
    if (!wanted || member != nullptr) {
        return;
    }
    member = T::create();
    if (member != nullptr) {
        scene.addChild(member, z);
    }
}

}  // namespace

void ActivityScene::addInitPart(ActivityOptions::InitPart part) {
    switch (part) {
        case ActivityOptions::InitPart::Panel:
            addOverlay(*this, settingPanel, options_.hasSettingPanel, options_.panelZ);
            break;
        case ActivityOptions::InitPart::Particle:
            addOverlay(*this, particleLayer, options_.hasParticleLayer, options_.particleZ);
            break;
        case ActivityOptions::InitPart::Hint:
            addOverlay(*this, hintLayer, options_.hasHintLayer, options_.hintZ);
            break;
        // Unlike the overlays this part has no once-only check: each time it is listed, another
        // screen name is sent and another banner poll starts, so an order should name it once.
        case ActivityOptions::InitPart::Screen: sendScreenAndBanner(); break;
        case ActivityOptions::InitPart::Own: addOwnOverlays(); break;
    }
}

void ActivityScene::sendScreenAndBanner() {
    GameApplication::sendScreenName(options_.screenName.empty() ? getDescription() : options_.screenName);
    // Asked once right away because the poll below starts with its delay and would first ask only
    // after `bannerInterval` seconds.
    GameApplication::GetBannerHeight(this);
    Action* poll =
        RepeatForever::create(Sequence::create(DelayTime::create(options_.bannerInterval),
                                               CallFunc::create([this] { GameApplication::GetBannerHeight(this); })));
    poll->setTag(kBannerActionTag);
    runAction(poll);
    setTag(kLayerTag);
}

void ActivityScene::registerListeners() { listenForTouches(this); }

void ActivityScene::startFirstStep() {
    if (options_.firstStep == ActivityOptions::FirstStep::None) {
        return;
    }
    switch (options_.driver) {
        case ActivityOptions::Driver::ToolEntry: toolEntry(); break;
        case ActivityOptions::Driver::HintOnly: beginStep(); break;
        case ActivityOptions::Driver::NextTool:
            // Uses the same key as `completeStep`, so a step completed before this first call
            // fires cancels it and schedules its own.
            scheduleOnce([this](float) { ShowNextTool(); }, options_.firstNextToolDelay, "ShowNextTool");
            break;
        case ActivityOptions::Driver::None: break;
    }
}

// Two drivers hand over to their own entry method. The rest of the body serves `HintOnly`, whose
// hint comes at once unless the row sets a positive delay.
void ActivityScene::beginStep() {
    switch (options_.driver) {
        case ActivityOptions::Driver::ToolEntry: toolEntry(); return;
        case ActivityOptions::Driver::NextTool: ShowNextTool(); return;
        case ActivityOptions::Driver::HintOnly: break;
        case ActivityOptions::Driver::None: return;
    }
    // No tool entry in this driver: only what the row brings in.
    const StepRow* row = stepRow(currentStep);
    if (row != nullptr) {
        arrive(*row);
    }
    // A row can keep its hint back at the start; a step without any row is still hinted.
    if (row != nullptr && !row->hintAtStart) {
        return;
    }
    // A row with `hintDelay` 1.5 gets its hint after 1.5 s; a row without one, or no row at all,
    // gives 0 and the hint shows in this same call.
    const float delay = row != nullptr ? row->hintDelay.value_or(0.0f) : 0.0f;
    if (delay > 0.0f) {
        scheduleHint(delay);
    } else {
        // A hint left pending from earlier would otherwise show a second time after this one.
        unschedule("showHint");
        showHint();
    }
}

void ActivityScene::scheduleHint(float delay) {
    unschedule("showHint");
    scheduleOnce([this](float) { showHint(); }, delay, "showHint");
}

// --- Drivers ---------------------------------------------------------------

void ActivityScene::toolEntry() {
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
        hintLayer->HideAllMultiArrowHint();
    }
    bringToolsIn(currentStep);
    // A hint still pending from a miss must not fire early for this step.
    unschedule("showHint");
    const StepRow* row = stepRow(currentStep);
    if (row != nullptr && !row->hintAtStart) {
        return;
    }
    // The row's delay wins whenever it is set, even at 0; `hintAfterEntry` only fills in for a
    // missing value. Either way the hint goes through the scheduler, unlike the direct call in
    // `beginStep`.
    scheduleHint(row != nullptr ? row->hintDelay.value_or(options_.hintAfterEntry) : options_.hintAfterEntry);
}

void ActivityScene::showHint() {
    // `currentStep` is read when the hint fires, not when it was scheduled, so a delayed hint
    // always serves the step current by then.
    speakOnce(currentStep, kSpeakDelay);
    hintStep(currentStep);
}

void ActivityScene::hintStep(int step) {
    // One hint path: the hand never runs two sequences at once.
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    showStepHint(step);
}

void ActivityScene::speakOnce(int step, float delay) {
    if (!validStep(step) || isHintSpoken[step]) {
        return;
    }
    // Set before the hook runs, so a hook that asks for the hint again does not announce the step
    // twice. It is also set for scenes with their own voice, which still get `onStepAnnounced`
    // once.
    isHintSpoken[step] = true;
    onStepAnnounced(step);
    if (options_.voiceOn == ActivityOptions::VoiceOn::Own) {
        return;
    }
    // The text of the step that asked, even if the step moves on meanwhile,
    // unless the scene says the voice reads the step current by then.
    const std::string text = instructionTexts[step];
    const bool late = options_.voiceReadsTextWhenSpoken;
    // The delay lives on the chosen node, so stopping all actions of that node also drops a voice
    // that has not spoken yet.
    Node* voice = options_.voiceOn == ActivityOptions::VoiceOn::Background ? backgroundSprite : timerNode;
    voice->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, text, late] {
                                          const std::string& said =
                                              late && validStep(currentStep) ? instructionTexts[currentStep] : text;
                                          TextToSpeechController::text_To_Speech(said, strVocalLang);
                                      })));
}

void ActivityScene::ShowNextTool() {
    // Fixed here so that the delayed hint can tell whether the step has moved on in the meantime.
    const int step = currentStep;
    bringToolsIn(step);
    unschedule("showNextHint");
    const StepRow* row = stepRow(step);
    if (row != nullptr && !row->hintAtStart) {
        return;
    }
    auto hintAndVoice = [this, step] {
        // The step may have been completed during the delay; its hint and voice are then dropped,
        // as the next step brings its own.
        if (step != currentStep) {
            return;
        }
        const StepRow* now = stepRow(step);
        const float vocalDelay = now != nullptr ? now->vocalDelay.value_or(0.0f) : 0.0f;
        // With `hintCallers` 2 the hint and the voice both run twice; with 0 neither does. A step
        // without a row gets one round.
        for (int call = 0; call < (now != nullptr ? now->hintCallers : 1); ++call) {
            hintStep(step);
            if (vocalDelay > 0.0f) {
                // The voice reads the step current when it comes.
                timerNode->runAction(
                    Sequence::create(DelayTime::create(vocalDelay), CallFunc::create([this] { playVocal(); })));
            } else {
                // `playVocal` adds its own 0.2 s, so the voice comes 0.2 s after the hint here,
                // while a `vocalDelay` of 0.5 in the branch above makes it 0.7 s.
                playVocal();
            }
        }
    };
    const float delay = hintDelayOfStep(step);
    if (delay <= 0.0f) {
        hintAndVoice();  // at once: a scheduled call would wait a frame
    } else {
        scheduleOnce([hintAndVoice](float) { hintAndVoice(); }, delay, "showNextHint");
    }
}

void ActivityScene::playVocal() {
    if (!validStep(currentStep) || options_.voiceOn == ActivityOptions::VoiceOn::Own) {
        return;
    }
    // Copied now, so a step change during the 0.2 s wait does not alter what is said.
    // `isHintSpoken` is neither read nor set here, which is why repeated calls speak again.
    const std::string text = instructionTexts[currentStep];
    timerNode->runAction(Sequence::create(DelayTime::create(kVocalDelay), CallFunc::create([text] {
                                              TextToSpeechController::text_To_Speech(text, strVocalLang);
                                          })));
}

void ActivityScene::completeStep(int step) {
    // Makes a repeated callback harmless: after step 3 moves on to 4, a second call for 3 no
    // longer matches and cannot skip step 4.
    if (step != currentStep) {
        return;
    }
    const StepRow* row = stepRow(step);
    // A row with `next` 7 jumps from step 3 to 7; without it the step becomes 4. The number
    // changes before the driver runs, since the driver reads `currentStep`.
    currentStep = row != nullptr && row->next ? *row->next : step + 1;
    switch (options_.driver) {
        case ActivityOptions::Driver::ToolEntry:
            // The delay belongs to the row just finished, not to the step that is about to start.
            if (const float delay = row != nullptr ? row->nextDelay.value_or(0.0f) : 0.0f; delay > 0.0f) {
                unschedule("toolEntry");
                scheduleOnce([this](float) { toolEntry(); }, delay, "toolEntry");
            } else {
                toolEntry();
            }
            break;
        case ActivityOptions::Driver::HintOnly: beginStep(); break;
        case ActivityOptions::Driver::NextTool:
            unschedule("ShowNextTool");
            // Asked with the finished step, as `currentStep` already names the next one.
            scheduleOnce([this](float) { ShowNextTool(); }, nextToolDelayAfter(step), "ShowNextTool");
            break;
        case ActivityOptions::Driver::None: break;
    }
}

// --- Sound -------------------------------------------------------------------

void ActivityScene::playTimedLoop(const std::string& file, bool loop, float seconds) {
    // A request during a timed effect is dropped, not queued, and does not lengthen the one that
    // is playing.
    if (isLoopSoundPlaying) {
        return;
    }
    isLoopSoundPlaying = true;
    loopSoundId = AudioEngine::instance().playEffect(file, loop);
    unschedule("resetSnd");
    // The cut remembers its own id, because `loopSoundId` may name another effect by the time it
    // fires.
    const unsigned id = loopSoundId;
    scheduleOnce([this, id](float) { cutTimedSound(id); }, seconds, "resetSnd");
}

void ActivityScene::cutTimedSound(unsigned id) {
    // If this cut was set for id 7 and `loopSoundId` is now 9, only effect 7 is stopped and 9
    // plays on. If they still match, the virtual `resetSnd` runs, so a scene's override takes
    // part.
    if (id == loopSoundId) {
        resetSnd();
        return;
    }
    // The timed id was taken over since (a clock's ticking): the cut stops
    // its own effect only, and clears the flag at its time all the same.
    isLoopSoundPlaying = false;
    AudioEngine::instance().stopEffect(id);
}

void ActivityScene::resetSnd() {
    isLoopSoundPlaying = false;
    AudioEngine::instance().stopEffect(loopSoundId);
    // A cut that is still pending would stop the next timed effect early.
    unschedule("resetSnd");
}

void ActivityScene::TapSound() { AudioEngine::instance().playEffect("tap.mp3"); }

void ActivityScene::putSound() { AudioEngine::instance().playEffect("put.mp3"); }

// --- Ending --------------------------------------------------------------------

void ActivityScene::finishLevel(float popupDelay, std::optional<Vec2> burstAt, float burstDelay) {
    if (levelFinishing_) {
        return;
    }
    levelFinishing_ = true;
    // The burst needs both a point and a particle layer; without either the popup still comes.
    if (burstAt && particleLayer != nullptr) {
        particleLayer->showParticle(*burstAt, true, burstDelay);
    }
    auto addPopup = [this] { CompletePopupClass::openOn(this, kLevelPopupZ); };
    if (popupDelay <= 0.0f) {
        addPopup();  // at once: a delay action would only start on the next frame
        return;
    }
    // Running on `backgroundSprite` puts this wait among the things the back key freezes, so the
    // popup does not come up while the exit popup is open.
    backgroundSprite->runAction(Sequence::create(DelayTime::create(popupDelay), CallFunc::create(addPopup)));
}

void ActivityScene::showPanelButtons(unsigned buttons) {
    if (settingPanel == nullptr) {
        return;
    }
    // Buttons are shown by giving them the design scale. One whose flag is missing keeps the scale
    // it has, so this method can bring buttons up but not hide them.
    const std::pair<unsigned, Sprite*> all[] = {{PanelDone, settingPanel->doneButton},
                                                {PanelSave, settingPanel->saveButton},
                                                {PanelSkip, settingPanel->skipButton}};
    for (const auto& [flag, button] : all) {
        if ((buttons & flag) != 0 && button != nullptr) {
            button->setScale(designScaleX, designScaleY);
        }
    }
}

void ActivityScene::offerDoneAndSave() {
    if (settingPanel == nullptr) {
        return;
    }
    if (Sprite* done = settingPanel->doneButton) {
        // A second call would otherwise leave two endless pulses fighting over the button's scale.
        done->stopAllActions();
        // One beat takes 0.6 s; with `designScale` 0.5 the button swings between 0.4 and 0.5. The
        // scaling itself brings Done up, so only Save is passed on below.
        done->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 0.8f * designScale), ScaleTo::create(0.3f, designScale))));
    }
    showPanelButtons(PanelSave);
}

// --- Helpers -----------------------------------------------------------------

Sprite* ActivityScene::addSprite(const std::string& file, float designX, float designY, int z, Node* parent) {
    Sprite* sprite = Sprite::create(file);
    // The point is relative to the parent: at a scale of 0.5, design x 683 becomes 341.5 in the
    // parent's space, and the parent's own scale applies on top.
    sprite->setPosition(design(designX, designY));
    sprite->setScale(designScaleX, designScaleY);
    (parent != nullptr ? parent : this)->addChild(sprite, z);
    return sprite;
}

void ActivityScene::slideTo(Node* node, float designX, float designY, float seconds) {
    if (node != nullptr) {
        node->runAction(MoveTo::create(seconds, design(designX, designY)));
    }
}

void ActivityScene::setInstructionTexts(int firstStep, std::initializer_list<const char*> texts) {
    int step = firstStep;
    for (const char* text : texts) {
        // Starting at 98 with three texts fills 98 and 99 and warns about 100. The count goes on
        // past a refused slot, so the later texts keep their step numbers. Texts must not be null.
        if (step < 0 || step >= kTextCount) {
            log::warning("ActivityScene", "instruction text of step " + std::to_string(step) + " is past the table");
        } else {
            instructionTexts[static_cast<std::size_t>(step)] = text;
        }
        ++step;
    }
}

bool ActivityScene::rubUntil(int& count, int moves) {
    // The caller owns the counter and must reset it for a new rub: with `moves` 3 the first two
    // calls return false and the third true, and so would a fourth on the same counter.
    ++count;
    if (count < moves) {
        return false;
    }
    isDragging = false;
    latchStep();
    return true;
}

// No flag is set: the running delay is itself the hold, so it ends with the action, and
// overlapping holds last until the longest is over.
void ActivityScene::holdGate(float seconds) { backgroundSprite->runAction(DelayTime::create(seconds)); }

void ActivityScene::hideHints() {
    if (hintLayer != nullptr) {
        hintLayer->HideAllHints();
    }
}

// --- Back key ------------------------------------------------------------------

void ActivityScene::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (key != KeyCode::Back || options_.backKey == ActivityOptions::BackKey::Empty) {
        return;
    }
    if (options_.backKey == ActivityOptions::BackKey::Own) {
        onOwnBackKey();
        return;
    }
    // This silences every effect, the timed one included, so its flag and pending cut are cleared
    // below; a flag left set would make `playTimedLoop` refuse the next sound.
    AudioEngine::instance().stopAllEffects();
    isLoopSoundPlaying = false;
    unschedule("resetSnd");
    // Only the exit popup's No resumes the scene, and only the panel opens
    // that popup, when no popup is up yet.
    if (settingPanel != nullptr && !isExitShow) {
        pauseForBackKey();
    }
}

void ActivityScene::pauseForBackKey() {
    if (pausedByBackKey_) {
        return;
    }
    pausedByBackKey_ = true;
    Scheduler& scheduler = Director::getInstance().getScheduler();
    // The layer's timers and update stop; its listeners stay so that a
    // finger lifted under the popup is still seen, and its own action (the
    // banner poll) goes on.
    if (!scheduler.isTargetPaused(this)) {
        scheduler.pauseTarget(this);
        selfPaused_ = true;
    }
    // The stage and the hint and particle layers freeze; the settings panel
    // (and the exit popup it holds) keeps running.
    std::vector<Node*> pending(getChildren().begin(), getChildren().end());
    // Walks the whole tree with a stack instead of recursion. Skipping the settings panel also
    // skips everything under it, because its children are never pushed.
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node == settingPanel) {
            continue;
        }
        // A node that was paused before is left out of the list, so the resume does not wake it,
        // but its children are still visited since each node is paused on its own.
        if (!scheduler.isTargetPaused(node)) {
            node->pause();
            pausedNodes_.emplace_back(node);
        }
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
}

void ActivityScene::resumeAfterExitPopup() {
    if (!pausedByBackKey_) {
        return;
    }
    pausedByBackKey_ = false;
    if (std::exchange(selfPaused_, false)) {
        Director::getInstance().getScheduler().resumeTarget(this);
    }
    // The list is emptied before any node resumes, so it is ready for a new pause, and the
    // references are released when this local list goes out of scope.
    std::vector<RefPtr<Node>> nodes;
    nodes.swap(pausedNodes_);
    for (const RefPtr<Node>& node : nodes) {
        node->resume();
    }
}
