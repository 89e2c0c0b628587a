/*
 * Takes a bill from the choice of payment type to the end of the level, and handles the cash flow
 * itself. All flow layers are built at scale 0 under a chooser; a touch on one of its blocks fixes
 * paymentType, sets paymentStep to 1 and, half a second later, lets ShopFunc start that flow.
 * Later touches go to the flow of paymentType, and the cash and card drags share isDragging and
 * toolStartPos. Cash lowers TotalPayment note by note, while the keypad flows leave it whole until
 * they are confirmed. Each flow ends in settleBill, which blocks further input and schedules
 * CompleteFunc.
 */
#include "shopping/ShopPaymentScreen.h"

#include <string>

#include "app/GameApplication.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"
#include "shopping/ShopLabel.h"

using namespace engine;

namespace {

// The chooser lies above the flow layers, so the picked one can be set to full size at once and is
// uncovered as the chooser shrinks.
constexpr int kTypeSelectZ = 50;
constexpr int kCashZ = 25;
// Inside the cash layer: wallet notes and the dragged note lie above the notes in the drawer.
constexpr int kWalletZ = 10;
constexpr int kDrawerZ = 5;
// Leaves the success message up for a moment before the level finishes.
constexpr float kCompleteDelay = 0.5f;

// One kind of note, with its design coordinates in the wallet and in the drawer.
struct Note {
    int value;
    Vec2 wallet;
    Vec2 drawer;
};
// Notes are numbered from 1, so note n is entry n - 1 and 0 means none. The note of 1 makes any
// whole bill payable exactly.
constexpr Note kNotesTable[ShopPaymentScreen::kNotes] = {
    {1, {336, 150}, {949, 189}},   {5, {484, 148}, {1086, 189}}, {10, {134, 158}, {736, 567}},
    {20, {132, 313}, {1011, 565}}, {50, {415, 308}, {725, 382}}, {100, {135, 467}, {1009, 386}},
    {500, {427, 467}, {736, 190}},
};
// Left to right in the order of the flows array in chooseType; block k selects type k + 1, so the
// two orders must agree.
constexpr Vec2 kTypeBlockSpots[3] = {{349, 428}, {683, 431}, {1017, 430}};

std::string notePicture(int value) { return shopping::withNumber("Cash_", value, ".png"); }

}  // namespace

// Note 5 reads entry 4 and gives 50; a number outside 1 to kNotes gives 0 instead of reading past
// the table.
int ShopPaymentScreen::noteValue(int note) { return note >= 1 && note <= kNotes ? kNotesTable[note - 1].value : 0; }

void ShopPaymentScreen::buildStage() {
    // TotalPayment must already hold the bill here, because the layers write it into their labels
    // as they are built.
    buildTypeSelect();
    buildQrLayer();
    buildCardLayer();
    buildCashLayer();
}

void ShopPaymentScreen::afterFrameInit() {
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([] { TextToSpeechController::text_To_Speech("Select Payment Option", strVocalLang); })));
}

void ShopPaymentScreen::buildTypeSelect() {
    typeSelectLayer = Layer::create();
    addChild(typeSelectLayer, kTypeSelectZ);
    addSprite("Payment_TypeSelectScreen.png", 683, 384, 0, typeSelectLayer);
    for (std::size_t k = 0; k < typeBlocks.size(); ++k) {
        // Invisible areas: drawn transparent, still touched.
        typeBlocks[k] =
            addSprite("Payment_TypeSelectBlock.png", kTypeBlockSpots[k].x, kTypeBlockSpots[k].y, 0, typeSelectLayer);
        typeBlocks[k]->setOpacity(0);
    }
}

void ShopPaymentScreen::addBillPanel(Layer* layer) {
    // The labels are children of the panel picture, so their positions are in its own coordinates.
    // The amount is written once and does not follow later changes of TotalPayment.
    Sprite* billPanel = addSprite("Card_payment_Amount.png", 288, 431, 0, layer);
    Label* title = shopping::boxedLabel("Amount Bill Payment", shopping::kShopFont, 30, Size{200, 200});
    title->setPosition(128, 309);
    billPanel->addChild(title);
    Label* bill =
        shopping::boxedLabel(shopping::withNumber("$ ", TotalPayment), shopping::kShopFont, 50, Size{190, 50});
    bill->setPosition(118, 168);
    billPanel->addChild(bill);
}

void ShopPaymentScreen::buildCashLayer() {
    cashLayer = Layer::create();
    cashLayer->setScale(0.0f);
    addChild(cashLayer, kCashZ);
    addSprite("CashPayment_Back.png", 683, 384, 0, cashLayer);
    // Off its place until the drawer slides in.
    cashCupboard = addSprite("CashPayment_cubord.png", 892, 378, 0, cashLayer);
    // 600 units left of its place, x 292 at scale 1; ShopFunc slides it to 892 in the first cash
    // step.
    cashCupboard->setPositionX(892 * designScaleX - 600);
    Sprite* front = addSprite("CashPayment_Front.png", 0, 384, 0, cashLayer);
    // Half the scaled width puts the picture's left edge at the screen's left edge, whatever its
    // size.
    front->setPositionX(front->getContentSize().width / 2.0f * designScaleX);
    cashTotalLabel = shopping::boxedLabel(shopping::withNumber("Pay - $ ", TotalPayment), shopping::kShopFont, 50,
                                          Size{350, 80}, Color4B{153, 63, 31, 255});
    cashTotalLabel->setPosition(design(301, 608));
    cashLayer->addChild(cashTotalLabel);
    // Each note exists twice. The wallet copy never moves or hides, so the same value can be paid
    // again and again; the drawer copy is transparent until the first such note lands.
    for (int i = 0; i < kNotes; ++i) {
        const Note& note = kNotesTable[i];
        Sprite* wallet = addSprite(notePicture(note.value), note.wallet.x, note.wallet.y, kWalletZ, cashLayer);
        wallet->setTag(note.value);
        Sprite* drawer = addSprite(notePicture(note.value), note.drawer.x, note.drawer.y, kDrawerZ, cashLayer);
        drawer->setTag(note.value);
        drawer->setOpacity(0);
        walletNotes[static_cast<std::size_t>(i)] = wallet;
        drawerNotes[static_cast<std::size_t>(i)] = drawer;
    }
    // One sprite stands in for whichever note is dragged. It has no picture until pickNote gives
    // it one, and is scaled here by hand because it is not made through addSprite.
    noteProxy = Sprite::create();
    noteProxy->setScale(designScaleX, designScaleY);
    noteProxy->setPosition(design(683, 384));
    cashLayer->addChild(noteProxy, kWalletZ);
}

// --- Choosing the type ---------------------------------------------------------

bool ShopPaymentScreen::hitsShown(const Node* node, const Vec2& point) const {
    // A hidden parent hides its children, so each node up to this screen is checked. Opacity is
    // not looked at, which is what lets the transparent key areas answer.
    for (const Node* up = node; up != nullptr && up != this; up = up->getParent()) {
        if (!up->isVisible()) {
            return false;
        }
    }
    return stage::hits(node, this, point);
}

bool ShopPaymentScreen::onStepTouchBegan(const Vec2& point) {
    // The choice is made once. isPaymentChosen is set at the touch itself, so a second touch
    // during the shrink cannot pick another type.
    if (!isPaymentChosen) {
        chooseType(point);
        return true;
    }
    switch (paymentType) {
        case QrPayment: qrTouch(point); break;
        case CardPayment: cardTouch(point); break;
        case CashPayment: pickNote(point); break;
        default: break;
    }
    return true;
}

void ShopPaymentScreen::chooseType(const Vec2& point) {
    Layer* flows[3] = {qrLayer, cardLayer, cashLayer};
    for (int k = 0; k < 3; ++k) {
        // A touch outside the blocks changes nothing. The middle block has k = 1, which gives type
        // 2 and the card layer.
        if (!stage::hits(typeBlocks[static_cast<std::size_t>(k)], this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("put.mp3");
        isPaymentChosen = true;
        paymentType = k + 1;
        flows[k]->setScale(1.0f);
        paymentStep = 1;
        GameApplication::ShowInterstitial();
        typeSelectLayer->runAction(ScaleTo::create(0.5f, 0.0f));
        // The same half second as the shrink, so the flow starts when the chooser is gone.
        scheduleOnce([this](float) { ShopFunc(); }, 0.5f, "ShopFunc");
        return;
    }
}

void ShopPaymentScreen::ShopFunc() {
    // Starts the current step of the chosen flow. For cash, step 1 brings the drawer in and step
    // 2, set by settleBill, ends the payment.
    switch (paymentType) {
        case QrPayment: qrFunc(); break;
        case CardPayment: cardFunc(); break;
        case CashPayment:
            if (paymentStep == 1) {
                cashCupboard->runAction(MoveTo::create(0.5f, design(892, 378)));
            } else if (paymentStep == 2) {
                scheduleOnce([this](float) { CompleteFunc(); }, kCompleteDelay, "CompleteFunc");
            }
            break;
        default: break;
    }
}

void ShopPaymentScreen::settleBill() {
    // From this moment the payment is done: a quick second confirm or note
    // finds every touch refused.
    isPaymentDone = true;
    // Cash has already brought TotalPayment to 0 and reaches CompleteFunc through step 2; the
    // keypad flows pay the bill in one go, so it is zeroed below.
    if (paymentType == CashPayment) {
        paymentStep = 2;
        ShopFunc();
        return;
    }
    TotalPayment = 0;
    scheduleOnce([this](float) { CompleteFunc(); }, kCompleteDelay, "CompleteFunc");
}

void ShopPaymentScreen::CompleteFunc() {
    isPaymentDone = true;
    finishLevel(0.0f);
}

// --- Cash ----------------------------------------------------------------------

void ShopPaymentScreen::pickNote(const Vec2& point) {
    // While the last note is still flying to the drawer or back, no new one is taken: its running
    // actions would pull the sprite from the finger and park it.
    if (noteProxy->getNumberOfRunningActions() > 0) {
        return;
    }
    int found = 0;
    // A later note under the point wins.
    for (int i = 0; i < kNotes; ++i) {
        if (stage::hits(walletNotes[static_cast<std::size_t>(i)], this, point)) {
            found = i + 1;
        }
    }
    if (found == 0) {
        return;
    }
    selectedNote = found;
    setting_penal::PlaySound("tool_pick_up.mp3");
    isDragging = true;
    const Sprite* wallet = walletNotes[static_cast<std::size_t>(found - 1)];
    noteProxy->setPosition(wallet->getPosition());
    noteProxy->setTexture(notePicture(noteValue(found)));
    // noteBack returns the note to this spot if it is dropped or refused.
    toolStartPos = wallet->getPosition();
}

void ShopPaymentScreen::dragNote(const Vec2& point) {
    stage::placeAt(noteProxy, this, point);
    Sprite* drawer = drawerNotes[static_cast<std::size_t>(selectedNote - 1)];
    // The note is paid as soon as its box covers the middle of its own place in the drawer,
    // without waiting for the finger to lift.
    if (!stage::boxIn(noteProxy, this).containsPoint(stage::positionIn(drawer, this))) {
        return;
    }
    // Ends the drag first, so further moves of the same touch cannot pay the note twice.
    isDragging = false;
    const int value = noteValue(selectedNote);
    // No note larger than what is left of the bill.
    if (TotalPayment < value) {
        noteBack();
        return;
    }
    // With 70 to pay, a 50 leaves 20; a second 50 is sent back and a 20 ends the bill. The total
    // cannot fall below 0, so the test for exactly 0 further down is enough.
    TotalPayment -= value;
    AudioEngine::instance().playEffect("coin_collect.mp3");
    noteProxy->runAction(
        Sequence::create(MoveTo::create(0.25f, drawer->getPosition()), Place::create(stage::kParkPosition)));
    // The drawer copy appears after the same 0.25 s the dragged note needs to arrive and be
    // parked, so the two look like one note.
    drawer->runAction(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([drawer] { drawer->setOpacity(255); })));
    cashTotalLabel->setString(shopping::withNumber("Total Payment - $", TotalPayment));
    if (TotalPayment == 0) {
        cashTotalLabel->setString("Payment Complete!");
        TextToSpeechController::text_To_Speech("Payment Successful", strVocalLang);
        settleBill();
    }
}

void ShopPaymentScreen::noteBack() {
    isDragging = false;
    // The wallet copy has been in place all along, so the dragged note can vanish once it is back
    // over it.
    noteProxy->runAction(Sequence::create(MoveTo::create(0.5f, toolStartPos), Place::create(stage::kParkPosition)));
    selectedNote = 0;
}

// --- Moves and lifts -----------------------------------------------------------

void ShopPaymentScreen::onStepTouchMoved(const Vec2& point) {
    if (!isDragging) {
        return;
    }
    // The QR flow has nothing to drag, so its moves are ignored.
    if (paymentType == CashPayment && selectedNote != 0) {
        dragNote(point);
    } else if (paymentType == CardPayment) {
        dragCard(point);
    }
}

void ShopPaymentScreen::onStepTouchEnded(const Vec2& point) {
    (void)point;
    // A note or card that reached its target has already ended the drag, so only one let go too
    // early gets past this test.
    if (!isDragging) {
        return;
    }
    if (paymentType == CashPayment) {
        noteBack();
    } else if (paymentType == CardPayment) {
        isDragging = false;
        paymentCard->runAction(MoveTo::create(0.5f, toolStartPos));
    }
}
