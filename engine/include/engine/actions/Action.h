#pragma once
// Actions change a node over time. Each step consumes the time it needs and
// hands back the rest, so sequences stay exact at any frame size.

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds; returns the seconds not used (0 unless it finished).
    virtual double step(double dt) = 0;
    virtual Action* clone() const = 0;
    // The action that undoes this one, or nullptr where there is none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    // The node it was started on (kept after stop).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    virtual std::string getDescription() const { return "Action"; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0.0f;
};

// Runs over its duration, calling update(t) with t from 0 to exactly 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    double step(double dt) override;
    // t in [0, 1]; 1 is delivered exactly once, on the last step.
    virtual void update(float t) = 0;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d);

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Happens at once: its step uses no time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    double step(double dt) override;
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
