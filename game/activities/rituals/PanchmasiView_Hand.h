#pragma once
// Tying the rakhi on the mother's hand, level 1's second scene: the hand
// and the rakhi slide up, a tap lays the rakhi on the wrist, a tap on the
// turn-over icon shows the other side, five taps tie it, and the decoration
// scene follows. The three taps are its step table; the hints and the voice
// come from its animations.

#include <array>
#include <string>
#include <vector>

#include "activities/rituals/RakhiOptions.h"
#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class PanchmasiView_Hand : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        // Its entry animation starts it; the steps are taps.
        ActivityOptions o = rakhiOptions("PanchmasiView_Hand", "PV_DecorBg1.png");
        o.panelButtonsShown = PanelSkip;
        o.busyGate = ActivityOptions::BusyGate::TappedNode;
        return o;
    }

    PanchmasiView_Hand() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView_Hand>(); }

    // The hand and the rakhi slide up into view.
    void handEntryEffect();

    engine::Sprite* motherHand = nullptr;
    engine::Sprite* rakhi = nullptr;
    engine::Sprite* flippedHand = nullptr;
    engine::Sprite* tiedRakhi = nullptr;
    engine::Layer* flipLayer = nullptr;
    engine::Sprite* flipShade = nullptr;
    engine::Sprite* rotationIcon = nullptr;
    // Taps that tied the rakhi, 0 to 5.
    int tapCount = 0;

protected:
    void buildStage() override;
    // Three taps: the rakhi, the turn-over icon, then five on the tied rakhi.
    void describeSteps() override;
    void startFirstStep() override;
    // A tap the prompt or the rakhi is not ready for yet.
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    void layOnWrist();
    void turnHand();
    void tie(int taps);
};
