#pragma once
// The picture capture every picture scene shares (the rakhi decoration, the
// invitation card, the room decoration, makeup, dress-up, the coloring book,
// mehndi): the screen area under a reference node, with only the picture's
// nodes drawn on opaque white, saved as "DovetideGame.png" in the writable
// folder; then a permission poll asks the host every second and, once the
// permission is given, hands the file to the gallery (or opens the share
// sheet).
//
// How a scene uses it:
//   - keep one `PhotoSave` member, made with the scene's `Options` (poll
//     form, when the poll starts, depth and stencil);
//   - describe the picture in a `Picture` (reference node, drawn nodes in
//     order, nodes hidden during the draw and those shown again), built when
//     the capture runs so that it holds what the scene shows now;
//   - `capturePhotoToSave()` calls `capture(this, picture())`, and
//     `isPermissionAccepted()` returns `photoSave.isPermissionAccepted()`;
//   - a share-capable scene sets `setShareRequested` before it captures (the
//     settings panel's Save clears it through `PhotoCaptureScene`).
//
// The procedure, in order: the scene layer's scale goes back to 1 (the
// banner squeeze), the texture cache is purged, the previous picture file is
// removed, a target of the reference box (fraction dropped) is drawn, the
// hidden nodes come back, and the file is written on the next frames. Only
// the newest capture's file counts: the poll starts (or hands on) only once
// that file was written, so a failed write never sends an older picture. The
// poll and the gallery step run on the scene's scheduler and end with it.
//
// Poll forms:
//   Plain: asks once; a refusal switches touches on and ends the save.
//   ShareCapable, share requested: asks once; given opens the share sheet,
//     refused switches touches on.
//   ShareCapable, no share: asks every second until given.
// In every form an absent `isPermissionGiven` leaves the poll asking, and a
// given permission for a gallery save calls `SaveImageToGallery` with "/" +
// the saved path 0.3 s later (key "Save_Img").

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

class PhotoSave {
public:
    enum class PollForm {
        Plain,         // asks once
        ShareCapable,  // share: asks once; save: asks until given
    };
    enum class PollStart {
        AfterSave,  // the save callback starts it
        AtCapture,  // the capture starts it; the callback only records the path
    };
    struct Options {
        PollForm form = PollForm::Plain;
        PollStart pollStart = PollStart::AfterSave;
        // An RGBA target with a combined depth and stencil buffer.
        bool depthStencil = false;
    };
    // What one scene's picture is made of, at the moment of the capture.
    struct Picture {
        explicit Picture(engine::Node* referenceNode, std::vector<engine::Node*> drawnNodes = {},
                         std::vector<engine::Node*> hiddenNodes = {},
                         std::optional<std::vector<engine::Node*>> shownAgainNodes = std::nullopt)
            : reference(referenceNode),
              drawn(std::move(drawnNodes)),
              hidden(std::move(hiddenNodes)),
              shownAgain(std::move(shownAgainNodes)) {}

        // Its bounding box is the picture's size and place.
        engine::Node* reference = nullptr;
        // Drawn with their children, in this order (the scene layer itself
        // stands for the whole scene).
        std::vector<engine::Node*> drawn;
        // Hidden while the picture is drawn; shown again afterwards are those
        // of them that were visible, or `shownAgain` when it is set.
        std::vector<engine::Node*> hidden;
        std::optional<std::vector<engine::Node*>> shownAgain;
    };

    static constexpr const char* kFileName = "DovetideGame.png";
    static constexpr const char* kPollKey = "isPermissionAccepted";
    static constexpr const char* kGalleryKey = "Save_Img";

    PhotoSave();
    explicit PhotoSave(Options options);
    ~PhotoSave();
    PhotoSave(const PhotoSave&) = delete;
    PhotoSave& operator=(const PhotoSave&) = delete;

    // `scene` is the picture scene's layer: its scale goes back to 1 and it
    // runs the poll. False when no picture could be made (no scene or
    // reference, an empty box, no target); nothing is polled then.
    bool capture(engine::Node* scene, const Picture& picture);

    // The running capture is for the share sheet (share-capable form only;
    // the plain form always saves to the gallery).
    void setShareRequested(bool requested) { shareRequested_ = requested; }
    bool isShareRequested() const { return shareRequested_; }

    // The permission poll, run by the scheduler every second. True when the
    // permission was given and the hand-over has been started.
    bool isPermissionAccepted();

    // The full path of the last file written; empty until the first.
    const std::string& savedImagePath() const { return savedImagePath_; }
    bool isPollRunning() const;
    const Options& options() const { return options_; }

private:
    void onSaved(std::uint64_t capture, bool written);
    void startPoll();
    void stopPoll();
    bool sharing() const { return options_.form == PollForm::ShareCapable && shareRequested_; }

    Options options_;
    engine::Node* scene_ = nullptr;
    std::string savedImagePath_;
    bool shareRequested_ = false;
    // The newest capture; older captures' callbacks are stale.
    std::uint64_t captureSerial_ = 0;
    // The newest capture's file is not written yet.
    bool filePending_ = false;
    // Lets a save callback that outlives this object see that it is gone.
    std::shared_ptr<PhotoSave*> self_;
};
