/*
 * Keeps the current application, the graphics context settings and the view factory in
 * function-local statics, made on first use, so the settings and factory can be given before an
 * application exists.
 */
#include "engine/platform/Application.h"

namespace engine {
namespace {

Application*& current() {
    static Application* app = nullptr;
    return app;
}
GLContextAttrs& attrs() {
    static GLContextAttrs a;
    return a;
}
Application::ViewFactory& factory() {
    static Application::ViewFactory f;
    return f;
}

}  // namespace

Application* Application::getInstance() { return current(); }

Application::Application() { current() = this; }

Application::~Application() {
    // An older application destroyed after a newer one was made leaves the newer one's pointer
    // alone.
    if (current() == this) {
        current() = nullptr;
    }
}

void Application::setGLContextAttrs(const GLContextAttrs& a) { attrs() = a; }
GLContextAttrs Application::getGLContextAttrs() { return attrs(); }
void Application::setViewFactory(ViewFactory f) { factory() = std::move(f); }

RenderView* Application::createView(const std::string& title) { return factory() ? factory()(title) : nullptr; }

}  // namespace engine
