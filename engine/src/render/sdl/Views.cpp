/*
 * Draws scenes through the shared GL renderer, either offscreen for pictures on request or into a
 * window. In renderFrame both views push a target that maps the design area onto the frame, draw,
 * pop it and then run the queued render work. The headless one skips frames that neither a capture
 * nor queued work needs, and keeps captured pixels until they are taken; the window one draws on
 * every call and swaps buffers last.
 */
#include <GLES2/gl2.h>

#include <new>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/WindowView.h"

namespace engine {
namespace {

// Frame pixels into an image, rows top first.
Image readFrame(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, so rows are swapped in pairs: with height 5, 0 with 4 and 1
    // with 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
    return Image(width, height, std::move(pixels), true);
}

// Width and height scale separately: a 960x640 design on a 1920x1080 frame is stretched by 2 and
// 1.6875.
GLRenderer::Target screenTarget(Size frame) {
    GLRenderer::Target target;
    target.viewportWidth = static_cast<int>(frame.width);
    target.viewportHeight = static_cast<int>(frame.height);
    // Exact fit: the whole design area onto the whole frame.
    target.area = Rect({0.0f, 0.0f}, Director::getInstance().getWinSize());
    return target;
}

}  // namespace

// --- HeadlessView ---------------------------------------------------------

HeadlessView* HeadlessView::create(int width, int height) { return makeAutoreleased<HeadlessView>(width, height); }

bool HeadlessView::init(int width, int height) {
    if (!GLContext::ensureHeadless(width, height)) {
        return false;
    }
    // A new view starts a new world: saves queued for an earlier one must
    // not call back into scenes that are gone.
    PendingRenderWork::instance().clear();
    PngWriteQueue::instance().clear();
    // The context's actual size is kept, which need not be the one asked for.
    size_ = GLContext::drawableSize();
    return size_.width > 0.0f && size_.height > 0.0f;
}

Size HeadlessView::getFrameSize() const { return size_; }

void HeadlessView::renderFrame(Scene* runningScene) {
    PendingRenderWork& pending = PendingRenderWork::instance();
    // A skipped frame leaves lastDrawCalls_ and framesDrawn_ as they were.
    if (!captureRequested_ && !pending.hasPending()) {
        return;
    }
    GLRenderer& renderer = GLRenderer::instance();
    renderer.resetDrawCalls();
    renderer.pushTarget(screenTarget(size_));
    drawSceneFrame(renderer, runningScene);
    lastDrawCalls_ = renderer.getDrawCalls();
    ++framesDrawn_;
    // Read before popTarget, while this frame's target is still current. One request gives one
    // capture, which replaces any not yet taken.
    if (captureRequested_) {
        captureRequested_ = false;
        capture_ = readFrame(static_cast<int>(size_.width), static_cast<int>(size_.height));
    }
    renderer.popTarget();
    pending.runAll();
}

// Draws at once, apart from the frame loop: a requested capture, the frame count and the queued
// work stay untouched.
std::optional<Image> HeadlessView::captureNow(Scene* scene) {
    if (!GLContext::isReady()) {
        return std::nullopt;
    }
    GLRenderer& renderer = GLRenderer::instance();
    renderer.pushTarget(screenTarget(size_));
    drawSceneFrame(renderer, scene);
    Image image = readFrame(static_cast<int>(size_.width), static_cast<int>(size_.height));
    renderer.popTarget();
    if (image.empty()) {
        return std::nullopt;
    }
    return image;
}

std::optional<Image> HeadlessView::takeCapture() {
    // Moving from an optional leaves it engaged, so without the reset a second call would return a
    // hollow image instead of nullopt.
    std::optional<Image> out = std::move(capture_);
    capture_.reset();
    return out;
}

// --- WindowView -----------------------------------------------------------

WindowView* WindowView::create(const std::string& title, int width, int height) {
    return makeAutoreleased<WindowView>(title, width, height);
}

bool WindowView::init(const std::string& title, int width, int height) {
    return GLContext::createWindow(title, width, height);
}

Size WindowView::getFrameSize() const { return GLContext::drawableSize(); }

void WindowView::renderFrame(Scene* runningScene) {
    GLRenderer& renderer = GLRenderer::instance();
    renderer.resetDrawCalls();
    // The size is asked for each frame, so a resized window is followed.
    renderer.pushTarget(screenTarget(GLContext::drawableSize()));
    drawSceneFrame(renderer, runningScene);
    lastDrawCalls_ = renderer.getDrawCalls();
    renderer.popTarget();
    PendingRenderWork::instance().runAll();
    GLContext::swapBuffers();
}

}  // namespace engine
