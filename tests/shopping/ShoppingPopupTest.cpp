// The shopping popup: its four kinds, the buttons each shows and where they
// lead, hidden buttons, the exit popup over it, and the rewarded video's 200
// coins, paid once, by the refusal popup or the popup that asked.

#include <gtest/gtest.h>

#include <string>

#include "activity/HostActivity.h"
#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "shopping/CoinsCollect.h"
#include "shopping/ShoppingWorld.h"
#include "shopping/shoppingpopup.h"

namespace shopping_test {
namespace {

using engine::Vec2;

// One point serves several buttons of different kinds: COLLECT stands at (557, 337) and WATCH
// VIDEO at (807, 337), each 5 points from the point tapped. What a tap means therefore depends on
// the kind that is open.
constexpr Vec2 kLeftButton{562, 337};
constexpr Vec2 kRightButton{812, 337};
constexpr Vec2 kStart{684, 334};

// A bare scene to hold popups of any kind.
class PopupWorld : public testing_support::GameWorld {
public:
    // Runs a plain scene whose only layer is the holder. As long as no button has led away, the
    // destination's name reads "Layer", which the tests use as the sign that nothing was opened.
    PopupWorld() {
        // The shopping level, unlocked as every run starts.
        whichLevel = 3;
        isVideo[3] = true;
        engine::Scene* scene = engine::Scene::create();
        holder = engine::Layer::create();
        scene->addChild(holder);
        runScene(scene);
    }
    // create() takes no argument; the kind travels through the global Popuptype, which therefore
    // has to be set first. The step gives the popup one frame on the running scene before a test
    // looks at it. The holder keeps the popup, so the pointer must not be followed once the popup
    // has left.
    shoppingpopup* open(int kind) {
        Popuptype = kind;
        shoppingpopup* popup = shoppingpopup::create();
        holder->addChild(popup, 99);
        step();
        return popup;
    }
    // Compares addresses and never follows the pointer, so it may be asked about a popup that has
    // already been removed.
    bool isOpen(const shoppingpopup* popup) const {
        for (engine::Node* child : holder->getChildren()) {
            if (child == popup) {
                return true;
            }
        }
        return false;
    }
    // Counts over the whole recording, not since the last call.
    std::size_t buttonSounds() const {
        std::size_t n = 0;
        for (const std::string& f : audio().effectFiles()) {
            n += f == "Other button.mp3" ? 1 : 0;
        }
        return n;
    }
    // A popup has the nodes of all kinds' buttons whatever its own kind; the ones that do not
    // belong are hidden by their scale. So a hidden button can still be read here without a null
    // check.
    static bool shown(const engine::Sprite* button) { return button->getScaleX() > 0.0f; }

    engine::Layer* holder = nullptr;
};

// The flags stand in the order in which the test below checks them, so a row reads as the set of
// things that kind shows.
struct KindCase {
    int kind;
    const char* text;
    bool start, watch, collect, tryAgain, moreApps, goShopping, coinBox;
};

TEST(ShoppingPopupTest, EachKindShowsAndSaysItsTextWithItsButtons) {
    // Kinds 0 and 7 belong to no popup and must give an empty one: no text, no buttons, no speech.
    const KindCase cases[] = {
        {1, "Collect atleast 200 coin to do shopping!", true, false, false, false, false, false, false},
        {2, "Oh no! You don't have enough coins. Collect it!", false, true, true, false, false, false, false},
        {3, "Time's Up!", false, false, false, true, true, false, true},
        {4, "You have collected enough coins! Let's do shopping.", false, false, false, false, true, true, false},
        {0, "", false, false, false, false, false, false, false},
        {7, "", false, false, false, false, false, false, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        PopupWorld world;
        // Raised beforehand so that the check below proves that opening lowers it; a flag left
        // over from the last turn would start the next one without START.
        isCoinLvlStart = true;
        shoppingpopup* p = world.open(c.kind);
        EXPECT_TRUE(isCommonPop);
        EXPECT_FALSE(isCoinLvlStart);
        EXPECT_EQ(p->messageLabel->getString(), c.text);
        EXPECT_EQ(PopupWorld::shown(p->startButton), c.start);
        EXPECT_EQ(PopupWorld::shown(p->watchVideoButton), c.watch);
        EXPECT_EQ(PopupWorld::shown(p->collectCoinButton), c.collect);
        EXPECT_EQ(PopupWorld::shown(p->tryAgainButton), c.tryAgain);
        EXPECT_EQ(PopupWorld::shown(p->moreAppsButton), c.moreApps);
        EXPECT_EQ(PopupWorld::shown(p->goShoppingButton), c.goShopping);
        EXPECT_EQ(PopupWorld::shown(p->coinBox), c.coinBox);
        // The voice comes after a delay: nothing in the first frame, the text by 0.35 s. Comparing
        // the whole list also proves that it is spoken once.
        EXPECT_TRUE(world.spoken().empty());
        world.advance(0.35);
        if (c.text[0] != '\0') {
            EXPECT_EQ(world.spoken(), std::vector<std::string>{c.text});
        } else {
            EXPECT_TRUE(world.spoken().empty());
        }
    }
}

TEST(ShoppingPopupTest, TimeUpShowsItsMessageSmallerAndHigher) {
    PopupWorld world;
    shoppingpopup* up = world.open(3);
    EXPECT_FLOAT_EQ(up->messageLabel->getScale(), 0.7f);
    EXPECT_EQ(up->messageLabel->getPosition(), (Vec2{670, 620}));
    // The popups are opened over one another in a single world, each laid out by the kind that was
    // set when it was made.
    shoppingpopup* other = world.open(4);
    EXPECT_FLOAT_EQ(other->messageLabel->getScale(), 1.0f);
    EXPECT_EQ(other->messageLabel->getPosition(), (Vec2{680, 482}));
    shoppingpopup* refusal = world.open(2);
    EXPECT_FLOAT_EQ(refusal->watchVideoButton->getScale(), 1.1f);
    EXPECT_EQ(refusal->watchVideoButton->getPosition(), (Vec2{807, 337}));
    EXPECT_EQ(refusal->collectCoinButton->getPosition(), (Vec2{557, 337}));
}

TEST(ShoppingPopupTest, StartBeginsTheTurnOnceAndThePopupLeaves) {
    PopupWorld world;
    shoppingpopup* p = world.open(1);
    // The hidden buttons of the other kinds do nothing.
    world.tap(kLeftButton);
    world.tap(kRightButton);
    EXPECT_EQ(world.buttonSounds(), 0u);
    EXPECT_TRUE(isCommonPop);
    EXPECT_EQ(world.hostCalls().size(), 0u);

    world.tap(kStart);
    EXPECT_TRUE(isCoinLvlStart);
    // The scene is released at the tap, well before the popup itself is gone.
    EXPECT_FALSE(isCommonPop);
    EXPECT_EQ(world.buttonSounds(), 1u);
    // A second tap while it leaves is not a second START.
    isCoinLvlStart = false;
    // isCoinLvlStart was put back to false just above, so a second START would show as true again.
    world.tap(kStart);
    EXPECT_FALSE(isCoinLvlStart);
    EXPECT_EQ(world.buttonSounds(), 1u);
    // The way out takes between 0.5 and 0.8 s, during which the popup is still a child of the
    // holder.
    world.advance(0.5);
    EXPECT_TRUE(world.isOpen(p));
    world.advance(0.3);
    EXPECT_FALSE(world.isOpen(p));
}

// shop is 0 where the kind does not look at the chosen shop.
struct LeaveCase {
    int kind;
    Vec2 button;
    int shop;
    const char* scene;
};

TEST(ShoppingPopupTest, ItsButtonsLeadToTheCoinGameOrTheChosenShop) {
    const LeaveCase cases[] = {
        {2, kLeftButton, 0, "CoinsCollect"}, {3, kLeftButton, 0, "CoinsCollect"}, {4, kLeftButton, 1, "JewelleryShop"},
        {4, kLeftButton, 2, "DressShop"},    {4, kLeftButton, 3, "GiftShop"},     {4, kLeftButton, 4, "RitualShop"},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " to " + c.scene);
        PopupWorld world;
        world.open(c.kind);
        // Set after the popup is open and still obeyed, so the shop is looked up at the tap and
        // not at the opening.
        WhichShopSelected = c.shop;
        world.tap(c.button);
        EXPECT_EQ(world.buttonSounds(), 1u);
        world.advance(0.6);
        // destinationName is static; the template argument only gives a way to reach it, and no
        // such world is built.
        EXPECT_EQ(ShoppingWorld<CoinsCollect>::destinationName(), c.scene);
    }
    // GO SHOPPING with no shop chosen opens nothing.
    PopupWorld world;
    // The last case left shop 4 chosen, so this relies on a new world starting with none.
    world.open(4);
    world.tap(kLeftButton);
    world.advance(0.6);
    EXPECT_EQ(ShoppingWorld<CoinsCollect>::destinationName(), "Layer");
}

TEST(ShoppingPopupTest, MoreAppsOpensTheListOverThePopupAndFreesTheScene) {
    for (int kind : {3, 4}) {
        SCOPED_TRACE(kind);
        PopupWorld world;
        shoppingpopup* p = world.open(kind);
        world.tap(kRightButton);
        // Released although the popup stays: the list hangs on the popup as its child, so the
        // popup has to live on beneath it.
        EXPECT_FALSE(isCommonPop);
        EXPECT_NE(p->getChildByName("LayerMOREAPPS"), nullptr);
        world.advance(1.0);
        EXPECT_TRUE(world.isOpen(p));
    }
}

TEST(ShoppingPopupTest, UnderTheExitPopupItsButtonsDoNothing) {
    for (int kind : {1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        PopupWorld world;
        world.open(kind);
        WhichShopSelected = 1;
        isExitShow = true;
        // Together the three points cover every button, so for each kind both the shown and the
        // hidden ones are tried.
        for (Vec2 button : {kStart, kLeftButton, kRightButton}) {
            world.tap(button);
        }
        world.advance(1.0);
        EXPECT_EQ(world.buttonSounds(), 0u);
        EXPECT_TRUE(isCommonPop);
        EXPECT_FALSE(isCoinLvlStart);
        EXPECT_TRUE(world.host().calls("ShowRewardedVideo").empty());
        EXPECT_EQ(ShoppingWorld<CoinsCollect>::destinationName(), "Layer");
        isExitShow = false;
    }
}

TEST(ShoppingPopupTest, AWatchedVideoPaysTwoHundredCoinsOnceAndCloses) {
    PopupWorld world;
    EarnedCoins = 30;
    shoppingpopup* p = world.open(2);
    world.tap(kRightButton);
    EXPECT_EQ(world.buttonSounds(), 1u);
    EXPECT_EQ(world.host().calls("ShowRewardedVideo").size(), 1u);
    // Up until the host reports the finished video.
    world.advance(0.9);
    EXPECT_TRUE(world.isOpen(p));
    EXPECT_TRUE(isCommonPop);
    EXPECT_EQ(EarnedCoins, 30);
    world.advance(0.2);
    // 30 + 200. Payment, release of the scene and removal all fall within the same short wait.
    EXPECT_EQ(EarnedCoins, 230);
    EXPECT_FALSE(isCommonPop);
    EXPECT_FALSE(world.isOpen(p));
    // The stored flag is the host's report, and paying lowers it so that it is not paid again. The
    // default of true makes the check fail if the value is merely missing.
    EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin", true));
    // A second report finds no popup that asked.
    engine::Preferences::instance().setBool("AllowApplovin", true);
    world.advance(0.5);
    EXPECT_EQ(EarnedCoins, 230);
}

TEST(ShoppingPopupTest, OnlyTheRefusalPopupTakesARewardItDidNotAskFor) {
    // The host reports a finished video; no button of the popup was tapped.
    const struct {
        int kind;
        bool paid;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PopupWorld world;
        EarnedCoins = 30;
        shoppingpopup* p = world.open(c.kind);
        // Stands in for the host, which raises this flag when a video is finished.
        engine::Preferences::instance().setBool("AllowApplovin", true);
        world.advance(0.5);
        EXPECT_EQ(EarnedCoins, c.paid ? 230 : 30);
        EXPECT_EQ(world.isOpen(p), !c.paid);
        EXPECT_EQ(isCommonPop, !c.paid);
        // A report that was not paid stays up for whoever may take it; only the paying popup
        // lowers it.
        EXPECT_EQ(engine::Preferences::instance().getBool("AllowApplovin", false), !c.paid);
        // The unpaid cases leave the report raised, so it is lowered by hand before the next kind.
        engine::Preferences::instance().setBool("AllowApplovin", false);
        EarnedCoins = 0;
    }
}

TEST(ShoppingPopupTest, ARewardAskedForInAShopIsNotTakenByTheCoinGame) {
    // A reward nobody here asked for leaves the popup as it is.
    {
        PopupWorld world;
        shoppingpopup* p = world.open(1);
        engine::Preferences::instance().setBool("AllowApplovin", true);
        world.advance(0.5);
        EXPECT_TRUE(world.isOpen(p));
        EXPECT_EQ(EarnedCoins, 0);
        EXPECT_TRUE(isCommonPop);
    }
    // The video asked for in a shop ends after the child went to collect
    // coins: the coin game's intro stays up and still starts the turn.
    PopupWorld world;
    world.open(2);
    // Asks for the video and then leaves for the coin game before the report can arrive, so the
    // popup that asked is gone when it comes.
    world.tap(kRightButton);
    world.tap(kLeftButton);
    world.advance(0.6);
    ASSERT_EQ(ShoppingWorld<CoinsCollect>::destinationName(), "CoinsCollect");
    auto* game = dynamic_cast<CoinsCollect*>(ShoppingWorld<CoinsCollect>::destination());
    // With the 0.6 s above this makes 1.6 s since the taps, past the roughly one second the host
    // needs to report.
    world.advance(1.0);
    // The report has arrived but nobody took it: the intro is of kind 1 and did not ask.
    EXPECT_TRUE(engine::Preferences::instance().getBool("AllowApplovin", false));
    EXPECT_EQ(EarnedCoins, 0);
    EXPECT_EQ(ShoppingWorld<CoinsCollect>::popupsOn(game).size(), 1u);
    EXPECT_TRUE(isCommonPop);
    world.tap(kStart);
    // One frame for the game to act on the START that the popup has given.
    world.step();
    EXPECT_TRUE(game->isTurnStarted());
}

}  // namespace
}  // namespace shopping_test
