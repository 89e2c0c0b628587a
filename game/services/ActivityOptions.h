#pragma once
// How one activity configures the shared frame: the per-class differences of
// overlay order, driver, gate, drop test, miss, back key and panel buttons.

#include <string>
#include <vector>

// Which of the settings panel's Done, Save and Skip buttons a scene shows.
enum PanelButton : unsigned {
    PanelNone = 0,
    PanelDone = 1u << 0,
    PanelSave = 1u << 1,
    PanelSkip = 1u << 2,
};

struct ActivityOptions {
    // Overlays first, or the screen name, banner poll and tag first, or the
    // order of `initOrder`.
    enum class OverlayOrder { OverlaysFirst, ScreenFirst, Listed };
    // The parts of init that a scene orders: the three shared overlays, the
    // screen name with the banner poll and the tag, and the scene's own
    // overlay (`addOwnOverlays`).
    enum class InitPart { Panel, Particle, Hint, Screen, Own };
    // T: toolEntry + showHint; H: showHint alone; N: ShowNextTool + playVocal.
    enum class Driver { None, ToolEntry, HintOnly, NextTool };
    // What refuses a touch while an animation holds `backgroundSprite`;
    // ExactlyOneAndIdlePick: a touch while it runs exactly one action, and
    // a pick or tap (`StepTool::waitsForIdle`) while it runs any.
    enum class BusyGate { ExactlyOne, AnyAction, PerPick, TappedNode, None, ExactlyOneAndIdlePick };
    // When a dragged tool is tested against its target.
    enum class DropTest { TouchMoved, TouchEnded, PerStep };
    // When the hint comes back after a missed drop (AtOnce: at the miss).
    enum class MissHint { AfterDelay, OnArrival, AtOnce, Never };
    // Own: the scene's `onOwnBackKey` (a scene without a settings panel).
    enum class BackKey { Stopping, Empty, Own };
    // How init starts the first step.
    enum class FirstStep { ByDriver, None };
    // What runs the spoken instruction's delay: `timerNode` (never holds
    // the busy gate) or `backgroundSprite` (holds it while the voice waits).
    // Own: the scene speaks its texts itself, at its own times; the frame
    // only marks each step announced.
    enum class VoiceOn { TimerNode, Background, Own };

    // Empty: the class name.
    std::string screenName;
    // Empty: no background sprite is made (the stage makes its own).
    std::string backgroundPicture;

    OverlayOrder overlayOrder = OverlayOrder::OverlaysFirst;
    std::vector<InitPart> initOrder;
    bool hasSettingPanel = true;
    bool hasParticleLayer = true;
    bool hasHintLayer = true;
    int panelZ = 100;
    int particleZ = 99;
    int hintZ = 99;
    bool writeRectAds = true;
    float bannerInterval = 0.1f;
    unsigned panelButtonsShown = PanelNone;

    // `currentStep` while init runs (a scene may raise it in `afterFrameInit`).
    int stepAtInit = 1;
    FirstStep firstStep = FirstStep::ByDriver;
    Driver driver = Driver::None;
    // T: `showHint` after `toolEntry`; N: the first `ShowNextTool` after init.
    float hintAfterEntry = 0.6f;
    float firstNextToolDelay = 0.3f;

    VoiceOn voiceOn = VoiceOn::TimerNode;
    // The voice says the text of the step current when it speaks, not of
    // the step that asked.
    bool voiceReadsTextWhenSpoken = false;
    // One invisible sprite is both `timerNode` and `tipProbe`.
    bool timerIsProbe = false;
    // BeganOnly: the popup flags refuse new touches, and a drag already held
    // goes on under a popup (moves and its release still count).
    enum class PopupGuard { AllTouches, BeganOnly };
    PopupGuard popupGuard = PopupGuard::AllTouches;
    // Besides `isExitShow` and `isLvlComplete`, flags under which every
    // touch is ignored (a shopping popup's `isCommonPop`).
    std::vector<const bool*> modalFlags;
    // A touch that ends under a popup flag still counts in `touchEndCount`
    // (the scene ignores it otherwise).
    bool countEndsUnderPopups = false;
    // Events of two fingers reach `onFingersMoved`; drags still follow one.
    bool twoFingers = false;

    BusyGate busyGate = BusyGate::None;
    DropTest dropTest = DropTest::TouchMoved;
    // A pick needs opacity 255, and a dropped tool is marked 250.
    bool usedToolsByOpacity = true;
    // N: a pick shows the hint towards its target instead of hiding hints.
    bool pickShowsHint = false;

    // 0: a miss holds no gate.
    float missGateDelay = 0.5f;
    // A miss cuts the timed sound, and hides every hint while the tool
    // goes back.
    bool missStopsTimedSound = true;
    bool missHidesHints = true;
    // A pick hides every hint, the hand alone (arrows on open spots stay),
    // or nothing (a row that wants them gone hides them itself).
    enum class PickHides { AllHints, Hand, Nothing };
    PickHides pickHides = PickHides::AllHints;
    float missReturnTime = 0.5f;
    // false: a release without a drop (or a finger lost under a popup) only
    // sends the tool home as the row says; the drag goes on, and the next
    // move takes the same tool under the finger again.
    bool releaseEndsDrag = true;
    MissHint missHint = MissHint::AfterDelay;
    float missHintDelay = 0.6f;
    // false: a hint a miss scheduled still comes when the next step enters
    // before it (a tap whose release is a miss); the entry's hint follows.
    bool entryCancelsMissHint = true;

    BackKey backKey = BackKey::Stopping;
    // The engine's event dispatcher is switched on at the end of init (a
    // screen before may have switched it off while it left).
    bool switchesInputOn = false;
};
