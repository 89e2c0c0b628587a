#pragma once
// The pretend checkout after a shop's cart: the child pays the bill
// `TotalPayment` by scanning a QR code with a phone (1), with a card on a
// card machine (2) or with notes put into a cash drawer (3), and the level
// ends in the level-complete popup. The QR and card flows take the bill's
// amount and then any four keys as the PIN on a keypad.

#include <array>
#include <string>

#include "app/Globals.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ShopPaymentScreen : public ActivityScene {
public:
    enum PaymentType { QrPayment = 1, CardPayment = 2, CashPayment = 3 };
    static constexpr int kNotes = 7;
    static constexpr int kQrKeys = 11;
    static constexpr int kCardKeys = 12;
    static constexpr int kPinLength = 4;

    // `paid` is the scene's own latch: once set, every touch is refused.
    static ActivityOptions frameOptions(const bool& paid) {
        ActivityOptions o;
        o.backgroundPicture = "PaymentType_Common_Bg.png";
        o.particleZ = 100;
        o.hintZ = 90;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        o.modalFlags = {&paid};
        o.switchesInputOn = true;
        return o;
    }

    ShopPaymentScreen() : ActivityScene(frameOptions(isPaymentDone)) {}
    static engine::Scene* createScene() { return createSceneWith<ShopPaymentScreen>(); }

    // The chosen flow's next stage (the QR scan, the card prompt, the
    // drawer; the level's end after a cash payment).
    void ShopFunc();
    // The level-complete popup, once.
    void CompleteFunc();
    // The value of note `note` (1..7).
    static int noteValue(int note);

    engine::Layer* typeSelectLayer = nullptr;
    std::array<engine::Sprite*, 3> typeBlocks{};
    engine::Layer* cashLayer = nullptr;
    engine::Sprite* cashCupboard = nullptr;
    engine::Label* cashTotalLabel = nullptr;
    // Note n (1..7) is entry n - 1.
    std::array<engine::Sprite*, kNotes> walletNotes{};
    std::array<engine::Sprite*, kNotes> drawerNotes{};
    engine::Sprite* noteProxy = nullptr;

    engine::Layer* cardLayer = nullptr;
    engine::Label* cardMessageLabel = nullptr;
    engine::Label* cardDigitsLabel = nullptr;
    engine::Sprite* paymentCard = nullptr;
    // Key k (1..12) is entry k - 1: 1-9 the digits, 10 the 0, 11 OK, 12 clear.
    std::array<engine::Sprite*, kCardKeys> cardKeys{};

    bool isPinMode = false;
    int digitCount = 0;
    std::string enteredDigits;

    engine::Layer* qrLayer = nullptr;
    engine::Sprite* scanLine = nullptr;
    engine::Sprite* qrHand = nullptr;
    // Key k (1..11) is entry k - 1: 1-9 the digits, 10 the 0, 11 clear.
    std::array<engine::Sprite*, kQrKeys> qrKeys{};
    engine::Sprite* qrPayButton = nullptr;
    engine::Label* qrDigitsLabel = nullptr;

    int paymentType = 0;
    bool isPaymentChosen = false;
    int paymentStep = 0;
    int selectedNote = 0;
    bool isPaymentDone = false;

protected:
    void buildStage() override;
    void afterFrameInit() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onStepTouchMoved(const engine::Vec2& point) override;
    void onStepTouchEnded(const engine::Vec2& point) override;

private:
    void buildTypeSelect();
    void buildQrLayer();
    void buildCardLayer();
    void buildCashLayer();
    // The bill's panel of the QR and card layers.
    void addBillPanel(engine::Layer* layer);
    void chooseType(const engine::Vec2& point);

    void pickNote(const engine::Vec2& point);
    void dragNote(const engine::Vec2& point);
    void noteBack();

    void qrFunc();
    void cardFunc();
    void qrTouch(const engine::Vec2& point);
    void cardTouch(const engine::Vec2& point);
    void dragCard(const engine::Vec2& point);

    // The keypad both flows share.
    void pressKey(int key, int clearKey, int confirmKey);
    void typeDigit(char digit);
    void confirmKeys();
    void clearKeys();
    engine::Label* digitsLabel() const;
    engine::Vec2 confirmPoint() const;
    // The moment of success: the bill is settled and the scene takes no
    // more touches; the popup follows 0.5 s later.
    void settleBill();
    // The node shows (itself and every parent) and the point is on it.
    bool hitsShown(const engine::Node* node, const engine::Vec2& point) const;
};
