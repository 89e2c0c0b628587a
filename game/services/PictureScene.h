#pragma once
// The scene side of the shared picture capture (services/PhotoSave.h): a
// picture scene derives from it beside its layer class, says what its
// picture is made of in `picture()`, and gets the settings panel's
// `capturePhotoToSave`, the poll's `isPermissionAccepted` and the share
// request. Example:
//
//   class RoomDecorationView : public ActivityScene, public PictureScene {
//       PhotoSave::Picture picture() override {
//           return PhotoSave::Picture(backgroundSprite, {backgroundSprite, wallSprite, ...});
//       }
//   };
//
// A share-capable scene passes its options (`PollForm::ShareCapable`, and
// for the coloring book `PollStart::AtCapture` and the depth-stencil
// target) to the constructor, and sets `setShareRequested(true)` before a
// capture of its own Share button.

#include <string>

#include "services/PhotoSave.h"
#include "services/SceneHooks.h"

namespace engine {
class Node;
}

class PictureScene : public PhotoCaptureScene {
public:
    PictureScene() = default;
    explicit PictureScene(PhotoSave::Options options) : photoSave(options) {}

    // Draws `picture()` and saves it; the poll follows.
    void capturePhotoToSave() override;
    bool isPermissionAccepted() { return photoSave.isPermissionAccepted(); }
    void setShareRequested(bool requested) override { photoSave.setShareRequested(requested); }
    bool isShareRequested() const { return photoSave.isShareRequested(); }
    // The last picture written; empty until the first.
    const std::string& savedImagePath() const { return photoSave.savedImagePath(); }

    // What the picture is made of now (reference, drawn, hidden, shown again).
    virtual PhotoSave::Picture picture() = 0;

    PhotoSave photoSave;
};
