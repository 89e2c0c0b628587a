/*
 * Builds and tears down the engine world that each rendering test runs in, and supplies its frame
 * stepping, pixel probes and file helpers. The engine's state lives in process-wide singletons, so
 * setup clears them before it installs a headless view and a running scene, and teardown clears
 * most of them again and restores two render settings. Files go to a folder of the test's own,
 * which is both search path and parent of the writable path.
 */
#include "RenderFixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/PendingRenderWork.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace render_test {

using namespace engine;

::testing::AssertionResult near(Pixel a, Pixel e, int tolerance) {
    // Taking the channels as int lets a difference go negative: 125 against 128 gives -3 and 3,
    // inside a tolerance of 3, while 124 fails.
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    if (close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b) && close(a.a, e.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", "
                                         << int(a.a) << ") is not near (" << int(e.r) << ", " << int(e.g) << ", "
                                         << int(e.b) << ", " << int(e.a) << ")";
}

void RenderTest::SetUp() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter the tests within one
    // process.
    folder_ = std::filesystem::temp_directory_path() /
              ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder_);

    Director::getInstance().reset();
    MainThreadQueue::instance().clear();
    PendingRenderWork::instance().clear();
    TextureCache::instance().reset();
    GLProgramCache::instance().reset();
    // Capture starts after the resets above, so what they log doesn't count among a test's
    // warnings and errors.
    log_.emplace();
    FileUtils::instance().reset();
    FileUtils::instance().setSearchPaths({folder_.string() + "/"});
    FileUtils::instance().setWritablePath(folder_.string() + "/saves/");

    HeadlessView* view = HeadlessView::create();
    // On failure this leaves SetUp with scene_ still null; GoogleTest then skips the test body but
    // still runs TearDown.
    ASSERT_NE(view, nullptr) << "no headless GL context";
    Director::getInstance().setRenderView(view);
    scene_ = Scene::create();
    Director::getInstance().runWithScene(scene_);
}

void RenderTest::TearDown() {
    Director::getInstance().reset();
    PendingRenderWork::instance().clear();
    TextureCache::instance().reset();
    // This default and the batching switch outlive a test, so one that changes them would
    // otherwise alter the tests after it.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    GLRenderer::instance().setBatchingEnabled(true);
    FileUtils::instance().reset();
    log_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> RenderTest::messagesOf(log::Level level) const {
    std::vector<std::string> out;
    for (const testing_support::LogCapture::Line& line : log_->lines()) {
        if (line.level == level) {
            out.push_back(line.message);
        }
    }
    return out;
}

void RenderTest::frame(int count) {
    for (int i = 0; i < count; ++i) {
        // The step is fixed, so frame(15) advances a quarter of a second however long the drawing
        // takes.
        Director::getInstance().mainLoop(1.0f / 60.0f);
    }
}

Image RenderTest::shot() {
    // Asks the director rather than using scene_, which still points to the first scene after a
    // test replaces it.
    std::optional<Image> image = captureScene(Director::getInstance().getRunningScene());
    EXPECT_TRUE(image.has_value());
    return image ? std::move(*image) : Image();
}

Pixel RenderTest::at(const Image& image, float x, float y) {
    // Image rows run from the top, design points from the bottom: in a picture 768 high, y = 100
    // reads row 667. Fractions are cut off.
    return image.at(static_cast<int>(x), image.height() - 1 - static_cast<int>(y));
}

std::string RenderTest::writePicture(const std::string& name, int width, int height,
                                     const std::function<Pixel(int x, int y)>& color) {
    Image image(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4)), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.set(x, y, color(x, y));
        }
    }
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(image.savePng(path));
    return path;
}

std::string RenderTest::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace render_test
