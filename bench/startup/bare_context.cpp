// The floor for start-up: the same SDL offscreen window and GL ES 2.0
// context the game asks for, one clear, the pixels read back, exit. With
// --quad it first draws one textured quad (a shader compiled and linked, a
// texture uploaded): the least any first frame of pictures costs.

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A null length array makes GL read the source up to its terminating zero.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Draws over the middle half of each axis, so the corner pixel that main checks keeps the clear
// colour with or without the quad. The sampler uniform is left at its initial value 0, which
// matches texture unit 0, the unit active by default.
void drawTexturedQuad() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "attribute vec2 a_position;\n"
                                    "varying mediump vec2 v_texCoord;\n"
                                    "void main() {\n"
                                    "    v_texCoord = a_position * 0.5 + 0.5;\n"
                                    "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
                                    "}\n"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float;\n"
                                    "varying mediump vec2 v_texCoord;\n"
                                    "uniform sampler2D u_texture;\n"
                                    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n"));
    // Attribute bindings take effect at the next link, so this has to come before glLinkProgram;
    // the vertex calls below rely on index 0.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);
    std::vector<unsigned char> texels(64 * 64 * 4, 200);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter needs mipmaps. With only level 0 uploaded, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    // No buffer object is bound, so GL reads straight from this array when drawing; it must stay
    // alive until glDrawArrays.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glEnable(GL_BLEND);
    // Blending for premultiplied colour: texel red 200 with alpha 200 over the clear's 51 gives
    // 200 + 51 * 55 / 255 = 211.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

// Exits with 0 when the pixel read back has the expected red, 1 when SDL gives no video, window or
// context, and 2 when the red differs.
int main(int argc, char** argv) {
    const bool quad = argc > 1 && std::strcmp(argv[1], "--quad") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_context: %s\n", SDL_GetError());
        return 1;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1366, 768,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "bare_context: %s\n", SDL_GetError());
        return 1;
    }
    glViewport(0, 0, 1366, 768);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (quad) {
        drawTexturedQuad();
    }
    std::vector<unsigned char> pixels(1366 * 768 * 4);
    // Reading back makes GL finish the drawing first, so its cost falls within the run. A row is
    // 1366 * 4 = 5464 bytes, a multiple of the default pack alignment of 4, so rows have no
    // padding and the buffer fits exactly.
    glReadPixels(0, 0, 1366, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const int first = pixels[0];
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // The clear's red of 0.2 is stored in 8 bits as 0.2 * 255 = 51.
    return first == 51 ? 0 : 2;
}
