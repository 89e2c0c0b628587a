/*
 * Checks how the node tree keeps order, ownership and state as nodes are added, removed and drawn.
 * Nodes start in the autorelease pool, a parent retains its children, and a world step drains the
 * pool, so a test that goes on using a removed node holds it in a RefPtr. Actions and timers are
 * tested under a running scene, because time reaches them through the Director. Displayed opacity
 * and colour are read after a visit, which passes them down the tree.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

using namespace engine;

namespace {

class NodeTree : public ::testing::Test {
protected:
    testing_support::World world;
};

// Reads the names in the order the parent stores its children, so a comparison checks both
// membership and order.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}

Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

}  // namespace

TEST_F(NodeTree, ChildrenOrderByZThenArrival) {
    Node* root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "a", "c"}));

    // A changed z goes after the siblings of the same z.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "c", "a"}));
    // Going from -1 to 0, "b" lands behind "d", which was at 0 first.
    root->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST_F(NodeTree, LookupByTagAndName) {
    Node* root = Node::create();
    root->addChild(Node::create(), 0, 7);
    root->addChild(Node::create(), 0, "seven");
    ASSERT_NE(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildByTag(7)->getTag(), 7);
    EXPECT_EQ(root->getChildByName("seven")->getName(), "seven");
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName("eight"), nullptr);
}

TEST_F(NodeTree, AutoreleasedNodesLiveWhileRetainedByParent) {
    // The root needs its own reference, as the step below empties the pool that would otherwise be
    // its only owner.
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    root->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // pool + parent
    world.step();                               // the pool drains at the end of the frame
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // Without this reference the removal would drop the last one, and the checks after it would
    // read a destroyed node.
    RefPtr<Node> keep(child);
    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTree, OpacityKeepsLowEightBitsOfAnInt) {
    struct Case {
        int written;
        int read;
    };
    // The value wraps modulo 256 and is not clamped: 300 - 256 = 44, 256 becomes 0 and -1 becomes
    // 255.
    for (Case c : {Case{255, 255}, Case{250, 250}, Case{0, 0}, Case{256, 0}, Case{300, 44}, Case{-1, 255}}) {
        Node* n = Node::create();
        n->setOpacity(c.written);
        EXPECT_EQ(n->getOpacity(), c.read) << "written " << c.written;
    }
}

TEST_F(NodeTree, UniformScaleReadReturnsX) {
    Node* n = Node::create();
    n->setScale(2.0f, 3.0f);
    // With different scales on the two axes the single read cannot describe both, so a caller that
    // needs y must ask for it.
    EXPECT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(n->getScaleY(), 3.0f);
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndCallbacks) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    scene->addChild(kept);
    scene->addChild(cleaned);
    // Both nodes are examined after removal, when the scene no longer retains them.
    RefPtr<Node> holdKept(kept), holdCleaned(cleaned);
    int fired = 0;
    for (Node* n : {kept, cleaned}) {
        n->runAction(MoveBy::create(1.0f, {10, 0}));
        n->schedule([&](float) { ++fired; }, 0.1f, "tick");
    }
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    // Without cleanup the node keeps them, paused until it enters again.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));
    world.advance(0.5);
    // Half a second would have been enough for several 0.1 s ticks and half the move, so zero
    // shows that both stood still.
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(kept->getPositionX(), 0.0f);
    // Entering the running scene again resumes the action and the timer with no further call.
    scene->addChild(kept);
    world.advance(0.5);
    EXPECT_GT(kept->getPositionX(), 0.0f);
    EXPECT_GT(fired, 0);
}

TEST_F(NodeTree, HiddenNodeKeepsItsBoxAndRunsActions) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Node* n = Node::create();
    n->setContentSize({10, 10});
    n->setVisible(false);
    n->setOpacity(0);
    scene->addChild(n);
    n->runAction(MoveBy::create(0.5f, {100, 0}));
    world.advance(0.5);
    // The full distance is reached, so neither being invisible nor having zero opacity stops the
    // action.
    EXPECT_EQ(n->getPositionX(), 100.0f);
    EXPECT_TRUE(n->getBoundingBox().containsPoint({105, 5}));
}

TEST_F(NodeTree, SceneAndLayerTakeTheWindowSize) {
    // Set before the layer is made, so that the size it takes on creation is the one checked.
    Director::getInstance().setDesignResolutionSize(1366, 768, ResolutionPolicy::ExactFit);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1366, 768));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    Scene* scene = Scene::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getScene(), scene);
    EXPECT_EQ(scene->getTopLayer(), layer);
    EXPECT_EQ(layer->getDescription(), "Layer");
}

namespace {
// Accepts the draw calls and does nothing, which lets a visit run without graphics.
struct NullRenderer : Renderer {
    void drawTriangles(Texture2D*, BlendFunc, GLProgramState*, std::span<const Vertex>,
                       std::span<const std::uint16_t>) override {}
    void drawQuad(Texture2D*, BlendFunc, GLProgramState*, const Vertex (&)[4]) override {}
    void flush() override {}
};
}  // namespace

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenTurnedOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    child->setOpacity(255);
    NullRenderer renderer;
    // The visit starts from full opacity and white, which leave colours as they are, so a change
    // seen in the child can come only from the parent.
    parent->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // A second visit is made after the switches change, so that the child's displayed values are
    // worked out again: 255 * 128 / 255 = 128, and white times red gives red.
    parent->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
}
