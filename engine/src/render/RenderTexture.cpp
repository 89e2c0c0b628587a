/*
 * Gives the scene graph a texture that can be drawn into, shown as a node, read back and saved as
 * PNG. Drawing goes between begin and end, which push and pop a target on the shared GLRenderer,
 * so calls must be paired and may nest. The framebuffer is created as soon as a GL context exists,
 * at init or at a later begin or read-back. Saving is done in steps: a pending job reads the
 * pixels, PngWriteQueue writes them, and the callback then hears the result.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

constexpr const char* kTag = "render-target";

bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all != nullptr && std::strstr(all, name) != nullptr;
}

// The transform from the node's parent to the world, so that the node is drawn where it stands.
AffineTransform parentToWorld(const Node* node) {
    const Node* parent = node->getParent();
    return parent != nullptr ? parent->getNodeToWorldTransform() : AffineTransform::identity();
}

// Opacity is inherited only if the parent cascades it; otherwise 255 leaves the node's own value
// unchanged. parentColor does the same with white.
std::uint8_t parentOpacity(const Node* node) {
    const Node* parent = node->getParent();
    return parent != nullptr && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
}

Color3B parentColor(const Node* node) {
    const Node* parent = node->getParent();
    return parent != nullptr && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : Color3B::WHITE;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format, bool depthStencil) {
    auto* target = new (std::nothrow) RenderTexture();
    // Deleting a half-built target works because the destructor skips GL names that are still 0.
    if (target == nullptr || !target->initWithSize(width, height, format, depthStencil)) {
        delete target;
        return nullptr;
    }
    target->autorelease();
    return target;
}

bool RenderTexture::initWithSize(int width, int height, Texture2D::PixelFormat format, bool depthStencil) {
    // Another format only causes a warning; the target is still created.
    if (format != Texture2D::PixelFormat::RGBA8888 && format != Texture2D::PixelFormat::Default) {
        log::warningOnce(kTag, "render-target-format", "render targets draw in RGBA8888 only");
    }
    texture_ = RefPtr<Texture2D>(new (std::nothrow) Texture2D());
    if (!texture_) {
        return false;
    }
    texture_->release();  // the RefPtr holds the only reference
    if (!texture_->initForRendering(width, height)) {
        log::warning(kTag, "refused a render target of " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    depthStencil_ = depthStencil;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    sprite_ = Sprite::createWithTexture(texture_.get());
    // The framebuffer's first row is the picture's bottom row.
    sprite_->setFlippedY(true);
    sprite_->setPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    // The result is ignored on purpose: without a GL context the node is still valid, and the
    // framebuffer is tried again on first use.
    ensureFramebuffer();
    return true;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // Without a context the GL calls below have nothing to act on, so the names are simply
    // forgotten.
    if (!GLContext::isReady()) {
        return;
    }
    if (framebuffer_ != 0) {
        const GLuint fb = framebuffer_;
        glDeleteFramebuffers(1, &fb);
    }
    if (depthStencilBuffer_ != 0) {
        const GLuint rb = depthStencilBuffer_;
        glDeleteRenderbuffers(1, &rb);
    }
}

bool RenderTexture::ensureFramebuffer() {
    if (framebuffer_ != 0) {
        return true;
    }
    // A framebuffer that GL rejected is not tried again, which also keeps the error from being
    // logged on every use. A missing context is not recorded as a failure, so a later call can
    // still succeed.
    if (framebufferFailed_ || !GLContext::isReady()) {
        return false;
    }
    GLint previous = 0;
    // The current binding is remembered and put back below, since this can run while another
    // target is being drawn.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const GLuint texture = texture_->getName();
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depthStencil_) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        // With the packed format one buffer serves as both depth and stencil attachment. The
        // fallback has a stencil only, so depth testing has no buffer to work with there.
        if (hasExtension("GL_OES_packed_depth_stencil")) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // Stored before the status check, so the destructor frees the buffer even if the
        // framebuffer turns out incomplete.
        depthStencilBuffer_ = rb;
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::error(kTag, "framebuffer incomplete: status " + std::to_string(status));
        glDeleteFramebuffers(1, &fb);
        framebufferFailed_ = true;
        return false;
    }
    framebuffer_ = fb;
    // A fresh target starts transparent.
    GLRenderer::Target target;
    target.framebuffer = framebuffer_;
    target.viewportWidth = width_;
    target.viewportHeight = height_;
    target.area = Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    // Clearing goes through the renderer's target stack, and popping hands drawing back to the
    // target in use before.
    GLRenderer::instance().pushTarget(target);
    GLRenderer::instance().clear({0.0f, 0.0f, 0.0f, 0.0f});
    GLRenderer::instance().popTarget();
    return true;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    rtBegin_ = rtBegin;
    fullRect_ = fullRect;
    fullViewport_ = fullViewport;
    // begin divides by this size, so an empty rectangle turns the virtual viewport off.
    hasVirtualViewport_ = fullRect.size.width > 0.0f && fullRect.size.height > 0.0f;
}

void RenderTexture::begin() {
    // Counted even if no framebuffer can be made. A target is pushed in that case too, and end
    // must pop it.
    ++beginDepth_;
    GLRenderer::Target target;
    target.framebuffer = ensureFramebuffer() ? framebuffer_ : 0;
    if (keepMatrix_ && hasVirtualViewport_) {
        const float sx = fullViewport_.size.width / fullRect_.size.width;
        const float sy = fullViewport_.size.height / fullRect_.size.height;
        // Moves the full-screen viewport so that rtBegin_ lands on the texture's first pixel. With
        // a full rect of 800 x 600 at the origin shown in a viewport of 1600 x 1200, the scale is
        // 2, and rtBegin_ (100, 50) gives a viewport origin of (-200, -100). Coordinates then mean
        // the same as on the full screen, and the texture catches its own part of it.
        target.viewportX = static_cast<int>(fullViewport_.origin.x - (rtBegin_.x - fullRect_.origin.x) * sx);
        target.viewportY = static_cast<int>(fullViewport_.origin.y - (rtBegin_.y - fullRect_.origin.y) * sy);
        target.viewportWidth = static_cast<int>(fullViewport_.size.width);
        target.viewportHeight = static_cast<int>(fullViewport_.size.height);
        target.area = fullRect_;
    } else {
        target.viewportWidth = width_;
        target.viewportHeight = height_;
        target.area = Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    }
    // Framebuffer 0 is the default one, normally the screen, hence the empty viewport.
    if (framebuffer_ == 0) {
        // Without a target, draws must not reach the screen: draw nowhere.
        target.viewportWidth = target.viewportHeight = 0;
    }
    GLRenderer::instance().pushTarget(target);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (beginDepth_ > 0) {
        // A GL clear is not limited by the viewport, so the empty viewport set in begin would not
        // keep it off the screen. Without a framebuffer it has to be skipped.
        if (framebuffer_ != 0) {
            GLRenderer::instance().clear({r, g, b, a});
        }
        return;
    }
    // Outside begin and end the call wraps itself in a pair. The inner call sees a depth of 1 and
    // takes the branch above, so it recurses only once.
    begin();
    clear(r, g, b, a);
    end();
}

void RenderTexture::end() {
    // An end without a begin is ignored; popping here would remove a target that someone else
    // pushed.
    if (beginDepth_ == 0) {
        return;
    }
    --beginDepth_;
    GLRenderer::instance().popTarget();
}

Renderer& RenderTexture::getRenderer() { return GLRenderer::instance(); }

void RenderTexture::visitNode(Node* node) {
    if (node == nullptr) {
        return;
    }
    // Starts from what the parent would have passed down, so a node drawn by itself looks as it
    // does within its tree. It goes to the renderer's current target, so call this between begin
    // and end to draw into the texture.
    node->visit(GLRenderer::instance(), parentToWorld(node), parentOpacity(node), parentColor(node));
}

// Returns width * height * 4 bytes with the bottom row first, or an empty vector if there is no
// framebuffer.
std::vector<std::uint8_t> RenderTexture::readPixels() {
    if (!ensureFramebuffer()) {
        return {};
    }
    GLRenderer& renderer = GLRenderer::instance();
    // Draws still held back by the renderer must reach GL before the pixels are read, or they
    // would be missing from the result.
    renderer.flush();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Goes back to the framebuffer the renderer believes is bound, so reading in the middle of a
    // begin and end pair does not divert later draws.
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.currentTarget().framebuffer);
    return pixels;
}

Image RenderTexture::newImage() {
    std::vector<std::uint8_t> pixels = readPixels();
    if (pixels.empty()) {
        return {};
    }
    // GL reads bottom row first; images run top first.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
    return Image(width_, height_, std::move(pixels), true);
}

bool RenderTexture::saveToFile(const std::string& name, bool isRGBA, SaveCallback callback) {
    // An empty callback must not be wrapped: the lambda would count as a callable and then throw
    // when it called the empty function inside.
    if (!callback) {
        return saveToFile(name, isRGBA, SaveResultCallback{});
    }
    return saveToFile(name, isRGBA,
                      [callback = std::move(callback)](RenderTexture* target, const std::string& path, bool) {
                          callback(target, path);
                      });
}

// True means the save was accepted, not that a file exists; success or failure reaches the
// callback later. A relative name is placed under the writable path, and one starting with "/" is
// used as it is.
bool RenderTexture::saveToFile(const std::string& name, bool isRGBA, SaveResultCallback callback) {
    if (name.empty()) {
        return false;
    }
    const std::string path = name.front() == '/' ? name : FileUtils::instance().getWritablePath() + name;
    // This reference is captured by the job and then by the completion callback, so the target
    // outlives both steps even if its owner lets go of it. The pixels are read when the job runs,
    // so anything drawn into the target before then also shows in the file.
    RefPtr<RenderTexture> self(this);
    PendingRenderWork::instance().add([self, path, isRGBA, callback = std::move(callback)]() mutable {
        // Only the read-back is the frame's; the worker holds pixels, never the target.
        PngWriteQueue::Pixels pixels;
        pixels.width = self->width_;
        pixels.height = self->height_;
        pixels.rgba = self->readPixels();
        pixels.bottomUp = true;
        pixels.premultiplied = true;  // no pixels (no GL context): the write fails and says so
        PngWriteQueue::instance().submit(std::move(pixels), path, isRGBA,
                                         [self, path, callback = std::move(callback)](bool written) {
                                             if (callback) {
                                                 callback(self.get(), path, written);
                                             }
                                         });
    });
    return true;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (sprite_) {
        // The sprite is not attached as a child here, so it is visited by hand and given this
        // node's transform, opacity and colour.
        sprite_->visit(renderer, nodeToWorld, getDisplayedOpacity(), getDisplayedColor());
    }
}

}  // namespace engine
