/*
 * Stores uniform values by name for one GLProgram and sends them to GL later. The setters just
 * record a value in uniforms_; GLRenderer::flush() calls apply() once the program is in use.
 * Values are therefore read at flush time, and a change made after a draw was queued but before
 * its flush affects that draw as well.
 */
#include "engine/render/GLProgramState.h"

#include <GLES2/gl2.h>

#include <type_traits>

#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) { return makeAutoreleased<GLProgramState>(program); }

bool GLProgramState::init(GLProgram* program) {
    program_ = program;
    // A null program makes init fail.
    return program != nullptr;
}

GLProgramState::~GLProgramState() = default;

// Replaces the value of a known name, even by one of another type, so each name appears once and
// is sent once per apply(). The search is linear, which suits a handful of uniforms.
void GLProgramState::set(const std::string& name, Value value) {
    for (Uniform& u : uniforms_) {
        if (u.name == name) {
            u.value = std::move(value);
            return;
        }
    }
    uniforms_.push_back({name, std::move(value)});
}

void GLProgramState::setUniformFloat(const std::string& name, float v) { set(name, v); }
void GLProgramState::setUniformVec2(const std::string& name, Vec2 v) { set(name, v); }
void GLProgramState::setUniformVec3(const std::string& name, std::array<float, 3> v) { set(name, v); }
void GLProgramState::setUniformVec4(const std::string& name, std::array<float, 4> v) { set(name, v); }
void GLProgramState::setUniformInt(const std::string& name, int v) { set(name, v); }
void GLProgramState::setUniformMat3(const std::string& name, std::array<float, 9> m) { set(name, m); }
void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture, int unit) {
    set(name, TextureUnit{texture, unit});
}
void GLProgramState::setUniformCallback(const std::string& name, UniformCallback callback) {
    set(name, std::move(callback));
}

// The glUniform calls act on the program in use, so the caller must have called use() on this same
// program first.
void GLProgramState::apply() {
    if (!program_) {
        return;
    }
    GLProgram& program = *program_;
    for (Uniform& u : uniforms_) {
        const int location = program.getUniformLocation(u.name);
        // The program has no active uniform of this name or could not be built; the value stays
        // stored and the others are still sent.
        if (location < 0) {
            continue;
        }
        // Picks the GL call from the type stored in the value, so a setter's argument type must
        // match the shader's declaration.
        std::visit(
            [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) {
                    glUniform1f(location, v);
                } else if constexpr (std::is_same_v<T, Vec2>) {
                    glUniform2f(location, v.x, v.y);
                } else if constexpr (std::is_same_v<T, std::array<float, 3>>) {
                    glUniform3fv(location, 1, v.data());
                } else if constexpr (std::is_same_v<T, std::array<float, 4>>) {
                    glUniform4fv(location, 1, v.data());
                } else if constexpr (std::is_same_v<T, int>) {
                    glUniform1i(location, v);
                } else if constexpr (std::is_same_v<T, std::array<float, 9>>) {
                    // GLES 2 requires GL_FALSE for transpose, so the nine floats must be in column
                    // order.
                    glUniformMatrix3fv(location, 1, GL_FALSE, v.data());
                } else if constexpr (std::is_same_v<T, TextureUnit>) {
                    const unsigned name = v.texture ? v.texture->getName() : 0;
                    // For unit 2 the texture is bound to GL_TEXTURE0 + 2 and the sampler is set to
                    // 2. Unit 0 is where flush() has just bound the batch's own texture, so using
                    // it here replaces that texture.
                    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + v.unit));
                    glBindTexture(GL_TEXTURE_2D, name);
                    // Unit 0 is made active again because code elsewhere, such as flush(), binds
                    // its textures there.
                    glActiveTexture(GL_TEXTURE0);
                    glUniform1i(location, v.unit);
                } else if constexpr (std::is_same_v<T, UniformCallback>) {
                    // An empty callback is skipped, since calling an empty std::function throws.
                    if (v) {
                        v(program, location);
                    }
                }
            },
            u.value);
    }
}

}  // namespace engine
