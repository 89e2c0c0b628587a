/*
 * Holds shader sources and builds the GL program from them on first use, so a program object can
 * be made before a GL context exists. use() and getUniformLocation() both go through
 * ensureBuilt(), which compiles, links and remembers either the finished program or the failure.
 * Uniform locations are looked up once per name and then kept.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"

namespace engine {
namespace {

constexpr const char* kTag = "shader";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the closing zero byte in the length, so 1 means an empty log.
    if (length <= 1) {
        return "(no log)";
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// Returns 0 on failure, after logging the reason; 0 is not a valid shader name.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log::error(kTag, std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram* GLProgram::createWithSource(const std::string& vertexSource, const std::string& fragmentSource) {
    return makeAutoreleased<GLProgram>(vertexSource, fragmentSource);
}

bool GLProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    return true;
}

GLProgram::~GLProgram() {
    // Without a current context no GL call may be made, so the deletion is skipped.
    if (program_ != 0 && GLContext::isReady()) {
        glDeleteProgram(program_);
    }
}

bool GLProgram::ensureBuilt() {
    if (program_ != 0) {
        return true;
    }
    // A failed build is not tried again, which keeps the log from filling up on each draw. A
    // missing context is not recorded as a failure, so a later call can still build.
    if (failed_ || !GLContext::isReady()) {
        return false;
    }
    // Both shaders are compiled before the check, so errors in both reach the log at once.
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource_);
    if (vs == 0 || fs == 0) {
        // glDeleteShader ignores 0, so the one that failed needs no check of its own.
        glDeleteShader(vs);
        glDeleteShader(fs);
        failed_ = true;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // Fixed slots let GLRenderer set up its vertex layout the same way for each program.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log::error(kTag, "program does not link: " + infoLog(program, true));
        glDeleteProgram(program);
        failed_ = true;
        return false;
    }
    program_ = program;
    return true;
}

int GLProgram::getUniformLocation(const std::string& name) {
    if (!ensureBuilt()) {
        return -1;
    }
    if (auto it = uniforms_.find(name); it != uniforms_.end()) {
        return it->second;
    }
    const int location = glGetUniformLocation(program_, name.c_str());
    // A location of -1 is stored as well, so an unused name is not asked for again.
    uniforms_.emplace(name, location);
    return location;
}

void GLProgram::use() {
    if (ensureBuilt()) {
        glUseProgram(program_);
    }
}

}  // namespace engine
