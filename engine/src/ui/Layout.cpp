/*
 * A container widget that can paint a solid background and clip its contents to its own rectangle.
 * Both happen while it is visited: visit() sets up the clip around the whole subtree, and draw()
 * paints the background.
 */
#include "engine/ui/Layout.h"

#include "ui/ColorQuad.h"
#include "ui/ScissorClip.h"

namespace engine::ui {

Layout* Layout::create() { return makeAutoreleased<Layout>(); }

bool Layout::init() {
    // Containers are placed by their lower-left corner unless told otherwise.
    Widget::init();
    setAnchorPoint({0.0f, 0.0f});
    return true;
}

// Choosing a colour also turns the background on.
void Layout::setBackGroundColor(const Color3B& color) {
    backgroundColor_ = color;
    backgroundType_ = BackGroundColorType::Solid;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                   const Color3B& parentColor) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_) {
        Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // The same transform the node is drawn with. The clip lives until the function returns, so it
    // covers the background and all children.
    const AffineTransform world = parentToWorld.after(getNodeToParentTransform());
    ScissorClip clip(renderer, world, getContentSize());
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (backgroundType_ != BackGroundColorType::Solid) {
        return;
    }
    const Size s = getContentSize();
    const Color3B tint = getDisplayedColor();
    // 65025 is 255 * 255, which brings the product of two bytes into 0 to 1: 255 * 128 gives about
    // 0.5.
    const Color4F color(backgroundColor_.r * tint.r / 65025.0f, backgroundColor_.g * tint.g / 65025.0f,
                        backgroundColor_.b * tint.b / 65025.0f, backgroundOpacity_ / 255.0f);
    drawColorQuad(renderer, nodeToWorld, Rect(0.0f, 0.0f, s.width, s.height), color, getDisplayedOpacity());
}

}  // namespace engine::ui
