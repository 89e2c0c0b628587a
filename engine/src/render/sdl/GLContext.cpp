/*
 * Keeps the process's one SDL window and its OpenGL ES 2.0 context, either visible or hidden for
 * headless use. Both public ways of making it go through create, which starts SDL video, requests
 * the attributes, opens the window, makes the context current and pins the driver libraries. The
 * result sits in a single static state that the other methods query. Once a context exists,
 * createWindow fails, while ensureHeadless succeeds and keeps what is there.
 */
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "gl";

// The GL driver modules stay mapped until the process ends: the driver is
// never reloaded, and leak reports at exit can still name its frames.
void pinDriverModules() {
    // Visits each object loaded in the process; the callback returns 0 because any other value
    // would end the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            static const char* const kDriverParts[] = {"_dri.so",   "gallium",       "libLLVM", "libEGL",
                                                       "libGLESv2", "libGLdispatch", "libglapi"};
            bool driver = false;
            for (const char* part : kDriverParts) {
                driver = driver || (name != nullptr && std::strstr(name, part) != nullptr);
            }
            if (driver) {
                // RTLD_NOLOAD loads nothing new: the call only adds RTLD_NODELETE to a module
                // already mapped. The handle is not needed afterwards.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// Owns the window and its context. The destructor body runs before the members are destroyed, so
// the context is deleted while its window still exists.
struct ContextState {
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    SDL_GLContext context = nullptr;
    bool headless = false;

    ~ContextState() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
    }
};

ContextState& state() {
    // Built on first use and destroyed at normal process exit, which is when the window and
    // context go away.
    static ContextState s;
    return s;
}

bool initVideo() {
    // Video may already have been started elsewhere in the process; it is then used as it is.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(kTag, std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    return true;
}

// SDL consults these when it creates the window and the context, so they must be set before both.
void requestAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool create(const std::string& title, int width, int height, bool headless) {
    ContextState& s = state();
    if (s.context != nullptr) {
        return false;
    }
    if (!initVideo()) {
        return false;
    }
    requestAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    s.window.reset(
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!s.window) {
        log::error(kTag, std::string("cannot create a GL window: ") + SDL_GetError());
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window.get());
    if (s.context == nullptr) {
        log::error(kTag, std::string("cannot create a GL ES 2.0 context: ") + SDL_GetError());
        // Leaves no window without a context: drawableSize and swapBuffers test the window alone.
        s.window.reset();
        return false;
    }
    // rendererName below calls glGetString, which needs a current context.
    SDL_GL_MakeCurrent(s.window.get(), s.context);
    // Has to follow context creation, since the driver modules may be loaded only then.
    pinDriverModules();
    // A hidden window has no display to keep pace with, so swaps do not wait; a visible one asks
    // for one swap per vertical refresh.
    SDL_GL_SetSwapInterval(headless ? 0 : 1);
    s.headless = headless;
    log::info(kTag, "context ready: " + GLContext::rendererName());
    return true;
}

}  // namespace

bool GLContext::isReady() { return state().context != nullptr; }

bool GLContext::ensureHeadless(int width, int height) {
    // An existing context is accepted whatever its size, and even if its window is visible; width
    // and height are then ignored.
    if (isReady()) {
        return true;
    }
    // SDL reads this variable when video starts, so it is set before create. A driver already
    // chosen in the environment is kept.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    return create("headless", width, height, true);
}

bool GLContext::createWindow(const std::string& title, int width, int height) {
    return create(title, width, height, false);
}

// Also false before any context has been created, so it does not by itself mean that a visible
// window exists.
bool GLContext::isHeadless() { return state().headless; }

Size GLContext::drawableSize() {
    ContextState& s = state();
    if (!s.window) {
        return {};
    }
    int w = 0;
    int h = 0;
    // Measured in pixels, which on a high-DPI display can exceed the size the window was created
    // with.
    SDL_GL_GetDrawableSize(s.window.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GLContext::swapBuffers() {
    if (state().window) {
        SDL_GL_SwapWindow(state().window.get());
    }
}

std::string GLContext::rendererName() {
    if (!isReady()) {
        return {};
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built.
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

}  // namespace engine
