#pragma once
// An off-screen render target. Between begin and end, nodes drawn with
// visitNode land in the target instead of the screen. A save reads the
// target back during the next rendered frame, encodes and writes the PNG on
// a worker thread, and calls back on the engine thread at the start of the
// first frame after the file is complete; the target stays alive until its
// callback has run.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;
class Sprite;

class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture* target, const std::string& fullPath)>;
    // Also told whether the file was written.
    using SaveResultCallback = std::function<void(RenderTexture* target, const std::string& fullPath, bool written)>;

    // Width and height in points (one pixel each); RGBA8888 is the only
    // format drawn into, others are taken as RGBA8888.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 bool depthStencil = false);
    bool initWithSize(int width, int height, Texture2D::PixelFormat format, bool depthStencil);
    RenderTexture();
    ~RenderTexture() override;

    // Kept for the callers that switch it; this target never redraws by itself.
    void setAutoDraw(bool on) { autoDraw_ = on; }
    bool isAutoDraw() const { return autoDraw_; }
    // On: the target shows the design area through the virtual viewport.
    void setKeepMatrix(bool on) { keepMatrix_ = on; }
    bool isKeepMatrix() const { return keepMatrix_; }
    // `rtBegin`: the design point at the target's lower-left pixel;
    // `fullRect` (points) maps onto `fullViewport` (pixels).
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the target now (between begin and end or outside).
    void clear(float r, float g, float b, float a);
    // Draws `node` with its children at its place on screen.
    void visitNode(Node* node);
    // The renderer nodes are drawn with between begin and end.
    Renderer& getRenderer();

    // What the target holds, rows top first; empty without a GL context.
    Image newImage();
    // `name` relative to the writable folder (or absolute). PNG, with alpha
    // when `isRGBA`. The callback runs once the file is complete, or when
    // writing it failed (one warning); a file that failed keeps what it held.
    bool saveToFile(const std::string& name, bool isRGBA = true, SaveCallback callback = {});
    bool saveToFile(const std::string& name, bool isRGBA, SaveResultCallback callback);

    Texture2D* getTexture() const { return texture_.get(); }
    // Shows the target's picture where the node stands.
    Sprite* getSprite() const { return sprite_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    bool ensureFramebuffer();
    // The target's pixels as GL reads them, bottom row first.
    std::vector<std::uint8_t> readPixels();

    int width_ = 0;
    int height_ = 0;
    bool depthStencil_ = false;
    bool autoDraw_ = false;
    bool keepMatrix_ = false;
    bool hasVirtualViewport_ = false;
    Vec2 rtBegin_;
    Rect fullRect_;
    Rect fullViewport_;
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    unsigned framebuffer_ = 0;
    unsigned depthStencilBuffer_ = 0;
    bool framebufferFailed_ = false;
    int beginDepth_ = 0;
};

}  // namespace engine
