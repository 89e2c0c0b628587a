// The payment screen: the choice of the way to pay, the cash drawer (no
// note larger than what is left of the bill), and the QR and card keypads
// with their amount, PIN, invalid amount and confirms, to the level's end.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/Globals.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "shell/CompletePopupClass.h"
#include "shopping/ShopPaymentScreen.h"
#include "shopping/ShoppingWorld.h"

namespace shopping_test {
namespace {

using engine::Vec2;

constexpr Vec2 kQrBlock{349, 428};
constexpr Vec2 kCardBlock{683, 431};
constexpr Vec2 kCashBlock{1017, 430};
// Slot 0 is left empty so that digits 1 to 9 can be used directly as the index. The 0 key sits at
// 10 (kZero) and the clear key at 11.
constexpr Vec2 kQrKeys[12] = {{},         {621, 444}, {683, 448}, {755, 448}, {620, 390}, {685, 390},
                              {756, 389}, {622, 332}, {684, 332}, {754, 333}, {688, 270}, {759, 270}};
constexpr Vec2 kQrPay{690, 519};
// Laid out like kQrKeys up to index 10, but then it differs: 11 is the OK key here and clear moves
// to 12. The clear index of one keypad therefore must not be used with the other.
constexpr Vec2 kCardKeys[13] = {{},         {575, 391}, {669, 391}, {762, 391}, {573, 347}, {670, 346}, {762, 346},
                                {575, 304}, {667, 303}, {762, 302}, {667, 259}, {762, 210}, {576, 209}};
constexpr int kZero = 10;
constexpr int kQrClear = 11;
constexpr int kCardOk = 11;
constexpr int kCardClear = 12;
constexpr Vec2 kCard{1124, 411};
constexpr Vec2 kReader{664, 479};

// Adds to the shared shopping fixture what the payment tests repeat: opening on a given bill,
// choosing a way to pay, typing digits, and counting what was said and shown.
class PaymentWorld : public ShoppingWorld<ShopPaymentScreen> {
public:
    // The screen opened on a bill of `bill`.
    explicit PaymentWorld(int bill) {
        // The bill has to be set before reopen(), because the screen that opens there shows it
        // from the start ("Pay - $ 75"). The base fixture has opened a screen already, which is
        // why storeScreenName is expected twice in the choice test.
        TotalPayment = bill;
        screen = reopen();
    }
    // The wait lets the choice layer shrink to scale 0 before the test touches the flow behind it.
    void choose(Vec2 block) {
        tap(block);
        advance(0.6);
    }
    // The digits of `text` on the QR phone or the card machine.
    void type(const char* text, const Vec2* keys) {
        // '0' is sent to slot 10 and the other digits to their own slot, so "075" taps keys 10, 7
        // and 5. The text must hold digits only, as the index is not checked.
        for (const char* c = text; *c != '\0'; ++c) {
            tap(keys[*c == '0' ? kZero : *c - '0']);
        }
    }
    // Counts exact matches over everything spoken so far, so a test can tell a phrase said once
    // from one said twice, which spoken().back() cannot.
    std::size_t saidCount(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& s : spoken()) {
            n += s == text ? 1 : 0;
        }
        return n;
    }
    // Looks at the screen's direct children only; a popup nested deeper would not be counted.
    std::size_t completePopups() const {
        std::size_t n = 0;
        for (engine::Node* child : screen->getChildren()) {
            n += dynamic_cast<CompletePopupClass*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }
    // The ring is judged by its place, not its visibility: an unused hint waits far to the right,
    // at or beyond kParkedBeyond.
    bool ringShown() const { return screen->hintLayer->ring()->getPositionX() < kParkedBeyond; }

    ShopPaymentScreen* screen = nullptr;
};

struct ChoiceCase {
    Vec2 block;
    int type;
};

TEST(ShopPaymentScreenTest, ABlockOfTheChoiceOpensItsWayToPay) {
    // Each case gets a fresh world, since a screen accepts one choice and then keeps it.
    for (const ChoiceCase& c : {ChoiceCase{kQrBlock, 1}, ChoiceCase{kCardBlock, 2}, ChoiceCase{kCashBlock, 3}}) {
        SCOPED_TRACE(c.type);
        PaymentWorld world(75);
        ShopPaymentScreen* s = world.screen;
        EXPECT_EQ(world.hostCount("storeScreenName"), 2u);
        EXPECT_EQ(s->particleLayer->getLocalZOrder(), 100);
        EXPECT_EQ(s->hintLayer->getLocalZOrder(), 90);
        world.advance(1.05);
        EXPECT_EQ(world.spoken().back(), "Select Payment Option");
        // This point lies well above the three blocks, whose centres are near y 430, so it must
        // choose nothing.
        world.tap(Vec2{683, 700});
        EXPECT_FALSE(s->isPaymentChosen);
        world.tap(c.block);
        EXPECT_EQ(s->paymentType, c.type);
        EXPECT_EQ(s->paymentStep, 1);
        EXPECT_EQ(world.hostCount("showInterstitial"), 1u);
        // The layers stand in the order of paymentType, so index k belongs to type k + 1. The
        // sizes are checked before time advances: the chosen flow is at full scale as soon as the
        // tap is handled.
        engine::Layer* flows[3] = {s->qrLayer, s->cardLayer, s->cashLayer};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(flows[k]->getScale(), k + 1 == c.type ? 1.0f : 0.0f) << k;
        }
        world.advance(0.6);
        EXPECT_EQ(s->typeSelectLayer->getScale(), 0.0f);
        // A second choice is no choice.
        world.tap(kCashBlock);
        EXPECT_EQ(s->paymentType, c.type);
    }
}

// One drop in the drawer: `note` counts from 1, and `label` is the text expected after it, whether
// or not the note was taken.
struct NoteCase {
    int note;
    bool taken;
    const char* label;
};

TEST(ShopPaymentScreenTest, CashTakesOnlyNotesThatFitWhatIsLeftOfTheBill) {
    PaymentWorld world(75);
    ShopPaymentScreen* s = world.screen;
    EXPECT_EQ(s->cashTotalLabel->getString(), "Pay - $ 75");
    world.choose(kCashBlock);
    world.advance(0.6);
    EXPECT_EQ(s->cashCupboard->getPosition(), (Vec2{892, 378}));
    // The bill runs 75, 25, 5, 0: note 5 takes off 50, note 4 takes 20 and note 2 takes the last
    // 5. Notes 6 and 7 are refused in between and must leave both the bill and the label alone.
    const NoteCase steps[] = {
        {5, true, "Total Payment - $25"}, {6, false, "Total Payment - $25"}, {7, false, "Total Payment - $25"},
        {4, true, "Total Payment - $5"},  {6, false, "Total Payment - $5"},  {2, true, "Payment Complete!"},
    };
    int left = 75;
    for (const NoteCase& c : steps) {
        SCOPED_TRACE(c.note);
        const Vec2 from = s->walletNotes[static_cast<std::size_t>(c.note - 1)]->getPosition();
        engine::Sprite* drawer = s->drawerNotes[static_cast<std::size_t>(c.note - 1)];
        world.dragTo(from, drawer->getPosition());
        // A second count of the bill, kept by the test. TotalPayment must match it right at the
        // drop, before the note's flight has ended.
        left -= c.taken ? ShopPaymentScreen::noteValue(c.note) : 0;
        EXPECT_EQ(TotalPayment, left);
        EXPECT_EQ(s->cashTotalLabel->getString(), c.label);
        world.advance(0.3);
        EXPECT_EQ(drawer->getOpacity(), c.taken ? 255 : 0);
        // Together with the 0.3 s above this outlasts the flight; without it the next note could
        // not be picked up.
        world.advance(0.3);
        if (!c.taken) {
            // Back to the wallet, then out of sight.
            EXPECT_EQ(s->noteProxy->getPosition(), stage::kParkPosition);
        }
    }
    EXPECT_EQ(world.spoken().back(), "Payment Successful");
    EXPECT_TRUE(s->isPaymentDone);
    world.advance(0.3);
    EXPECT_EQ(world.completePopups(), 1u);
    EXPECT_EQ(world.events().back(), "ComPopShow");
    // Every touch is refused from now on.
    world.dragTo(s->walletNotes[0]->getPosition(), s->drawerNotes[0]->getPosition());
    EXPECT_EQ(s->drawerNotes[0]->getOpacity(), 0);
}

TEST(ShopPaymentScreenTest, ANoteLetGoAwayFromItsDrawerPlaceFliesBack) {
    PaymentWorld world(75);
    ShopPaymentScreen* s = world.screen;
    world.choose(kCashBlock);
    // Index 4 is note 5, while index 3 below is the drawer place of note 4, so the two do not
    // match.
    const Vec2 from = s->walletNotes[4]->getPosition();
    // Over the drawer place of another note: nothing until the lift.
    world.dragHeld(from, s->drawerNotes[3]->getPosition());
    EXPECT_TRUE(s->isDragging);
    EXPECT_EQ(s->selectedNote, 5);
    world.release(s->drawerNotes[3]->getPosition());
    // The selection is cleared at the lift, while the copy is still on its way, so an empty
    // selection does not mean that a new note can be taken.
    EXPECT_EQ(s->selectedNote, 0);
    world.advance(0.25);
    // A note is not picked while the copy flies.
    world.grab(from, Vec2{600, 600});
    EXPECT_FALSE(s->isDragging);
    world.release(Vec2{600, 600});
    world.advance(0.3);
    EXPECT_EQ(s->noteProxy->getPosition(), stage::kParkPosition);
    EXPECT_EQ(TotalPayment, 75);
}

TEST(ShopPaymentScreenTest, TheQrPhoneTakesTheAmountThenAPinAfterItsScan) {
    PaymentWorld world(75);
    ShopPaymentScreen* s = world.screen;
    world.choose(kQrBlock);
    // The 3 s of the scan: neither keys nor the hidden Pay answer.
    world.advance(1.2);
    EXPECT_TRUE(s->scanLine->isVisible());
    world.type("75", kQrKeys);
    world.tap(kQrPay);
    // An accepted key plays this sound, so a count of 0 shows that the keys were ignored and not
    // merely left undisplayed.
    EXPECT_EQ(world.effects("pop_13.mp3"), 0u);
    EXPECT_TRUE(s->enteredDigits.empty());
    world.advance(2.0);
    EXPECT_EQ(s->paymentStep, 2);
    EXPECT_FALSE(s->scanLine->isVisible());
    EXPECT_TRUE(s->qrPayButton->isVisible());
    EXPECT_EQ(s->qrHand->getPictureName(), "QRPaymnet_Payment_Hand_2.png");
    EXPECT_EQ(s->qrDigitsLabel->getString(), "");

    // 0, 7, 5 is "075": not the bill.
    world.type("075", kQrKeys);
    EXPECT_EQ(s->qrDigitsLabel->getString(), "075");
    // The ring points to Pay once the digits match the bill, as "75" does further down. "075" has
    // the same numeric value but must not bring it up.
    EXPECT_FALSE(world.ringShown());
    world.tap(kQrPay);
    EXPECT_EQ(world.spoken().back(), "Invalid Amount!");
    EXPECT_EQ(s->qrDigitsLabel->getString(), "");
    world.advance(1.05);
    EXPECT_EQ(world.spoken().back(), "Enter Total Amount");
    EXPECT_FALSE(s->isPinMode);

    world.type("7", kQrKeys);
    // Without the clear, the 7 would stay in front and the next entry would read "775".
    world.tap(kQrKeys[kQrClear]);
    EXPECT_EQ(s->digitCount, 0);
    world.type("75", kQrKeys);
    EXPECT_TRUE(world.ringShown());
    EXPECT_EQ(world.spoken().back(), "Press The Pay button");
    world.tap(kQrPay);
    EXPECT_FALSE(world.ringShown());
    EXPECT_TRUE(s->isPinMode);
    EXPECT_EQ(world.spoken().back(), "Enter Four Digit Pin");
    EXPECT_EQ(s->qrHand->getPictureName(), "QRPaymnet_Payment_Hand_3.png");

    world.type("1234", kQrKeys);
    EXPECT_EQ(s->qrDigitsLabel->getString(), "****");
    EXPECT_EQ(world.spoken().back(), "Press The Pay button");
    // The choice of the way to pay has already shown an interstitial, so the test compares with
    // this count and expects the payment to add exactly one.
    const std::size_t interstitials = world.hostCount("showInterstitial");
    world.tap(kQrPay);
    // A quick second confirm finds the payment done.
    world.tap(kQrPay);
    EXPECT_EQ(TotalPayment, 0);
    EXPECT_EQ(world.saidCount("Payment Successful"), 1u);
    EXPECT_EQ(s->qrHand->getPictureName(), "QRPaymnet_Payment_Successful_2.png");
    EXPECT_FALSE(s->qrPayButton->isVisible());
    world.advance(0.6);
    world.tap(kQrPay);
    // By now three confirms have been tapped, and enough time has passed for a popup from any of
    // them; there must still be one popup and one event.
    world.advance(1.0);
    EXPECT_EQ(world.completePopups(), 1u);
    EXPECT_EQ(world.hostCount("showInterstitial"), interstitials + 1);
    EXPECT_EQ(world.events(), std::vector<std::string>{"ComPopShow"});
}

TEST(ShopPaymentScreenTest, TheCardMachineTakesItsKeysFromTheStartAndTheCardSwipeOnTop) {
    PaymentWorld world(120);
    ShopPaymentScreen* s = world.screen;
    world.choose(kCardBlock);
    EXPECT_EQ(world.spoken().back(), "Scan the Card");
    EXPECT_TRUE(PaymentWorld::handShown(s));
    // Lifted away from the machine, the card goes back.
    world.dragTo(kCard, Vec2{1000, 200});
    world.advance(0.6);
    EXPECT_EQ(s->paymentCard->getPosition(), kCard);
    // No finger holds the card now, so a stray move must not drag it along.
    world.touchMove(Vec2{900, 300});
    world.step();
    EXPECT_EQ(s->paymentCard->getPosition(), kCard);
    // The keypad answers before the card is scanned.
    world.type("12", kCardKeys);
    EXPECT_EQ(s->cardDigitsLabel->getString(), "12");
    EXPECT_EQ(world.effects("pop_13.mp3"), 2u);
    world.tap(kCardKeys[kCardClear]);
    EXPECT_EQ(s->cardDigitsLabel->getString(), "");
    // Onto the machine: it lands, beeps, asks for the amount and leaves.
    world.dragHeld(kCard, kReader);
    // The card lands as soon as it is over the reader, with the finger still down. A cash note, by
    // contrast, waits for the lift.
    EXPECT_FALSE(s->isDragging);
    world.release(kReader);
    world.advance(1.05);
    EXPECT_EQ(s->paymentCard->getPosition(), kReader);
    EXPECT_EQ(world.effects("ultrasound_bad_scan.mp3"), 1u);
    world.advance(0.5);
    EXPECT_EQ(s->cardMessageLabel->getString(), "Enter Total Amount");
    EXPECT_EQ(world.spoken().back(), "Enter Total Amount");
    world.advance(1.0);
    EXPECT_GT(s->paymentCard->getPositionX(), 1366.0f);

    // The refused 99 must also be wiped: if it stayed, the 120 typed next would read 99120 and the
    // ring would not appear.
    world.type("99", kCardKeys);
    world.tap(kCardKeys[kCardOk]);
    EXPECT_EQ(s->cardMessageLabel->getString(), "Invalid Amount!");
    world.advance(1.05);
    EXPECT_EQ(s->cardMessageLabel->getString(), "Enter Total Amount");
    world.type("120", kCardKeys);
    EXPECT_TRUE(world.ringShown());
    EXPECT_EQ(s->hintLayer->ring()->getPosition(), kCardKeys[kCardOk]);
    world.tap(kCardKeys[kCardOk]);
    EXPECT_EQ(s->cardMessageLabel->getString(), "Enter 4 Digit Pin");
    EXPECT_EQ(world.spoken().back(), "Enter Four Digit Pin");

    // Three keys are no PIN.
    world.type("123", kCardKeys);
    world.tap(kCardKeys[kCardOk]);
    EXPECT_EQ(world.spoken().back(), "Enter Valid Pin number");
    // A short PIN empties the digits but stays in PIN mode, so the next four keys start afresh and
    // the amount is not asked for again.
    EXPECT_EQ(s->cardDigitsLabel->getString(), "");
    EXPECT_TRUE(s->isPinMode);
    // A fifth key adds no star and asks again.
    world.type("1234", kCardKeys);
    // The phrase has been said before, for the amount and for the fourth PIN digit, so only the
    // difference shows that the fifth key repeats it.
    const std::size_t asked = world.saidCount("Press The Pay button");
    world.type("5", kCardKeys);
    EXPECT_EQ(s->cardDigitsLabel->getString(), "****");
    EXPECT_EQ(world.saidCount("Press The Pay button"), asked + 1);
    world.tap(kCardKeys[kCardOk]);
    // The second OK comes before any time has passed. It must find the payment done, or the
    // success would be spoken twice and a second popup could follow.
    world.tap(kCardKeys[kCardOk]);
    EXPECT_EQ(s->cardDigitsLabel->getString(), "Payment Successful");
    EXPECT_EQ(s->cardMessageLabel->getString(), "");
    EXPECT_EQ(TotalPayment, 0);
    EXPECT_EQ(world.saidCount("Payment Successful"), 1u);
    world.advance(1.0);
    EXPECT_EQ(world.completePopups(), 1u);
    EXPECT_EQ(world.events(), std::vector<std::string>{"ComPopShow"});
}

}  // namespace
}  // namespace shopping_test
