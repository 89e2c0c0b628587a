#pragma once
// The brush mode's strokes. A stroke is drawn as segments into one draw
// node; finished strokes (and a long stroke, every so many segments) are
// baked into a picture of the design area, a render target at the frame's
// pixel size shown one texel to a pixel, so that each frame draws one quad
// for every finished stroke however many there were, with the same pixels.
// Both live under the parent the canvas is attached to (the clipping node),
// which must sit in the scene layer's space.

#include <cstddef>

#include "engine/base/Geometry.h"

namespace engine {
class DrawNode;
class Node;
class RenderTexture;
}  // namespace engine

class StrokeCanvas {
public:
    // Segments a stroke adds to the live node before they are baked.
    static constexpr std::size_t kSegmentsBeforeBake = 64;

    // The baked picture and the live node at `z` of `parent`, live on top.
    void attach(engine::Node* parent, int z);
    bool isAttached() const { return live_ != nullptr; }

    // A thick line with round ends, in the parent's space.
    void drawSegment(engine::Vec2 from, engine::Vec2 to, float radius, const engine::Color4F& colour);
    // The live segments into the baked picture (the stroke ended).
    void bake();
    // Every stroke, live and baked.
    void clear();

    engine::DrawNode* liveNode() const { return live_; }
    engine::RenderTexture* bakedPicture() const { return baked_; }
    std::size_t liveSegments() const { return liveSegments_; }
    // Segments drawn since the canvas was made or cleared, baked or not.
    std::size_t segmentsDrawn() const { return segmentsDrawn_; }

private:
    engine::Node* parent_ = nullptr;
    engine::DrawNode* live_ = nullptr;
    engine::RenderTexture* baked_ = nullptr;
    std::size_t liveSegments_ = 0;
    std::size_t segmentsDrawn_ = 0;
};
