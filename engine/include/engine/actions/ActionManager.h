#pragma once
// Runs the actions of every node, in the order they were started.
//
// An action started during a frame counts as running at once and first
// advances on the next frame; it is removed in the frame it ends.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Drops everything kept for a node that is going away.
    void forgetTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void beginFrame(std::uint64_t frame) { currentFrame_ = frame; }
    void update(float dt, std::uint64_t frame);
    void clear();
    std::size_t totalActions() const;
    // The target of every running action, once for each (leak checks).
    std::vector<const Node*> actionTargets() const;

private:
    struct Entry {
        RefPtr<Action> action;
        std::uint64_t startedInFrame = 0;
        bool dead = false;
    };
    struct TargetActions {
        std::vector<Entry> entries;
        bool paused = false;
    };

    void compact(Node* target);

    std::unordered_map<const Node*, TargetActions> targets_;
    std::vector<Node*> order_;
    std::unordered_set<const Node*> listed_;  // what order_ holds
    std::vector<Node*> forgotten_;            // targets in the order they first got an action
    std::uint64_t currentFrame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
