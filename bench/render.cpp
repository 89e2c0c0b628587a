// One frame of a full stage (a 1366 x 768 backdrop and 300 sprites over 20
// textures), with and without batching, and the PNG save of a full-size
// render target: on the frames, the worker's job, the encode against bare
// libpng. Runs on the headless context (SDL offscreen, Mesa).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/PngWriteQueue.h"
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

// A full-size render target holding the stage, as a picture save draws it.
RefPtr<RenderTexture> stageTarget() {
    RefPtr<Scene> scene = buildStage();
    RefPtr<RenderTexture> target = RenderTexture::create(1366, 768);
    target->beginWithClear(1, 1, 1, 1);
    drawSceneFrame(target->getRenderer(), scene.get());
    target->end();
    AutoreleasePool::instance().drain();
    return target;
}

std::string tempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A save as the game sees it on real time: from the request to the callback,
// frames paced at 60 a second meanwhile, as the window loop paces them.
// Time: the whole save; first_frame_ms: the frame that reads the target
// back; max_frame_ms: the longest frame while the save ran.
void BM_SaveDuringFrames(benchmark::State& state) {
    if (!GLContext::ensureHeadless()) {
        state.SkipWithError("no GL context");
        return;
    }
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderView(HeadlessView::create());
    director.runWithScene(Scene::create());
    director.setFrameClock(FrameClock::RealTime);
    RefPtr<RenderTexture> target = stageTarget();
    const std::string path = tempPath("bench-render-save.png");
    using Clock = std::chrono::steady_clock;
    double longest = 0.0;
    double first = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        bool done = false;
        target->saveToFile(path, true, [&done](RenderTexture*, const std::string&) { done = true; });
        for (int n = 0; !done; ++n) {
            const auto start = Clock::now();
            director.mainLoop(1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longest = std::max(longest, ms);
            first += n == 0 ? ms : 0.0;
            frames += 1.0;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
    }
    const auto saves = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = first / saves;
    state.counters["max_frame_ms"] = longest;
    state.counters["frames_per_save"] = frames / saves;
    director.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_SaveDuringFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's job alone: the read-back pixels encoded as the engine does
// (premultiplied, bottom row first), written under a temporary name, renamed.
void BM_SaveWorkerJob(benchmark::State& state) {
    if (!GLContext::ensureHeadless()) {
        state.SkipWithError("no GL context");
        return;
    }
    RefPtr<RenderTexture> target = stageTarget();
    const Image picture = target->newImage();
    PngWriteQueue& queue = PngWriteQueue::instance();
    const std::string path = tempPath("bench-render-job.png");
    for (auto _ : state) {
        state.PauseTiming();
        PngWriteQueue::Pixels pixels;
        pixels.width = picture.width();
        pixels.height = picture.height();
        pixels.rgba = picture.pixels();
        pixels.premultiplied = true;
        state.ResumeTiming();
        queue.submit(std::move(pixels), path, true, {});
        queue.deliver(true);
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_SaveWorkerJob)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's encode of the same pixels, in memory.
void BM_EncodeEngine(benchmark::State& state) {
    if (!GLContext::ensureHeadless()) {
        state.SkipWithError("no GL context");
        return;
    }
    const Image picture = stageTarget()->newImage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = picture.encodePng(true).size();
    }
    state.counters["kib"] = static_cast<double>(bytes) / 1024.0;
}
// Single-threaded work: CPU time, which the machine's load disturbs less.
BENCHMARK(BM_EncodeEngine)->Unit(benchmark::kMillisecond);

// Bare libpng on the same pixels, straight alpha, rows top first, into memory:
// zlib level and filter as given (-1: libpng's defaults).
void BM_EncodeBareLibpng(benchmark::State& state) {
    if (!GLContext::ensureHeadless()) {
        state.SkipWithError("no GL context");
        return;
    }
    Image picture = stageTarget()->newImage();
    std::vector<std::uint8_t> straight = picture.pixels();
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        for (std::size_t c = 0; c < 3 && a != 0 && a != 255; ++c) {
            straight[i + c] = static_cast<std::uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
        }
    }
    const int level = static_cast<int>(state.range(0));
    const bool sub = state.range(1) != 0;
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        rows[static_cast<std::size_t>(y)] = straight.data() + static_cast<std::size_t>(y) * picture.width() * 4;
    }
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            return;
        }
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep data, png_size_t n) {
                auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
                v->insert(v->end(), data, data + n);
            },
            nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()),
                     8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (level >= 0) {
            png_set_compression_level(png, level);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, sub ? PNG_FILTER_SUB : PNG_FILTER_NONE);
        }
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    state.counters["kib"] = static_cast<double>(out.size()) / 1024.0;
}
BENCHMARK(BM_EncodeBareLibpng)
    ->Args({1, 1})   // the engine's settings
    ->Args({-1, 0})  // libpng's defaults
    ->ArgNames({"level", "sub"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
