#pragma once
// The process's one OpenGL ES 2.0 context, on an SDL window: a real window
// on screen, or an off-screen surface (SDL's offscreen video driver).

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class GLContext {
public:
    // True once a context exists; it stays current on the engine thread.
    static bool isReady();
    // Creates the off-screen context if no context exists yet; sets
    // SDL_VIDEODRIVER=offscreen when nothing chose a driver.
    static bool ensureHeadless(int width = 1366, int height = 768);
    // Creates a resizable window with its context (fails if one exists).
    static bool createWindow(const std::string& title, int width, int height);
    static bool isHeadless();
    // The drawable size in pixels (zero without a context).
    static Size drawableSize();
    static void swapBuffers();
    // The GL_RENDERER string, for logs.
    static std::string rendererName();
};

}  // namespace engine
