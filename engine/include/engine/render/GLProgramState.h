#pragma once
// A node's own program and the uniform values it draws with. Values are
// sent before every draw that uses the state; a node with a state is never
// batched with other nodes.

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class GLProgram;
class Texture2D;

class GLProgramState : public Ref {
public:
    // Called right before the draw, with the program in use and the
    // uniform's location; for values the setters do not cover.
    using UniformCallback = std::function<void(GLProgram& program, int location)>;

    // Autoreleased; nullptr for a null program.
    static GLProgramState* create(GLProgram* program);
    bool init(GLProgram* program);
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return program_.get(); }

    void setUniformFloat(const std::string& name, float v);
    void setUniformVec2(const std::string& name, Vec2 v);
    void setUniformVec3(const std::string& name, std::array<float, 3> v);
    void setUniformVec4(const std::string& name, std::array<float, 4> v);
    void setUniformInt(const std::string& name, int v);
    // Column by column, as glUniformMatrix3fv without transposing reads it.
    void setUniformMat3(const std::string& name, std::array<float, 9> m);
    // Binds the texture to `unit` and points the sampler at it.
    void setUniformTexture(const std::string& name, Texture2D* texture, int unit);
    void setUniformCallback(const std::string& name, UniformCallback callback);

    // Sends every value to the program, which must be in use. Renderer use.
    void apply();

private:
    struct TextureUnit {
        RefPtr<Texture2D> texture;
        int unit = 0;
    };
    using Value = std::variant<float, Vec2, std::array<float, 3>, std::array<float, 4>, int, std::array<float, 9>,
                               TextureUnit, UniformCallback>;
    struct Uniform {
        std::string name;
        Value value;
    };
    void set(const std::string& name, Value value);

    RefPtr<GLProgram> program_;
    std::vector<Uniform> uniforms_;
};

}  // namespace engine
