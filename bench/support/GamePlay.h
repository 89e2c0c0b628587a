#pragma once
// The game started in this process as the headless runner starts it
// (in-memory preferences, recording sound, the desktop host activity, a
// headless view), with a tour played up to a marker line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "activity/HostActivity.h"

namespace bench {

class GamePlay {
public:
    GamePlay();
    ~GamePlay();
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    // A fresh game on `assets`, then the tour `tourFile` (under tests/tours/)
    // up to and including its line "dump `marker`". False, with the reason in
    // error(), when the tour is missing, has no such line or fails before it.
    bool start(const std::string& assets, const std::string& tourFile, const std::string& marker);
    const std::string& error() const { return error_; }
    // Wall seconds and frames the tour took up to the marker (scenes built,
    // input handled, nothing drawn but what the tour's lines ask for).
    double playSeconds() const { return playSeconds_; }
    std::uint64_t playFrames() const { return playFrames_; }

    // One frame of 1/60 s, as the runner plays it (no drawing headless).
    void frame();
    // The running scene drawn to the screen, waited for with glFinish.
    void draw();

private:
    double playSeconds_ = 0.0;
    std::uint64_t playFrames_ = 0;
    std::string out_;
    std::string error_;
    std::unique_ptr<host::HostActivity> activity_;
};

// The picture names (as the game asks for them) that the tour asks for up to
// its marker and that `assets` lacks.
std::vector<std::string> missingPictures(const std::string& assets, const std::string& tourFile,
                                         const std::string& marker);

}  // namespace bench
