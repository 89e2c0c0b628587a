/*
 * Steps the actions of many nodes once a frame and lets actions be added, removed or paused at any
 * moment, even from inside a running action. Entries live in a map by target; a list beside it
 * keeps the order the targets are stepped in, and a set guards that list against duplicates. While
 * an update runs, a removal only marks entries dead and stops their actions, and a destroyed
 * target is noted for later. The sweep at the end of the update drops both kinds; outside an
 * update the removal compacts at once.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { clear(); }

// The paused argument counts only for a target without an entry or for a new node at a forgotten
// address. Otherwise the target keeps the state it has.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) {
        it->second.paused = paused;
        // A target whose actions were all removed earlier in this frame is still listed.
        if (listed_.insert(target).second) {
            order_.push_back(target);
        }
    } else if (auto gone = std::find(forgotten_.begin(), forgotten_.end(), target); gone != forgotten_.end()) {
        // A new node at the address of one destroyed in this frame.
        forgotten_.erase(gone);
        it->second.paused = paused;
    }
    it->second.entries.push_back({RefPtr<Action>(action), currentFrame_, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    // Looked up by the original target, which stays set after a stop, while the current target is
    // null by then.
    Node* target = action->getOriginalTarget();
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    for (auto& e : it->second.entries) {
        if (e.action.get() == action && !e.dead) {
            e.dead = true;
            action->stop();
            break;
        }
    }
    compact(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    for (auto& e : it->second.entries) {
        if (!e.dead) {
            e.dead = true;
            e.action->stop();
        }
    }
    compact(target);
}

// Takes out the first match in the order of adding; further actions with the same tag go on.
void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    for (auto& e : it->second.entries) {
        if (!e.dead && e.action->getTag() == tag) {
            e.dead = true;
            e.action->stop();
            break;
        }
    }
    compact(target);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    for (auto& e : it->second.entries) {
        if (!e.dead && e.action->getTag() == tag) {
            e.dead = true;
            e.action->stop();
        }
    }
    compact(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return nullptr;
    }
    for (const auto& e : it->second.entries) {
        if (!e.dead && e.action->getTag() == tag) {
            return e.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(it->second.entries.begin(), it->second.entries.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    // Outside an update the call above has already erased an unpaused target. What is still found
    // here is a paused one, or any target while an update runs.
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    if (updating_) {
        it->second.paused = true;  // erased after the loop, once its entries are dead
        for (auto& e : it->second.entries) {
            e.dead = true;
        }
        forgotten_.push_back(target);
        return;
    }
    targets_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
    listed_.erase(target);
}

// A target without actions gets an entry too, so that the pause also holds for actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted && listed_.insert(target).second) {
        order_.push_back(target);
    }
    it->second.paused = true;
}

// An entry with no actions may be left behind; the sweep after the next update drops it.
void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        it->second.paused = false;
    }
}

void ActionManager::update(float dt, std::uint64_t frame) {
    currentFrame_ = frame;
    updating_ = true;
    // Index loops: actions may start actions on other nodes.
    for (std::size_t ti = 0; ti < order_.size(); ++ti) {
        Node* target = order_[ti];
        auto it = targets_.find(target);
        // Tested before the reference below is taken, because the list may still hold the address
        // of a node whose entry is gone.
        if (it == targets_.end() || it->second.paused) {
            continue;
        }
        // Keeps the node alive when one of its own actions gives up the last other reference to
        // it.
        RefPtr<Node> keepTarget(target);
        for (std::size_t ai = 0;; ++ai) {
            // Looked up anew for each action, since a step may pause the target or clear the
            // manager.
            auto found = targets_.find(target);
            if (found == targets_.end() || found->second.paused || ai >= found->second.entries.size()) {
                break;
            }
            Entry& e = found->second.entries[ai];
            // An action added during this update carries the current frame number and is first
            // stepped in the next one. This needs a frame number that grows from call to call.
            if (e.dead || e.startedInFrame >= frame) {
                continue;
            }
            // The step may add actions and make the entry reference stale, so from here on only
            // this held pointer is used.
            RefPtr<Action> action = e.action;
            action->step(dt);
            if (action->isDone()) {
                // The entry may have moved; look it up again.
                auto again = targets_.find(target);
                if (again != targets_.end()) {
                    for (auto& other : again->second.entries) {
                        // An action that removed itself in its step is already dead and is not
                        // stopped twice.
                        if (other.action == action && !other.dead) {
                            other.dead = true;
                            action->stop();
                            break;
                        }
                    }
                }
            }
        }
    }
    updating_ = false;
    // Erased before the sweep, because compact keeps paused entries and forgetTarget has paused
    // these.
    for (Node* gone : forgotten_) {
        targets_.erase(gone);
    }
    forgotten_.clear();
    for (std::size_t ti = 0; ti < order_.size(); ++ti) {
        compact(order_[ti]);
    }
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](Node* t) {
                                    if (targets_.find(t) != targets_.end())
                                        return false;
                                    listed_.erase(t);
                                    return true;
                                }),
                 order_.end());
}

void ActionManager::compact(Node* target) {
    if (updating_) {
        return;
    }
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    auto& entries = it->second.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.dead; }), entries.end());
    // A paused target keeps its empty entry, which is what remembers the pause. An erased one
    // stays in the order list until the next update ends.
    if (entries.empty() && !it->second.paused) {
        targets_.erase(it);
    }
}

void ActionManager::clear() {
    // The map is emptied before any stop runs, so a stop that calls back into the manager cannot
    // change the entries being walked.
    auto targets = std::move(targets_);
    targets_.clear();
    order_.clear();
    listed_.clear();
    for (auto& [target, list] : targets) {
        for (auto& e : list.entries) {
            if (!e.dead) {
                e.action->stop();
            }
        }
    }
}

// A node is listed once for each live action it has, so it may appear several times.
std::vector<const Node*> ActionManager::actionTargets() const {
    std::vector<const Node*> out;
    for (const auto& [target, list] : targets_) {
        for (const Entry& e : list.entries) {
            if (!e.dead) {
                out.push_back(target);
            }
        }
    }
    return out;
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (const auto& [target, list] : targets_) {
        n += static_cast<std::size_t>(
            std::count_if(list.entries.begin(), list.entries.end(), [](const Entry& e) { return !e.dead; }));
    }
    return n;
}

}  // namespace engine
