#pragma once
// Rakhi decoration by free choice, level 1's last scene: three categories
// (design, kodi, background) on the left, nine choices of the selected one
// on the right; a tap applies a choice. Once every category was used, Done
// pulses and Save comes up; Save keeps a picture of the decorated hand.

#include <array>
#include <string>
#include <vector>

#include "activities/ThumbnailPanel.h"
#include "activities/rituals/RakhiOptions.h"
#include "services/ActivityScene.h"
#include "services/DecorationPanels.h"
#include "services/PictureScene.h"
#include "services/SceneFactory.h"

namespace engine {
class Sprite;
}

class PanchmasiView_Decoration : public ActivityScene, public PictureScene {
public:
    static constexpr int kCategories = 3;
    static constexpr int kItems = 9;

    static ActivityOptions frameOptions() {
        ActivityOptions o = rakhiOptions("PanchmasiView_Decoration", "PV_DecorBg1.png");
        o.hasHintLayer = false;
        return o;
    }

    PanchmasiView_Decoration() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView_Decoration>(); }

    // The settings panel's Save: the picture of the decorated hand.
    PhotoSave::Picture picture() override;
    // The nodes the picture is made of, in drawing order.
    std::vector<engine::Node*> pictureNodes() const;

    void hideAllThumb() { thumbnails.hideAll(); }
    void showDesignThumb() { showThumbsOf(1); }
    void showKodiThumb() { showThumbsOf(2); }
    void showBGThumb() { showThumbsOf(3); }
    // The random praise: a draw of 1..3, praised on a 2.
    void apprSnd();

    engine::Sprite* decorHand = nullptr;
    engine::Sprite* decorRakhi = nullptr;
    engine::Sprite* kodiRing = nullptr;
    engine::Sprite* kodiSprite = nullptr;
    engine::Sprite* designSprite = nullptr;
    engine::Sprite* designCenter = nullptr;
    std::array<engine::Sprite*, kCategories> categoryFrames{};
    std::array<engine::Sprite*, kCategories> categoryIcons{};
    std::array<engine::Sprite*, kItems> thumbFrames{};
    // Category 1 design, 2 kodi, 3 background.
    ThumbnailPanel thumbnails;
    // Selected category, categories used, completion done.
    DecorationPanels decoration;

protected:
    void buildStage() override;
    void startFirstStep() override;
    bool onStepTouchBegan(const engine::Vec2& point) override;

private:
    void showThumbsOf(int category);
    bool tapCategory(const engine::Vec2& point);
    void apply(int category, int index);
};
