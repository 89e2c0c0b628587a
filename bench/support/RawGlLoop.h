#pragma once
// The renderer's ceiling: recorded frames of the engine's draw calls sent
// again on bare GL ES 2.0, with one program (the engine's sprite shaders),
// all vertices and indices of a frame streamed in one upload, and state set
// only where it changes.

#include <vector>

#include "engine/render/GLRenderer.h"

namespace bench {

class RawGlLoop {
public:
    using Frame = std::vector<engine::GLRenderer::RecordedDraw>;
    explicit RawGlLoop(const std::vector<Frame>& frames);
    ~RawGlLoop();
    RawGlLoop(const RawGlLoop&) = delete;
    RawGlLoop& operator=(const RawGlLoop&) = delete;

    bool ready() const { return program_ != 0 && !frames_.empty(); }
    std::size_t frameCount() const { return frames_.size(); }
    // Clears the screen, draws frame `index`, waits with glFinish.
    void drawFrame(std::size_t index);

    // Of the last frame.
    unsigned drawCalls() const { return static_cast<unsigned>(frames_.back().draws.size()); }
    unsigned textureChanges() const { return frames_.back().textureChanges; }
    unsigned triangles() const { return static_cast<unsigned>(frames_.back().indices.size() / 3); }

private:
    struct Draw {
        unsigned texture;
        engine::BlendFunc blend;
        std::size_t projection;  // index into projections_
        std::size_t firstVertex;
        std::size_t firstIndex;
        std::size_t indexCount;
    };
    struct Prepared {
        std::vector<Draw> draws;
        std::vector<std::array<float, 16>> projections;
        std::vector<engine::Vertex> vertices;
        std::vector<std::uint16_t> indices;
        unsigned textureChanges = 0;
    };
    std::vector<Prepared> frames_;
    unsigned program_ = 0;
    unsigned buffers_[2] = {0, 0};
    int projectionLocation_ = -1;
    int textureLocation_ = -1;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace bench
