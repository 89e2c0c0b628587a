#pragma once
// The application the host runs: surface settings, the launch, background
// and foreground, and the calls the screens make on the host activity.

#include <memory>
#include <string>
#include <utility>

#include "engine/platform/Application.h"

namespace engine {
class Node;
}

class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Host activity calls on `AndroidJniPackage`; a method the host lacks is skipped.
    static void ShowInterstitial();
    static void ShowRewardVideo();
    static void sendLevelCompleteStatus(const std::string& event);
    // Writes "CLASSNAME" and flushes before telling the host.
    static void sendScreenName(const std::string& name);

    // Squeezes the layer vertically for the banner, pivoting on the edge
    // away from it. A null layer is ignored.
    static void GetBannerHeight(engine::Node* layer);
};

// The application the start hook keeps (nullptr before the first start).
GameApplication* startedGameApplication();

// Stores `next` in `slot`, then destroys what the slot held: while the old
// object is torn down the new one is already in place.
template <class T>
void replaceOwned(std::unique_ptr<T>& slot, std::unique_ptr<T> next) {
    std::unique_ptr<T> previous = std::exchange(slot, std::move(next));
    previous.reset();
}
