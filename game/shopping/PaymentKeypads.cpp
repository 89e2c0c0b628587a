// The QR and card flows of the payment screen and the keypad they share:
// the bill's amount first, then any four keys as the PIN, each confirmed
// with the flow's own control (the QR phone's Pay button, the card
// machine's OK key).

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"
#include "shopping/ShopLabel.h"
#include "shopping/ShopPaymentScreen.h"

using namespace engine;

namespace {

// The flow layers lie below the type chooser at 50, so it still covers them while it shrinks away.
constexpr int kQrZ = 40;
constexpr int kCardZ = 25;
// Design coordinates in key order: entry k - 1 belongs to key k. The first nine are 1 to 9 in rows
// of three from the top down (y grows upwards), the tenth is 0 and the eleventh clears.
constexpr Vec2 kQrKeySpots[ShopPaymentScreen::kQrKeys] = {{621, 444}, {683, 448}, {755, 448}, {620, 390},
                                                          {685, 390}, {756, 389}, {622, 332}, {684, 332},
                                                          {754, 333}, {688, 270}, {759, 270}};
// Same order as the QR spots for the ten digits, but the last two differ: entry 10 is OK at the
// right and entry 11 is clear at the left.
constexpr Vec2 kCardKeySpots[ShopPaymentScreen::kCardKeys] = {{575, 391}, {669, 391}, {762, 391}, {573, 347},
                                                              {670, 346}, {762, 346}, {575, 304}, {667, 303},
                                                              {762, 302}, {667, 259}, {762, 210}, {576, 209}};
// Keys 1..9 type their digit, key 10 types 0.
constexpr int kZeroKey = 10;
// Key 11 clears on the phone yet confirms on the card machine, so each flow passes its own clear
// and confirm numbers to pressKey instead of sharing one constant.
constexpr int kQrClearKey = 11;
constexpr int kCardOkKey = 11;
constexpr int kCardClearKey = 12;
// The point the card's box must cover to count as scanned; it is also the end of the hint and of
// the card's slide.
constexpr Vec2 kCardReader{664, 479};
constexpr const char* kScanSound = "ultrasound_bad_scan.mp3";

void say(const std::string& text) { TextToSpeechController::text_To_Speech(text, strVocalLang); }

Label* keypadLabel(const std::string& text, const char* font, float size, Size box) {
    return shopping::boxedLabel(text, font, size, box);
}

}  // namespace

// --- Layers --------------------------------------------------------------------

void ShopPaymentScreen::buildQrLayer() {
    qrLayer = Layer::create();
    // Scale 0 keeps the whole flow out of sight; chooseType sets it to 1 when this type is picked.
    qrLayer->setScale(0.0f);
    addChild(qrLayer, kQrZ);
    addSprite("Card_payment_Amount.png", 683, 384, 0, qrLayer);
    addBillPanel(qrLayer);
    addSprite("QRPaymnet_ScanCode.png", 683, 412, 0, qrLayer);
    scanLine = addSprite("QRPaymnet_Payment_Line.png", 695, 548, 0, qrLayer);
    // Shown only for the two seconds of the scan in qrFunc.
    scanLine->setVisible(false);
    // At the screen's left edge until the scan.
    qrHand = addSprite("QRPaymnet_Payment_Hand_1.png", 636, 198, 0, qrLayer);
    qrHand->setPositionX(636 * designScaleX - 636);
    for (int k = 0; k < kQrKeys; ++k) {
        // Invisible key areas on the phone: drawn transparent, still touched.
        Sprite* key = addSprite("Card_Btn.png", kQrKeySpots[k].x, kQrKeySpots[k].y, 0, qrLayer);
        key->setOpacity(0);
        qrKeys[static_cast<std::size_t>(k)] = key;
    }
    qrPayButton = addSprite("QRPaymnet_Ok.png", 690, 519, 0, qrLayer);
    // Hidden until the amount can be typed. The Pay label is its child, so it appears and
    // disappears with the button.
    qrPayButton->setVisible(false);
    Label* pay = keypadLabel("Pay", shopping::kShopFont, 40, Size{150, 40});
    pay->setTextColor(Color4B::WHITE);
    const Size button = qrPayButton->getContentSize();
    // In the button's own coordinates, not design ones: its centre, raised by 5.
    pay->setPosition(button.width / 2.0f, button.height / 2.0f + 5.0f);
    qrPayButton->addChild(pay);
    // The zeros are never seen, because qrFunc empties the label before showing it.
    qrDigitsLabel = keypadLabel("$ 00000", shopping::kShopFont, 40, Size{165, 45});
    qrDigitsLabel->setPosition(design(688, 598));
    qrDigitsLabel->setVisible(false);
    qrLayer->addChild(qrDigitsLabel);
}

void ShopPaymentScreen::buildCardLayer() {
    cardLayer = Layer::create();
    cardLayer->setScale(0.0f);
    addChild(cardLayer, kCardZ);
    addSprite("PaymentType_Common_Bg.png", 683, 384, 0, cardLayer);
    addSprite("Card_Machine_1.png", 679, 425, 0, cardLayer);
    addSprite("Card_Machine_2.png", 679, 425, 0, cardLayer);
    cardMessageLabel = keypadLabel("Scan the card", "arial.ttf", 30, Size{190, 45});
    cardMessageLabel->setPosition(design(662, 541));
    cardLayer->addChild(cardMessageLabel);
    cardDigitsLabel = keypadLabel("", "arial.ttf", 30, Size{190, 45});
    cardDigitsLabel->setPosition(design(665, 481));
    cardLayer->addChild(cardDigitsLabel);
    paymentCard = addSprite("Card_Payment_Card.png", 1124, 411, 0, cardLayer);
    // The key areas are made transparent instead of invisible because hitsShown refuses any node
    // that is not visible.
    for (int k = 0; k < kCardKeys; ++k) {
        Sprite* key = addSprite("Card_Btn.png", kCardKeySpots[k].x, kCardKeySpots[k].y, 0, cardLayer);
        key->setOpacity(0);
        cardKeys[static_cast<std::size_t>(k)] = key;
    }
    addBillPanel(cardLayer);
}

// --- The flows -----------------------------------------------------------------

void ShopPaymentScreen::qrFunc() {
    // ShopFunc enters here twice: with step 1 it plays the scan, whose last callback sets step 2
    // and calls ShopFunc again, and with step 2 it falls through to open the keypad.
    if (paymentStep == 1) {
        // The phone comes over the code, the line scans it; 3 s later the
        // phone takes the amount.
        qrHand->runAction(MoveTo::create(1.0f, design(636, 198)));
        // Timed against the hand: 1 s of waiting while the phone arrives, then 2 s of sweeping, so
        // the line hides at 3 s, just as the amount step opens. Without a settings panel the scan
        // runs silently.
        scanLine->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                                 if (settingPanel != nullptr) {
                                                     settingPanel->PlaySound(kScanSound, true);
                                                 }
                                             }),
                                             Show::create(), MoveTo::create(2.0f, design(695, 391)), Hide::create(),
                                             CallFunc::create([] { setting_penal::stopAllSound(); })));
        // Runs beside the MoveTo above and not after it, so the 3 s count from the start of the
        // scan. Changing the hand's or the line's time means changing this delay as well.
        qrHand->runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] {
                                               paymentStep = 2;
                                               ShopFunc();
                                           })));
        return;
    }
    qrDigitsLabel->setString("");
    qrDigitsLabel->setVisible(true);
    enteredDigits.clear();
    qrHand->setTexture("QRPaymnet_Payment_Hand_2.png");
    qrPayButton->setVisible(true);
}

void ShopPaymentScreen::cardFunc() {
    // The card flow has a single entry and does not look at paymentStep; the keypad and the card
    // both answer from here on.
    enteredDigits.clear();
    say("Scan the Card");
    hintLayer->OneWayHint(0.0f, paymentCard->getPosition(), design(kCardReader.x, kCardReader.y));
}

void ShopPaymentScreen::qrTouch(const Vec2& point) {
    // Nothing answers during the scan.
    if (paymentStep != 2) {
        return;
    }
    if (hitsShown(qrPayButton, point)) {
        confirmKeys();
    }
    // Key numbers start at 1, which lets the 0 passed as confirm key mean that no key confirms;
    // the Pay button does that here.
    for (int k = 1; k <= kQrKeys; ++k) {
        if (hitsShown(qrKeys[static_cast<std::size_t>(k - 1)], point)) {
            pressKey(k, kQrClearKey, 0);
        }
    }
}

void ShopPaymentScreen::cardTouch(const Vec2& point) {
    // The card is tested first and ends the touch, so picking it up over the machine does not also
    // press the key beneath it.
    if (hitsShown(paymentCard, point)) {
        hintLayer->HideAllHints();
        AudioEngine::instance().playEffect("tool_pick_up.mp3");
        // Where onStepTouchEnded sends the card back if it is let go before it reaches the reader.
        toolStartPos = paymentCard->getPosition();
        isDragging = true;
        return;
    }
    // The keypad answers from the start, before the card is scanned too.
    for (int k = 1; k <= kCardKeys; ++k) {
        if (hitsShown(cardKeys[static_cast<std::size_t>(k - 1)], point)) {
            pressKey(k, kCardClearKey, kCardOkKey);
        }
    }
}

void ShopPaymentScreen::dragCard(const Vec2& point) {
    // What counts is the card's box covering the reader, not the finger being there, so the scan
    // can start while the finger is still some way off.
    stage::placeAt(paymentCard, this, point);
    if (!stage::boxIn(paymentCard, this).containsPoint(design(kCardReader.x, kCardReader.y))) {
        return;
    }
    // Cleared before the slide starts, so that lifting the finger does not send the card back to
    // its start.
    isDragging = false;
    // The card takes 1 s to settle, the sound plays, and half a second later the prompt changes.
    // The card then leaves to the right by a full design width: at scale 1 from x 664 to 2030.
    paymentCard->runAction(Sequence::create(MoveTo::create(1.0f, design(kCardReader.x, kCardReader.y)),
                                            CallFunc::create([] { AudioEngine::instance().playEffect(kScanSound); }),
                                            DelayTime::create(0.5f), CallFunc::create([this] {
                                                cardMessageLabel->setString("Enter Total Amount");
                                                say("Enter Total Amount");
                                            }),
                                            MoveBy::create(1.0f, Vec2{1366 * designScaleX, 0})));
}

// --- The keypad ----------------------------------------------------------------

Label* ShopPaymentScreen::digitsLabel() const { return paymentType == QrPayment ? qrDigitsLabel : cardDigitsLabel; }

Vec2 ShopPaymentScreen::confirmPoint() const {
    // The round hint points here: at the Pay button, or at the card machine's OK key, which is
    // entry 10 of the array.
    return paymentType == QrPayment ? qrPayButton->getPosition() : cardKeys[kCardOkKey - 1]->getPosition();
}

void ShopPaymentScreen::pressKey(int key, int clearKey, int confirmKey) {
    setting_penal::PlaySound("pop_13.mp3");
    // Clear and confirm are tested before the digits. Key 11 therefore clears in the QR flow and
    // confirms in the card flow, key 7 types '7' and key 10 types '0'. Clearing also removes the
    // hint, since the entry it pointed from is gone.
    if (key == clearKey) {
        hintLayer->HideRoundHint();
        clearKeys();
    } else if (key == confirmKey) {
        confirmKeys();
    } else if (key >= 1 && key <= kZeroKey) {
        typeDigit(key == kZeroKey ? '0' : static_cast<char>('0' + key));
    }
}

void ShopPaymentScreen::typeDigit(char digit) {
    Label* label = digitsLabel();
    // The amount is compared as text after each key. For a bill of 75, "7" does nothing and "75"
    // brings the hint to confirm, while "075" does not match.
    if (!isPinMode) {
        // No length limit: the label shrinks its text to fit.
        enteredDigits += digit;
        label->setString(enteredDigits);
        ++digitCount;
        if (label->getString() == std::to_string(TotalPayment)) {
            hintLayer->ShowRoundHint(0.0f, confirmPoint());
            say("Press The Pay button");
        }
        return;
    }
    // Only stars are stored, never the digits, so the PIN's value cannot matter, just its length.
    // The count must start from 0 here, which the clearKeys after the accepted amount ensures;
    // digits left over from the amount would use up places.
    if (digitCount <= kPinLength - 1) {
        enteredDigits += '*';
        label->setString(enteredDigits);
        ++digitCount;
    }
    // Once the PIN is full, a further key leaves the text alone but repeats the hint and the
    // prompt.
    if (label->getString().size() == kPinLength) {
        hintLayer->ShowRoundHint(0.0f, confirmPoint());
        say("Press The Pay button");
    }
}

void ShopPaymentScreen::clearKeys() {
    // The text, the label and the count describe one entry and must be reset together: typeDigit
    // appends to the text, confirmKeys reads the label, and the PIN limit uses the count.
    enteredDigits.clear();
    digitsLabel()->setString("");
    digitCount = 0;
}

void ShopPaymentScreen::confirmKeys() {
    hintLayer->HideRoundHint();
    Label* label = digitsLabel();
    if (!isPinMode) {
        // An empty entry counts as a wrong amount. The entry is wiped and the amount stage stays,
        // so the child types again from the start.
        if (label->getString() != std::to_string(TotalPayment)) {
            say("Invalid Amount!");
            if (paymentType == CardPayment) {
                cardMessageLabel->setString("Invalid Amount!");
            }
            // The error stays for 1 s before the prompt returns.
            backgroundSprite->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                                             if (paymentType == CardPayment) {
                                                                 cardMessageLabel->setString("Enter Total Amount");
                                                             }
                                                             say("Enter Total Amount");
                                                         })));
            clearKeys();
            return;
        }
        // From here the same keys and the same confirm control work on the PIN. The phone shows
        // the new stage by its picture, the card machine by its message.
        isPinMode = true;
        say("Enter Four Digit Pin");
        if (paymentType == QrPayment) {
            qrHand->setTexture("QRPaymnet_Payment_Hand_3.png");
        } else {
            cardMessageLabel->setString("Enter 4 Digit Pin");
        }
        clearKeys();
        return;
    }
    // Too short a PIN wipes only the PIN; the accepted amount is kept because isPinMode stays set.
    if (label->getString().size() != kPinLength) {
        clearKeys();
        say("Enter Valid Pin number");
        return;
    }
    say("Payment Successful");
    if (paymentType == QrPayment) {
        qrDigitsLabel->setString("");
        qrHand->setTexture("QRPaymnet_Payment_Successful_2.png");
        qrPayButton->setVisible(false);
    } else {
        cardMessageLabel->setString("");
        cardDigitsLabel->setString("Payment Successful");
    }
    // Last, after the success picture or text is in place, because settleBill starts the short
    // wait that ends the level.
    settleBill();
}
