#pragma once
// The OpenGL ES 2.0 renderer: one dynamic vertex and index buffer, draws
// merged while texture, blend, program and program state stay the same.
// Render targets and the screen are a stack of targets, each with its
// framebuffer, viewport and the design area it shows.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLProgram;

class GLRenderer : public Renderer {
public:
    // Process-wide; draws nothing until a GL context exists.
    static GLRenderer& instance();

    void drawTriangles(Texture2D* texture, BlendFunc blend, GLProgramState* state, std::span<const Vertex> vertices,
                       std::span<const std::uint16_t> indices) override;
    void drawQuad(Texture2D* texture, BlendFunc blend, GLProgramState* state, const Vertex (&quad)[4]) override;
    void flush() override;

    // Draw calls sent since the last reset (the views reset per frame), the
    // times the texture changed from one draw call to the next, and the
    // triangles drawn.
    unsigned getDrawCalls() const { return drawCalls_; }
    unsigned getTextureChanges() const { return textureChanges_; }
    unsigned getTriangles() const { return triangles_; }
    void resetDrawCalls() {
        drawCalls_ = textureChanges_ = triangles_ = 0;
        lastTexture_ = kNoTexture;
    }

    // One draw call as sent, for replaying the same work on bare GL (benchmarks).
    struct RecordedDraw {
        unsigned texture = 0;  // GL name
        BlendFunc blend;
        std::array<float, 16> projection{};
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    // While set, every draw call is also appended to `out`.
    void setRecorder(std::vector<RecordedDraw>* out) { recorder_ = out; }
    // Off: every draw goes out on its own (for comparison).
    void setBatchingEnabled(bool on) { batching_ = on; }
    bool isBatchingEnabled() const { return batching_; }

    struct Target {
        unsigned framebuffer = 0;
        // In pixels of the framebuffer.
        int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
        // The design rectangle the viewport shows.
        Rect area;
    };
    // Flushes, then draws into the target until the matching pop.
    void pushTarget(const Target& target);
    void popTarget();
    const Target& currentTarget() const;
    // Clears the current framebuffer (premultiplied colour; stencil too when asked).
    void clear(Color4F color, bool stencil = true);

    // Clipping support: while pushed, every draw uses the alpha-test program
    // and drops fragments with alpha at or below the threshold.
    void pushAlphaTest(float threshold);
    void popAlphaTest();
    // Stencil levels in use by nested clipping nodes (each level one bit).
    int getStencilDepth() const { return stencilDepth_; }
    void setStencilDepth(int depth) { stencilDepth_ = depth; }

    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

private:
    GLRenderer();
    ~GLRenderer() override;
    bool ensureBuffers();
    void applyTarget(const Target& target);
    GLProgram* programFor(Texture2D* texture, GLProgramState* state);

    struct Batch {
        Texture2D* texture = nullptr;
        BlendFunc blend;
        GLProgramState* state = nullptr;
        GLProgram* program = nullptr;
    };
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    Batch batch_;
    // Keeps what the batch points at alive until it is sent.
    std::vector<RefPtr<Ref>> held_;
    std::vector<Target> targets_;
    std::vector<float> alphaTests_;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    static constexpr unsigned kNoTexture = ~0u;
    unsigned drawCalls_ = 0;
    unsigned textureChanges_ = 0;
    unsigned triangles_ = 0;
    unsigned lastTexture_ = kNoTexture;
    std::vector<RecordedDraw>* recorder_ = nullptr;
    bool batching_ = true;
    int stencilDepth_ = 0;
};

}  // namespace engine
