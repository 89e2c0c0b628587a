#include "activities/crafts/StrokeCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

void StrokeCanvas::attach(Node* parent, int z) {
    if (parent == nullptr || live_ != nullptr) {
        return;
    }
    parent_ = parent;
    Director& director = Director::getInstance();
    const Size design = director.getWinSize();
    Size pixels = director.getFrameSize();
    if (!(pixels.width >= 1.0f && pixels.height >= 1.0f)) {
        pixels = design;  // no view: one pixel a point
    }
    const int w = std::max(1, static_cast<int>(std::lround(pixels.width)));
    const int h = std::max(1, static_cast<int>(std::lround(pixels.height)));
    baked_ = RenderTexture::create(w, h);
    if (baked_ != nullptr) {
        // The target shows the design area, and is shown over it.
        baked_->setKeepMatrix(true);
        baked_->setVirtualViewport({0, 0}, Rect({0, 0}, design),
                                   Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
        baked_->setPosition(design.width / 2, design.height / 2);
        baked_->setScale(design.width / static_cast<float>(w), design.height / static_cast<float>(h));
        parent->addChild(baked_, z);
    }
    live_ = DrawNode::create();
    parent->addChild(live_, z);
}

void StrokeCanvas::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& colour) {
    if (live_ == nullptr) {
        return;
    }
    live_->drawSegment(from, to, radius, colour);
    ++liveSegments_;
    ++segmentsDrawn_;
    if (liveSegments_ >= kSegmentsBeforeBake) {
        bake();
    }
}

void StrokeCanvas::bake() {
    // Without a picture (refused by the engine) the strokes stay live.
    if (live_ == nullptr || baked_ == nullptr || liveSegments_ == 0) {
        return;
    }
    // Drawn as the parent draws it on screen, in the scene layer's space:
    // the target's design area is that space.
    baked_->begin();
    live_->visit(baked_->getRenderer(), parent_->getNodeToParentTransform(), 255, Color3B::WHITE);
    baked_->end();
    live_->clear();
    liveSegments_ = 0;
}

void StrokeCanvas::clear() {
    if (live_ != nullptr) {
        live_->clear();
    }
    if (baked_ != nullptr) {
        baked_->clear(0, 0, 0, 0);
    }
    liveSegments_ = 0;
    segmentsDrawn_ = 0;
}
