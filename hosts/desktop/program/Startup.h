#pragma once
// The start-up the Android glue would do, in its order: preferences, the
// activity's own preferences, files, sound, the host stand-in, the game's
// start hook, the surface, the launch.

#include <functional>
#include <string>
#include <vector>

#include "activity/HostActivity.h"

namespace engine {
class RenderView;
}

namespace host {

struct StartupPlan {
    bool memoryPreferences = false;  // else a file in the writable folder
    std::string assets;
    std::string writable;   // the writable folder
    std::string hostPrefs;  // optional JSON file, written before the game starts
    std::string probeUrl;   // optional: the cross-promotion probe's address
    HostSettings host;
    // Makes the view the game draws into; may return nullptr.
    std::function<engine::RenderView*(const std::string& title)> makeView;
    bool viewRequired = false;
    // The activity's methods and shared preferences in the JVM stand-in.
    bool javaHost = false;
};

// False, with the reason in `error`, when a step the host controls failed.
bool startGame(const StartupPlan& plan, HostActivity& activity, std::string* error);

// The JNI misuses the Java VM reported since the last call; empty without --java-host.
std::vector<std::string> javaHostComplaints();

}  // namespace host
