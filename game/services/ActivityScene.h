#pragma once
// The frame every activity is built on: init in the fixed order, the shared
// overlays, the popup guard, the busy gate, pick / drag / drop / miss, the
// step drivers, the timed sound, the back key and the level end. An activity
// configures it with `ActivityOptions`, writes its steps as rows of a
// `StepTable` (services/StepTable.h) in `describeSteps()`, and keeps the
// hooks below only for what is its own.
//
// Frame order of one touch event: the popup guard, the busy gate, then
//   began:  onStepTouchBegan (true ends it) -> the row's tap or pick ->
//           onStepDragBegan; a pick runs onPicked;
//   moved:  onStepTouchMoved -> the held tool follows -> onDragged -> the
//           row's onDrag -> the row's rub count or contact drop (a drag
//           without a held tool: the row's onDrag alone);
//   ended:  onStepTouchEnded -> the row's release drop -> else the miss,
//           by the row of the step whose touch took the finger.
// A success runs the row's plan, then its onSuccess; the advance runs the
// next row's bring-in and hint through the scene's driver.

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "services/ActivityOptions.h"
#include "services/SceneHooks.h"
#include "services/StepTable.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class Hint;
class Particle;
class setting_penal;

class ActivityScene : public engine::Layer, public BackKeyPausable {
public:
    // Texts by step; a scene with a nested sequence keeps its sub-step k
    // at 50 + k.
    static constexpr int kTextCount = 100;

    explicit ActivityScene(ActivityOptions options);
    ~ActivityScene() override;

    bool init() override;
    void update(float dt) override { (void)dt; }
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- Drivers ---
    // T: hides the hand and arrows, brings the step's tools in, `showHint` later.
    void toolEntry();
    // Speaks the step's text once (0.5 s later on `timerNode`), then hints.
    void showHint();
    // N: brings the step's tools in; hint and voice after the step's delay.
    void ShowNextTool();
    // N: speaks the step's text 0.2 s later, on every call.
    void playVocal();
    // The completion callback: the step moves on once, then the driver runs.
    // A call for a step that is no longer current does nothing.
    void completeStep(int step);

    // --- Sound ---
    // Plays `file` unless a timed effect plays; `resetSnd` after `seconds`
    // (when `loopSoundId` was taken over meanwhile, that cut only clears the
    // flag and stops this effect).
    void playTimedLoop(const std::string& file, bool loop, float seconds);
    // Ends the timed effect; a scene with more effects of its own stops them
    // too (the scheduled cut, a kit piece and a miss all come through here).
    virtual void resetSnd();
    void TapSound();
    void putSound();

    // --- Ending ---
    // Adds the level-complete popup at z 99 after `popupDelay`, optionally
    // after a level-complete burst; only the first call counts.
    void finishLevel(float popupDelay, std::optional<engine::Vec2> burstAt = std::nullopt, float burstDelay = 0.0f);
    bool isLevelFinishing() const { return levelFinishing_; }

    // --- Settings panel buttons ---
    void showPanelButtons(unsigned buttons);
    // Done pulses forever, Save comes up: the free choice is complete.
    void offerDoneAndSave();

    // --- Back key ---
    void resumeAfterExitPopup() override;
    bool isPausedByBackKey() const { return pausedByBackKey_; }

    // Design point to scene point.
    engine::Vec2 design(float x, float y) const { return {x * designScaleX, y * designScaleY}; }
    // A sprite at a design point, at the design scales, on `parent` (else the
    // scene); public so that a stage helper can build with it.
    engine::Sprite* addSprite(const std::string& file, float designX, float designY, int z = 0,
                              engine::Node* parent = nullptr);
    const ActivityOptions& options() const { return options_; }
    int trackedTouchId() const { return trackedTouch_; }
    // The step whose touch took the finger now dragging (a pick, an own
    // drag, a tap that holds the finger): its release runs that step's
    // rule. The current step when the scene started the drag itself.
    int fingerStep() const;
    // Touches in the event being handled (two at the end of a pinch).
    std::size_t touchesInEvent() const { return touchesInEvent_; }
    // Several fingers make one gesture: from the touch-down that puts a
    // second finger down to the lift of the last one (that ended event
    // included), even when they lift one by one.
    bool isMultiFingerGesture() const { return multiFingerGesture_; }

    // --- Step table ---
    const StepTable& steps() const { return steps_; }
    // The row of `step`, or nullptr.
    const StepRow* stepRow(int step) const { return steps_.find(step); }
    // Drops of `step` that succeeded so far.
    int placementsOf(int step) const;
    // The current step took its success: its picks are refused until it
    // has moved on.
    bool isSucceededStepLatched() const { return latchedStep_ == currentStep; }
    // Where a point of the row resolves to now, for the step's first open
    // tool (the one its hint points at).
    engine::Vec2 resolve(const StagePoint& point, int step) const;
    // The first tool of the step still to be placed, or nullptr.
    const StepTool* openToolOf(int step) const;
    // The open target of `tool` (its own, else the row's), or an empty one.
    DropTarget openTargetOf(int step, const StepTool& tool) const;
    // Where a target is: its node's position, or the rectangle's centre.
    engine::Vec2 targetPoint(const DropTarget& target) const;

    // Common members.
    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;
    int touchEndCount = 0;
    int currentStep = 0;
    std::array<std::string, kTextCount> instructionTexts;
    std::array<bool, kTextCount> isHintSpoken{};
    int pickedTool = 0;
    bool isDragging = false;
    engine::Vec2 toolStartPos;
    bool isLoopSoundPlaying = false;
    unsigned loopSoundId = 0;
    setting_penal* settingPanel = nullptr;
    Particle* particleLayer = nullptr;
    Hint* hintLayer = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* timerNode = nullptr;
    engine::Sprite* tipProbe = nullptr;
    // N: an invisible marker the step puts on its target.
    engine::Sprite* dropMarker = nullptr;

protected:
    // --- Hooks, in the order init calls them ---
    // After the design scales, before the overlays and the screen name.
    virtual void beforeFrameInit() {}
    // Where `InitPart::Own` stands in `initOrder`.
    virtual void addOwnOverlays() {}
    virtual void fillInstructionTexts() {}
    // After `backgroundSprite`, `timerNode` and `tipProbe`.
    virtual void buildStage() {}
    // After the stage: the rows of the step table (`stepTable().add(...)`).
    // The rows' texts then go into `instructionTexts`.
    virtual void describeSteps() {}
    StepTable& stepTable() { return steps_; }
    // FirstStep::None scenes start here (or later, by themselves).
    virtual void startFirstStep();
    // The last thing init does, after the listeners and the update.
    virtual void afterFrameInit() {}
    // BackKey::Own: the back key is the scene's.
    virtual void onOwnBackKey() {}
    // twoFingers: a moved event with two or more touches (all of them, with
    // their previous and current locations).
    virtual void onFingersMoved(const std::vector<engine::Touch*>& touches) { (void)touches; }

    // --- Step hooks ---
    // A touch the step handles itself (a tap); true ends touch began.
    virtual bool onStepTouchBegan(const engine::Vec2& point) {
        (void)point;
        return false;
    }
    virtual void onStepTouchMoved(const engine::Vec2& point) { (void)point; }
    virtual void onStepTouchEnded(const engine::Vec2& point) { (void)point; }
    // A drag the step runs itself, tried after the step's tools; true holds
    // the finger as a tool pick does.
    virtual bool onStepDragBegan(const engine::Vec2& point) {
        (void)point;
        return false;
    }
    // The step's own drag ends as a miss: its finger's end was lost, or it
    // lifted under a popup.
    virtual void onStepDragLost() {}
    // The defaults below read the step's row; a scene overrides one only
    // for what its rows cannot say.
    // The tools the child may pick in `step`, tested in order.
    virtual std::vector<StepTool> toolsOfStep(int step);
    virtual DropTarget targetOfStep(int step, int toolId);
    // DropTest::PerStep scenes without a row's test say per step; never
    // PerStep itself.
    virtual ActivityOptions::DropTest dropTestOfStep(int step) {
        (void)step;
        return ActivityOptions::DropTest::TouchMoved;
    }
    // Runs the success; true when this drop completes the step (the step's
    // picks are refused from now until it has moved on).
    virtual bool onDropSucceeded(int step, int toolId);
    // T / N / H: brings the step's tools in when the step starts.
    virtual void bringToolsIn(int step);
    // Shows the step's hint (hand, ring or arrows).
    virtual void showStepHint(int step);
    // N: seconds from `ShowNextTool` to hint + voice, and from a completion
    // to the next `ShowNextTool`.
    virtual float hintDelayOfStep(int step);
    virtual float nextToolDelayAfter(int step);
    // The picked tool left the finger off target.
    virtual void onMiss(int step, int toolId) {
        (void)step;
        (void)toolId;
    }
    // A tool was picked (after the frame's own pick effects).
    virtual void onPicked(int step, const StepTool& tool) {
        (void)step;
        (void)tool;
    }
    // The held tool (and its probe) followed the finger to `point`; before
    // the row's rub count or contact drop.
    virtual void onDragged(int step, const engine::Vec2& point) {
        (void)step;
        (void)point;
    }
    // The first hint of `step`: its instruction is on its way.
    virtual void onStepAnnounced(int step) { (void)step; }

    // --- Helpers for the steps ---
    // A 0.5 s move to a design point.
    void slideTo(engine::Node* node, float designX, float designY, float seconds = 0.5f);
    // The held tool's box (or probe's) meets the target, in stage space.
    bool dropHits(const StepTool& tool, const DropTarget& target) const;
    // The texts of steps `firstStep`, `firstStep` + 1, ... in order; those
    // past the table are dropped with a warning.
    void setInstructionTexts(int firstStep, std::initializer_list<const char*> texts);
    // Holds the busy gate for `seconds`.
    void holdGate(float seconds);
    // Runs `plan` for a success of `drop` (what the rows do), for scenes
    // that run a plan from a hook of their own.
    void runPlan(const SuccessPlan& plan, const StepDrop& drop, const StepTool* tool = nullptr);
    // Starts the current step as the driver would after an advance: its
    // bring-in and its first hint.
    void beginStep();
    // `showHint` after `delay` (a pending one is replaced).
    void scheduleHint(float delay);
    // One move of a rubbing drag: true on the `moves`-th, when the drag ends
    // and the step is latched.
    bool rubUntil(int& count, int moves);
    // The held tool is let go without a drop or a miss (a step's own gesture
    // ended); the step is latched unless told otherwise.
    void endDrag(bool latch = true);
    void latchStep() { latchedStep_ = currentStep; }
    void hideHints();
    // The scene's busy gate refuses touches now (what refuses a touch down),
    // for a scene's own moves and lifts that the gate also holds back.
    bool busyGateHolds() const { return gateRefusesTouch(); }

private:
    void addInitPart(ActivityOptions::InitPart part);
    void sendScreenAndBanner();
    void registerListeners();
    bool guarded() const;
    // The guard of moves and ends (none under `PopupGuard::BeganOnly`).
    bool guardedAfterBegan() const;
    engine::Touch* touchOfInterest(const std::vector<engine::Touch*>& touches) const;
    bool gateRefusesTouch() const;
    bool gateRefusesPick(const StepTool& tool) const;
    bool tryPick(const engine::Vec2& point);
    void dragTo(const engine::Vec2& point);
    bool testDrop();
    void miss();
    void endTouches(const std::vector<engine::Touch*>& touches);
    // The held drag whose finger is gone: the tool's goes home, a step's own
    // is the step's to end.
    void endLostDrag();
    // The miss of the row's own drag (`StepRow::ownDragMisses`).
    bool ownDragMisses() const;
    void missOwnDrag();
    // The hint after a miss, `missHintDelay` later.
    void scheduleMissHint(const std::function<void()>& rehint);
    // What every miss does: the drag ends, the gate holds, the timed sound
    // is cut and the hints hide; the hint comes back by `rehintAfterMiss`.
    void missEffects();
    void rehintAfterMiss();
    // The miss hint of `step`'s row, else the scene's.
    ActivityOptions::MissHint missHintOf(int step) const;
    ActivityOptions::DropTest dropTestNow();
    void speakOnce(int step, float delay);
    // The scheduled cut of the timed sound `id`.
    void cutTimedSound(unsigned id);
    void pauseForBackKey();

    bool runRowSuccess(const StepRow& row, const StepTool& tool, const DropTarget& target);
    std::optional<engine::Vec2> tryResolve(const StagePoint& point, int step) const;
    // A point taken in two halves: the node (the step's tool or target
    // picked) and its own place now, and the containers above it when the
    // point is read (`pointOf`), so that a hint asked for while a room or
    // panel still scales or slides in lands where the node is drawn once
    // it has come in.
    struct HeldPoint {
        engine::RefPtr<engine::Node> node;
        engine::Vec2 own{};
        engine::Vec2 offset{};
    };
    std::optional<HeldPoint> holdPoint(const StagePoint& point, int step) const;
    engine::Vec2 pointOf(const HeldPoint& held) const;
    void hintStep(int step);
    void tapRow(const StepRow& row, const engine::Vec2& point);
    // The touch is on the tool, and the tool may be taken by its opacity.
    bool touches(const StepTool& tool, const engine::Vec2& point) const;
    // What every pick and tap does first: hints, sound, pulse.
    void pickFeedback(const StepTool& tool);
    void rubRow(const StepRow& row);
    void arrive(const StepRow& row);
    void showRowHint(const StepRow& row);
    engine::Node* dropBoxNode(const StepTool& tool) const;
    engine::Rect targetBox(const DropTarget& target) const;
    bool targetOpen(const DropTarget& target) const;

    ActivityOptions options_;
    StepTable steps_;
    std::map<int, int> placements_;
    // The target the last successful drop met (for the default success).
    DropTarget metTarget_;
    std::optional<StepTool> droppedTool_;
    std::string heldOwnPicture_;
    std::optional<int> heldOwnZ_;
    std::optional<StepTool> held_;
    std::vector<engine::Vec2> followerStarts_;
    // Where each missed tool is on its way back to (compared, never used
    // as a node).
    std::map<const engine::Node*, engine::Vec2> returnHomes_;
    int trackedTouch_ = -1;
    // 0: the drag is the current step's.
    int fingerStep_ = 0;
    std::size_t touchesInEvent_ = 0;
    bool multiFingerGesture_ = false;
    int latchedStep_ = -1;
    bool levelFinishing_ = false;
    bool pausedByBackKey_ = false;
    bool selfPaused_ = false;
    // Nodes the back key paused, held so that one removed meanwhile is
    // still safe to resume.
    std::vector<engine::RefPtr<engine::Node>> pausedNodes_;
};
