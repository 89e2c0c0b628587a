// One frame of a full stage (a 1366 x 768 backdrop and 300 sprites over 20
// textures), with and without batching, and the PNG save of a full-size
// render target. Runs on the headless context (SDL offscreen, Mesa).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

Texture2D* solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        data.insert(data.end(), {r, g, b, a});
    }
    return Texture2D::createWithData(data.data(), data.size(), Texture2D::PixelFormat::RGBA8888, w, h);
}

// Sprites of one texture stand next to each other in the tree, as a scene
// built piece by piece has them.
RefPtr<Scene> buildStage() {
    RefPtr<Scene> scene = Scene::create();
    Sprite* backdrop = Sprite::createWithTexture(solid(1366, 768, 40, 80, 120, 255));
    backdrop->setPosition(683, 384);
    scene->addChild(backdrop);
    for (int t = 0; t < 20; ++t) {
        Texture2D* texture = solid(64, 64, static_cast<std::uint8_t>(t * 12), 200, 90, 200);
        for (int i = 0; i < 15; ++i) {
            const int n = t * 15 + i;
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(static_cast<float>(40 + (n * 37) % 1300), static_cast<float>(40 + (n * 53) % 700));
            sprite->setRotation(static_cast<float>(n % 90));
            scene->addChild(sprite);
        }
    }
    return scene;
}

void drawFrame(Scene* scene) {
    GLRenderer& renderer = GLRenderer::instance();
    GLRenderer::Target screen;
    const Size frame = GLContext::drawableSize();
    screen.viewportWidth = static_cast<int>(frame.width);
    screen.viewportHeight = static_cast<int>(frame.height);
    screen.area = Rect({0, 0}, Director::getInstance().getWinSize());
    renderer.pushTarget(screen);
    drawSceneFrame(renderer, scene);
    renderer.popTarget();
    glFinish();  // count the rasteriser's work, not only the submission
}

void BM_StageFrame(benchmark::State& state) {
    if (!GLContext::ensureHeadless()) {
        state.SkipWithError("no GL context");
        return;
    }
    GLRenderer& renderer = GLRenderer::instance();
    renderer.setBatchingEnabled(state.range(0) != 0);
    RefPtr<Scene> scene = buildStage();
    AutoreleasePool::instance().drain();
    drawFrame(scene.get());  // uploads the textures
    unsigned calls = 0;
    for (auto _ : state) {
        renderer.resetDrawCalls();
        drawFrame(scene.get());
        calls = renderer.getDrawCalls();
    }
    state.counters["draw_calls"] = calls;
    renderer.setBatchingEnabled(true);
}
BENCHMARK(BM_StageFrame)->Arg(1)->Arg(0)->ArgName("batching")->Unit(benchmark::kMillisecond);

void BM_SaveFullTarget(benchmark::State& state) {
    if (!GLContext::ensureHeadless()) {
        state.SkipWithError("no GL context");
        return;
    }
    RefPtr<Scene> scene = buildStage();
    RefPtr<RenderTexture> target = RenderTexture::create(1366, 768);
    target->beginWithClear(1, 1, 1, 1);
    drawSceneFrame(target->getRenderer(), scene.get());
    target->end();
    AutoreleasePool::instance().drain();
    const std::string path = (std::filesystem::temp_directory_path() / "bench-render-save.png").string();
    for (auto _ : state) {
        const Image image = target->newImage();
        benchmark::DoNotOptimize(image.savePng(path, true));
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_SaveFullTarget)->Unit(benchmark::kMillisecond);

}  // namespace
