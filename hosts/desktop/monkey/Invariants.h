#pragma once
// What must hold after every monkey event, whatever the input was:
//   - no node in play with a non-finite position, scale, rotation or skew;
//   - running actions, scheduled callbacks, listeners, live nodes and cached
//     textures under fixed ceilings;
//   - at each visit of a scene, once the scene before it is released, what
//     lies outside the scene tree (nodes, and actions, callbacks and
//     listeners of nodes not in play) and the cached textures no more than
//     at the scene's second visit, give or take a small slack, and the nodes
//     and listeners in play within a quarter of it;
//   - no scene change pending or fading for more than a few seconds of game time;
//   - no popup guard (`isExitShow`, `isLvlComplete`) left set for more than
//     a few seconds with no popup up that sets it: the scene would ignore
//     every touch;
//   - no misuse warning (a broken engine contract is a fault of the caller).

#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What the engine holds now. The outside counts are only taken at a visit's start.
struct Census {
    std::size_t liveNodes = 0;
    std::size_t treeNodes = 0;
    std::size_t actions = 0;
    std::size_t callbacks = 0;  // timers and per-frame updates
    std::size_t listeners = 0;
    std::size_t textures = 0;
    std::size_t textureBytes = 0;
    std::size_t outsideNodes = 0;
    std::size_t outsideActions = 0;
    std::size_t outsideCallbacks = 0;
    std::size_t outsideListeners = 0;
};

struct InvariantLimits {
    std::size_t liveNodes = 20000;
    std::size_t actions = 10000;
    std::size_t callbacks = 2000;
    std::size_t listeners = 1000;
    std::size_t textures = 2000;
    // Over the baseline visit, at the start of a later one.
    std::size_t outsideSlack = 16;
    std::size_t textureSlack = 32;
    double pendingSeconds = 3.0;
    double guardSeconds = 3.0;
    // The visit whose census the later ones are held to: the first visit
    // loads what a scene loads once (pictures, singletons).
    int baselineVisit = 2;
};

class InvariantChecker {
public:
    explicit InvariantChecker(InvariantLimits limits = {});

    // After every event (its index): `scene` is the layer class in play. The failure, if any.
    std::optional<std::string> afterEvent(long index, const std::string& scene);
    // A misuse warning the log saw; the next check fails on it.
    void noteMisuse(std::string line);

    // The census of the running world; with `outside`, also what lies outside the tree.
    static Census take(bool outside);

    // The last check took the census of a visit's start.
    bool visitSampledNow() const { return sampledNow_; }

    // One line per visit start to `log` (may be null).
    void setLog(std::FILE* log) { log_ = log; }

private:
    std::optional<std::string> checkTree();
    std::optional<std::string> checkCeilings(const Census& now) const;
    std::optional<std::string> checkPending();
    std::optional<std::string> checkGuards();
    std::optional<std::string> checkVisit(long index, const std::string& scene);

    InvariantLimits limits_;
    std::vector<std::string> misuse_;
    std::string visitScene_;
    bool visitSampled_ = true;
    bool sampledNow_ = false;
    std::map<std::string, Census> baseline_;
    std::map<std::string, int> visits_;
    const void* pendingScene_ = nullptr;  // the fade being timed, identity only
    double pendingSince_ = 0.0;
    double guardSince_ = -1.0;  // game time the guard was first seen without its popup
    std::FILE* log_ = nullptr;
};

}  // namespace host
