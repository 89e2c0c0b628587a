/*
 * Each class changes a node either over a span of time or at a single moment. The tweens note the
 * node's state in startWithTarget and then move it along in update(t), where t = 1 is the end. The
 * instant actions do all their work in execute. Sequence, Spawn, Repeat and RepeatForever drive
 * other actions instead, so they override step and pass real time down to their children. The
 * easing wrappers sit between the two, changing only the t that one inner action receives.
 */
#pragma once
// The action kinds. Moves and jumps are stackable: each step adds the change
// since its previous step to where the node is now, so a drag or a second
// move combines with them.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// With a delta of 100, going from t = 0.3 to t = 0.4 adds 10 to the node's present x. If another
// action shifted the node by 5 in between, those 5 survive, which would not be so if each step
// wrote start plus delta times t.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "MoveBy"; }

protected:
    // Only delta_ is configuration. The three vectors below it belong to one run on one node, so
    // an action object cannot drive two nodes at once; give each node its own clone.
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 interference_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    // This hides MoveBy::init, which has the same parameters and is not virtual. Calling init
    // through a MoveBy pointer would therefore take the position as a delta.
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    // The way back depends on where the node stood at the start, which is unknown when the action
    // is built. Callers must be ready for null.
    Action* reverse() const override { return nullptr; }
    std::string getDescription() const override { return "MoveTo"; }

private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "JumpBy"; }

protected:
    // delta_, height_ and jumps_ describe the jump, while start_ and previous_ change as it runs.
    // JumpTo shares all five, so a change in their meaning affects both classes.
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

// There is no update here, so JumpBy::update does the moving and knows nothing of end_. The
// destination has to become a delta_ in startWithTarget, once the node's position is known: from x
// = 30 to an end of 100, that is 70.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    Action* reverse() const override { return nullptr; }
    std::string getDescription() const override { return "JumpTo"; }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    std::string getDescription() const override { return "ScaleTo"; }

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// ScaleTo::update is inherited and heads for endX_ and endY_, so these can only be worked out when
// the action starts. A factor of 1.5 on a node at scale 2 means an end scale of 3.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "ScaleBy"; }

private:
    // The factors are kept apart from the inherited end values because those depend on the node. A
    // second run from another scale needs the factors again.
    float byX_ = 1, byY_ = 1;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    std::string getDescription() const override { return "RotateTo"; }

private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

// Unlike the moves, this keeps a start angle but no previous step, so it has nothing to stack
// with. Two of them running on one node do not add up.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "RotateBy"; }

private:
    float by_ = 0, start_ = 0;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;
    std::string getDescription() const override { return "SkewTo"; }

private:
    float endX_ = 0, endY_ = 0, startX_ = 0, startY_ = 0;
};

// From the current opacity to a target opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, int opacity);
    bool init(float duration, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    std::string getDescription() const override { return "FadeTo"; }

protected:
    // Plain int lets the difference go negative: a fade from 255 to 0 has a change of -255.
    int to_ = 255;
    int from_ = 255;
};

// Start and update come from FadeTo, so the fade begins at the node's present opacity. A node at
// 128 rises from 128 and is not made transparent first.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Without its own clone, a copied FadeIn would be a plain FadeTo and lose the reverse declared
    // below.
    FadeIn* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "FadeIn"; }
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "FadeOut"; }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    bool init(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    std::string getDescription() const override { return "TintTo"; }

private:
    // The channels are 8-bit but are promoted to int in arithmetic, so a channel falling from 200
    // to 50 gives -150 and does not wrap.
    Color3B to_;
    Color3B from_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override;
    // Waiting is the same in both directions, but a new object is returned so that the two delays
    // keep separate clocks.
    Action* reverse() const override { return clone(); }
    std::string getDescription() const override { return "DelayTime"; }
};

// Toggles visibility `times` times over the duration; restores it at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    std::string getDescription() const override { return "Blink"; }

private:
    int times_ = 1;
    // Once the toggling has begun, the node itself no longer tells whether it was visible before,
    // so the answer must be saved at the start.
    bool originalVisible_ = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    // There is nothing to set up, but makeAutoreleased calls init on whatever it builds and drops
    // the object unless it returns true.
    bool init() { return true; }
    void execute() override;
    Show* clone() const override;
    std::string getDescription() const override { return "Show"; }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void execute() override;
    Hide* clone() const override;
    std::string getDescription() const override { return "Hide"; }
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void execute() override;
    Place* clone() const override;
    std::string getDescription() const override { return "Place"; }

private:
    Vec2 position_;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped);
    void execute() override;
    FlipX* clone() const override;
    std::string getDescription() const override { return "FlipX"; }

private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped);
    void execute() override;
    FlipY* clone() const override;
    std::string getDescription() const override { return "FlipY"; }

private:
    bool flipped_ = false;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void execute() override;
    CallFunc* clone() const override;
    std::string getDescription() const override { return "CallFunc"; }

private:
    // The function object does not retain raw pointers it captures. Whatever they point to must
    // still exist when the action runs, which may be many frames after create.
    std::function<void()> fn_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void execute() override;
    RemoveSelf* clone() const override;
    std::string getDescription() const override { return "RemoveSelf"; }

private:
    bool cleanup_ = true;
};

// Runs its steps one after another; the leftover time of one step goes to
// the next, and instant steps run in the frame the step before them ends.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        // The cast also accepts the Action pointer that reverse() returns, which would not convert
        // by itself. It is unchecked, so the object must really be a FiniteTimeAction. With a
        // single step the braces still pick the initializer_list overload, so this does not call
        // itself.
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& steps);
    void startWithTarget(Node* target) override;
    // Time is shared out here because update sees only a fraction. With steps of 0.3 and 0.5
    // seconds, a first dt of 0.4 ends the first step and puts 0.1 into the second.
    double step(double dt) override;
    // True once the index has moved past the last step, and at once for an empty sequence.
    bool isDone() const override { return index_ >= steps_.size(); }
    void update(float) override {}
    void stop() override;
    Sequence* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "Sequence"; }

private:
    // Autoreleased steps lose their first reference at the end of the frame; the RefPtr is what
    // keeps them alive until their turn.
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::size_t index_ = 0;
    // Tells whether the step at index_ has been given its target yet. Steps must start only when
    // reached: a FadeTo started early would read the opacity from before the earlier steps had
    // run.
    bool stepStarted_ = false;
};

// Runs its actions together; ends when the longest ends.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // There is no single index to test as in Sequence; the answer depends on all the children,
    // since short ones finish while others still run.
    bool isDone() const override;
    void update(float) override {}
    void stop() override;
    Spawn* clone() const override;
    std::string getDescription() const override { return "Spawn"; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // With times_ at 0 this holds before the first run. The count is unsigned, so a negative
    // argument would turn into a huge number of runs.
    bool isDone() const override { return count_ >= times_; }
    void update(float) override {}
    void stop() override;
    Repeat* clone() const override;
    std::string getDescription() const override { return "Repeat"; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    // Once this reaches times_ the action stays done, so a Repeat nested in another needs it back
    // at 0 for each new start.
    unsigned count_ = 0;
};

// Deriving from Action and not from ActionInterval keeps it out of Sequence and Spawn, where a
// step that never ends would block whatever waits for it.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;
    std::string getDescription() const override { return "RepeatForever"; }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
};

// Easing: the inner action sees an eased time.
class ActionEase : public ActionInterval {
public:
    // The inner action must do its work in update(t). Sequence, Spawn and Repeat leave update
    // empty and work in step, so there an eased t has nothing to act on.
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The result may leave the range 0 to 1, as the back curves do, so inner updates must cope
    // with such values.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
};

// Standard overshoot of 1.70158.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBackIn* clone() const override;
    std::string getDescription() const override { return "EaseBackIn"; }
};

// The mirror of the standard back-in curve: that one gives about -0.088 at t = 0.5, this one about
// 1.088, so the target is passed before the motion settles on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBackOut* clone() const override;
    std::string getDescription() const override { return "EaseBackOut"; }
};

}  // namespace engine
