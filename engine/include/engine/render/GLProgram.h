#pragma once
// A GLSL ES 1.00 program built from vertex and fragment source. It compiles
// on first use with a GL context current; a program that fails to compile or
// link logs why and draws with the default program instead.
//
// Vertices arrive as attributes a_position (vec2, design points), a_color
// (vec4, 0..1) and a_texCoord (vec2); the renderer sets u_projection (mat4,
// design points to clip space) and u_texture (sampler2D, unit 0).

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    static constexpr const char* kPositionTextureColorVertex =
        "attribute vec2 a_position;\n"
        "attribute vec4 a_color;\n"
        "attribute vec2 a_texCoord;\n"
        "uniform mat4 u_projection;\n"
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "void main() {\n"
        "    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);\n"
        "    v_color = a_color;\n"
        "    v_texCoord = a_texCoord;\n"
        "}\n";
    static constexpr const char* kPositionTextureColorFragment =
        "precision mediump float;\n"
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "uniform sampler2D u_texture;\n"
        "void main() {\n"
        "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
        "}\n";

    // Autoreleased; never nullptr (compilation waits for a GL context).
    static GLProgram* createWithSource(const std::string& vertexSource, const std::string& fragmentSource);
    bool init(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    // Compiles and links if not done yet; false without a context or on error.
    bool ensureBuilt();
    bool hasFailed() const { return failed_; }
    // The GL program name (0 before a successful build).
    unsigned getProgram() const { return program_; }
    // -1 when the program has no such active uniform.
    int getUniformLocation(const std::string& name);
    // glUseProgram.
    void use();

    static constexpr unsigned kAttribPosition = 0;
    static constexpr unsigned kAttribColor = 1;
    static constexpr unsigned kAttribTexCoord = 2;

private:
    std::string vertexSource_;
    std::string fragmentSource_;
    std::unordered_map<std::string, int> uniforms_;
    unsigned program_ = 0;
    bool failed_ = false;
};

}  // namespace engine
