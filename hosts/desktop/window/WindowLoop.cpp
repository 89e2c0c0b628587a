/*
 * Runs the game in a real window: it fills a startup plan from the program options, starts the
 * game and then loops until the window is closed or the director has ended. Each round drains the
 * SDL events, advances the director by the measured time, updates the activity and its title text,
 * and sleeps out the rest of the frame interval. The background flag ties the window's state to
 * the application's lifecycle calls and holds input back while minimized. Failures to start are
 * printed to stderr and give exit code 1.
 */
#include "window/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "activity/HostActivity.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/WindowView.h"
#include "program/Startup.h"
#include "window/InputMapper.h"

namespace host {
namespace {

constexpr int kDesignWidth = 1366;
constexpr int kDesignHeight = 768;
// A stall longer than this (a debugger, a dragged window) counts as this long.
constexpr double kMaxStep = 3.0 / 60.0;

// The design size, shrunk with its aspect kept until it fits the display.
void windowSize(int& width, int& height) {
    width = kDesignWidth;
    height = kDesignHeight;
    SDL_Rect usable;
    // When the display cannot be measured, the full design size set above stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    // On a usable area of 1280 by 720 the width allows 0.89 and the height 0.84375; the smaller
    // wins and gives 1152 by 648. The 1.0 keeps a large display from enlarging the window.
    const double fit = std::min({1.0, 0.95 * usable.w / kDesignWidth, 0.9 * usable.h / kDesignHeight});
    width = static_cast<int>(kDesignWidth * fit);
    height = static_cast<int>(kDesignHeight * fit);
}

std::string defaultGallery() {
    // A HOME that is unset, empty or relative is passed over, so the pictures do not land in a
    // folder that depends on the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/Pictures/Dovetide";
    }
    return engine::FileUtils::instance().getWritablePath() + "gallery";
}

// The activity's ads and dialogs, shown in the title bar over the game.
void showOverlay(const HostActivity& activity, std::string& shown) {
    const std::string overlay = activity.overlay();
    // This runs every frame; the comparison keeps the title from being set again until the text
    // changes.
    if (overlay == shown) {
        return;
    }
    shown = overlay;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_SetWindowTitle(window, overlay.empty() ? "Dovetide" : ("Dovetide  [" + overlay + "]").c_str());
    }
}

}  // namespace

int runWindow(const ProgramOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "dovetide: SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    int width = 0;
    int height = 0;
    windowSize(width, height);

    StartupPlan plan;
    plan.assets = o.assets;
    plan.writable = engine::FileUtils::instance().getWritablePath();
    plan.hostPrefs = o.hostPrefs;
    plan.probeUrl = o.probeUrl;
    plan.host.rewardDelay = o.rewardDelay;
    plan.host.permissionGiven = o.permissionGiven;
    plan.host.galleryDir = o.galleryDir.empty() ? defaultGallery() : o.galleryDir;
    plan.host.printSpeech = o.printSpeech;
    plan.javaHost = o.javaHost;
    plan.viewRequired = true;
    // The size is captured by value because the view is made later, when the plan's maker is
    // called.
    plan.makeView = [width, height](const std::string& title) -> engine::RenderView* {
        return engine::WindowView::create(title, width, height);
    };
    engine::UrlOpener::instance().useSystem();

    HostActivity activity;
    std::string error;
    if (!startGame(plan, activity, &error)) {
        std::fprintf(stderr, "dovetide: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }

    engine::Director& director = engine::Director::getInstance();
    // A picture being written must not hold up the frame that would take its callback.
    director.setFrameClock(engine::FrameClock::RealTime);
    InputMapper input;
    std::string overlay;
    bool background = false;
    bool quit = false;
    using Clock = std::chrono::steady_clock;
    // The clock starts after the game has launched, so loading time does not count towards the
    // first step.
    auto last = Clock::now();
    while (!quit && !director.isEnded()) {
        SDL_Event e;
        // Everything waiting is drained before the frame, so the frame works with the newest
        // input.
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) {
                quit = true;
            } else if (e.type == SDL_WINDOWEVENT) {
                const auto what = e.window.event;
                engine::Application* app = engine::Application::getInstance();
                // The flag pairs each move to the background with one return. A window that is
                // shown or restored without having been minimized therefore does not report a
                // return to the foreground.
                if (what == SDL_WINDOWEVENT_MINIMIZED && !background) {
                    background = true;
                    // Held fingers are cancelled before the application hears of the background,
                    // since their release may never arrive here.
                    input.cancel();
                    if (app != nullptr) {
                        app->applicationDidEnterBackground();
                    }
                } else if ((what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) && background) {
                    background = false;
                    if (app != nullptr) {
                        app->applicationWillEnterForeground();
                    }
                } else if (what == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.cancel();
                }
            } else if (!background) {
                input.handle(e);
            }
        }
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        // The real time is kept, not the capped one: after a stall of 2 s the game advances by
        // 0.05 s and the rest is dropped, not caught up later.
        last = now;
        director.mainLoop(static_cast<float>(std::min(elapsed, kMaxStep)));
        // Updated after the frame, so the title below shows the activity's state as of this round.
        activity.update();
        showOverlay(activity, overlay);

        // Paced to the frame interval; vsync may already have waited.
        const auto next = now + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(director.getAnimationInterval()));
        // The target counts from the start of the round, so work is part of the interval: at 1/60
        // s, 10 ms of work leaves about 6.7 ms of sleep. A round that took longer goes straight
        // on.
        if (Clock::now() < next) {
            std::this_thread::sleep_until(next);
        }
    }
    // SDL goes last, because SDL_Quit takes down the video system while the audio engine and the
    // director are still to be wound up.
    engine::AudioEngine::instance().shutdown();
    director.reset();
    SDL_Quit();
    return 0;
}

}  // namespace host
