// The makeup scene's stage, its free makeup and its picture; the spa's
// steps are in MakeupSpa.cpp.

#include "activities/grooming/MakeupView.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

// Index k means the same piece here, in kDishJewellery and in the picture number k + 1. The three
// must stay in step, since the spa pairs the sprites by index.
const Vec2 kFaceJewellery[MakeupView::kPieces] = {{687, 300}, {706, 453}, {591, 444}, {783, 445}, {687, 612}};
const Vec2 kDishJewellery[MakeupView::kPieces] = {{1078, 162}, {1169, 165}, {988, 150}, {1156, 148}, {1043, 174}};
const Vec2 kDropPlaces[MakeupView::kDrops] = {{616, 452}, {651, 586}, {671, 567}, {694, 592}, {727, 582}, {729, 479},
                                              {759, 465}, {748, 443}, {747, 408}, {712, 386}, {671, 373}, {647, 386},
                                              {623, 404}, {631, 426}, {646, 468}, {622, 482}, {763, 491}, {713, 558}};
// From the top down, in the order of the Category values; category k uses entry k - 1.
const Vec2 kCategorySlots[MakeupView::kCategories] = {{81, 588}, {81, 508}, {81, 425}, {81, 342}, {81, 254}, {81, 169}};
// Two buttons share a row, so ten buttons need five heights, again from the top down.
const float kItemRows[MakeupView::kItemButtons / 2] = {570, 468, 362, 263, 166};

struct Look {
    const char* icon;  // with the item number
    const char* face;
    int items;
};
// Indexed by category - 1, so the order must follow the Category enum. `items` must not exceed
// kItemButtons, as every item takes one button.
constexpr Look kLooks[MakeupView::kCategories] = {
    {"MV_Bindi%d.png", "MV_Bindi%d.png", 8},         {"MV_BlushThumb%d.png", "MV_Blush%d.png", 7},
    {"MV_LashesThumb%d.png", "MV_Lashes%d.png", 10}, {"MV_LashesColorThumb%d.png", "MV_LashesColor%d.png", 8},
    {"MV_Lips%d.png", "MV_Lips%d.png", 6},           {"MV_EyebrowThumb%d.png", "MV_Eyebrow%d.png", 9},
};
constexpr float kCategoryScale = 0.6f;
constexpr float kItemScale = 0.7f;

// Guards the kLooks lookups. It also turns away 0, the value for no category chosen yet.
bool validCategory(int category) { return category >= 1 && category <= MakeupView::kCategories; }

// snprintf cuts a name that would not fit in 48 characters. The longest made here,
// MV_LashesColorThumb with its number and extension, is about half that.
std::string numbered(const char* format, int n) {
    char file[48];
    std::snprintf(file, sizeof file, format, n);
    return file;
}

// `child` at the centre of `parent`, unscaled.
void centreIn(Sprite* parent, Sprite* child) {
    // The position is in the parent's own space, so the child follows the parent's moves and
    // scale. A button at scale 0 therefore hides its icon too.
    child->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    parent->addChild(child);
}

}  // namespace

// Category 0 has no items, so tapItem finds nothing to test until a category has been tapped.
MakeupView::MakeupView() : GroomingScene(frameOptions()) { decoration.selectedCategory = 0; }

int MakeupView::itemCount(int category) { return validCategory(category) ? kLooks[category - 1].items : 0; }

// Only the category is checked, not the item: (3, 4) gives MV_Lashes4.png, and category 0 or 7
// gives an empty name. Callers keep the item within 1..itemCount.
std::string MakeupView::facePicture(int category, int item) {
    return validCategory(category) ? numbered(kLooks[category - 1].face, item) : std::string{};
}

std::string MakeupView::iconPicture(int category, int item) {
    return validCategory(category) ? numbered(kLooks[category - 1].icon, item) : std::string{};
}

// The bindi category works on the same faceBindi sprite the spa takes off and puts back; the other
// five have layers of their own. Outside 1..6 the result is null, which tapItem never meets
// because such a category has no items.
Sprite* MakeupView::faceLayerOf(int category) const {
    switch (category) {
        case Bindi: return faceBindi;
        case Blush: return blushLayer;
        case Lashes: return lashesLayer;
        case LashesColor: return lashesColorLayer;
        case Lips: return lipsLayer;
        case Eyebrow: return eyebrowLayer;
        default: return nullptr;
    }
}

// --- Stage ---------------------------------------------------------------------

void MakeupView::buildStage() {
    // The timer node is also the probe. This half size is what the brush works with in step 4; the
    // shower and towel steps set their own.
    timerNode->setPosition(design(670, 439));
    timerNode->setScale(0.5f * designScaleX, 0.5f * designScaleY);

    chairSprite = addSprite("MV_Chair.png", 663, 196);
    characterSprite = addSprite("MV_Char.png", 667, 372);
    // Blush and lash colour start hidden but already hold picture 1, which is what shows if the
    // first item tapped belongs to another category.
    blushLayer = addSprite("MV_Blush1.png", 685, 459);
    blushLayer->setVisible(false);
    lipsLayer = addSprite("MV_Lips1.png", 685, 413);
    eyebrowLayer = addSprite("MV_Eyebrow1.png", 685, 553);
    faceBindi = addSprite("MV_Bindi1.png", 684, 546);
    for (int k = 0; k < kPieces; ++k) {
        faceJewellery[k] = addSprite(numbered("MV_Jwellery%d.png", k + 1), kFaceJewellery[k].x, kFaceJewellery[k].y);
    }
    lashesColorLayer = addSprite("MV_LashesColor1.png", 685, 515);
    lashesColorLayer->setVisible(false);
    lashesLayer = addSprite("MV_Lashes1.png", 685, 517);
    eyeBlinkLayer = addSprite("MV_EB.png", 685, 528);
    eyeBlinkLayer->setVisible(false);
    // Apron and head cover are made here in their worn places, and hidden. Steps 2 and 3 use their
    // boxes as targets and then show them.
    bodyApron = addSprite("MV_Apron.png", 675, 154);
    bodyApron->setVisible(false);
    faceMask = addSprite("MV_Mask.png", 681, 486);
    // Transparent rather than invisible: the brush step counts up from this opacity, and the other
    // work steps use the sprite as their rubbing area.
    faceMask->setOpacity(0);
    headCover = addSprite("MV_HeadCover.png", 684, 600);
    headCover->setVisible(false);
    tableSprite = addSprite("MV_Table.png", 683, 84);
    for (int k = 0; k < kDrops; ++k) {
        waterDrops[k] = addSprite("MV_Drops.png", kDropPlaces[k].x, kDropPlaces[k].y);
        // Opacity doubles as the drop's state, 0 for dry and 255 for wet. The shower looks for
        // drops at 0 and the towel for drops at 255.
        waterDrops[k]->setOpacity(0);
    }
    buildSpaTools();
    buildPanels();
}

void MakeupView::buildSpaTools() {
    // Tools wait far to the right or left, and their step's bringIn slides them to working places:
    // the dish goes from x 1980 to 1080, the mask bowl from -1678 to 678.
    jewelleryDish = addSprite("MV_Dish.png", 1980, 156);
    for (int k = 0; k < kPieces; ++k) {
        dishJewellery[k] = addSprite(numbered("MV_Jwellery%d.png", k + 1), kDishJewellery[k].x, kDishJewellery[k].y);
        // Unlike the tools, these stand at their final places from the start and are only hidden.
        // Step 1 shows them one by one, and step 12 reads these positions for the way back.
        dishJewellery[k]->setVisible(false);
    }
    dishBindi = addSprite("MV_Bindi1.png", 1084, 180);
    dishBindi->setVisible(false);
    apronTool = addSprite("MV_Apron2.png", 1898, 291);
    headCoverTool = addSprite("MV_HeadCover.png", 1807, 262);
    maskBowlBack = addSprite("MV_Bowl1.png", -1678, 164);
    // The front of the bowl is at z 1, above the back, the paste and the brush at 0, so the brush
    // appears to stand inside it.
    maskBowlFront = addSprite("MV_Bowl2.png", -1677, 165, 1);
    maskPaste = addSprite("MV_Bleach.png", -1678, 174);
    brushTool = addSprite("MV_Brush.png", -1708, 237);
    brushPaste = Sprite::create("MV_BrushBleach.png");
    // The paste is a child of the brush, so it needs no moves of its own.
    centreIn(brushTool, brushPaste);
    showerTool = addSprite("HW_Shower.png", 1954, 208);
    showerWater = Sprite::create("HW_ShowerWater1.png");
    showerWater->setPosition(-36.0f * designScaleX, 43.0f * designScaleY);
    showerWater->setVisible(false);
    showerTool->addChild(showerWater);
    towelTool = addSprite("HW_Towel.png", 1986, 291);
    eyeCucumbers[0] = addSprite("MV_Cucumber.png", 628, 513);
    eyeCucumbers[1] = addSprite("MV_Cucumber.png", 738, 516);
    for (Sprite* eye : eyeCucumbers) {
        eye->setVisible(false);
    }
    // Step 7 has its own bowl, separate from the mask's, which has left the stage by then. Its
    // front is again at z 1, so the slices lie inside it.
    cucumberBowlBack = addSprite("MV_Bowl1.png", -1678, 164);
    cucumberTools[0] = addSprite("MV_Cucumber.png", -1654, 150);
    cucumberBowlFront = addSprite("MV_Bowl2.png", -1677, 165, 1);
    cucumberTools[1] = addSprite("MV_Cucumber.png", -1693, 148);
    steamerTool = addSprite("MV_Steam.png", 1956, 243);
    steamSmoke = Sprite::create("MV_SteamSmoke.png");
    steamSmoke->setPosition(53.0f * designScaleX, 180.0f * designScaleY);
    steamSmoke->setVisible(false);
    // A two-second cycle, out and in, that starts now even though the smoke is hidden. Showing the
    // smoke is then just a matter of its visible flag.
    steamSmoke->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 0), FadeTo::create(1.0f, 255))));
    steamerTool->addChild(steamSmoke);
}

void MakeupView::buildPanels() {
    // Two empty nodes carry the panels; their x is in scene points.
    Sprite* categories = Sprite::create();
    // At panel x 0 the children's coordinates are stage coordinates. The offset of -500 puts the
    // buttons, at 81, off the left side until step 12 is done and the panel slides to 0.
    categories->setPosition(-500.0f, 0.0f);
    addChild(categories);
    decoration.categoryPanel = categories;
    categoryPanelBack = addSprite("BigLeftPnl.png", 90, 373, 0, categories);
    for (int k = 1; k <= kCategories; ++k) {
        const Vec2 slot = kCategorySlots[k - 1];
        Sprite* button = addSprite("PV_RoundThumb.png", slot.x, slot.y, 0, categories);
        button->setScale(kCategoryScale * designScaleX, kCategoryScale * designScaleY);
        categoryIcons[k] = Sprite::create(numbered("MV_MainThumb%d.png", k));
        centreIn(button, categoryIcons[k]);
        categoryButtons[k] = button;
    }

    Sprite* items = Sprite::create();
    items->setPosition(1900.0f, 0.0f);
    addChild(items);
    decoration.itemPanel = items;
    itemPanelBack = addSprite("BigRightPnl.png", 1260, 374, 0, items);
    for (int n = 1; n <= kItemButtons; ++n) {
        Sprite* button = Sprite::create("RGP_RoundThumb.png");
        // Odd numbers go left and even ones right, two to a row: button 4 has row index (4 - 1) /
        // 2 = 1, so it stands at 1317, 468.
        button->setPosition((n % 2 == 1 ? 1217.0f : 1317.0f) * designScaleX,
                            kItemRows[(n - 1) / 2] * designScaleY + 5.0f);
        button->setScale(kItemScale);
        items->addChild(button);
        itemButtons[n] = button;
    }
    for (int k = 1; k <= kCategories; ++k) {
        // Icons of all six categories are stacked in the same ten buttons, item n of each in
        // button n. They start at scale 0 so that showThumbsOf can bring up one category's set.
        for (int n = 1; n <= itemCount(k); ++n) {
            Sprite* icon = Sprite::create(iconPicture(k, n));
            centreIn(itemButtons[n], icon);
            icon->setScale(0.0f);
            itemIcons.add(k, icon);
        }
    }
}

// --- Free makeup -------------------------------------------------------------------

void MakeupView::hideAllThumb() {
    for (int n = 1; n <= kItemButtons; ++n) {
        // A tap pulse still running must not scale a hidden button back up.
        itemButtons[n]->stopAllActions();
        itemButtons[n]->setScale(0.0f);
    }
    itemIcons.hideAll();
}

void MakeupView::showThumbsOf(int category) {
    // Raises only the buttons this category needs and lowers none, so hideAllThumb must come
    // first. For the six lip items, buttons 7 to 10 stay at scale 0.
    for (int n = 1; n <= itemCount(category); ++n) {
        itemButtons[n]->setScale(kItemScale);
    }
    itemIcons.show(category, 1.0f, 1.0f);
}

bool MakeupView::onStepTouchBegan(const Vec2& point) {
    // Stored before anything else, because the cucumber row's onPick reads it when the kit's pick
    // follows this call.
    touchBeganAt_ = point;
    tapCategory(point);
    tapItem(point);
    // The spa's own pick follows (nothing is left to pick from step 13 on).
    return false;
}

bool MakeupView::tapCategory(const Vec2& point) {
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = categoryButtons[k];
        // The chosen category is skipped, so tapping it again does not restart its thumbnails. A
        // button that is not fully opaque does not answer either.
        if (decoration.selectedCategory == k || button->getOpacity() != 255 || !stage::hits(button, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        button->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.7f * designScaleX, 0.7f * designScaleY),
                             ScaleTo::create(0.1f, kCategoryScale * designScaleX, kCategoryScale * designScaleY)));
        // Clears the old category's buttons before the new ones are shown. Going from ten lashes
        // to six lips would otherwise leave four buttons without a matching item.
        hideAllThumb();
        decoration.selectedCategory = k;
        // Only needed while the panel is not yet in place, as at the first choice, when it waits
        // at x 1900. Later choices just change the thumbnails.
        if (decoration.itemPanel->getPositionX() != 0.0f) {
            decoration.itemPanel->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2{0.0f, 0.0f})));
        }
        showThumbsOf(k);
        return true;
    }
    return false;
}

void MakeupView::tapItem(const Vec2& point) {
    const int category = decoration.selectedCategory;
    // Stops at the category's own count, so the unused buttons are not tested, and with no
    // category chosen the loop does not run at all.
    for (int n = 1; n <= itemCount(category); ++n) {
        Sprite* button = itemButtons[n];
        if (!stage::hits(button, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("tap.mp3");
        button->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.8f * designScaleX, 0.8f * designScaleY),
                             ScaleTo::create(0.1f, kItemScale * designScaleX, kItemScale * designScaleY)));
        // The list names the categories that must all have been used. With five used, the first
        // item tapped in the sixth makes this true, and Done and Save are offered below.
        const bool complete = decoration.markUsed(category, {1, 2, 3, 4, 5, 6});
        Sprite* face = faceLayerOf(category);
        if (particleLayer != nullptr) {
            particleLayer->showParticle(face->getPosition(), false, 0.0f);
        }
        // The layer stays and only its picture changes, so a new choice replaces the earlier one
        // of that category and leaves the other five as they are.
        face->setTexture(facePicture(category, n));
        face->setVisible(true);
        // Any item brings the two layers that start hidden, with the
        // pictures they hold.
        blushLayer->setVisible(true);
        lashesColorLayer->setVisible(true);
        if (complete) {
            offerDoneAndSave();
        }
        // One touch puts on one item at most.
        return;
    }
}

// --- Picture -----------------------------------------------------------------------

PhotoSave::Picture MakeupView::picture() {
    // Same order as buildStage adds them, which keeps the layering of the face. The table, mask,
    // drops, tools and panels are left out, so they cannot appear in the saved picture; a layer
    // added to the face must be listed here too.
    std::vector<Node*> drawn = {backgroundSprite, chairSprite,  characterSprite, blushLayer,
                                lipsLayer,        eyebrowLayer, faceBindi};
    drawn.insert(drawn.end(), faceJewellery.begin(), faceJewellery.end());
    // Lash colour goes before the lashes, as on the stage, and both come after the jewellery.
    drawn.push_back(lashesColorLayer);
    drawn.push_back(lashesLayer);
    return PhotoSave::Picture(backgroundSprite, std::move(drawn));
}
