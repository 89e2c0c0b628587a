#pragma once
// The world every game test starts from: a fresh engine world, the game's
// globals at their load values, and the host activity stand-in installed for
// the package "com/test/Dovetide" (rewards 1 s after a video, permission given).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/World.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace host {
class HostActivity;
}

namespace testing_support {

class GameWorld : public World {
public:
    // (method name, string argument or empty)
    using HostCall = std::pair<std::string, std::string>;

    static constexpr const char* kPackage = "com/test/Dovetide";
    static constexpr const char* kActivityClass = "com/test/Dovetide/AppActivity";
    static constexpr const char* kSpeechClass = "com/tovanry/Dovetide/AppActivity";

    GameWorld();
    ~GameWorld();

    // Every host call in the order received, on either class path.
    std::vector<HostCall> hostCalls() const;
    void clearHostCalls();
    // The names of the calls only.
    std::vector<std::string> hostMethods() const;
    // What `isPermissionGiven` answers from now on.
    void setPermission(bool given);
    // The texts handed to PlayTextToSpeech, in order.
    std::vector<std::string> spoken() const;
    // The stand-in itself, for call times, rewards and what it shows.
    host::HostActivity& host() const { return *host_; }

    // Runs `scene` as the first scene and steps one frame.
    void runScene(engine::Scene* scene);

    // The layer of the running scene, or of the scene a running fade leads to.
    static engine::Node* destination();
    // Its description, or "(none)".
    static std::string destinationName();

private:
    std::unique_ptr<host::HostActivity> host_;
};

}  // namespace testing_support
