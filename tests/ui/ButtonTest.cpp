/*
 * Checks the engine's button through simulated touches: when it clicks, which phases it reports,
 * how it looks while pressed and whether a touch reaches what lies under it. The fixture's button
 * has two listeners that feed a click count and a list of phases, and the layer below it logs the
 * touches that get through. Most tests tap at world coordinates and compare these three records.
 * The pressed zoom is instead read from a captured picture, so that test is skipped when there is
 * no GL context.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::TouchEventType;

namespace {

constexpr Vec2 kCentre{300.0f, 300.0f};  // the 100 x 40 picture spans x 250..350, y 280..320

class ButtonTest : public ui_test::UiTest {
protected:
    // Both listeners write to the fixture's own records, so several buttons in one test add to the
    // same count. The button is centred at kCentre in its parent's space, which is the same point
    // on screen only while the parent is not moved or scaled.
    Button* addButton(Node* parent, const std::string& pressed = "") {
        Button* b = Button::create("ui/button_normal.png", pressed);
        b->setPosition(kCentre);
        b->addClickEventListener([this](Ref*) { ++clicks; });
        b->addTouchEventListener([this](Ref*, TouchEventType t) { phases.push_back(t); });
        parent->addChild(b);
        return b;
    }
    int clicks = 0;
    std::vector<TouchEventType> phases;
};

TEST_F(ButtonTest, TapClicksOnceAndSwallowsTheTouch) {
    addButton(layer);
    world.tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases, (std::vector{TouchEventType::Began, TouchEventType::Ended}));
    EXPECT_TRUE(below.empty()) << "the layer under the button saw a touch the button claimed";

    world.tap({600.0f, 600.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ButtonTest, UntouchableButtonsDoNotClickAndLetTheTouchThrough) {
    struct Case {
        const char* what;
        std::function<void(Button*, Node* parent)> make;
    };
    const Case cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"touch off", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, Node* p) { p->setVisible(false); }},
        {"scale 0", [](Button* b, Node*) { b->setScale(0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        layer->addChild(parent);
        Button* b = addButton(parent);
        c.make(b, parent);
        // The records are shared by all cases, so they are emptied before each tap.
        clicks = 0;
        below.clear();
        phases.clear();
        world.tap(kCentre);
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(phases.empty());
        EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"}));
        // Takes the case's button away with its parent, so that it cannot affect the next case's
        // tap.
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, EndingOutsideDoesNotClickAndThePressedLookFollowsTheFinger) {
    Button* b = addButton(layer, "ui/button_pressed.png");
    world.touchDown(kCentre);
    world.step();
    EXPECT_EQ(b->getLook(), Button::Look::Pressed);
    EXPECT_EQ(b->getPictureName(), "ui/button_pressed.png");
    world.touchMove({500.0f, 500.0f});
    world.step();
    EXPECT_EQ(b->getLook(), Button::Look::Normal);
    // (340, 310) lies inside the box of 250..350 by 280..320, so the pressed look returns: the
    // button keeps the touch after the finger has left it.
    world.touchMove({340.0f, 310.0f});
    world.step();
    EXPECT_EQ(b->getLook(), Button::Look::Pressed);
    world.touchMove({500.0f, 500.0f});
    world.step();
    world.touchUp({500.0f, 500.0f});
    world.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->getLook(), Button::Look::Normal);
    // Ended is reported although the finger lifts outside; only the click depends on where it
    // lifts.
    EXPECT_EQ(phases, (std::vector{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
                                   TouchEventType::Moved, TouchEventType::Ended}));
    EXPECT_TRUE(below.empty());
}

TEST_F(ButtonTest, HitTestGoesThroughTheParentsTransform) {
    Node* parent = Node::create();
    parent->setPosition(100.0f, 100.0f);
    parent->setScale(2.0f);
    layer->addChild(parent);
    Button* b = addButton(parent);
    b->setPosition(50.0f, 50.0f);  // world centre (200, 200), 200 x 80 on screen
    // The centre is 100 + 2 * 50 = 200 on both axes, so the box covers x 100..300 and y 160..240.
    // This tap is 5 units inside the corner, and the two below miss by 5 on one axis each.
    world.tap({295.0f, 235.0f});
    EXPECT_EQ(clicks, 1);
    world.tap({305.0f, 200.0f});
    world.tap({200.0f, 245.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ContentSizeFollowsThePictureUntilSetExplicitly) {
    Button* b = addButton(layer);
    EXPECT_EQ(b->getContentSize(), Size(100.0f, 40.0f));
    b->setContentSize({200.0f, 300.0f});
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    b->loadTextureNormal("ui/card.png");
    EXPECT_EQ(b->getContentSize(), Size(200.0f, 300.0f));
    // The box of 200 x 300 reaches up to y 450, while the picture's own would have ended at 320.
    world.tap({300.0f, 440.0f});  // inside the new box only
    EXPECT_EQ(clicks, 1);
    // Turning the adaptation on again does not resize by itself; the size changes with the next
    // picture loaded.
    b->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(b->getContentSize(), Size(200.0f, 300.0f));
    b->loadTextureNormal("ui/button_normal.png");
    EXPECT_EQ(b->getContentSize(), Size(100.0f, 40.0f));
}

TEST_F(ButtonTest, MissingPictureShowsThePlaceholderBox) {
    Button* b = Button::create("ui/no-such-picture.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(64.0f, 64.0f));
    EXPECT_EQ(b->getPictureName(), "ui/no-such-picture.png");
}

TEST_F(ButtonTest, ClickHandlerMayRemoveTheButton) {
    RefPtr<Button> b(addButton(layer));  // outlives its removal, for the checks below
    // This listener replaces the one from addButton: if both ran, a single tap would count two
    // clicks.
    b->addClickEventListener([&](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();
    });
    world.tap(kCentre);
    world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->getParent(), nullptr);
    world.tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedZoomGrowsThePictureOnlyWhenOn) {
    for (bool zoomOn : {false, true}) {
        SCOPED_TRACE(zoomOn ? "zoom on" : "zoom off");
        Button* b = addButton(layer);
        b->setPressedActionEnabled(zoomOn);
        b->setZoomScale(0.5f);  // 150 x 60 while pressed
        world.touchDown(kCentre);
        world.step();
        auto shot = captureScene(scene);
        if (!shot) {
            GTEST_SKIP() << "no GL context";
        }
        // x 360 is outside the normal right edge at 350 but inside the zoomed one at 375, so the
        // pixel is the button's only when it has grown. The y is turned over because the capture
        // counts its rows from the top.
        auto pixel = shot->at(360, 768 - 300);
        EXPECT_EQ(pixel.b > 128, zoomOn) << "blue " << int(pixel.b);
        EXPECT_EQ(b->getScale(), 1.0f) << "the node's own scale stays the game's";
        world.touchUp(kCentre);
        world.step();
        b->removeFromParent();
    }
}

}  // namespace

namespace {

TEST_F(ButtonTest, ClippingNodeCutsTouchesAwayOutsideItsStencil) {
    Sprite* stencil = Sprite::create();
    stencil->setContentSize({60.0f, 100.0f});
    stencil->setPosition(kCentre);  // covers x 270..330
    ClippingNode* clip = ClippingNode::create(stencil);
    layer->addChild(clip);
    addButton(clip);
    // x 340 is on the button but beyond the stencil's edge at 330, so the touch goes to the layer
    // below. Once the stencil is inverted, the same point takes the click.
    world.tap({340.0f, 300.0f});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"}));
    world.tap({320.0f, 300.0f});
    EXPECT_EQ(clicks, 1);
    clip->setInverted(true);
    world.tap({340.0f, 300.0f});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
