/*
 * Converts a node's rectangle to viewport pixels and keeps it as the GL scissor for the object's
 * lifetime. Active rectangles sit on one shared stack, so scopes must end in the reverse order of
 * their creation.
 */
#include "ui/ScissorClip.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"

namespace engine::ui {
namespace {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

std::vector<PixelRect>& stack() {
    static std::vector<PixelRect> rects;
    return rects;
}

void apply(const PixelRect& r) {
    glEnable(GL_SCISSOR_TEST);
    // Scopes that don't overlap leave a negative size, which glScissor rejects; zero clips
    // everything away.
    glScissor(r.x, r.y, std::max(0, r.w), std::max(0, r.h));
}

}  // namespace

ScissorClip::ScissorClip(Renderer& renderer, const AffineTransform& nodeToWorld, const Size& size) {
    GLRenderer& gl = GLRenderer::instance();
    // Returning early leaves renderer_ null, which tells the destructor that nothing was pushed.
    if (&renderer != static_cast<Renderer*>(&gl) || !GLContext::isReady()) {
        return;
    }
    const auto& target = gl.currentTarget();
    const Rect& area = target.area;
    if (area.size.width <= 0.0f || area.size.height <= 0.0f) {
        return;
    }
    const Rect box = nodeToWorld.apply(Rect(0.0f, 0.0f, size.width, size.height));
    const float sx = static_cast<float>(target.viewportWidth) / area.size.width;
    const float sy = static_cast<float>(target.viewportHeight) / area.size.height;
    auto px = [&](float x) { return static_cast<int>(std::lround(target.viewportX + (x - area.origin.x) * sx)); };
    auto py = [&](float y) { return static_cast<int>(std::lround(target.viewportY + (y - area.origin.y) * sy)); };
    PixelRect r;
    r.x = px(box.getMinX());
    r.y = py(box.getMinY());
    // Both edges are rounded and then subtracted, so neighbouring rectangles meet without a gap.
    r.w = px(box.getMaxX()) - r.x;
    r.h = py(box.getMaxY()) - r.y;
    if (!stack().empty()) {
        const PixelRect& outer = stack().back();
        const int x1 = std::max(r.x, outer.x), y1 = std::max(r.y, outer.y);
        const int x2 = std::min(r.x + r.w, outer.x + outer.w), y2 = std::min(r.y + r.h, outer.y + outer.h);
        // An outer span of 0 to 100 and an inner one of 80 to 150 leave x = 80, w = 20.
        r = {x1, y1, x2 - x1, y2 - y1};
    }
    // Quads batched so far belong to the old scissor and must be drawn before it changes; the
    // destructor flushes for the same reason.
    renderer.flush();
    stack().push_back(r);
    apply(r);
    renderer_ = &renderer;
}

ScissorClip::~ScissorClip() {
    if (renderer_ == nullptr) {
        return;
    }
    renderer_->flush();
    stack().pop_back();
    if (stack().empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        apply(stack().back());
    }
}

}  // namespace engine::ui
