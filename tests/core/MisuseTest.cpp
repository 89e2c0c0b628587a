// Loud misuse: a call that breaks the engine's contract logs one misuse
// warning that names the mistake and changes nothing, and the test world
// fails a test on a warning it did not declare.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Check.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/World.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

// Gives each test a world and an empty running scene. The scene is made in SetUp because the world
// member has to exist before the Director is used. The raw pointer stays usable as long as the
// Director keeps the scene running, so cases must not replace it.
class Misuse : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }

    // The misuse warnings written while `misuse` runs.
    std::vector<std::string> misuses(const std::function<void()>& misuse) {
        // The capture lasts just as long as this function, so warnings logged before or after the
        // call are not counted. The messages are copied out before it ends.
        LogCapture log;
        misuse();
        std::vector<std::string> out;
        for (const LogCapture::Line& line : log.lines()) {
            // Lines of other topics are dropped, so an ordinary warning or missing picture does
            // not change the count a case is judged by.
            if (line.topic == log::Topic::Misuse) {
                out.push_back(line.message);
            }
        }
        return out;
    }

    // The caller does not own the result: it lives in the autorelease pool until a parent or a
    // RefPtr retains it. A case that needs the node past a removal wraps it in a RefPtr.
    static Node* named(const char* name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    testing_support::World world;
    Scene* scene = nullptr;
};

// One row of the misuse table. The callback gets the running scene, already emptied, and must make
// exactly one misuse, since the loop demands a single warning.
struct Case {
    const char* what;
    // Sets up and misuses; returns whether the tree and the timers are as before.
    std::function<bool(Scene*)> misuse;
    // A part of the expected message, found anywhere in it, so names and numbers around it may
    // differ.
    const char* says;
};

// Runs the table against one shared scene, which is cleaned before each row. A row passes when its
// callback reports an unchanged state and the one warning contains the expected words. To add a
// row, put all setup inside the callback and keep that setup free of warnings.
TEST_F(Misuse, EachMisuseWarnsOnceAndChangesNothing) {
    const Case cases[] = {
        {"a missing child",
         [](Scene* s) {
             s->addChild(nullptr);
             return s->getChildrenCount() == 0;
         },
         "no child"},
        {"a node added to itself",
         [](Scene* s) {
             Node* n = named("n");
             s->addChild(n);
             n->addChild(n);
             // The node is already in the scene, so the refusal must name the self-add and not
             // some other mistake.
             return n->getChildrenCount() == 0;
         },
         "added to itself"},
        {"a child with a parent",
         [](Scene* s) {
             Node* a = named("a");
             Node* b = named("b");
             Node* child = named("child");
             s->addChild(a);
             s->addChild(b);
             a->addChild(child);
             b->addChild(child, 3);
             // Both sides are checked: the child keeps its first parent, and the second parent has
             // not listed it.
             return child->getParent() == a && b->getChildrenCount() == 0;
         },
         "already has the parent"},
        {"an ancestor as a child",
         [](Scene* s) {
             // A tree not yet placed: its root has no parent to refuse it by.
             Node* top = named("top");
             Node* low = named("low");
             top->addChild(low);
             low->addChild(top);
             // Adding the top node afterwards must work without a second warning, which shows that
             // the refused call left no parent behind on it.
             s->addChild(top);
             return top->getParent() == s && low->getChildrenCount() == 0;
         },
         "is an ancestor of"},
        {"a child for a removed node",
         [](Scene* s) {
             // The RefPtr keeps the node valid after the parent lets go of it, so the later calls
             // act on a live object that has merely been cleaned up.
             RefPtr<Node> gone(named("gone"));
             s->addChild(gone.get());
             gone->removeFromParent();
             gone->addChild(named("late"));
             return gone->getChildrenCount() == 0;
         },
         "which was removed with cleanup"},
        {"removing a stranger",
         [](Scene* s) {
             Node* stranger = named("stranger");
             Node* other = named("other");
             s->addChild(other);
             other->addChild(stranger);
             s->removeChild(stranger);
             // The stranger is a grandchild of the scene. Removal looks at direct children, so
             // being deeper in the same tree is not enough.
             return stranger->getParent() == other;
         },
         "is not a child of"},
        {"removing an absent tag",
         [](Scene* s) {
             // The third argument is the tag. Tag 4 is present and tag 5 is asked for, so the
             // child must survive.
             s->addChild(named("n"), 0, 4);
             s->removeChildByTag(5);
             return s->getChildrenCount() == 1;
         },
         "no child of tag 5"},
        {"removing an absent name",
         [](Scene* s) {
             s->addChild(named("n"));
             s->removeChildByName("m");
             return s->getChildrenCount() == 1;
         },
         "no child named 'm'"},
        {"no action",
         [](Scene* s) {
             Node* n = named("n");
             s->addChild(n);
             // A refused action gives back nullptr, so callers that chain on the result have to
             // allow for it.
             return n->runAction(nullptr) == nullptr && n->getNumberOfRunningActions() == 0;
         },
         "no action"},
        {"one action on two nodes",
         [](Scene* s) {
             Node* a = named("a");
             Node* b = named("b");
             s->addChild(a);
             s->addChild(b);
             Action* move = MoveBy::create(1.0f, {10, 0});
             a->runAction(move);
             // Checking the target as well shows that the second call did not steal the action
             // from the first node.
             return b->runAction(move) == nullptr && b->getNumberOfRunningActions() == 0 && move->getTarget() == a;
         },
         "already runs on"},
        {"an action on a removed node",
         [](Scene* s) {
             RefPtr<Node> n(named("n"));
             s->addChild(n.get());
             n->removeFromParent();
             return n->runAction(DelayTime::create(1.0f)) == nullptr && n->getNumberOfRunningActions() == 0;
         },
         "removed with cleanup"},
        {"a timer on a removed node",
         [](Scene* s) {
             RefPtr<Node> n(named("n"));
             s->addChild(n.get());
             n->removeFromParent();
             n->scheduleOnce([](float) {}, 0.1f, "later");
             // The query by key shows that the refused timer was not stored for a later return to
             // the tree.
             return !n->isScheduled("later");
         },
         "removed with cleanup"},
        {"the update of a removed node",
         [](Scene* s) {
             RefPtr<Node> n(named("n"));
             s->addChild(n.get());
             n->removeFromParent();
             n->scheduleUpdate();
             return !n->isUpdateScheduled();
         },
         "removed with cleanup"},
        {"a timer without a key",
         [](Scene* s) {
             s->scheduleOnce([](float) {}, 0.1f, "");
             return !s->isScheduled("");
         },
         "no key"},
        {"a negative delay",
         [](Scene* s) {
             s->scheduleOnce([](float) {}, -1.0f, "soon");
             // Zero is allowed and means the next frame; a value below it is refused and leaves no
             // timer under the key.
             return !s->isScheduled("soon");
         },
         "must be seconds from 0 up"},
        {"a timer without a callback",
         [](Scene* s) {
             // A default-made callback holds no function, and calling it when the timer fires
             // would throw, so it is turned away at scheduling time.
             s->scheduleOnce(Node::Callback(), 0.1f, "empty");
             return !s->isScheduled("empty");
         },
         "no callback"},
        {"a sequence step missing",
         [](Scene*) {
             Sequence* seq = Sequence::create({DelayTime::create(0.5f), nullptr, DelayTime::create(0.25f)});
             // The missing step is skipped and the others are kept: 0.5 + 0.25 = 0.75. Those
             // values are exact in binary, so plain equality works.
             return seq != nullptr && seq->getDuration() == 0.75f;
         },
         "a step is missing"},
        {"nothing to repeat", [](Scene*) { return RepeatForever::create(nullptr) == nullptr; }, "nothing to repeat"},
        {"a listener added twice",
         [](Scene* s) {
             EventDispatcher& events = Director::getInstance().getEventDispatcher();
             auto* keys = EventListenerKeyboard::create();
             events.addEventListenerWithSceneGraphPriority(keys, s);
             const std::size_t count = events.listenerCount();
             events.addEventListenerWithFixedPriority(keys, 5);
             // The first registration wins. The listener stays bound to the scene, and the count
             // does not grow by the fixed-priority call.
             return events.listenerCount() == count && keys->getNode() == s;
         },
         "already added"},
        {"a second touch listener on one node",
         [](Scene* s) {
             EventDispatcher& events = Director::getInstance().getEventDispatcher();
             events.addEventListenerWithSceneGraphPriority(EventListenerTouchAllAtOnce::create(), s);
             events.addEventListenerWithSceneGraphPriority(EventListenerTouchAllAtOnce::create(), s);
             // Unlike its neighbours this row accepts the call, so both listeners are counted. The
             // figure 2 relies on the loop having removed the listeners of earlier rows.
             return events.listenerCount() == 2;  // added, but loudly
         },
         "will hear every event twice"},
        {"a listener on a removed node",
         [](Scene* s) {
             RefPtr<Node> n(named("n"));
             s->addChild(n.get());
             n->removeFromParent();
             EventDispatcher& events = Director::getInstance().getEventDispatcher();
             events.addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), n.get());
             return events.listenerCount() == 0;
         },
         "removed with cleanup"},
        {"no scene to show",
         [](Scene* s) {
             Director::getInstance().replaceScene(nullptr);
             return Director::getInstance().getRunningScene() == s;
         },
         "no scene"},
        {"the running scene again",
         [](Scene* s) {
             Director::getInstance().replaceScene(s);
             return Director::getInstance().getRunningScene() == s;
         },
         "already running"},
        {"a node dropped with its actions",
         [](Scene*) {
             // Nothing but the pool holds this node, and it takes an action while outside a
             // running scene.
             Node::create()->runAction(DelayTime::create(1.0f));
             // Draining here destroys the node while the capture is still open. Left to the end of
             // the next frame, the warning would fall outside this row's capture.
             AutoreleasePool::instance().drain();
             return true;
         },
         "never joined a tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A frame between rows drains the pool of what the previous row made, before the next
        // capture opens.
        world.step();
        // Rows compare absolute counts, such as one child or no listeners, so children, timers and
        // listeners must all be gone before each one.
        scene->removeAllChildren();
        scene->unscheduleAllCallbacks();
        Director::getInstance().getEventDispatcher().removeAllEventListeners();
        // Starts as false so that a callback that never ran cannot pass.
        bool unchanged = false;
        const std::vector<std::string> said = misuses([&] { unchanged = c.misuse(scene); });
        EXPECT_TRUE(unchanged);
        // This has to be an assertion that stops the test, because the next check reads the first
        // message and an empty list has none. It also ends the loop, so later rows do not run
        // after a wrong count.
        ASSERT_EQ(said.size(), 1u) << (said.empty() ? "(nothing said)" : said.front());
        EXPECT_NE(said.front().find(c.says), std::string::npos) << said.front();
    }
}

// The counterpart of the table: sequences that look like misuse but are allowed. They guard
// against checks that warn too eagerly.
TEST_F(Misuse, ProperUseSaysNothing) {
    const std::vector<std::string> said = misuses([this] {
        // A removed node added again is alive again, children and all.
        RefPtr<Node> n(named("n"));
        Node* child = named("child");
        n->addChild(child);
        scene->addChild(n.get());
        n->removeFromParent();
        scene->addChild(n.get());
        // The child was cleaned up along with its parent, so this checks that adding the parent
        // again revives the whole subtree.
        child->runAction(DelayTime::create(0.1f));
        n->scheduleOnce([](float) {}, 0.0f, "next");
        // A node not yet in a running scene takes actions for later.
        Node* later = named("later");
        later->runAction(DelayTime::create(0.1f));
        scene->addChild(later);
        // Removed without cleanup: still usable.
        later->removeFromParentAndCleanup(false);
        // The node has no parent at this point, yet a removal without cleanup does not mark it as
        // removed for good.
        later->runAction(DelayTime::create(0.1f));
        scene->addChild(later);
        // Ten frames of 1/60 s make about 0.17 s, enough for the 0.1 s delays and the zero-delay
        // timer to finish within the capture.
        world.step(10);
    });
    // The first message is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(said.empty()) << said.front();
}

// Tests the guard itself. Each world is built and ended inside the block, so the failure it raises
// is caught by the macro as the expected one instead of failing this test.
TEST(WarningGuard, AWarningNoTestDeclaredFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            testing_support::World world;
            log::warning("tag", "something broke");
        },
        "unexpected warning [tag] something broke");
    EXPECT_NONFATAL_FAILURE(
        {
            testing_support::World world;
            failIf(true, "Node", "a bad call");
        },
        "unexpected misuse [Node] a bad call");
}

TEST(WarningGuard, MissingArtAndDeclaredWarningsPass) {
    testing_support::World world;
    // Logged before the capture exists, so the world alone judges it: a missing picture is let
    // through.
    log::missingAsset("sprite", "a.png", "cannot load picture 'a.png'");
    LogCapture log;
    log::warning("tag", "expected here");
    // The list starts with the capture, so the missing picture is not in it. Making a default
    // capture is what declares the warning as expected.
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"expected here"});
}

// The Unexpected mode gathers lines without excusing them, so a test can read the log and still be
// failed by the world.
TEST(WarningGuard, ACaptureThatOnlyCollectsStillFailsOnWarnings) {
    EXPECT_NONFATAL_FAILURE(
        {
            testing_support::World world;
            LogCapture lines(LogCapture::Warnings::Unexpected);
            log::warning("tag", "not declared");
        },
        "unexpected warning [tag] not declared");
}

}  // namespace
