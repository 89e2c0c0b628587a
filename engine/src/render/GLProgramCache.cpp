/*
 * Keeps shader programs by name and fills itself with four built-in ones on first access.
 * GLRenderer picks from these by texture format and alpha test. Adding a program stores its
 * sources without compiling them, so the cache may be created before the GL context.
 */
#include "engine/render/GLProgramCache.h"

namespace engine {
namespace {

// Takes no texture coordinates. GLRenderer::flush() sets u_projection before each draw that uses
// it.
constexpr const char* kColorVertex =
    "attribute vec2 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_projection;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);\n"
    "    v_color = a_color;\n"
    "}\n";
// Writes the vertex colour unchanged, so it must already be premultiplied when the blend mode
// expects that.
constexpr const char* kColorFragment =
    "precision mediump float;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "    gl_FragColor = v_color;\n"
    "}\n";
// Premultiplied white with the texture's alpha, tinted.
constexpr const char* kAlphaTextureFragment =
    "precision mediump float;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;\n"
    "}\n";
constexpr const char* kAlphaTestFragment =
    "precision mediump float;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alphaThreshold;\n"
    "void main() {\n"
    "    vec4 c = v_color * texture2D(u_texture, v_texCoord);\n"
    "    if (c.a <= u_alphaThreshold) discard;\n"
    "    gl_FragColor = c;\n"
    "}\n";

}  // namespace

GLProgramCache& GLProgramCache::instance() {
    static GLProgramCache cache;
    return cache;
}

GLProgramCache::GLProgramCache() { addBuiltIns(); }

void GLProgramCache::addBuiltIns() {
    auto add = [this](const char* key, const char* vs, const char* fs) {
        RefPtr<GLProgram> program(new GLProgram());
        program->release();  // the RefPtr holds the only reference
        program->init(vs, fs);
        programs_[key] = program;
    };
    add(kPositionTextureColor, GLProgram::kPositionTextureColorVertex, GLProgram::kPositionTextureColorFragment);
    add(kPositionColor, kColorVertex, kColorFragment);
    add(kAlphaTextureColor, GLProgram::kPositionTextureColorVertex, kAlphaTextureFragment);
    add(kAlphaTest, GLProgram::kPositionTextureColorVertex, kAlphaTestFragment);
}

// A program added under a key in use replaces the one stored there; null is ignored and leaves the
// entry as it was.
void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (program != nullptr) {
        programs_[key] = program;
    }
}

// Returns null for an unknown key. The cache's reference is not passed on, so a caller that needs
// the program beyond reset() or a replacement must hold its own.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void GLProgramCache::reset() {
    std::unordered_map<std::string, RefPtr<GLProgram>> kept;
    // Keeps whatever is stored under the four built-in keys and drops the cache's references to
    // the rest.
    for (const char* key : {kPositionTextureColor, kPositionColor, kAlphaTextureColor, kAlphaTest}) {
        kept[key] = programs_[key];
    }
    programs_ = std::move(kept);
}

}  // namespace engine
