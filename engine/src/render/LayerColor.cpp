/*
 * Draws a rectangle of one colour over the node's content size, with the colour kept as the node's
 * colour and opacity and combined at draw time.
 */
#include "engine/render/LayerColor.h"

#include <new>

#include "engine/director/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // With nothrow, a failed allocation gives null instead of an exception, and the check below
    // turns it into a null result; deleting null does nothing.
    auto* layer = new (std::nothrow) LayerColor();
    if (layer == nullptr || !layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    const Size win = Director::getInstance().getWinSize();
    return initWithColor(Color4B::TRANSPARENT, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    setContentSize({width, height});
    // Alpha is stored apart from the colour, as node opacity, so draw can read both back in their
    // displayed form.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    const std::uint8_t opacity = getDisplayedOpacity();
    if (size.width <= 0.0f || size.height <= 0.0f || opacity == 0) {
        return;
    }
    const Color3B& c = getDisplayedColor();
    // Scales a channel by opacity. The product is worked out as int, so it can't overflow a byte:
    // 200 at opacity 128 gives 25600 / 255 = 100.
    auto channel = [opacity](std::uint8_t v) { return static_cast<std::uint8_t>(v * opacity / 255); };
    const Color4B color(channel(c.r), channel(c.g), channel(c.b), opacity);
    const Vertex quad[4] = {{nodeToWorld.apply({0.0f, 0.0f}), color, {}},
                            {nodeToWorld.apply({size.width, 0.0f}), color, {}},
                            {nodeToWorld.apply({0.0f, size.height}), color, {}},
                            {nodeToWorld.apply({size.width, size.height}), color, {}}};
    renderer.drawQuad(nullptr, blend_, nullptr, quad);
}

}  // namespace engine
