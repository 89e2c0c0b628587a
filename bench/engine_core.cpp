// Frame cost of the engine core: action stepping over many nodes, and one
// touch dispatched through many listeners.

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Each node carries two actions that are still running when timing starts. At 1/60 a frame, the
// 1000 of MoveBy takes 60000 frames to run out before FadeOut takes over.
void BM_FrameWithActions(benchmark::State& state) {
    Director& director = Director::getInstance();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(Sequence::create(MoveBy::create(1000.0f, {100, 0}), FadeOut::create(1000.0f)));
        n->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    }
    // One untimed frame, so that work done only on the first pass over the new scene stays out of
    // the result.
    director.mainLoop(1.0f / 60);
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
    }
    // Items are nodes, not actions: the rate counts a node once a frame although it steps two
    // actions.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director.reset();
}
BENCHMARK(BM_FrameWithActions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TouchThroughListeners(benchmark::State& state) {
    Director& director = Director::getInstance();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    int seen = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Layer* layer = Layer::create();
        // Z orders cycle through 0 to 6, so insertion order differs from z order: layer 7 shares z
        // 0 with layer 0.
        scene->addChild(layer, i % 7);
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [&seen](const std::vector<Touch*>&, Event*) { ++seen; };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    }
    EventDispatcher& events = director.getEventDispatcher();
    for (auto _ : state) {
        events.dispatchTouches(scene, TouchPhase::Began, {{0, {10, 10}}});
        // Ends touch id 0 so that the next Began starts a new touch; one iteration therefore times
        // two dispatches.
        events.dispatchTouches(scene, TouchPhase::Ended, {{0, {10, 10}}});
    }
    benchmark::DoNotOptimize(seen);
    director.reset();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
