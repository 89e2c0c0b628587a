// A stand-in game for a build whose game library has no start hook yet: a
// test scene with a few sprites (placeholders when the pictures are missing),
// a label and a particle burst; the back key ends it. The game's own hook
// replaces this one: the linker takes this archive member only when nothing
// before it defined the hook, and the definition is weak besides.

#include <memory>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

namespace {

// Builds the whole test scene in init() and wires its input there: releasing the back key ends the
// director, and a touch adds a particle burst. Both listeners are registered against this layer.
class HostTestLayer : public engine::Layer {
public:
    static HostTestLayer* create() { return engine::makeAutoreleased<HostTestLayer>(); }

    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        const engine::Size win = engine::Director::getInstance().getWinSize();
        addChild(engine::LayerColor::create(engine::Color4B(40, 60, 90, 255)), -1);
        const char* pictures[] = {"icon.png", "background.png", "hand.png"};
        for (int i = 0; i < 3; ++i) {
            if (auto* sprite = engine::Sprite::create(pictures[i])) {
                // The centres stand at a quarter, a half and three quarters of the width: 341.5,
                // 683 and 1024.5 for a width of 1366. They come from the index, so a picture that
                // yields no sprite leaves a gap and the others keep their places.
                sprite->setPosition({win.width * (0.25f + 0.25f * static_cast<float>(i)), win.height * 0.5f});
                sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
                addChild(sprite);
            }
        }
        if (auto* label = engine::Label::createWithTTF("dovetide host test scene", "fonts/arial.ttf", 40.0f)) {
            label->setPosition({win.width * 0.5f, win.height * 0.85f});
            addChild(label);
        }
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Back) {
                engine::Director::getInstance().end();
            }
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        auto* touches = engine::EventListenerTouchAllAtOnce::create();
        // The callback holds a plain pointer to the layer, so it may run only while the layer
        // exists.
        touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& ts, engine::Event*) {
            // One call makes at most one burst, at the first touch of the list, however many
            // fingers came down together. Without the emptiness test, front() on an empty list
            // would be undefined behaviour.
            if (auto* burst = engine::ParticleSystem::create("burst.plist"); burst != nullptr && !ts.empty()) {
                burst->setPosition(ts.front()->getLocation());
                addChild(burst, 5);
            }
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
        return true;
    }
};

// Brings the director from launch to a running scene, and pairs stopping the animation in the
// background with starting it again in the foreground.
class HostTestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& director = engine::Director::getInstance();
        // A view the director already has is kept; one is created only when there is none.
        if (director.getRenderView() == nullptr) {
            director.setRenderView(createView("Dovetide"));
        }
        director.setDesignResolutionSize(1366.0f, 768.0f, engine::ResolutionPolicy::ExactFit);
        auto* scene = engine::Scene::create();
        // The layer goes in before the director gets the scene, so the scene is complete when it
        // is handed over.
        scene->addChild(HostTestLayer::create());
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance().startAnimation(); }
};

// Owns the application until the program exits. The static inside the function is built at the
// first call, so the hook does not depend on the order in which globals of other source files are
// initialised.
std::unique_ptr<HostTestApplication>& slot() {
    static std::unique_ptr<HostTestApplication> app;
    return app;
}

}  // namespace

__attribute__((weak)) void applicationStartHook() {
    engine::log::info("host", "the game has no start hook: running the host test scene");
    // Only builds the application and launches nothing itself. On a repeated call the new object
    // is complete before the move destroys the earlier one, so for a moment both exist.
    auto next = std::make_unique<HostTestApplication>();
    slot() = std::move(next);
}
