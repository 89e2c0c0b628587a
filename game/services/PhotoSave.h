#pragma once
// The capture a picture scene runs when the settings panel's Save is
// tapped: the screen area under a reference node, with only the picture's
// nodes drawn on opaque white, saved as "DovetideGame.png" in the writable
// folder; a second later the host is asked for the permission and, when it
// is given, handed the file for the gallery (or the share sheet).
//
// A scene keeps one PhotoSave as a member: the poll and the gallery call
// run on the scene's scheduler and end with it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class PhotoSave {
public:
    enum class PollMode {
        StopAfterFirstAnswer,  // a refusal ends the save
        RepeatUntilGiven,      // asked every second until given
    };
    enum class PollStart {
        AfterSave,  // the save callback starts it
        AtCapture,  // the capture starts it; the callback only records the path
    };
    enum class Ending {
        Gallery,     // "/" + path to SaveImageToGallery, 0.3 s after the answer
        ShareSheet,  // Open_Share_Sheet at once
    };
    struct Options {
        // An explicit RGBA target with a depth and stencil buffer.
        bool depthStencil = false;
        // Hidden while the picture is drawn, shown again afterwards (all of
        // them, or only `shownAfterCapture` when that is set).
        std::vector<engine::Node*> hiddenDuringCapture;
        std::optional<std::vector<engine::Node*>> shownAfterCapture;
        PollMode pollMode = PollMode::StopAfterFirstAnswer;
        PollStart pollStart = PollStart::AfterSave;
        Ending ending = Ending::Gallery;
    };

    static constexpr const char* kFileName = "DovetideGame.png";
    static constexpr const char* kPollKey = "isPermissionAccepted";
    static constexpr const char* kGalleryKey = "Save_Img";

    PhotoSave();
    ~PhotoSave();
    PhotoSave(const PhotoSave&) = delete;
    PhotoSave& operator=(const PhotoSave&) = delete;

    // `scene` is the picture scene's layer (its scale goes back to 1 and it
    // runs the poll); `pictureNodes` are drawn in the given order. False when
    // no picture could be made (no reference, an empty box, no target).
    bool capture(engine::Node* scene, engine::Node* reference, const std::vector<engine::Node*>& pictureNodes,
                 const Options& options);
    bool capture(engine::Node* scene, engine::Node* reference, const std::vector<engine::Node*>& pictureNodes);

    // The permission poll, run by the scheduler every second.
    void isPermissionAccepted();

    // The full path of the last saved file; empty until the first save.
    const std::string& savedImagePath() const { return savedImagePath_; }
    bool isPollRunning() const;

private:
    void onSaved(bool written);
    void startPoll();
    void finish();

    engine::Node* scene_ = nullptr;
    Options options_;
    std::string savedImagePath_;
    // Captured, not yet written.
    bool filePending_ = false;
    // Lets a save callback that outlives this object see that it is gone.
    std::shared_ptr<PhotoSave*> self_;
};
