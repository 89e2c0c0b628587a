/*
 * Drives a scroll view with simulated touches and checks where its content ends up, which widget
 * gets the touch and what is drawn. A touch on a child button first goes to the button; once it
 * moves past a threshold the view takes over, cancels the button and scrolls. Most checks read the
 * inner container's y, while the shared recorders hold clicks, touch phases and bounce events.
 * Touches that no widget claims show up in `below`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/render/SceneCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::ScrollView;
using engine::ui::TouchEventType;

namespace {

// A 400 x 300 view with its lower-left corner at (100, 100) over 900 points
// of content, showing the top: inner y runs from -600 (top) to 0 (bottom).
class ScrollViewTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({400.0f, 300.0f});
        view->setPosition(100.0f, 100.0f);
        view->setInnerContainerSize({400.0f, 900.0f});
        // With inertia on, the content would glide on after a release and the exact positions
        // checked below would not hold.
        view->setInertiaScrollEnabled(false);
        view->addEventListener([this](Ref*, ScrollView::EventType t) {
            if (t == ScrollView::EventType::BounceTop)
                events.push_back("bounce top");
            if (t == ScrollView::EventType::BounceBottom)
                events.push_back("bounce bottom");
        });
        layer->addChild(view);
        // Inner (200, 850): on screen at (300, 350).
        button = addButton(view, {200.0f, 850.0f});
        world.step();
    }
    // Buttons made here share `clicks` and `phases`, so a test with two of them has to tap where
    // one can answer.
    Button* addButton(Node* parent, Vec2 at) {
        Button* b = Button::create("ui/button_normal.png");
        b->setPosition(at);
        b->addClickEventListener([this](Ref*) { ++clicks; });
        b->addTouchEventListener([this](Ref*, TouchEventType t) { phases.push_back(t); });
        parent->addChild(b);
        return b;
    }
    // Grows as the content moves up: a finger moving up by 10 adds 10.
    float innerY() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<TouchEventType> phases;
    std::vector<std::string> events;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainerWhichStartsAtTheTop) {
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_EQ(innerY(), -600.0f);
    EXPECT_EQ(view->getMinInnerY(), -600.0f);
}

TEST_F(ScrollViewTest, TapOnAChildButtonClicksIt) {
    world.tap({300.0f, 350.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(innerY(), -600.0f);
    EXPECT_TRUE(below.empty());
}

TEST_F(ScrollViewTest, SmallWobbleUnderTheThresholdStillClicks) {
    world.touchDown({300.0f, 350.0f});
    world.step();
    world.touchMove({306.0f, 357.0f});  // 9.2 points from the start
    world.step();
    // Released where the last move ended, so the release itself adds no distance.
    world.touchUp({306.0f, 357.0f});
    world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(innerY(), -600.0f);
}

TEST_F(ScrollViewTest, DragOfFiftyPointsScrollsAndCancelsTheButton) {
    // 15 moves of 10/3 points; the fourth passes the threshold and the
    // content follows its step and the rest: 12 steps, 40 points.
    world.drag({300.0f, 350.0f}, {300.0f, 400.0f}, 0.25);
    EXPECT_EQ(clicks, 0);
    // The moves at 3.3, 6.7 and 10 points still reach the button. The fourth, at 13.3, arrives as
    // Canceled instead of Moved, and no Ended follows, so there is no click.
    EXPECT_EQ(phases, (std::vector{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
                                   TouchEventType::Moved, TouchEventType::Canceled}));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_NEAR(innerY(), -560.0f, 0.01f);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_TRUE(below.empty());
}

TEST_F(ScrollViewTest, DragOnEmptyContentScrollsToo) {
    world.drag({150.0f, 200.0f}, {150.0f, 300.0f}, 0.25);
    EXPECT_GT(innerY(), -600.0f);
    EXPECT_TRUE(below.empty()) << "the view claims touches on its own area";
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEdges) {
    struct Case {
        const char* what;
        float startY, dragBy, expected;
    };
    // The first 11 points count as well. Inside the range: -300 + 11 + 100 = -189. Past the top:
    // -600 + 11 - 150 = -739, held at -600. Past the bottom: -100 + 11 + 300 = 211, held at 0.
    const Case cases[] = {
        {"pulled down past the top", -600.0f, -150.0f, -600.0f},
        {"pushed up past the bottom", -100.0f, 300.0f, 0.0f},
        {"inside the range", -300.0f, 100.0f, -189.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves the container directly, so each case starts from its own place whatever the case
        // before left behind.
        view->getInnerContainer()->setPositionY(c.startY);
        world.touchDown({150.0f, 250.0f});
        world.step();
        world.touchMove({150.0f, 261.0f});  // past the threshold: these 11 points count
        world.step();
        world.touchMove({150.0f, 261.0f + c.dragBy / 2});
        world.step();
        world.touchMove({150.0f, 261.0f + c.dragBy});
        world.step();
        EXPECT_EQ(innerY(), c.expected);
        world.touchUp({150.0f, 261.0f + c.dragBy});
        // A second later the content must not have moved: with bounce and inertia off, nothing may
        // run on after the release.
        world.advance(1.0);
        EXPECT_EQ(innerY(), c.expected);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, BounceOvershootsWhileDraggingAndEndsExactlyAtTheEdge) {
    view->setBounceEnabled(true);
    world.drag({150.0f, 300.0f}, {150.0f, 150.0f}, 0.25);  // pull the top down
    EXPECT_LT(innerY(), -600.0f);
    // The way back takes this fixed time however far the content was pulled, and it must land on
    // the edge itself, as the next check allows no rounding error.
    world.advance(ScrollView::kBounceBackTime);
    EXPECT_EQ(innerY(), -600.0f);
    EXPECT_FALSE(view->isScrolling());

    // Puts inner y at 0, the other end of the range, so the upward drag overshoots at once.
    view->jumpToBottom();
    world.drag({150.0f, 150.0f}, {150.0f, 300.0f}, 0.25);  // push the bottom up
    EXPECT_GT(innerY(), 0.0f);
    world.advance(ScrollView::kBounceBackTime);
    EXPECT_EQ(innerY(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"bounce top", "bounce bottom"}));
}

TEST_F(ScrollViewTest, InertiaGlidesAfterAQuickFlickAndStopsInRange) {
    view->setInertiaScrollEnabled(true);
    world.drag({150.0f, 150.0f}, {150.0f, 300.0f}, 0.1);
    const float released = innerY();
    // A few frames after the release the content must still be moving the way of the flick. The
    // long wait after it lets the glide run out.
    world.step(5);
    EXPECT_GT(innerY(), released);
    world.advance(5.0);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_LE(innerY(), 0.0f);
    EXPECT_GE(innerY(), -600.0f);
}

TEST_F(ScrollViewTest, ButtonClippedAwayByTheViewIsNotTouchable) {
    // Inner y 560: on screen at y 60, under the view's bottom edge (100).
    addButton(view, {200.0f, 560.0f});
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping on" : "clipping off");
        view->setClippingEnabled(clipping);
        clicks = 0;
        // Both recorders are emptied so that each round sees its own tap alone.
        below.clear();
        world.tap({300.0f, 60.0f});
        EXPECT_EQ(clicks, clipping ? 0 : 1);
        // The tap has one taker: with clipping on it falls through to the layer, with clipping off
        // the button claims it.
        EXPECT_EQ(below.empty(), !clipping);
    }
}

TEST_F(ScrollViewTest, ScrollToTopGlidesThereInTheGivenTime) {
    view->jumpToBottom();
    EXPECT_EQ(innerY(), 0.0f);
    view->scrollToTop(0.5f);
    world.advance(0.25);
    // Halfway through the time the content must be strictly between the ends, which tells a glide
    // from a jump.
    EXPECT_LT(innerY(), 0.0f);
    EXPECT_GT(innerY(), -600.0f);
    world.advance(0.25);
    EXPECT_EQ(innerY(), -600.0f);
    view->jumpToBottom();
    view->jumpToTop();
    EXPECT_EQ(innerY(), -600.0f);
}

TEST_F(ScrollViewTest, InnerContainerIsNeverSmallerThanTheViewAndKeepsItsTop) {
    view->setInnerContainerSize({400.0f, 120.0f});
    // 120 is raised to the view's height of 300, so inner y is 300 - 300 = 0. With 720 it becomes
    // 300 - 720 = -420.
    EXPECT_EQ(view->getInnerContainerSize(), Size(400.0f, 300.0f));
    EXPECT_EQ(innerY(), 0.0f);
    view->setInnerContainerSize({400.0f, 720.0f});
    EXPECT_EQ(innerY(), -420.0f) << "the content's top stays at the view's top";
}

TEST_F(ScrollViewTest, ContentIsDrawnOnlyInsideTheView) {
    view->getInnerContainer()->setBackGroundColor({0, 255, 0});
    auto shot = captureScene(scene);
    if (!shot) {
        GTEST_SKIP() << "no GL context";
    }
    auto at = [&](int x, int y) { return shot->at(x, 768 - y); };
    EXPECT_EQ(at(300, 250).g, 255);
    // Screen y 60 is inner y 560, where there is content, so this pixel stays dark in green
    // because of the clipping. The last check finds it green without clipping.
    EXPECT_EQ(at(300, 60).g, 0) << "content under the view drawn";
    EXPECT_EQ(at(300, 410).g, 0) << "content over the view drawn";
    view->setClippingEnabled(false);
    shot = captureScene(scene);
    // The first capture worked, so a GL context exists and a failure here is an error, not a
    // reason to skip.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->at(300, 768 - 60).g, 255);
}

}  // namespace

namespace {

TEST_F(ScrollViewTest, ButtonRemovedMidTouchDoesNotStallTheView) {
    world.touchDown({300.0f, 350.0f});
    world.step();
    // The button leaves before its touch ends, so its release cannot click. The view must not go
    // on waiting for that touch: the drag that follows has to scroll.
    button->removeFromParent();
    world.touchUp({300.0f, 350.0f});
    world.step();
    EXPECT_EQ(clicks, 0);
    world.drag({150.0f, 200.0f}, {150.0f, 300.0f}, 0.25);
    EXPECT_GT(innerY(), -600.0f);
}

}  // namespace
