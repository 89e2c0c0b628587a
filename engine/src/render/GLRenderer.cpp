/*
 * Collects triangles into batches and sends each batch to GL as one indexed draw call.
 * drawTriangles() appends to the queue while texture, blend mode and program stay the same, and
 * otherwise calls flush() first to draw what is waiting. Render targets and alpha tests are stacks
 * that flush() reads when it draws, so pushing or popping either one flushes first. Code that
 * changes GL state directly must do the same, or queued triangles are drawn under the new state.
 */
#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <array>
#include <cstddef>

#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Indices are 16 bits wide.
constexpr std::size_t kMaxBatchVertices = 65535;

// Column-major matrix that maps the area to the -1 to 1 range of clip space. With origin x 100 and
// width 200, x = 100 gives 1 - 1 - 1 = -1 and x = 300 gives 3 - 2 = 1. A size of zero counts as 1
// to avoid dividing by zero.
std::array<float, 16> orthographic(const Rect& area) {
    const float w = area.size.width != 0.0f ? area.size.width : 1.0f;
    const float h = area.size.height != 0.0f ? area.size.height : 1.0f;
    return {2.0f / w,
            0,
            0,
            0,  //
            0,
            2.0f / h,
            0,
            0,  //
            0,
            0,
            -1,
            0,  //
            -1.0f - 2.0f * area.origin.x / w,
            -1.0f - 2.0f * area.origin.y / h,
            0,
            1};
}

// One white pixel that leaves the vertex colour unchanged when multiplied. It lets untextured
// triangles go through the alpha test program, which samples a texture. Created on first use and
// kept from then on.
Texture2D& whiteTexture() {
    static RefPtr<Texture2D> white = [] {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        return RefPtr<Texture2D>(
            Texture2D::createWithData(pixel, sizeof pixel, Texture2D::PixelFormat::RGBA8888, 1, 1));
    }();
    return *white;
}

}  // namespace

GLRenderer& GLRenderer::instance() {
    static GLRenderer renderer;
    return renderer;
}

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
    if (GLContext::isReady()) {
        // Buffers that were not created are 0, which glDeleteBuffers ignores.
        const GLuint buffers[2] = {vbo_, ibo_};
        glDeleteBuffers(2, buffers);
    }
}

// Creates the vertex and index buffers together the first time a context is ready, so checking
// vbo_ covers both.
bool GLRenderer::ensureBuffers() {
    if (!GLContext::isReady()) {
        return false;
    }
    if (vbo_ == 0) {
        GLuint buffers[2] = {0, 0};
        glGenBuffers(2, buffers);
        vbo_ = buffers[0];
        ibo_ = buffers[1];
    }
    return true;
}

// Returns the top of the stack, or the screen when the stack is empty. The screen entry is one
// shared object refilled on each such call to follow window changes. Don't keep the reference
// across a push or pop.
const GLRenderer::Target& GLRenderer::currentTarget() const {
    static Target screen;
    if (!targets_.empty()) {
        return targets_.back();
    }
    // The viewport is in pixels while the area is in the Director's window units; the projection
    // bridges the two.
    const Size pixels = GLContext::drawableSize();
    screen.framebuffer = 0;
    screen.viewportX = screen.viewportY = 0;
    screen.viewportWidth = static_cast<int>(pixels.width);
    screen.viewportHeight = static_cast<int>(pixels.height);
    screen.area = Rect({0.0f, 0.0f}, Director::getInstance().getWinSize());
    return screen;
}

void GLRenderer::applyTarget(const Target& target) {
    if (!GLContext::isReady()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
}

void GLRenderer::pushTarget(const Target& target) {
    // Queued triangles belong to the old target, and flush() takes its projection from
    // currentTarget(), so this must run before the stack changes.
    flush();
    targets_.push_back(target);
    applyTarget(target);
}

void GLRenderer::popTarget() {
    flush();
    if (!targets_.empty()) {
        targets_.pop_back();
    }
    // With the stack empty this binds framebuffer 0 and the screen viewport again.
    applyTarget(currentTarget());
}

void GLRenderer::clear(Color4F color, bool stencil) {
    // Draws queued earlier must reach the target before it is cleared, or they would appear on top
    // afterwards.
    flush();
    if (!GLContext::isReady()) {
        return;
    }
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    // glClear obeys the write masks, so they are opened fully first; a narrowed stencil mask would
    // leave old bits behind.
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (stencil ? GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : 0u));
}

void GLRenderer::pushAlphaTest(float threshold) {
    // flush() uses the threshold on top of the stack, so waiting triangles must be drawn before it
    // changes.
    flush();
    alphaTests_.push_back(threshold);
}

void GLRenderer::popAlphaTest() {
    flush();
    if (!alphaTests_.empty()) {
        alphaTests_.pop_back();
    }
}

// An active alpha test wins over everything, even a custom state. Next comes the state's program
// unless its build has failed, then a built-in one chosen by texture: none, alpha-only or other.
GLProgram* GLRenderer::programFor(Texture2D* texture, GLProgramState* state) {
    GLProgramCache& cache = GLProgramCache::instance();
    if (!alphaTests_.empty()) {
        return cache.getGLProgram(GLProgramCache::kAlphaTest);
    }
    if (state != nullptr && state->getGLProgram() != nullptr && !state->getGLProgram()->hasFailed()) {
        return state->getGLProgram();
    }
    if (texture == nullptr) {
        return cache.getGLProgram(GLProgramCache::kPositionColor);
    }
    if (texture->getPixelFormat() == Texture2D::PixelFormat::A8) {
        return cache.getGLProgram(GLProgramCache::kAlphaTextureColor);
    }
    return &cache.defaultProgram();
}

void GLRenderer::drawTriangles(Texture2D* texture, BlendFunc blend, GLProgramState* state,
                               std::span<const Vertex> vertices, std::span<const std::uint16_t> indices) {
    // A call with more than 65535 vertices draws nothing, so larger meshes must be split by the
    // caller, as DrawNode::draw() does.
    if (vertices.empty() || indices.empty() || vertices.size() > kMaxBatchVertices || !GLContext::isReady()) {
        return;
    }
    if (!alphaTests_.empty() && texture == nullptr) {
        texture = &whiteTexture();
    }
    GLProgram* program = programFor(texture, state);
    // A draw with a state doesn't share a batch, because its uniforms apply to the whole draw
    // call.
    const bool sameBatch = batching_ && state == nullptr && batch_.state == nullptr && batch_.texture == texture &&
                           batch_.blend == blend && batch_.program == program &&
                           vertices_.size() + vertices.size() <= kMaxBatchVertices;
    if (!sameBatch) {
        flush();
        batch_ = {texture, blend, state, program};
        if (texture != nullptr) {
            // GL sees the texture and state at flush time, perhaps after the caller has let go of
            // them, so held_ keeps them until then.
            held_.emplace_back(texture);
        }
        if (state != nullptr) {
            held_.emplace_back(state);
        }
    }
    // Must be read before the insert. With 4 vertices waiting, a second quad's indices 0,1,2,2,1,3
    // become 4,5,6,6,5,7. The batch limit keeps the sums within 16 bits.
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::uint16_t index : indices) {
        // An index beyond this call's vertices is pointed at its first vertex, so it can't reach
        // another draw's data or run past the buffer.
        indices_.push_back(static_cast<std::uint16_t>(base + (index < vertices.size() ? index : 0)));
    }
}

void GLRenderer::drawQuad(Texture2D* texture, BlendFunc blend, GLProgramState* state, const Vertex (&quad)[4]) {
    static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, blend, state, std::span<const Vertex>(quad, 4), kIndices);
}

void GLRenderer::flush() {
    // With no context the queue is dropped rather than kept for later.
    if (indices_.empty() || !ensureBuffers()) {
        vertices_.clear();
        indices_.clear();
        held_.clear();
        batch_ = {};
        return;
    }
    GLProgram* program = batch_.program;
    // A program that can't be built is replaced by the default one, so the triangles are still
    // sent.
    if (program == nullptr || !program->ensureBuilt()) {
        program = &GLProgramCache::instance().defaultProgram();
        program->ensureBuilt();
    }
    program->use();
    const std::array<float, 16> projection = orthographic(currentTarget().area);
    if (const int loc = program->getUniformLocation("u_projection"); loc >= 0) {
        glUniformMatrix4fv(loc, 1, GL_FALSE, projection.data());
    }
    if (const int loc = program->getUniformLocation("u_texture"); loc >= 0) {
        glUniform1i(loc, 0);
    }
    if (!alphaTests_.empty()) {
        if (const int loc = program->getUniformLocation("u_alphaThreshold"); loc >= 0) {
            glUniform1f(loc, alphaTests_.back());
        }
    }
    const unsigned textureName = batch_.texture != nullptr ? batch_.texture->getName() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName);
    // The texture is bound on each flush; this comparison just keeps the count of texture changes.
    if (textureName != lastTexture_) {
        ++textureChanges_;
        lastTexture_ = textureName;
    }
    // The state's uniforms are meant for its own program. Under an alpha test or the fallback
    // another program is in use, and they are skipped.
    if (batch_.state != nullptr && program == batch_.state->getGLProgram()) {
        batch_.state->apply();
    }
    if (batch_.blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(batch_.blend.src, batch_.blend.dst);
    }

    // The attribute pointers below are offsets into whichever buffer is bound to GL_ARRAY_BUFFER,
    // so the binding must come first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    // GL_TRUE normalizes the bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
    // With an index buffer bound, the null pointer means offset 0 in it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    triangles_ += static_cast<unsigned>(indices_.size() / 3);
    // Must come before the queue is emptied below.
    if (recorder_ != nullptr) {
        recorder_->push_back({textureName, batch_.blend, projection, vertices_, indices_});
    }

    vertices_.clear();
    indices_.clear();
    held_.clear();
    batch_ = {};
}

}  // namespace engine
