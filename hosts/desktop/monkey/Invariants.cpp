/*
 * Inspects the running world after each event and returns a description of the first rule found
 * broken, or nothing. The stateless checks walk the scenes in play or compare a census with fixed
 * ceilings, while the timed ones remember when a condition was first seen and fail once it has
 * lasted too long in game time. Once per visit of a scene a fuller census is taken and held
 * against the one stored for that scene's baseline visit. One checker must therefore see the whole
 * session, event by event, for its timers and visit counts to mean anything.
 */
#include "monkey/Invariants.h"

#include <cmath>
#include <unordered_set>

#include "app/Globals.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "monkey/Navigator.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"
#include "shell/ExitPopoupView.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::getInstance(); }

// The scenes in play: the running one and, during a fade, both it joins.
std::vector<engine::Node*> rootsInPlay() {
    std::vector<engine::Node*> roots;
    engine::Scene* running = director().getRunningScene();
    if (running == nullptr) {
        return roots;
    }
    roots.push_back(running);
    if (auto* t = dynamic_cast<engine::TransitionScene*>(running)) {
        for (engine::Node* s :
             {static_cast<engine::Node*>(t->getOutScene()), static_cast<engine::Node*>(t->getInScene())}) {
            if (s != nullptr) {
                roots.push_back(s);
            }
        }
    }
    return roots;
}

// Parent before children, depth first. The visitor is passed by reference so that what it gathers
// survives the recursion, and it must not add or remove children while their list is being
// iterated.
template <class Visit>
void walk(engine::Node* n, Visit& visit) {
    visit(n);
    for (engine::Node* child : n->getChildren()) {
        walk(child, visit);
    }
}

// Climbs from the node to its root and puts each step in front, so the text reads from the root
// down, as in "A > B 'name'". A name is preferred; the picture is given only for a node without
// one.
std::string pathOf(const engine::Node* n) {
    std::string path;
    for (; n != nullptr; n = n->getParent()) {
        std::string step = n->getDescription();
        if (!n->getName().empty()) {
            step += " '" + n->getName() + "'";
        } else if (const std::string pic = n->getPictureName(); !pic.empty()) {
            step += " (" + pic + ")";
        }
        path = path.empty() ? step : step + " > " + path;
    }
    return path;
}

// Counts entries, not distinct nodes: two actions on one node outside the tree count as 2. Null
// targets belong to no node and are left out. The pointers are only looked up, not followed.
std::size_t outsideOf(const std::vector<const engine::Node*>& targets,
                      const std::unordered_set<const engine::Node*>& tree) {
    std::size_t n = 0;
    for (const engine::Node* t : targets) {
        if (t != nullptr && tree.count(t) == 0) {
            ++n;
        }
    }
    return n;
}

std::string counts(const Census& c) {
    return "nodes " + std::to_string(c.liveNodes) + " (in play " + std::to_string(c.treeNodes) + ", outside " +
           std::to_string(c.outsideNodes) + "), actions " + std::to_string(c.actions) + " (outside " +
           std::to_string(c.outsideActions) + "), callbacks " + std::to_string(c.callbacks) + " (outside " +
           std::to_string(c.outsideCallbacks) + "), listeners " + std::to_string(c.listeners) + " (outside " +
           std::to_string(c.outsideListeners) + "), textures " + std::to_string(c.textures) + " (" +
           std::to_string(c.textureBytes / 1024) + " KiB)";
}

}  // namespace

InvariantChecker::InvariantChecker(InvariantLimits limits) : limits_(limits) {}

void InvariantChecker::noteMisuse(std::string line) { misuse_.push_back(std::move(line)); }

// The set of nodes is filled only for `outside`, which spares the check after every event an
// insertion per node. Without it the outside counts stay 0 and mean "not taken".
Census InvariantChecker::take(bool outside) {
    Census c;
    std::unordered_set<const engine::Node*> tree;
    std::size_t treeNodes = 0;
    auto count = [&](engine::Node* n) {
        ++treeNodes;
        if (outside) {
            tree.insert(n);
        }
    };
    for (engine::Node* root : rootsInPlay()) {
        walk(root, count);
    }
    c.treeNodes = treeNodes;
    c.liveNodes = engine::Node::getLiveCount();
    const std::vector<const engine::Node*> actions = director().getActionManager().actionTargets();
    const std::vector<const engine::Node*> callbacks = director().getScheduler().callbackTargets();
    const std::vector<const engine::Node*> listeners = director().getEventDispatcher().listenerTargets();
    c.actions = actions.size();
    c.callbacks = callbacks.size();
    c.listeners = listeners.size();
    const engine::TextureCache::Usage usage = engine::TextureCache::instance().getUsage();
    c.textures = usage.textures;
    c.textureBytes = usage.bytes;
    if (outside) {
        // Both counts are unsigned, so a tree larger than the live count gives 0 here and not a
        // huge wrapped number.
        c.outsideNodes = c.liveNodes > tree.size() ? c.liveNodes - tree.size() : 0;
        c.outsideActions = outsideOf(actions, tree);
        c.outsideCallbacks = outsideOf(callbacks, tree);
        c.outsideListeners = outsideOf(listeners, tree);
    }
    return c;
}

// The order decides which failure is told when several hold, and a failure ends the round: the
// checks after it do not run, and a visit not yet sampled stays unsampled.
std::optional<std::string> InvariantChecker::afterEvent(long index, const std::string& scene) {
    // Cleared before any return, so a round that fails early does not pass for one that sampled.
    sampledNow_ = false;
    if (!misuse_.empty()) {
        std::string what = "misuse warning: " + misuse_.front();
        // Only the first warning is quoted; with three noted the text ends in "(and 2 more)". All
        // are dropped once told, so the next round starts empty.
        if (misuse_.size() > 1) {
            what += " (and " + std::to_string(misuse_.size() - 1) + " more)";
        }
        misuse_.clear();
        return what;
    }
    if (auto failure = checkTree()) {
        return failure;
    }
    if (auto failure = checkPending()) {
        return failure;
    }
    if (auto failure = checkGuards()) {
        return failure;
    }
    if (auto failure = checkCeilings(take(false))) {
        return failure;
    }
    return checkVisit(index, scene);
}

std::optional<std::string> InvariantChecker::checkTree() {
    std::optional<std::string> failure;
    auto check = [&](engine::Node* n) {
        // The walk cannot be stopped from here, so after the first failure the remaining nodes are
        // passed over and the first one found is the one reported.
        if (failure) {
            return;
        }
        const engine::Vec2 p = n->getPosition();
        const float values[] = {p.x,           p.y,          n->getScaleX(), n->getScaleY(), n->getRotation(),
                                n->getSkewX(), n->getSkewY()};
        for (float v : values) {
            if (!std::isfinite(v)) {
                failure = "non-finite state (position " + std::to_string(p.x) + ", " + std::to_string(p.y) +
                          ", scale " + std::to_string(n->getScaleX()) + ", " + std::to_string(n->getScaleY()) +
                          ", rotation " + std::to_string(n->getRotation()) + ") of " + pathOf(n);
                return;
            }
        }
    };
    for (engine::Node* root : rootsInPlay()) {
        walk(root, check);
    }
    return failure;
}

std::optional<std::string> InvariantChecker::checkCeilings(const Census& now) const {
    struct Ceiling {
        const char* what;
        std::size_t value;
        std::size_t limit;
    };
    const Ceiling ceilings[] = {
        {"live nodes", now.liveNodes, limits_.liveNodes},          {"running actions", now.actions, limits_.actions},
        {"scheduled callbacks", now.callbacks, limits_.callbacks}, {"listeners", now.listeners, limits_.listeners},
        {"cached textures", now.textures, limits_.textures},
    };
    for (const Ceiling& c : ceilings) {
        // Reaching the ceiling is allowed: with a limit of 1000 listeners, 1000 pass and 1001
        // fail.
        if (c.value > c.limit) {
            return std::string(c.what) + ": " + std::to_string(c.value) + ", over the ceiling of " +
                   std::to_string(c.limit) + "; " + counts(now);
        }
    }
    return std::nullopt;
}

// Times one change by the identity of the running scene. A different running scene restarts the
// clock, so a chain of short fades does not add up. First seen at 12.0 s with a limit of 3.0, a
// change fails at the first event after 15.0 s.
std::optional<std::string> InvariantChecker::checkPending() {
    engine::Director& d = director();
    const bool pending = d.hasPendingScene() || d.isTransitionRunning();
    if (!pending) {
        pendingScene_ = nullptr;
        return std::nullopt;
    }
    if (pendingScene_ != d.getRunningScene()) {
        pendingScene_ = d.getRunningScene();
        pendingSince_ = d.getTotalTime();
        return std::nullopt;
    }
    const double seconds = d.getTotalTime() - pendingSince_;
    if (seconds > limits_.pendingSeconds) {
        return "a scene change has been pending for " + std::to_string(seconds) + " s of game time (towards " +
               sceneInPlayName() + ")";
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkGuards() {
    engine::Director& d = director();
    bool exitPopup = false;
    bool watchVideo = false;
    bool complete = false;
    auto look = [&](engine::Node* n) {
        exitPopup = exitPopup || dynamic_cast<ExitPopoupView*>(n) != nullptr;
        complete = complete || dynamic_cast<CompletePopupClass*>(n) != nullptr;
        // This popup is recognised by its scale, not by a class of its own: a panel may hold one
        // that is scaled to 0, and that counts as not up.
        if (auto* panel = dynamic_cast<setting_penal*>(n); panel != nullptr && panel->watchVideoPopup != nullptr) {
            watchVideo = watchVideo || panel->watchVideoPopup->getScaleX() != 0.0f;
        }
    };
    for (engine::Node* root : rootsInPlay()) {
        walk(root, look);
    }
    // Either popup accounts for isExitShow, but only the complete popup for isLvlComplete.
    const bool stray = (isExitShow && !exitPopup && !watchVideo) || (isLvlComplete && !complete);
    // During a scene change a guard may be set while its popup is not in the tree, so the clock is
    // put back and starts only when the scene has settled.
    if (!stray || d.isTransitionRunning() || d.hasPendingScene()) {
        guardSince_ = -1.0;
        return std::nullopt;
    }
    // A negative time means the clock is not running, since 0.0 can be a real moment. Both guards
    // share it: if one takes over from the other with no good round between, the time runs on.
    if (guardSince_ < 0.0) {
        guardSince_ = d.getTotalTime();
        return std::nullopt;
    }
    const double seconds = d.getTotalTime() - guardSince_;
    if (seconds <= limits_.guardSeconds) {
        return std::nullopt;
    }
    // With both guards stray, isExitShow is the one named.
    return std::string(isExitShow && !exitPopup && !watchVideo ? "isExitShow" : "isLvlComplete") +
           " has been set for " + std::to_string(seconds) +
           " s of game time with no popup up that sets it: " + sceneInPlayName() + " ignores every touch";
}

std::optional<std::string> InvariantChecker::checkVisit(long index, const std::string& scene) {
    // A visit begins when the name differs from the last round's, so a scene replaced by one of
    // the same name counts as the same visit.
    if (scene != visitScene_) {
        visitScene_ = scene;
        visitSampled_ = false;
    }
    // A visit is sampled once the scene before it is gone: no fade, nothing pending.
    if (visitSampled_ || director().isTransitionRunning() || director().hasPendingScene()) {
        return std::nullopt;
    }
    // Marked before the census, so each visit is counted and logged once however many events it
    // lasts.
    visitSampled_ = true;
    sampledNow_ = true;
    const Census now = take(true);
    const int visit = ++visits_[scene];
    if (log_ != nullptr) {
        std::fprintf(log_, "%ld %.3f %s visit %d: %s\n", index, director().getTotalTime(), scene.c_str(), visit,
                     counts(now).c_str());
    }
    // Each visit up to the baseline overwrites the one before. With baselineVisit 2, visit 1 is
    // stored, visit 2 replaces it, and visit 3 is the first to be compared.
    if (visit <= limits_.baselineVisit) {
        baseline_[scene] = now;
        return std::nullopt;
    }
    const Census& was = baseline_[scene];
    struct Growth {
        const char* what;
        std::size_t now;
        std::size_t first;
        std::size_t slack;
    };
    // The most telling first: a leaked listener also leaks its node.
    const Growth growths[] = {
        {"listeners of nodes outside the scene", now.outsideListeners, was.outsideListeners, limits_.outsideSlack},
        {"callbacks of nodes outside the scene", now.outsideCallbacks, was.outsideCallbacks, limits_.outsideSlack},
        {"actions of nodes outside the scene", now.outsideActions, was.outsideActions, limits_.outsideSlack},
        {"cached textures", now.textures, was.textures, limits_.textureSlack},
        {"nodes outside the scene", now.outsideNodes, was.outsideNodes, limits_.outsideSlack},
        // What is in play differs a little with the globals a visit starts from
        // (a page, a shape chosen before) and with how far into it the sample is.
        {"listeners in play", now.listeners - now.outsideListeners, was.listeners - was.outsideListeners,
         limits_.outsideSlack + (was.listeners - was.outsideListeners) / 4},
        {"nodes in play", now.treeNodes, was.treeNodes, limits_.outsideSlack + was.treeNodes / 4},
    };
    for (const Growth& g : growths) {
        // The slack is added to the old count and nothing is subtracted, so a count that shrank
        // cannot wrap round and look like growth.
        if (g.now > g.first + g.slack) {
            return std::string(g.what) + " grew from " + std::to_string(g.first) + " at visit " +
                   std::to_string(limits_.baselineVisit) + " to " + std::to_string(g.now) + " at visit " +
                   std::to_string(visit) + " of " + scene + "; " + counts(now);
        }
    }
    return std::nullopt;
}

}  // namespace host
