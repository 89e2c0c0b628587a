/*
 * Lets the child restyle the rakhi by tapping: a frame on the left picks a category, and a
 * thumbnail on the right applies one of its nine choices. buildStage() stacks the thumbnails of
 * the three categories on the same nine spots, so showThumbsOf() runs after a hideAll() to leave
 * one category in view. A touch goes through tapCategory() and then the thumbnail hit test, and a
 * hit ends in apply(), which swaps one sprite's texture and marks the category as used. The scene
 * describes no step rows; `decoration` tracks progress instead, and Done and Save are offered once
 * it reports all three categories used.
 */
#include "activities/rituals/PanchmasiView_Decoration.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"

using namespace engine;

namespace {

// How one category looks. Both formats take a single %d, the choice number 1 to 9.
struct CategoryLook {
    const char* thumbFormat;    // the thumbnails
    const char* appliedFormat;  // what the changed sprite shows
    float thumbScale;           // of the design scale
    // The low point of a tapped thumbnail's dip, also a factor of the design scale; the thumbnail
    // then returns to thumbScale.
    float pulseScale;
};

// Row order is category order, 1 to 3. The kodi row names one format twice because its thumbnail
// picture is also the picture applied.
constexpr CategoryLook kLooks[PanchmasiView_Decoration::kCategories] = {
    {"PV_DesignThumb%d.png", "PV_DesignUse%d.png", 0.7f, 0.6f},
    {"PV_KodiThumb%d.png", "PV_KodiThumb%d.png", 0.4f, 0.3f},
    {"PV_DecorThumbBg%d.png", "PV_DecorBg%d.png", 0.8f, 0.7f},
};
constexpr float kFrameScale = 0.7f;

// Categories count from 1 and the array from 0. There is no range check here, so callers must pass
// 1 to 3.
const CategoryLook& lookOf(int category) { return kLooks[category - 1]; }

std::string numbered(const char* format, int k) {
    char file[48];
    std::snprintf(file, sizeof file, format, k);
    return file;
}

}  // namespace

void PanchmasiView_Decoration::buildStage() {
    if (!isSkipLvl) {
        GameApplication::ShowInterstitial();
    }
    decorHand = addSprite("PV_DecorHand.png", 773, 390);
    decorRakhi = addSprite("PV_DecorRakhi.png", 685, 380);
    kodiRing = addSprite("PV_KodiRing.png", 561, 515);
    kodiSprite = addSprite("PV_KodiThumb1.png", 466, 539);
    // Kodi, design and background all start on picture 1, yet a category counts as used only after
    // a tap in it.
    designSprite = addSprite("PV_DesignUse1.png", 681, 379);
    designCenter = addSprite("PV_DesignCenter.png", 676, 371);

    decoration.categoryPanel = addSprite("PV_DecorPanelSquare.png", 55, 376);
    decoration.categoryPanel->setFlippedX(true);
    const Vec2 frameSpots[kCategories] = {{85, 516}, {86, 376}, {85, 235}};
    const Vec2 iconSpots[kCategories] = {{85, 512}, {82, 379}, {88, 233}};
    const char* iconFiles[kCategories] = {"PV_DesignThumb1.png", "PV_KodiThumb1.png", "PV_DecorThumbBg1.png"};
    for (int c = 0; c < kCategories; ++c) {
        categoryFrames[c] = addSprite("PV_RoundThumb.png", frameSpots[c].x, frameSpots[c].y);
        categoryIcons[c] = addSprite(iconFiles[c], iconSpots[c].x, iconSpots[c].y);
    }
    categoryIcons[1]->setScale(0.6f * designScaleX, 0.6f * designScaleY);

    decoration.itemPanel = addSprite("PV_DecorSubPanelSquare.png", 1223, 374);
    const Vec2 thumbSpots[kItems] = {{1180, 580}, {1288, 578}, {1180, 480}, {1288, 485}, {1180, 380},
                                     {1288, 384}, {1180, 281}, {1288, 280}, {1241, 179}};
    for (int k = 0; k < kItems; ++k) {
        thumbFrames[k] = addSprite("PV_RoundThumb.png", thumbSpots[k].x, thumbSpots[k].y);
    }
    // Choice k of each category takes its position from frame k, which is already in screen
    // coordinates. The hit index later becomes the file number in apply(), so thumbnails have to
    // be added in rising k.
    for (int k = 1; k <= kItems; ++k) {
        for (int c = 1; c <= kCategories; ++c) {
            const Vec2 spot = thumbFrames[k - 1]->getPosition();
            Sprite* thumb = addSprite(numbered(lookOf(c).thumbFormat, k), 0, 0);
            thumb->setPosition(spot);
            thumbnails.add(c, thumb);
        }
    }
    thumbnails.hideAll();
    showDesignThumb();
}

// The greeting waits one second, but touches are enabled at once, so decorating can start before
// it is spoken.
void PanchmasiView_Decoration::startFirstStep() {
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([] { TextToSpeechController::text_To_Speech("Let's decorate the rakhi", strVocalLang); })));
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

void PanchmasiView_Decoration::showThumbsOf(int category) {
    if (category < 1 || category > kCategories) {
        return;
    }
    const float s = lookOf(category).thumbScale;
    thumbnails.show(category, s * designScaleX, s * designScaleY);
    for (Sprite* frame : thumbFrames) {
        frame->setScale(kFrameScale * designScaleX, kFrameScale * designScaleY);
    }
}

// The category is tested first, so the thumbnail test already sees the newly shown set. The result
// is true even when nothing was hit.
bool PanchmasiView_Decoration::onStepTouchBegan(const Vec2& point) {
    tapCategory(point);
    if (std::optional<ThumbnailPanel::Hit> chosen = thumbnails.hit(point, this)) {
        apply(chosen->category, chosen->index);
    }
    return true;
}

bool PanchmasiView_Decoration::tapCategory(const Vec2& point) {
    for (int c = 1; c <= kCategories; ++c) {
        Sprite* frame = categoryFrames[c - 1];
        // The selected category is skipped, so tapping it again plays no sound and doesn't rebuild
        // the thumbnails.
        if (c == decoration.selectedCategory || !stage::hits(frame, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        frame->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * designScaleX, 0.8f * designScaleY),
                                          ScaleTo::create(0.1f, designScaleX, designScaleY)));
        decoration.selectedCategory = c;
        thumbnails.hideAll();
        showThumbsOf(c);
        return true;
    }
    return false;
}

void PanchmasiView_Decoration::apprSnd() {
    if (Random::uniformInt(1, 3) == 2) {
        setting_penal::appreciationSound();
    }
}

// Applies a choice to the sprite its category stands for. For example, category 2 with index 4
// gives kodiSprite PV_KodiThumb4.png, while the thumbnail dips from 0.4 to 0.3 and back.
void PanchmasiView_Decoration::apply(int category, int index) {
    apprSnd();
    const bool complete = decoration.markUsed(category, {1, 2, 3});
    TapSound();
    Sprite* changed = category == 1 ? designSprite : category == 2 ? kodiSprite : backgroundSprite;
    if (particleLayer != nullptr) {
        particleLayer->showParticle(changed->getPosition(), false, 0.0f);
    }
    const CategoryLook& look = lookOf(category);
    Sprite* thumb = thumbnails.thumb(category, index);
    thumb->runAction(
        Sequence::create(ScaleTo::create(0.1f, look.pulseScale * designScaleX, look.pulseScale * designScaleY),
                         ScaleTo::create(0.1f, look.thumbScale * designScaleX, look.thumbScale * designScaleY)));
    changed->setTexture(numbered(look.appliedFormat, index));
    // Offered last, so the picture that Save takes already includes the choice that completed the
    // set.
    if (complete) {
        offerDoneAndSave();
    }
}

// Panels, frames and thumbnails are left out, so they don't appear in the saved picture. A new
// sprite that belongs to the decorated hand has to be listed here as well as built in
// buildStage().
std::vector<Node*> PanchmasiView_Decoration::pictureNodes() const {
    return {backgroundSprite, decorHand, decorRakhi, kodiRing, kodiSprite, designSprite, designCenter};
}

PhotoSave::Picture PanchmasiView_Decoration::picture() { return PhotoSave::Picture(backgroundSprite, pictureNodes()); }
