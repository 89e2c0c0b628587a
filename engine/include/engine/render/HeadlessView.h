#pragma once
// A view without a window, on SDL's offscreen driver. It draws a frame only
// when something needs pixels (a pending render-target save, a capture
// request); other frames return at once.

#include <optional>

#include "engine/director/RenderView.h"
#include "engine/render/Image.h"

namespace engine {

class HeadlessView : public RenderView {
public:
    // Autoreleased; nullptr when no GL context can be made. Drops render
    // work still pending from before.
    static HeadlessView* create(int width = 1366, int height = 768);
    bool init(int width, int height);

    Size getFrameSize() const override;
    void renderFrame(Scene* runningScene) override;

    // The next frame is drawn and kept as an image (rows top first).
    void requestCapture() { captureRequested_ = true; }
    // The last captured frame, handed over once.
    std::optional<Image> takeCapture();
    // `scene` drawn now into the view's own surface and read back (rows top
    // first), outside the frame: no pending work runs. Cheaper than an
    // off-screen target of the same size.
    std::optional<Image> captureNow(Scene* scene);
    // Frames actually drawn, and draw calls of the last one.
    unsigned getFramesDrawn() const { return framesDrawn_; }
    unsigned getLastDrawCalls() const { return lastDrawCalls_; }

private:
    Size size_;
    bool captureRequested_ = false;
    std::optional<Image> capture_;
    unsigned framesDrawn_ = 0;
    unsigned lastDrawCalls_ = 0;
};

}  // namespace engine
