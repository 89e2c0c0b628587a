/*
 * Renders a scene or a single node into an off-screen RGBA8888 target and reads the result back as
 * an Image. Both captures need a headless GL context first, then keep all drawing between the
 * target's begin and end, and only afterwards fetch the pixels. A null input, a failed context, a
 * failed target or an empty image all end in nullopt.
 */
#include "engine/render/SceneCapture.h"

#include <new>

#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

RefPtr<RenderTexture> makeTarget(int width, int height) {
    RefPtr<RenderTexture> target(new (std::nothrow) RenderTexture());
    if (!target) {
        return {};
    }
    target->release();  // the RefPtr holds the only reference
    if (!target->initWithSize(width, height, Texture2D::PixelFormat::RGBA8888, true)) {
        return {};
    }
    return target;
}

}  // namespace

// Flips y, because p counts upwards from the bottom row while image rows count from the top: in an
// image 100 rows high, p.y = 0 reads row 99. Fractions are cut off.
Image::Pixel pixelAt(const Image& image, Vec2 p) {
    return image.at(static_cast<int>(p.x), image.height() - 1 - static_cast<int>(p.y));
}

// A null scene still gives a cleared, flushed frame; only a GLRenderer is cleared here.
void drawSceneFrame(Renderer& renderer, Scene* scene) {
    if (auto* gl = dynamic_cast<GLRenderer*>(&renderer)) {
        gl->clear({0.0f, 0.0f, 0.0f, 1.0f});
    }
    if (scene != nullptr) {
        scene->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    }
    renderer.flush();
}

std::optional<Image> captureScene(Scene* scene) {
    if (scene == nullptr || !GLContext::ensureHeadless()) {
        return std::nullopt;
    }
    const Size win = Director::getInstance().getWinSize();
    RefPtr<RenderTexture> target = makeTarget(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!target) {
        return std::nullopt;
    }
    target->begin();
    drawSceneFrame(target->getRenderer(), scene);
    target->end();
    Image image = target->newImage();
    if (image.empty()) {
        return std::nullopt;
    }
    return image;
}

std::optional<Image> captureNode(Node* node, const Rect& area, Color4F background) {
    if (node == nullptr || !GLContext::ensureHeadless()) {
        return std::nullopt;
    }
    RefPtr<RenderTexture> target = makeTarget(static_cast<int>(area.size.width), static_cast<int>(area.size.height));
    if (!target) {
        return std::nullopt;
    }
    const Size win = Director::getInstance().getWinSize();
    target->setKeepMatrix(true);
    // The target is just as large as area, but both rects span the whole window; only the origin
    // shifts.
    target->setVirtualViewport(area.origin, Rect({0.0f, 0.0f}, win), Rect({0.0f, 0.0f}, win));
    target->beginWithClear(background.r, background.g, background.b, background.a);
    target->visitNode(node);
    target->end();
    Image image = target->newImage();
    if (image.empty()) {
        return std::nullopt;
    }
    return image;
}

}  // namespace engine
