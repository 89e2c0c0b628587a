/*
 * Turns recorded draws into flat arrays once, in the constructor, so that the timed part,
 * drawFrame(), does little besides GL calls. Each recorded frame becomes one vertex array, one
 * index array and a list of draws that point into them by offset. The constructor also builds the
 * program and buffers, for which a GL context must be current; ready() tells whether that worked
 * and must be true before drawFrame() is called.
 */
#include "support/RawGlLoop.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"

namespace bench {
namespace {

// Returns 0 on failure, which GL never uses as a shader name, so the caller can test for it.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

RawGlLoop::RawGlLoop(const std::vector<Frame>& frames) {
    for (const Frame& frame : frames) {
        Prepared p;
        // No recorded texture is expected to have this value, so the first draw counts as a
        // change. Textures 5, 5, 7, 5 give 3 changes.
        unsigned lastTexture = ~0u;
        for (const auto& recorded : frame) {
            std::size_t projection = p.projections.size();
            // Compared with the latest matrix only: A, A, B, A is stored as A, B, A with indices
            // 0, 0, 1, 2. Neighbouring draws with equal matrices thus share an index, and
            // drawFrame() can compare indices instead of 16 floats.
            if (!p.projections.empty() && p.projections.back() == recorded.projection) {
                projection = p.projections.size() - 1;
            } else {
                p.projections.push_back(recorded.projection);
            }
            // The offsets are the array sizes before this draw's data is added, so this must
            // precede the inserts. After a first draw of 4 vertices and 6 indices, the second gets
            // firstVertex 4 and firstIndex 6.
            p.draws.push_back({recorded.texture, recorded.blend, projection, p.vertices.size(), p.indices.size(),
                               recorded.indices.size()});
            p.vertices.insert(p.vertices.end(), recorded.vertices.begin(), recorded.vertices.end());
            p.indices.insert(p.indices.end(), recorded.indices.begin(), recorded.indices.end());
            if (recorded.texture != lastTexture) {
                ++p.textureChanges;
                lastTexture = recorded.texture;
            }
        }
        frames_.push_back(std::move(p));
    }
    // Without a context the frames are still prepared and their counts can be read, but program_
    // stays 0 and ready() is false.
    if (!engine::GLContext::isReady()) {
        return;
    }
    const engine::Size pixels = engine::GLContext::drawableSize();
    width_ = static_cast<int>(pixels.width);
    height_ = static_cast<int>(pixels.height);
    const GLuint vs = compile(GL_VERTEX_SHADER, engine::GLProgram::kPositionTextureColorVertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, engine::GLProgram::kPositionTextureColorFragment);
    if (vs == 0 || fs == 0) {
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at linking, so they are bound before it. drawFrame() relies
    // on the numbers 0, 1 and 2.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    // The shaders are only marked for deletion here; GL keeps them while they are attached to the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return;
    }
    // Set only after a good link, so a nonzero program_ also means the buffers below get made.
    program_ = program;
    projectionLocation_ = glGetUniformLocation(program, "u_projection");
    textureLocation_ = glGetUniformLocation(program, "u_texture");
    glGenBuffers(2, buffers_);
}

RawGlLoop::~RawGlLoop() {
    // GL names can be deleted only while there is a context, so this object should go before the
    // context does.
    if (program_ != 0 && engine::GLContext::isReady()) {
        glDeleteBuffers(2, buffers_);
        glDeleteProgram(program_);
    }
}

void RawGlLoop::drawFrame(std::size_t index) {
    // The index wraps round, so a caller can count up without end: with 3 frames, index 7 draws
    // frame 1. An empty list would divide by zero.
    const Prepared& f = frames_[index % frames_.size()];
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(program_);
    // glUniform1i acts on the program in use, so it must follow glUseProgram. The sampler reads
    // unit 0, made active on the next line for the texture binds below.
    glUniform1i(textureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.vertices.size() * sizeof(engine::Vertex)),
                 f.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.indices.size() * sizeof(std::uint16_t)),
                 f.indices.data(), GL_STREAM_DRAW);
    for (GLuint attribute : {0u, 1u, 2u}) {
        glEnableVertexAttribArray(attribute);
    }
    glEnable(GL_BLEND);
    // These start values match no real draw, so the first one sets texture, matrix and blending
    // whatever state earlier code left.
    unsigned texture = ~0u;
    std::size_t projection = ~std::size_t{0};
    engine::BlendFunc blend{~0u, ~0u};
    const auto stride = static_cast<GLsizei>(sizeof(engine::Vertex));
    for (const Draw& d : f.draws) {
        if (d.texture != texture) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            texture = d.texture;
        }
        if (d.projection != projection) {
            glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, f.projections[d.projection].data());
            projection = d.projection;
        }
        if (!(d.blend == blend)) {
            glBlendFunc(d.blend.src, d.blend.dst);
            blend = d.blend;
        }
        // Each draw's indices count from its own first vertex and ES 2.0 has no base-vertex draw
        // call, so the attribute pointers are moved instead. This keeps the indices within 16 bits
        // however many vertices the frame has.
        const std::size_t base = d.firstVertex * sizeof(engine::Vertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(engine::Vertex, position)));
        // Normalized: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(engine::Vertex, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(engine::Vertex, texCoord)));
        // With an element buffer bound, the last argument is a byte offset into it: firstIndex 6
        // gives 12.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(d.firstIndex * sizeof(std::uint16_t)));
    }
    glFinish();
}

}  // namespace bench
