/*
 * Builds the application object and holds it in a function-local static, which stays empty until
 * the hook has run.
 */
#include <memory>
#include <new>

#include "app/GameApplication.h"
#include "engine/base/Log.h"

namespace {

std::unique_ptr<GameApplication>& startedSlot() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

}  // namespace

GameApplication* startedGameApplication() { return startedSlot().get(); }

void applicationStartHook() {
    engine::log::debug("main", "applicationStartHook: creating the game application");
    // When memory runs out this yields null, and the slot keeps what it held.
    std::unique_ptr<GameApplication> next(new (std::nothrow) GameApplication());
    if (next) {
        replaceOwned(startedSlot(), std::move(next));
    }
}
