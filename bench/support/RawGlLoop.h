#pragma once
// The renderer's ceiling: one recorded frame of the engine's draw calls sent
// again on bare GL ES 2.0, with one program, all vertices and indices
// streamed in one upload a frame, and state set only where it changes.

#include <vector>

#include "engine/render/GLRenderer.h"

namespace bench {

class RawGlLoop {
public:
    explicit RawGlLoop(std::vector<engine::GLRenderer::RecordedDraw> frame);
    ~RawGlLoop();
    RawGlLoop(const RawGlLoop&) = delete;
    RawGlLoop& operator=(const RawGlLoop&) = delete;

    bool ready() const { return program_ != 0; }
    // Clears the screen, draws the frame, waits with glFinish.
    void drawFrame();

    unsigned drawCalls() const { return static_cast<unsigned>(draws_.size()); }
    unsigned textureChanges() const { return textureChanges_; }
    unsigned triangles() const { return static_cast<unsigned>(indices_.size() / 3); }

private:
    struct Draw {
        unsigned texture;
        engine::BlendFunc blend;
        std::size_t projection;  // index into projections_
        std::size_t firstVertex;
        std::size_t firstIndex;
        std::size_t indexCount;
    };
    std::vector<Draw> draws_;
    std::vector<std::array<float, 16>> projections_;
    std::vector<engine::Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    unsigned textureChanges_ = 0;
    unsigned program_ = 0;
    unsigned buffers_[2] = {0, 0};
    int projectionLocation_ = -1;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace bench
