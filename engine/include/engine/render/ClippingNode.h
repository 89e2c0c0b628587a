#pragma once
// Draws its children only where its stencil node draws. Stencil pixels with
// alpha at or below the threshold do not count (1, the default, keeps every
// pixel of the stencil's geometry); inverted, children show outside instead.
// Works through the stencil buffer: the screen and targets made with depth
// and stencil.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool initWithStencil(Node* stencil);

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void onEnter() override;
    void onExit() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
