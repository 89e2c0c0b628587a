/*
 * Checks who hears a touch or key, and in what order. Listeners made by the fixture's helpers
 * write a line to a shared log, and the tests compare that log with the expected sequence. Input
 * is queued and delivered when a frame is stepped, so a test that queues touches itself has to
 * step before reading the log. One-by-one listeners are served before all-at-once ones and can
 * keep a touch from them. Among listeners of the same kind, the node on top goes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;

namespace {

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    EventListenerTouchAllAtOnce* allAtOnce(Node* node, const std::string& name) {
        auto* l = EventListenerTouchAllAtOnce::create();
        // The name is captured by value, because the listener is called long after this helper has
        // returned. The number behind "began" is how many touches came in that one call.
        l->onTouchesBegan = [this, name](const std::vector<Touch*>& t, Event*) {
            log.push_back(name + ":began" + std::to_string(t.size()));
        };
        l->onTouchesMoved = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ":moved"); };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ":ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The two flags are separate. Claim is the answer to began and decides whether this listener
    // gets the touch's moves and its end. Swallow decides whether a claimed touch is kept from the
    // others.
    EventListenerTouchOneByOne* oneByOne(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Layers with the same z are stacked in the order they were added, the later one on top.
    Node* layer(int z) {
        Node* n = Layer::create();
        scene->addChild(n, z);
        return n;
    }

    testing_support::World world;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

}  // namespace

// Both listeners hear the whole tap, the higher z first in each phase, so an all-at-once listener
// cannot shield what lies below it.
TEST_F(Events, TopmostNodeHearsFirstAndAllAtOnceNeverConsumes) {
    Node* activity = layer(0);
    Node* panel = layer(100);
    allAtOnce(activity, "activity");
    allAtOnce(panel, "panel");
    world.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"panel:began1", "activity:began1", "panel:ended", "activity:ended"}));
}

TEST_F(Events, OneByOneRunsFirstAndSwallowsWhatItClaims) {
    Node* activity = layer(0);
    Node* button = layer(0);  // later sibling: on top
    allAtOnce(activity, "activity");
    oneByOne(button, "button", /*claim=*/true, /*swallow=*/true);
    // A drag lasting one frame gives a single move, which keeps the expected log short. Nothing
    // from "activity" may appear in any of the three phases.
    world.drag({10, 10}, {20, 20}, 1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "button:ended"}));
}

TEST_F(Events, UnclaimedOrUnswallowedTouchesStillReachTheScene) {
    Node* activity = layer(0);
    Node* widgets = layer(1);
    allAtOnce(activity, "activity");
    // This one would swallow but does not claim, so it gets no end and the touch goes on. The next
    // one claims without swallowing: it hears the end, and so does the scene.
    oneByOne(widgets, "shy", /*claim=*/false, /*swallow=*/true);
    oneByOne(widgets, "open", /*claim=*/true, /*swallow=*/false);
    world.tap({1, 1});
    EXPECT_EQ(log,
              (std::vector<std::string>{"shy:began", "open:began", "activity:began1", "open:ended", "activity:ended"}));
}

TEST_F(Events, SwallowedFingerIsTakenOutOfTheSetOthersSee) {
    Node* activity = layer(0);
    Node* button = layer(1);
    allAtOnce(activity, "activity");
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    dispatcher().addEventListenerWithSceneGraphPriority(l, button);
    // Two fingers go down in one event. The button claims only the one with id 1, so the layer is
    // still called, with a set of one instead of two.
    dispatcher().queueTouches(TouchPhase::Began, {{0, {1, 1}}, {1, {2, 2}}});
    world.step();
    EXPECT_EQ(log, (std::vector<std::string>{"activity:began1"}));
}

// A negative z puts the child behind its parent, so the usual order, child before parent, is
// turned round.
TEST_F(Events, NegativeZChildIsBelowItsParent) {
    Node* parent = layer(0);
    Node* below = Layer::create();
    parent->addChild(below, -1);
    allAtOnce(below, "below");
    allAtOnce(parent, "parent");
    world.touchDown({1, 1});
    world.step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent:began1", "below:began1"}));
}

TEST_F(Events, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    Node* a = layer(0);
    Node* b = layer(1);
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        log.push_back("b:began");
        // Adding a listener from inside a handler must not disturb the pass that is under way. The
        // node lies below the one being served, so a listener taken in at once would have shown up
        // as "late:began1".
        allAtOnce(a, "late");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, b);
    world.touchDown({1, 1});
    world.step();
    EXPECT_EQ(log, (std::vector<std::string>{"b:began"}));
    world.touchUp({1, 1});
    world.step();
    // The new listener hears the end of a touch whose beginning it never saw.
    EXPECT_EQ(log.back(), "late:ended");
}

TEST_F(Events, ListenerRemovedDuringDispatchGetsNothingMore) {
    Node* a = layer(0);
    Node* b = layer(1);
    auto* victim = allAtOnce(a, "a");
    auto* l = EventListenerTouchAllAtOnce::create();
    // The victim is still waiting for its turn in this same pass when it is removed. Were the pass
    // to run on an unchecked copy of the list, it would still be called once.
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { dispatcher().removeEventListener(victim); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, b);
    world.tap({1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(Events, TouchCarriesStartPreviousAndCurrentLocation) {
    Node* a = layer(0);
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesMoved = [&](const std::vector<Touch*>& t, Event*) {
        seen = {t[0]->getStartLocation(), t[0]->getPreviousLocation(), t[0]->getLocation()};
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, a);
    world.touchDown({1, 1});
    world.touchMove({2, 2});
    world.touchMove({5, 3});
    // One step delivers the press and both moves, each as its own event. The handler overwrites
    // seen, so the second move remains, with the first one's point as its previous location.
    world.step();
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 1}, {2, 2}, {5, 3}}));
}

// Keys are not consumed, so the listener on the upper layer does not keep the one below from
// hearing the release.
TEST_F(Events, BackKeyReachesEveryKeyboardListener) {
    Node* a = layer(0);
    Node* b = layer(100);
    for (Node* n : {a, b}) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [&, n](KeyCode key, Event*) {
            if (key == KeyCode::Back)
                log.push_back(n == a ? "a" : "b");
        };
        dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    }
    world.back();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Events, GlobalSwitchTurnsDeliveryOff) {
    allAtOnce(layer(0), "a");
    // The tap sent while delivery is off is lost, not held back. After the switch is on again the
    // log has two entries, the began and the ended of the second tap alone.
    dispatcher().setEnabled(false);
    world.tap({1, 1});
    EXPECT_TRUE(log.empty());
    dispatcher().setEnabled(true);
    world.tap({1, 1});
    EXPECT_EQ(log.size(), 2u);
}

// Two reasons for silence are tested with one tap: a paused node, and a node whose scene is not
// running. After the resume the log holds two entries, which is one listener's share, so the
// offstage one has still heard nothing.
TEST_F(Events, PausedNodeAndNodeOutsideTheRunningSceneHearNothing) {
    Node* a = layer(0);
    allAtOnce(a, "a");
    a->pause();
    Scene* other = Scene::create();
    Node* offstage = Layer::create();
    other->addChild(offstage);
    allAtOnce(offstage, "offstage");
    world.tap({1, 1});
    EXPECT_TRUE(log.empty());
    a->resume();
    world.tap({1, 1});
    EXPECT_EQ(log.size(), 2u);
}
