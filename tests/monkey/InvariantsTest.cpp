// What the monkey checks after every event, each shown failing on a small
// scene that breaks it and holding on one that does not: non-finite node
// state, a scene change that never ends, a popup guard left without its
// popup, a misuse warning, the ceilings, and growth across repeated visits
// of nodes, actions, callbacks and listeners outside the scene and of
// cached textures.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "monkey/Invariants.h"
#include "shell/CompletePopupClass.h"
#include "shell/ExitPopoupView.h"
#include "support/GameWorld.h"

namespace {

using engine::Director;
using host::InvariantChecker;

Director& director() { return Director::getInstance(); }

// Runs frames of `seconds` and checks once, as after one event.
std::optional<std::string> eventOf(testing_support::World& world, InvariantChecker& checker, double seconds,
                                   const std::string& scene = "Stage") {
    // Time passes before the check, so a rule that measures how long a state has lasted sees
    // `seconds` more at each call.
    world.advance(seconds);
    return checker.afterEvent(0, scene);
}

engine::Scene* sceneWith(engine::Node* child) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(child);
    return scene;
}

TEST(MonkeyInvariants, ANonFiniteNodeFailsNamingIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry spoils a different property, and the first leaves y at a finite 10, so one bad
    // coordinate has to be enough.
    const std::function<void(engine::Node*)> breaks[] = {
        [&](engine::Node* n) { n->setPosition(nan, 10.0f); },
        [&](engine::Node* n) { n->setScaleY(inf); },
        [&](engine::Node* n) { n->setRotation(nan); },
    };
    // World and checker are new for each case, so one failure cannot stand in for the next.
    for (const auto& broken : breaks) {
        testing_support::World world;
        InvariantChecker checker;
        engine::Layer* layer = engine::Layer::create();
        engine::Node* child = engine::Node::create();
        child->setName("wobbly");
        layer->addChild(child);
        director().runWithScene(sceneWith(layer));
        // Shows the scene passing before it is broken, so the failure below comes from the one
        // changed property.
        EXPECT_EQ(eventOf(world, checker, 0.1), std::nullopt);
        broken(child);
        const std::optional<std::string> failure = eventOf(world, checker, 0.1);
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find("non-finite"), std::string::npos) << *failure;
        // The bad node is a grandchild of the scene, so naming it shows that the check goes down
        // the tree and does not stop at the layer.
        EXPECT_NE(failure->find("Node 'wobbly'"), std::string::npos) << *failure;
    }
}

TEST(MonkeyInvariants, ASceneChangeLongerThanAFewSecondsFails) {
    testing_support::World world;
    InvariantChecker checker;
    director().runWithScene(engine::Scene::create());
    // An ordinary fade ends in time.
    director().replaceScene(engine::TransitionFade::create(0.5f, engine::Scene::create()));
    // Four steps of 0.25 s make 1 s, twice the length of the fade, so it is over before the long
    // one starts.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(eventOf(world, checker, 0.25), std::nullopt);
    }
    director().replaceScene(engine::TransitionFade::create(10.0f, engine::Scene::create()));
    // The checks fall 0.1, 2.6 and 3.6 s into the 10 s fade. The first two pass and the third
    // fails, so the time allowed has to lie between the last two; a change to that limit needs new
    // steps here.
    EXPECT_EQ(eventOf(world, checker, 0.1), std::nullopt);
    EXPECT_EQ(eventOf(world, checker, 2.5), std::nullopt);
    const std::optional<std::string> failure = eventOf(world, checker, 1.0);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("pending"), std::string::npos) << *failure;
}

TEST(MonkeyInvariants, AGuardLeftSetWithoutItsPopupFails) {
    struct Case {
        const char* name;
        // Points at the game's own global flag, which the test sets by hand, so the case does not
        // depend on when the popup would set it.
        bool* guard;
        std::function<engine::Node*()> popup;  // the popup that sets it
    };
    const Case cases[] = {
        {"isExitShow", &isExitShow, [] { return ExitPopoupView::create(); }},
        {"isLvlComplete", &isLvlComplete, [] { return CompletePopupClass::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // With its popup up the guard may stay set as long as it likes.
            testing_support::GameWorld world;
            InvariantChecker checker;
            engine::Layer* layer = engine::Layer::create();
            world.runScene(sceneWith(layer));
            layer->addChild(c.popup());
            *c.guard = true;
            // Five checks, one second apart, go past the 3.6 s at which the same guard fails below
            // without its popup.
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(eventOf(world, checker, 1.0), std::nullopt);
            }
        }
        // The first world ended with the block above, so the two never exist at once and the popup
        // is not carried over into this scene.
        testing_support::GameWorld world;
        InvariantChecker checker;
        world.runScene(sceneWith(engine::Layer::create()));
        *c.guard = true;
        // Same steps as for the long fade: the guard passes at 0.1 and 2.6 s and fails at 3.6 s,
        // which leaves a short time for a guard to be set without its popup.
        EXPECT_EQ(eventOf(world, checker, 0.1), std::nullopt);
        EXPECT_EQ(eventOf(world, checker, 2.5), std::nullopt);
        const std::optional<std::string> failure = eventOf(world, checker, 1.0);
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find(c.name), std::string::npos) << *failure;
        EXPECT_NE(failure->find("ignores every touch"), std::string::npos) << *failure;
    }
}

TEST(MonkeyInvariants, AMisuseWarningFailsTheNextCheck) {
    testing_support::World world;
    InvariantChecker checker;
    director().runWithScene(engine::Scene::create());
    checker.noteMisuse("Node: removeChild: Sprite is not a child of Layer");
    checker.noteMisuse("Node: a second one");
    const std::optional<std::string> failure = eventOf(world, checker, 0.1);
    ASSERT_TRUE(failure.has_value());
    // Of several warnings the first is quoted and the rest are only counted.
    EXPECT_EQ(*failure, "misuse warning: Node: removeChild: Sprite is not a child of Layer (and 1 more)");
    // Reporting the warnings uses them up, so they do not fail the following check as well.
    EXPECT_EQ(eventOf(world, checker, 0.1), std::nullopt);
}

TEST(MonkeyInvariants, CeilingsHoldAtEveryEvent) {
    testing_support::World world;
    host::InvariantLimits limits;
    // Set low so that a handful of actions reaches it.
    limits.actions = 5;
    InvariantChecker checker(limits);
    engine::Layer* layer = engine::Layer::create();
    director().runWithScene(sceneWith(layer));
    // The actions repeat forever, so none ends during the frames and the count stays exact. Five
    // is at the ceiling and passes; the sixth goes over it.
    for (int i = 0; i < 5; ++i) {
        layer->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10.0f)));
    }
    EXPECT_EQ(eventOf(world, checker, 0.1), std::nullopt);
    layer->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10.0f)));
    const std::optional<std::string> failure = eventOf(world, checker, 0.1);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("running actions: 6, over the ceiling of 5"), std::string::npos) << *failure;
}

// What a scene leaves behind at each visit, held from outside the scene.
struct Leftovers {
    // Each RefPtr holds a reference, so a node or texture outlives the scene that made it, until
    // visitByTurns returns and its Leftovers are destroyed.
    std::vector<engine::RefPtr<engine::Node>> nodes;
    std::vector<engine::RefPtr<engine::Texture2D>> textures;
};

// A scene that leaves `perVisit` of one kind of thing behind at each visit.
using Leak = std::function<void(engine::Layer* stage, Leftovers& kept, int visit)>;

// The node has no parent yet; the caller decides whether it ever joins the stage.
engine::Node* keptNode(Leftovers& kept) {
    engine::Node* n = engine::Node::create();
    kept.nodes.emplace_back(n);
    return n;
}

// Visits the leaky scene and a plain one by turns; the failure, if any.
std::optional<std::string> visitByTurns(testing_support::World& world, const Leak& leak, int visits) {
    host::InvariantLimits limits;
    // Kept below the three things that each outside leak leaves per visit, so that the growth of a
    // single visit is already more than the slack.
    limits.outsideSlack = 2;
    limits.textureSlack = 2;
    InvariantChecker checker(limits);
    Leftovers kept;
    // Runs on through both scenes, so each event has its own number.
    long index = 0;
    for (int visit = 1; visit <= visits; ++visit) {
        engine::Layer* stage = engine::Layer::create();
        // Runs before the stage is shown; what it schedules on the stage fires once the scene is
        // in play.
        leak(stage, kept, visit);
        director().replaceScene(engine::TransitionFade::create(0.3f, sceneWith(stage)));
        // Four steps of 0.2 s make 0.8 s against a 0.3 s fade, so the checks fall both during the
        // change and after it.
        for (int i = 0; i < 4; ++i) {
            world.advance(0.2);
            if (auto failure = checker.afterEvent(index++, "Leaky")) {
                return failure;
            }
        }
        // The plain scene drops the leaky stage and gives the checker another scene name in
        // between, so the return to Leaky counts as a new visit.
        director().replaceScene(engine::TransitionFade::create(0.3f, sceneWith(engine::Layer::create())));
        for (int i = 0; i < 4; ++i) {
            world.advance(0.2);
            if (auto failure = checker.afterEvent(index++, "Plain")) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

TEST(MonkeyInvariants, GrowthAcrossRepeatedVisitsFails) {
    struct Case {
        // Also the text looked for in the failure, followed by " grew", so it has to match the
        // checker's wording exactly.
        const char* what;
        Leak leak;
    };
    const Case cases[] = {
        {"nodes outside the scene",
         [](engine::Layer*, Leftovers& kept, int) {
             // These nodes never join the stage: 3, 6 and 9 of them are held after visits 1, 2 and
             // 3.
             for (int i = 0; i < 3; ++i) {
                 keptNode(kept);
             }
         }},
        {"actions of nodes outside the scene",
         [](engine::Layer* stage, Leftovers& kept, int) {
             // Moved in and out of the tree without cleanup: its actions stay.
             for (int i = 0; i < 3; ++i) {
                 // The kept nodes grow in number here too, and also in the next two cases, yet the
                 // failure has to name the finer kind: actions, callbacks or listeners.
                 engine::Node* n = keptNode(kept);
                 stage->addChild(n);
                 n->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10.0f)));
                 // Parks the node once the stage is running. The lambda holds a bare pointer, and
                 // it is `kept` that keeps the node alive; the numbered keys hold the three
                 // callbacks apart.
                 stage->scheduleOnce([n](float) { n->removeFromParentAndCleanup(false); }, 0.0f,
                                     "park" + std::to_string(i));
             }
         }},
        {"callbacks of nodes outside the scene",
         [](engine::Layer* stage, Leftovers& kept, int) {
             for (int i = 0; i < 3; ++i) {
                 engine::Node* n = keptNode(kept);
                 stage->addChild(n);
                 // Repeats without end, so it is still registered after the node has been parked.
                 n->schedule([](float) {}, 1.0f, "tick");
                 stage->scheduleOnce([n](float) { n->removeFromParentAndCleanup(false); }, 0.0f,
                                     "park" + std::to_string(i));
             }
         }},
        {"listeners of nodes outside the scene",
         [](engine::Layer*, Leftovers& kept, int) {
             for (int i = 0; i < 3; ++i) {
                 auto* l = engine::EventListenerKeyboard::create();
                 // The node never enters a scene, so no scene change takes its listener away.
                 director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, keptNode(kept));
             }
         }},
        {"listeners in play",
         [](engine::Layer* stage, Leftovers&, int visit) {
             // The stage takes these nodes with it when it goes, so growth shows only because each
             // visit makes more: 10, 20, then 30. Nodes grow alongside, but the failure has to
             // name the listeners.
             for (int i = 0; i < 10 * visit; ++i) {
                 engine::Node* n = engine::Node::create();
                 stage->addChild(n);
                 director().getEventDispatcher().addEventListenerWithSceneGraphPriority(
                     engine::EventListenerKeyboard::create(), n);
             }
         }},
        {"nodes in play",
         [](engine::Layer* stage, Leftovers&, int visit) {
             for (int i = 0; i < 10 * visit; ++i) {
                 stage->addChild(engine::Node::create());
             }
         }},
        {"cached textures",
         [](engine::Layer*, Leftovers& kept, int visit) {
             for (int i = 0; i < 3; ++i) {
                 // Visit and index make each path new, as in leak_1_0.png and leak_2_0.png; a
                 // repeated path would find its texture already cached and add nothing.
                 const std::string name = "leak_" + std::to_string(visit) + "_" + std::to_string(i) + ".png";
                 const std::string path = engine::FileUtils::instance().getWritablePath() + name;
                 // 4 x 4 pixels of four bytes each make the 64 bytes.
                 engine::Image(4, 4, std::vector<std::uint8_t>(64, 200), false).savePng(path);
                 kept.textures.emplace_back(engine::TextureCache::instance().addImage(path));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::World world;
        director().runWithScene(engine::Scene::create());
        // Allows five visits although the failure is due at the third, so a late report shows up
        // as a wrong visit number and not as a missing failure.
        const std::optional<std::string> failure = visitByTurns(world, c.leak, 5);
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find(std::string(c.what) + " grew"), std::string::npos) << *failure;
        // Two visits are not yet taken for growth: with nodes in play, 10 and 20 pass and 30
        // fails.
        EXPECT_NE(failure->find("at visit 3 of Leaky"), std::string::npos) << *failure;
    }
    // What a scene holds while it is in play is its own.
    testing_support::World world;
    director().runWithScene(engine::Scene::create());
    const Leak healthy = [](engine::Layer* stage, Leftovers&, int) {
        // Twenty nodes, each with an action, a callback and a listener, are far more than the
        // slack of 2, but the number is the same at each visit and nothing is kept once the scene
        // has gone.
        for (int i = 0; i < 20; ++i) {
            engine::Node* n = engine::Node::create();
            stage->addChild(n);
            n->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10.0f)));
            n->schedule([](float) {}, 0.1f, "tick");
            director().getEventDispatcher().addEventListenerWithSceneGraphPriority(
                engine::EventListenerKeyboard::create(), n);
        }
    };
    // Six visits go three past the one at which the leaks above are caught.
    EXPECT_EQ(visitByTurns(world, healthy, 6), std::nullopt);
}

}  // namespace
