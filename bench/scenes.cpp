// Frame costs of the built activities at a busy moment, against the same
// draw calls on bare GL ES 2.0. Each scene is its tour played up to a marker
// line; every picture it asks for is a 64 x 64 picture of its own (made here,
// so that batching and the texture cache see distinct textures, while the
// layout stays that of the placeholders the tours are written against).
//
// Per scene:
//   NAME/update       one frame of the game after the busy moment, no input,
//                     nothing drawn; tour_us_per_frame: the tour up to it
//   NAME/draw         the same and the frame drawn, waited for with glFinish
//                     (the time), each frame followed by its draw calls sent
//                     again on bare GL, the renderer's ceiling (raw_ms, ratio)
//   NAME/memory       the texture cache at the busy moment and after going
//                     back to the level menu
//   more_apps_100/open  the more-apps screen opened over the level menu with
//                     100 apps: the longest frame (update and drawing) from
//                     the open until every card is built and drawn
//
// SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench/bench/bench_scenes

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "services/KivoMoreApps.h"
#include "shell/LevelScreenNew.h"
#include "support/GamePlay.h"
#include "support/RawGlLoop.h"

namespace {

struct SceneCase {
    const char* name;
    const char* tour;    // under tests/tours/
    const char* marker;  // the tour is played up to its line "dump MARKER"
};

// One line per activity. A new one joins with its tour and a "dump" line at
// its busy moment.
constexpr SceneCase kScenes[] = {
    {"level01_rakhi_decoration", "level01_rakhi.tour", "decorated"},
    {"level03_coin_game", "level03_shopping.tour", "coins"},
    {"level03_gift_shop", "level03_shopping.tour", "shop"},
    {"level09_temple_aarti", "level09_randalmata.tour", "aarti"},
    {"level13_supda_room", "level13_babyshower.tour", "supda"},
    {"level14_toe_wash_end", "level14_toewash.tour", "complete"},
    {"level15_coloring_strokes", "level15_coloring.tour", "strokes"},
};

constexpr int kUpdateFrames = 600;  // 10 s of game from the busy moment
constexpr int kDrawFrames = 240;

// Every picture the scenes ask for, 64 x 64 in a flat colour of its own.
const std::string& pictureFolder() {
    static const std::string folder = [] {
        std::random_device rd;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("dovetide-bench-pictures-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        for (const SceneCase& c : kScenes) {
            for (const std::string& name : bench::missingPictures(dir.string(), c.tour, c.marker)) {
                const std::size_t h = std::hash<std::string>{}(name);
                const auto channel = [h](int shift) { return static_cast<std::uint8_t>(h >> shift); };
                std::vector<std::uint8_t> rgba;
                for (int i = 0; i < 64 * 64; ++i) {
                    rgba.insert(rgba.end(), {channel(0), channel(8), channel(16), 255});
                }
                const auto path = dir / name;
                std::filesystem::create_directories(path.parent_path());
                engine::Image(64, 64, std::move(rgba), false).savePng(path.string());
            }
        }
        return dir.string();
    }();
    return folder;
}

bool startScene(benchmark::State& state, bench::GamePlay& play, const SceneCase& c) {
    if (!play.start(pictureFolder(), c.tour, c.marker)) {
        state.SkipWithError(play.error().c_str());
        return false;
    }
    return true;
}

void setDrawCounters(benchmark::State& state, unsigned drawCalls, unsigned textureChanges, unsigned triangles) {
    state.counters["draw_calls"] = drawCalls;
    state.counters["texture_changes"] = textureChanges;
    state.counters["quads"] = triangles / 2.0;
}

std::size_t countNodes(const engine::Node* node) {
    if (node == nullptr) {
        return 0;
    }
    std::size_t n = 1;
    for (const engine::Node* child : node->getChildren()) {
        n += countNodes(child);
    }
    return n;
}

void update(benchmark::State& state, const SceneCase& c) {
    bench::GamePlay play;
    if (!startScene(state, play, c)) {
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    const std::uint64_t first = director.getFrameCount();
    state.counters["nodes"] = static_cast<double>(countNodes(director.getRunningScene()));
    state.counters["tour_us_per_frame"] =
        play.playSeconds() * 1e6 / static_cast<double>(std::max<std::uint64_t>(play.playFrames(), 1));
    for (auto _ : state) {
        play.frame();
    }
    state.counters["frames"] = static_cast<double>(director.getFrameCount() - first);
}

// Update and drawing against the raw loop, frame by frame in turn so that the
// machine's load falls on both alike: a first play records the frames the
// game draws from the busy moment on, a second play of the same seed draws
// them again through the engine, each followed by its raw copy.
void draw(benchmark::State& state, const SceneCase& c) {
    engine::GLRenderer& renderer = engine::GLRenderer::instance();
    std::vector<bench::RawGlLoop::Frame> frames(kDrawFrames);
    {
        bench::GamePlay recording;
        if (!startScene(state, recording, c)) {
            return;
        }
        recording.draw();
        for (auto& frame : frames) {
            recording.frame();
            renderer.setRecorder(&frame);
            recording.draw();
            renderer.setRecorder(nullptr);
        }
    }
    bench::GamePlay play;
    if (!startScene(state, play, c)) {
        return;
    }
    bench::RawGlLoop loop(frames);
    if (!loop.ready()) {
        state.SkipWithError("no GL program for the raw loop");
        return;
    }
    play.draw();  // uploads the textures
    loop.drawFrame(0);
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double rawSeconds = 0.0;
    std::size_t next = 0;
    unsigned drawCalls = 0, textureChanges = 0, triangles = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        play.frame();
        renderer.resetDrawCalls();
        play.draw();
        const auto drawn = Clock::now();
        drawCalls = renderer.getDrawCalls();
        textureChanges = renderer.getTextureChanges();
        triangles = renderer.getTriangles();
        loop.drawFrame(next++);
        const auto raw = Clock::now();
        const double engine = std::chrono::duration<double>(drawn - start).count();
        engineSeconds += engine;
        rawSeconds += std::chrono::duration<double>(raw - drawn).count();
        state.SetIterationTime(engine);
    }
    const auto frameCount = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawSeconds * 1e3 / frameCount;
    state.counters["ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
    setDrawCounters(state, drawCalls, textureChanges, triangles);
}

void memory(benchmark::State& state, const SceneCase& c) {
    bench::GamePlay play;
    if (!startScene(state, play, c)) {
        return;
    }
    engine::TextureCache& cache = engine::TextureCache::instance();
    const engine::TextureCache::Usage busy = cache.getUsage();
    for (auto _ : state) {
        engine::Director::getInstance().replaceScene(LevelScreenNew::createScene());
        for (int i = 0; i < 120; ++i) {
            play.frame();
        }
    }
    const engine::TextureCache::Usage after = cache.getUsage();
    state.counters["cached_kib_in_level"] = static_cast<double>(busy.bytes) / 1024.0;
    state.counters["cached_textures_in_level"] = static_cast<double>(busy.textures);
    state.counters["cached_kib_after_leaving"] = static_cast<double>(after.bytes) / 1024.0;
    state.counters["cached_textures_after_leaving"] = static_cast<double>(after.textures);
    state.counters["unused_kib_after_leaving"] = static_cast<double>(after.unusedBytes) / 1024.0;
}

// 100 promoted apps handed to the cross-promotion object as if their nine
// lists had been read (no network: every icon is the placeholder).
void promoteHundredApps(KivoMoreApps& promo) {
    const char* const words[] = {"Sweet", "Shop", "Party", "Baby", "Care", "Salon", "Cake", "Maker", "Dress", "Up"};
    for (int k = 0; k < KivoMoreApps::kMaxApps; ++k) {
        const std::string n = std::to_string(k);
        std::string name;
        for (int w = 0; w <= k % 4 + 1; ++w) {
            name += std::string(words[(k + 3 * w) % 10]) + " ";
        }
        promo.appNames[k] = name + n;
        promo.appLinks[k] = "https://apps.example/app" + n;
        promo.appUtmLinks[k] = promo.appLinks[k] + "?utm=icon";
    }
    promo.appCount = KivoMoreApps::kMaxApps;
    promo.listLoaded.fill(true);
    promo.loadedListCount = KivoMoreApps::kListTypes;
}

void moreAppsOpen(benchmark::State& state) {
    bench::GamePlay play;
    if (!play.start(pictureFolder(), "play.tour", "page1")) {
        state.SkipWithError(play.error().c_str());
        return;
    }
    KivoMoreApps* promo = KivoMoreApps::getInstance();
    promoteHundredApps(*promo);
    engine::Node* menu = engine::Director::getInstance().getRunningScene()->getTopLayer();
    play.draw();
    using Clock = std::chrono::steady_clock;
    double first = -1.0;
    double longest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        // The open comes from a tap, inside the frame that follows it.
        auto start = Clock::now();
        KivoMoreApps::createMoreAppLayout(menu, {683, 384}, 1.0f, 200);
        double worst = 0.0;
        frames = 0;
        do {
            play.frame();
            play.draw();
            const auto end = Clock::now();
            worst = std::max(worst, std::chrono::duration<double>(end - start).count());
            start = end;
            ++frames;
        } while (!promo->isGridComplete());
        state.SetIterationTime(worst);
        first = first < 0.0 ? worst : first;
        longest = std::max(longest, worst);
        promo->closeMoreApps();
        play.frame();
        play.draw();
    }
    state.counters["first_open_longest_ms"] = first * 1e3;
    state.counters["longest_ms"] = longest * 1e3;
    state.counters["frames_to_build"] = frames;
}

const bool registered = [] {
    // The game's own warnings (every missing sound and font) would drown the results.
    engine::log::setSink([](engine::log::Level level, std::string_view tag, std::string_view message) {
        if (level == engine::log::Level::Error) {
            std::fprintf(stderr, "[error] %.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                         static_cast<int>(message.size()), message.data());
        }
    });
    for (const SceneCase& c : kScenes) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/update").c_str(), update, c)
            ->Iterations(kUpdateFrames)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/draw").c_str(), draw, c)
            ->Iterations(kDrawFrames)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark((name + "/memory").c_str(), memory, c)->Iterations(1)->UseRealTime();
    }
    benchmark::RegisterBenchmark("more_apps_100/open", moreAppsOpen)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    return true;
}();

}  // namespace
