/*
 * Plays an activity scene by touch and time and reads back what it shows, sounds and sends to the
 * host. The moves put a frame after each touch event, so the scene sees every position. On top of
 * them, the later part takes from the scene's step table where a step's tool is and where the
 * finger must end, plays the gesture and waits for currentStep to change. A tool has to be open
 * and at rest before its row is played; playStep sees to that for steps without a play of their
 * own.
 */
#include "support/ActivityWorld.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "shell/CompletePopupClass.h"

using engine::Vec2;

namespace testing_support {

// --- Readers -----------------------------------------------------------------

bool ActivityReads::handShown(const ActivityScene* a) {
    // A hidden hand is not removed but parked far to the right, so its x tells whether it is
    // shown. A scene without a hint layer counts as showing none.
    return a->hintLayer != nullptr && a->hintLayer->hand()->getPositionX() < kParkedBeyond;
}

// Needs a hint layer; handShown is the reader that copes without one. A parked hand gives its
// parking place.
Vec2 ActivityReads::handAt(const ActivityScene* a) { return a->hintLayer->hand()->getPosition(); }

// Looks at direct children only; the points are in the particle layer's own space.
std::vector<Vec2> ActivityReads::bursts(const ActivityScene* a) {
    std::vector<Vec2> out;
    for (engine::Node* child : a->particleLayer->getChildren()) {
        if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
            out.push_back(child->getPosition());
        }
    }
    return out;
}

// The first one among the direct children, or null when none is open.
CompletePopupClass* ActivityReads::popupOf(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        if (auto* popup = dynamic_cast<CompletePopupClass*>(child)) {
            return popup;
        }
    }
    return nullptr;
}

std::size_t ActivityPlay::effects(const std::string& file) const {
    std::size_t n = 0;
    for (const std::string& f : audio().effectFiles()) {
        n += f == file ? 1 : 0;
    }
    return n;
}

// rfind with start 0 can match only at the front, so "put" counts "put.mp3" but not "output.mp3".
std::size_t ActivityPlay::effectsStartingWith(const std::string& prefix) const {
    std::size_t n = 0;
    for (const std::string& f : audio().effectFiles()) {
        n += f.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

// Asks what is sounding now, whereas effects() counts everything that was ever started.
bool ActivityPlay::effectAlive(const std::string& file) const {
    for (const auto& [id, effect] : audio().activeEffects()) {
        if (effect.file == file) {
            return true;
        }
    }
    return false;
}

std::size_t ActivityPlay::hostCount(const std::string& method) const {
    std::size_t n = 0;
    for (const std::string& m : hostMethods()) {
        n += m == method ? 1 : 0;
    }
    return n;
}

// --- Moves ---------------------------------------------------------------------

void ActivityPlay::dragHeld(Vec2 from, Vec2 to, int moves, int id) {
    // Leaves the finger down, so the caller has to lift it with the same id.
    touchDown(from, id);
    step();
    for (int i = 1; i <= moves; ++i) {
        // Even parts of the way, the last one exactly at `to`: 4 moves from x = 0 to 100 give 25,
        // 50, 75 and 100. With 0 moves the loop does not run and nothing is divided.
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), id);
        step();
    }
}

void ActivityPlay::dragTo(Vec2 from, Vec2 to, int moves) {
    dragHeld(from, to, moves);
    touchUp(to);
    step();
}

// The finger must be down already. It swings between 0 and 1 point to the right, so each event
// after the first is a real movement. Returns the moves made; cap ends the loop if `more` never
// turns false.
int ActivityPlay::rub(Vec2 finger, const std::function<bool()>& more, int cap) {
    int n = 0;
    while (n < cap && more()) {
        touchMove(finger + Vec2{static_cast<float>(n % 2), 0});
        step();
        ++n;
    }
    return n;
}

int ActivityPlay::rubMoves(Vec2 finger, int moves) {
    int left = moves;
    // The counter allows exactly `moves` calls, and the cap is the same number, so the result
    // equals `moves` unless that is negative, which gives 0.
    return rub(
        finger, [&left] { return left-- > 0; }, moves);
}

// Reaches `to` in a single jump, without the points in between that dragHeld makes; anything that
// must be passed on the way is skipped.
void ActivityPlay::grab(Vec2 from, Vec2 to, int id) {
    touchDown(from, id);
    step();
    touchMove(to, id);
    step();
}

void ActivityPlay::release(Vec2 p, int id) {
    touchUp(p, id);
    step();
}

void ActivityPlay::place(Vec2 from, Vec2 to) {
    grab(from, to);
    release(to);
}

bool ActivityPlay::advanceUntil(const std::function<bool()>& done, double seconds) {
    const double end = time() + seconds;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // that comes true in the last frame still counts.
    while (!done()) {
        if (time() >= end) {
            return false;
        }
        step();
    }
    return true;
}

// --- From the step table -----------------------------------------------------------

const StepRow& ActivityPlay::row(int step) const {
    const StepRow* found = activity_->stepRow(step);
    // A missing row fails the test but does not stop it: callers get an empty row that is static,
    // so the reference stays valid.
    if (found == nullptr) {
        ADD_FAILURE() << "step " << step << " has no row";
        static const StepRow none;
        return none;
    }
    return *found;
}

const StepTool* ActivityPlay::openTool(int step) const { return activity_->openToolOf(step); }

Vec2 ActivityPlay::toolPoint(int step) const {
    const StepTool* tool = openTool(step);
    if (tool == nullptr) {
        ADD_FAILURE() << "step " << step << " has no open tool";
        return {};
    }
    // The node that takes the touch wins over the tool's picture, and its place is converted into
    // the scene's space, where touches are given.
    return stage::positionIn(tool->hitNode != nullptr ? tool->hitNode : tool->node, activity_);
}

Vec2 ActivityPlay::fingerOnTarget(int step) const {
    const StepTool* tool = openTool(step);
    if (tool == nullptr) {
        ADD_FAILURE() << "step " << step << " has no open tool";
        return {};
    }
    // A rub aims at the node to be rubbed; other gestures aim at a target that is still open for
    // this tool.
    const Vec2 goal = row(step).gesture == StepRow::Gesture::Rub
                          ? stage::positionIn(row(step).rubOver, activity_)
                          : activity_->targetPoint(activity_->openTargetOf(step, *tool));
    // The finger sits off what is tested by that node's own offset.
    Vec2 offset = tool->dragOffset;
    // The scene may test a probe point, a follower or the tool itself, in that order here. A drop
    // node that is not among the followers leaves the tool's own drag offset in force.
    if (tool->useProbe) {
        offset = tool->probeOffset;
    } else if (tool->dropNode != nullptr && tool->dropNode != tool->node) {
        for (const DragFollower& f : tool->followers) {
            if (f.node == tool->dropNode) {
                offset = f.offset;
            }
        }
    }
    // The tested point is the finger plus the offset, so the finger is the goal minus it: goal
    // (500, 300) with offset (20, -10) puts the finger at (480, 310).
    return goal - offset;
}

void ActivityPlay::playRow(int step, int moves) {
    const StepRow& r = row(step);
    const Vec2 from = toolPoint(step);
    switch (r.gesture) {
        case StepRow::Gesture::Tap: tap(from); return;
        case StepRow::Gesture::Rub: {
            const Vec2 over = fingerOnTarget(step);
            dragHeld(from, over, moves);
            // Ends early once the scene has let go of the tool, which means the rub has been
            // accepted. The finger shifts by 0 to 4 points so that each event moves it.
            for (int i = 0; i < r.rubMoves && activity_->isDragging; ++i) {
                touchMove(over + Vec2{static_cast<float>(i % 5), 0});
                // The parameter named step hides the member function, so the call has to name the
                // base class.
                World::step();
            }
            // Lifts the finger even if the scene has dropped the tool by itself, so that no touch
            // stays down for the next gesture.
            release(over);
            return;
        }
        case StepRow::Gesture::Drag: dragTo(from, fingerOnTarget(step), moves); return;
        // Such a row holds no path to follow; the test registers a play in ownPlays_, and playStep
        // uses that first.
        case StepRow::Gesture::Own: ADD_FAILURE() << "step " << step << " plays its own gesture"; return;
    }
}

double ActivityPlay::playRowUntilItTakes(int step) {
    const Vec2 from = toolPoint(step);
    if (row(step).gesture == StepRow::Gesture::Tap) {
        tap(from);
        return time();
    }
    const Vec2 to = fingerOnTarget(step);
    touchDown(from);
    World::step();
    constexpr int kMoves = 30;
    // Stops at the first frame in which the scene no longer drags, which is when the step took the
    // tool, possibly before the target is reached.
    for (int i = 1; i <= kMoves && activity_->isDragging; ++i) {
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(kMoves)));
        World::step();
    }
    // Read before the release, because that runs one more frame.
    const double at = time();
    release(to);
    return at;
}

bool ActivityPlay::playStep(int step, double seconds) {
    // A registered play replaces the row entirely, including the waiting for the tool.
    if (auto own = ownPlays_.find(step); own != ownPlays_.end()) {
        own->second();
    } else {
        const int placements = row(step).placements;
        // Begins at the placements already made: with 3 needed and 1 done, two more are played.
        // The check of currentStep ends the loop if the step moves on sooner.
        for (int n = activity_->placementsOf(step); n < placements && activity_->currentStep == step; ++n) {
            waitForTool(step);
            playRow(step);
        }
    }
    // False means that the step did not change in time; reporting that is up to the caller.
    return advanceUntil([this, step] { return activity_->currentStep != step; }, seconds);
}

bool ActivityPlay::waitForAnnouncement(int step, double seconds) {
    // Tool entry and hint drivers speak a step once and say so; the
    // next-tool driver speaks on every call: its text comes next.
    const std::size_t said = spoken().size();
    const std::string& text = activity_->instructionTexts[static_cast<std::size_t>(step)];
    return advanceUntil(
        [this, step, said, &text] {
            if (activity_->isHintSpoken[static_cast<std::size_t>(step)]) {
                return true;
            }
            // The number of texts must have grown and the newest must be this step's; the text
            // alone could be an older call of the same words.
            return activity_->options().driver == ActivityOptions::Driver::NextTool && spoken().size() > said &&
                   spoken().back() == text;
        },
        seconds);
}

void ActivityPlay::waitForTool(int step) {
    // Its first hint says the step has begun (a step without one waits a
    // little); then the gate, the last success and whatever carries the tool
    // in must let go.
    waitForAnnouncement(step, 10.0);
    advanceUntil(
        [this, step] {
            // An open tool is not enough: while the last success is still latched or the
            // background is moving, a touch could come too early or miss its place.
            return openTool(step) != nullptr && !activity_->isSucceededStepLatched() &&
                   activity_->backgroundSprite->getNumberOfRunningActions() == 0;
        },
        10.0);
    // Still, and not about to move (a slide that waits first).
    Vec2 last = toolPoint(step);
    advanceUntil(
        [this, step, &last] {
            // Measured in the scene's space, so a tool carried by a moving parent counts as moving
            // though it runs no action itself.
            const Vec2 now = toolPoint(step);
            const bool still = now == last;
            last = now;
            const StepTool* tool = openTool(step);
            // A delay before a slide is itself a running action, so a count of 0 also rules out a
            // tool that merely waits to move.
            return still && tool != nullptr && tool->node->getNumberOfRunningActions() == 0;
        },
        3.0);
}

bool ActivityReads::rowHintShown(const ActivityScene* a, const StepRow& row) {
    const Hint* hint = a->hintLayer;
    if (hint == nullptr) {
        return false;
    }
    auto onScreen = [](const engine::Node* n) { return n->getPositionX() < kParkedBeyond; };
    // A row may work out its hint from the present state; that one goes before the fixed hint.
    const StepHint h = row.hintNow ? row.hintNow() : row.hint;
    switch (h.kind) {
        case StepHint::Kind::OneWay:
        case StepHint::Kind::Press: return onScreen(hint->hand());
        case StepHint::Kind::Round: return onScreen(hint->ring());
        case StepHint::Kind::None: break;
    }
    // A row without hand or ring can still hint by arrows alone, and the first arrow then speaks
    // for all of them.
    return !h.arrows.empty() && onScreen(hint->arrow(h.arrows.front().index));
}

void ActivityPlay::expectStepPlaysFromItsRow(int step) {
    ASSERT_EQ(activity_->currentStep, step);
    const StepRow& r = row(step);
    // A step need not announce itself; then the only demand is that its row does not promise a
    // hint at the start.
    if (waitForAnnouncement(step, 10.0)) {
        advance(0.6);
        // A scene that speaks its texts itself is checked by its own tests.
        if (activity_->options().voiceOn != ActivityOptions::VoiceOn::Own) {
            ASSERT_FALSE(spoken().empty());
            EXPECT_EQ(spoken().back(), activity_->instructionTexts[static_cast<std::size_t>(step)]);
        }
        if (r.hint.kind != StepHint::Kind::None || !r.hint.arrows.empty() || r.hintNow) {
            // Waits up to 1.5 s instead of looking once, since the hint need not be on the screen
            // in this very frame.
            EXPECT_TRUE(advanceUntil([this, &r] { return rowHintShown(activity_, r); }, 1.5)) << "the row's hint";
        }
    } else {
        EXPECT_FALSE(r.hintAtStart) << "a step that starts with its hint";
    }
    EXPECT_TRUE(playStep(step));
    // The row may name its successor; without one the steps count on, so 4 leads to 5.
    EXPECT_EQ(activity_->currentStep, r.next.value_or(step + 1));
}

bool ActivityPlay::isAhead(int step) const {
    // Along the rows' order (a row's `next`), not by number.
    int at = activity_->currentStep;
    // Rows may lead back in a circle, so the walk is limited to kMaxRows hops. If step 2 names 5
    // as next, 5 is ahead at the first hop, while 3 is ahead only if a later row leads back to it.
    for (int hops = 0; hops < kMaxRows; ++hops) {
        const StepRow* r = activity_->stepRow(at);
        at = r != nullptr && r->next ? *r->next : at + 1;
        if (at == step) {
            return true;
        }
    }
    return false;
}

void ActivityPlay::playTo(int step) {
    // Asked again after each step, since the rows decide the way. If the wanted step cannot be
    // reached, this returns without a failure, so callers should check currentStep themselves.
    while (activity_->currentStep != step && isAhead(step)) {
        const int now = activity_->currentStep;
        if (!playStep(now)) {
            ADD_FAILURE() << "step " << now << " did not move on";
            return;
        }
    }
}

}  // namespace testing_support
