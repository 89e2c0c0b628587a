#pragma once
// Percentage actions for progress timers; on any other node they do nothing.

#include <string>

#include "engine/actions/Action.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    // Lands exactly on the end percentage at t = 1.
    void update(float t) override;
    ProgressFromTo* clone() const override;
    Action* reverse() const override;
    std::string getDescription() const override { return "ProgressFromTo"; }

protected:
    float from_ = 0.0f;
    float to_ = 100.0f;
};

// From the timer's percentage when it starts.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);
    bool init(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
    Action* reverse() const override { return nullptr; }
    std::string getDescription() const override { return "ProgressTo"; }
};

}  // namespace engine
