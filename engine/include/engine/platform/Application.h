#pragma once
// The application object the host drives: it asks for surface attributes,
// launches once the surface exists, and hears background and foreground.

#include <functional>
#include <string>

namespace engine {

class RenderView;

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    // The application the host runs (the most recently constructed live one).
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called before the surface is created; set the attributes here.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // How the host makes a view when the game asks for one.
    using ViewFactory = std::function<RenderView*(const std::string& title)>;
    static void setViewFactory(ViewFactory factory);
    // A new view from the factory, or nullptr without one.
    static RenderView* createView(const std::string& title);
};

}  // namespace engine

// The game's start hook: the host calls it when the native side starts.
void applicationStartHook();
