#pragma once
// A layer filled with one colour; its opacity starts as the colour's alpha.

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor : public Layer {
public:
    // As big as the window unless a size is given.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    BlendFunc blend_;
};

}  // namespace engine
