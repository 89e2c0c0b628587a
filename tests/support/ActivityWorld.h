#pragma once
// The game world running one activity, played from the activity's own step
// table: a row's tool is found where it stands now and dragged onto its
// target (or tapped, or rubbed) as a child's finger would, so a test walks
// the same rows the scene plays. Beside the moves, what an activity test
// reads: spoken texts, sounds, host calls, the hand hint, bursts, popups.
// Every point is a scene point; pictures are 64 x 64 placeholders.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"
#include "services/StageSpace.h"
#include "support/GameWorld.h"

class CompletePopupClass;

namespace testing_support {

// Readers of any activity on the frame.
struct ActivityReads {
    // The hint layer parks its hand far off screen.
    static constexpr float kParkedBeyond = 50000.0f;

    static bool handShown(const ActivityScene* a);
    // The hint the row shows (hand, ring or its first arrow) is on screen.
    static bool rowHintShown(const ActivityScene* a, const StepRow& row);
    static engine::Vec2 handAt(const ActivityScene* a);
    // The bursts shown so far, in order, by where they went off.
    static std::vector<engine::Vec2> bursts(const ActivityScene* a);
    // The level-complete popup among `parent`'s children, or nullptr.
    static CompletePopupClass* popupOf(const engine::Node* parent);
    // Where `node` is on the screen (in `layer`'s space).
    static engine::Vec2 at(const engine::Node* node, const engine::Node* layer) {
        return stage::positionIn(node, layer);
    }
};

// The moves and readers, for the activity `a` once it runs.
class ActivityPlay : public GameWorld, public ActivityReads {
public:
    // Plays a step the rows cannot: its own taps, a sweep, a wait.
    using OwnPlay = std::function<void()>;

    std::size_t effects(const std::string& file) const;
    std::size_t effectsStartingWith(const std::string& prefix) const;
    // An effect of that file plays now.
    bool effectAlive(const std::string& file) const;
    std::size_t hostCount(const std::string& method) const;

    // Down at `from`, `moves` moves along the line, the finger stays down.
    void dragHeld(engine::Vec2 from, engine::Vec2 to, int moves = 6, int id = 0);
    // A whole drag, lifted at `to`.
    void dragTo(engine::Vec2 from, engine::Vec2 to, int moves = 6);
    // Down at `from`, one move straight to `to`, leaving the finger down.
    void grab(engine::Vec2 from, engine::Vec2 to, int id = 0);
    void release(engine::Vec2 p, int id = 0);
    // Down, one move, up.
    void place(engine::Vec2 from, engine::Vec2 to);
    // Frames until `done` holds or `seconds` have passed; true when it holds.
    bool advanceUntil(const std::function<bool()>& done, double seconds);
    // A held finger moved to and fro by a pixel about `finger`, a move a
    // frame, while `more` holds, at most `cap` moves; the number made.
    int rub(engine::Vec2 finger, const std::function<bool()>& more, int cap = 400);
    // Exactly `moves` such moves.
    int rubMoves(engine::Vec2 finger, int moves);

    // --- From the step table ---
    // The row of `step` (a failed test when there is none).
    const StepRow& row(int step) const;
    // The step's first open tool (the one its hint points at), or nullptr.
    const StepTool* openTool(int step) const;
    // Where that tool is touched, and the finger's end that puts what is
    // tested (the tool, its probe or its drop node) on its target.
    engine::Vec2 toolPoint(int step) const;
    engine::Vec2 fingerOnTarget(int step) const;
    // One move of the row as a child makes it: a tap on the tool, a drag of
    // the open tool onto its target (lifted there), or a rub of `rubMoves`
    // moves over what it rubs.
    void playRow(int step, int moves = 6);
    // The row's tap, or its drag one move a frame until the drop takes it;
    // the clock at that moment (the finger then lifts).
    double playRowUntilItTakes(int step);
    // Plays `step` to its end: its own play when one is given, else its row
    // as often as its placements ask; then waits (up to `seconds`) until the
    // next step is current. False when it did not move on.
    bool playStep(int step, double seconds = 15.0);
    // Plays every step on the way to `step`, in the rows' order.
    void playTo(int step);
    // `step` comes after the current one.
    bool isAhead(int step) const;
    // A step the rows cannot play (its own gesture, or a wait).
    void playOwn(int step, OwnPlay play) { ownPlays_[step] = std::move(play); }
    // The current step as its row says: its text spoken with its first hint
    // (unless it starts silent), the hand shown, and played, the step after
    // it current.
    void expectStepPlaysFromItsRow(int step);

    // Until the step's open tool can be taken where it will stay.
    void waitForTool(int step);
    // Until the step is announced: its text on its way with its first hint
    // (a next-tool step: its text spoken). False after `seconds`.
    bool waitForAnnouncement(int step, double seconds);

protected:
    static constexpr int kMaxRows = 200;
    ActivityScene* activity_ = nullptr;

private:
    std::map<int, OwnPlay> ownPlays_;
};

// The activity `Scene` running on `level` (unlocked), as the first scene;
// pictures in `assets` (a fixture folder) come before the test assets.
template <class Scene>
class ActivityWorld : public ActivityPlay {
public:
    explicit ActivityWorld(int level, const std::string& assets = "") {
        whichLevel = level;
        isVideo[level] = true;
        if (!assets.empty()) {
            engine::FileUtils::instance().addSearchPath(assets, true);
        }
        runScene(Scene::createScene());
        scene_ = dynamic_cast<Scene*>(scene()->getTopLayer());
        activity_ = scene_;
    }
    Scene* a() const { return scene_; }

private:
    Scene* scene_ = nullptr;
};

}  // namespace testing_support
