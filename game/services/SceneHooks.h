#pragma once
// What the shared overlays may ask of the scene under them, checked with a
// dynamic_cast instead of trusting the level number.

// A scene whose picture the settings panel's Save button can capture.
class PhotoCaptureScene {
public:
    virtual ~PhotoCaptureScene() = default;
    virtual void capturePhotoToSave() = 0;
    // The invitation card shares or saves; the Save button asks for a save.
    virtual void setShareRequested(bool requested) { (void)requested; }
};

// A scene that pauses on the back key and goes on when the exit popup's No
// dismisses the popup.
class BackKeyPausable {
public:
    virtual ~BackKeyPausable() = default;
    virtual void resumeAfterExitPopup() = 0;
};
