#pragma once
// A real, resizable window with a GL ES 2.0 context; draws and swaps every frame.

#include <string>

#include "engine/director/RenderView.h"

namespace engine {

class WindowView : public RenderView {
public:
    // Autoreleased; nullptr when the window or the context cannot be made.
    static WindowView* create(const std::string& title, int width = 1366, int height = 768);
    bool init(const std::string& title, int width, int height);

    Size getFrameSize() const override;
    void renderFrame(Scene* runningScene) override;
    unsigned getLastDrawCalls() const { return lastDrawCalls_; }

private:
    unsigned lastDrawCalls_ = 0;
};

}  // namespace engine
