/*
 * Builds the dressing stage and turns each touch into a page change, a category choice or a worn
 * item. buildStage() creates the sprites once; after that, pages change by scaling buttons between
 * 0 and their shown size, while `decoration` holds both page numbers, the selected category and
 * what was used. A touch passes through tapArrow(), tapCategory() and tapItem() in that order.
 * tapItem() hands a hit to apply(), which launches the flying copy and queues wear() for the
 * moment it lands; the item number travels between the two in `selectedItem`. An arrow's opacity
 * doubles as its enabled state: it answers at exactly 255.
 */
#include "activities/grooming/Dressup.h"

#include <cstdio>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

struct Look {
    const char* wornFormat;    // with the item number (the hair's plus one)
    const char* startPicture;  // worn at the start
    bool shownAtStart;
    float copyScale;    // of the flying copy as it leaves; 0: twice the design scales
    Vec2 copyOffset;    // scene points, from the item button
    bool burstOnSaree;  // the burst goes off where the saree is
    Vec2 burstAt;       // else at this design point
    float burstDelay;
};

// Rows follow the Category enum, because lookOf() finds a row by the category number minus one.
// Moving a row would give a category another one's pictures and burst.
constexpr Look kLooks[Dressup::kCategories] = {
    {"Dressup_Saree%d.png", "Dressup_Saree.png", true, 0.1f, {0, 0}, true, {}, 0.2f},
    {"Dressup_Choli%d.png", "Dressup_Choli4.png", false, 0.1f, {0, 0}, true, {}, 0.3f},
    {"Dressup_Hair%d.png", "Dressup_Hair1.png", true, 0.5f, {0, -150}, false, {687, 644}, 0.2f},
    {"Dressup_Bindi%d.png", "Dressup_Bindi1.png", false, 0.0f, {-40, -650}, false, {687, 644}, 0.2f},
    {"Dressup_Earring%d.png", "Dressup_Earring14.png", false, 1.0f, {0, -280}, false, {687, 644}, 0.3f},
    {"Dressup_Necklace%d.png", "Dressup_Necklace1.png", false, 1.0f, {0, -230}, false, {685, 546}, 0.2f},
    {"Dressup_Tikka%d.png", "Dressup_Tikka1.png", false, 1.0f, {0, -350}, false, {687, 644}, 0.2f},
    {"Dressup_Bracelet%d.png", "Dressup_Bracelet1.png", false, 1.0f, {-30, -150}, false, {717, 478}, 0.2f},
    {"Dressup_Kamarbandh%d.png", "Dressup_Kamarbandh1.png", false, 1.0f, {-30, -100}, false, {693, 422}, 0.2f},
    {"Dressup_Purse%d.png", "Dressup_Purse1.png", false, 1.0f, {-70, -100}, false, {761, 398}, 0.2f},
    {"Dressup_Prop%d.png", "Dressup_Prop1.png", false, 1.0f, {-70, -350}, false, {690, 535}, 0.2f},
};
// The worn layers are added in this order (the later ones drawn over).
constexpr int kWornOrder[Dressup::kCategories] = {1, 2, 4, 6, 3, 7, 5, 8, 9, 10, 11};
// The body, the blink layer and the worn layers are all placed at this one point, with no offset
// per item, so a worn picture has to carry its own alignment with the body.
constexpr Vec2 kBride{672, 337};
constexpr Vec2 kCategorySlots[Dressup::kCategoriesPerPage] = {{84, 560}, {84, 470}, {84, 377}, {84, 286}, {84, 191}};
constexpr Vec2 kItemSlots[Dressup::kItemsPerPage] = {{1223, 526}, {1314, 526}, {1221, 425}, {1313, 425},
                                                     {1225, 326}, {1318, 326}, {1224, 224}, {1317, 224}};
constexpr float kCategoryScale = 0.68f;
constexpr const char* kClick = "btnClick.mp3";

// No range check here: a category outside 1..11 would read past the table, so wornPicture() and
// apply() test it first.
const Look& lookOf(int category) { return kLooks[category - 1]; }
// Zero-based page: categories 1 to 5 give 0, 6 to 10 give 1, and 11 stands alone on page 2.
int pageOfCategory(int k) { return (k - 1) / Dressup::kCategoriesPerPage; }
// Items 1 to 8 are on page 0 and 9 to 15 on page 1, which leaves the last slot of page 1 empty.
int pageOfItem(int n) { return (n - 1) / Dressup::kItemsPerPage; }

// snprintf cuts a name that does not fit in 48 bytes, ending included, so a longer format needs a
// larger buffer.
std::string numbered(const char* format, int a) {
    char file[48];
    std::snprintf(file, sizeof file, format, a);
    return file;
}

std::string itemIcon(int category, int item) {
    char file[48];
    std::snprintf(file, sizeof file, "Dressup_Thumb%d_%d.png", category, item);
    return file;
}

void click() { AudioEngine::instance().playEffect(kClick); }

}  // namespace

std::string Dressup::wornPicture(int category, int item) {
    if (category < 1 || category > kCategories) {
        return {};
    }
    // Hair item 1 gives Dressup_Hair2.png and item 15 gives Dressup_Hair16.png; Dressup_Hair1.png
    // is the hair worn at the start and is not offered in the grid.
    return numbered(lookOf(category).wornFormat, category == Hair ? item + 1 : item);
}

void Dressup::buildStage() {
    bodySprite = addSprite("Dressup_Body.png", kBride.x, kBride.y);
    eyeBlinkLayer = addSprite("Dressup_EB.png", kBride.x, kBride.y);
    // Hidden for 3 s, then shown for 0.15 s, over and over: the blink is a picture laid over the
    // open eyes.
    eyeBlinkLayer->runAction(RepeatForever::create(
        Sequence::create(Hide::create(), DelayTime::create(3.0f), Show::create(), DelayTime::create(0.15f))));
    flyingCopy = addSprite("Dressup_Saree.png", 0, 0, 20);
    flyingCopy->setPosition(stage::kParkPosition);
    for (int k : kWornOrder) {
        wornLayers[k] = addSprite(lookOf(k).startPicture, kBride.x, kBride.y);
        wornLayers[k]->setVisible(lookOf(k).shownAtStart);
    }

    categoryPanelBack = addSprite("BigLeftPnl.png", 90, 373);
    categoryPrevArrow = addSprite("BigNxtPrev.png", 83, 629);
    categoryPrevArrow->setScale(designScale);
    // Any opacity below 255 makes tapArrow() skip the arrow, so there is no way back from the
    // first page.
    categoryPrevArrow->setOpacity(150);
    categoryNextArrow = addSprite("BigNxtPrev.png", 83, 115);
    categoryNextArrow->setFlippedY(true);
    categoryNextArrow->setScale(designScale);
    for (int k = 1; k <= kCategories; ++k) {
        // Categories of different pages share a slot: 1, 6 and 11 all sit at (84, 560). Their
        // scale decides which one is on show.
        const Vec2 slot = kCategorySlots[(k - 1) % kCategoriesPerPage];
        Sprite* button = addSprite("RGP_RoundThumb.png", slot.x, slot.y);
        button->setScale(pageOfCategory(k) == 0 ? kCategoryScale * designScaleX : 0.0f,
                         pageOfCategory(k) == 0 ? kCategoryScale * designScaleY : 0.0f);
        Sprite* icon = Sprite::create(numbered("Dressup_MainThumb%d.png", k));
        icon->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        icon->setScale(designScale);
        button->addChild(icon);
        categoryButtons[k] = button;
        categoryIcons[k] = icon;
    }

    itemPanelBack = addSprite("DV_SubPanel.png", 1240, 371);
    itemPanelBack->setScale(designScale);
    itemNextArrow = addSprite("IM_NextPrev.png", 1272, 120);
    itemNextArrow->setScale(designScale);
    itemPrevArrow = addSprite("IM_NextPrev.png", 1271, 625);
    itemPrevArrow->setRotation(180);
    itemPrevArrow->setScale(designScale);
    itemPrevArrow->setOpacity(150);
    for (int n = 1; n <= kItems; ++n) {
        const Vec2 slot = kItemSlots[(n - 1) % kItemsPerPage];
        Sprite* button = addSprite("DV_SubRoundThumb.png", slot.x, slot.y);
        button->setScale(pageOfItem(n) == 0 ? 1.0f : 0.0f);
        // The icons start as sarees, to agree with the category selected at the end of this
        // method.
        Sprite* icon = Sprite::create(itemIcon(Saree, n));
        icon->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(icon);
        itemButtons[n] = button;
        itemIcons[n] = icon;
    }
    decoration.thumbPage = 0;
    decoration.selectedCategory = Saree;
}

void Dressup::comeIn(Sprite* button, float scale) {
    button->runAction(EaseBackOut::create(ScaleTo::create(0.3f, scale)));
}

// Redraws the column for a page already stored in `decoration.categoryPage`; it does not change
// the page itself.
void Dressup::showMainThumbNextPrev() {
    categoryPrevArrow->setOpacity(255);
    categoryNextArrow->setOpacity(255);
    for (int k = 1; k <= kCategories; ++k) {
        // A tap pulse ends by scaling its button to the shown size, so it must be stopped before
        // the scale is zeroed, or a button of the page just left would come back over the new one.
        categoryButtons[k]->stopAllActions();
        categoryButtons[k]->setScale(0.0f);
    }
    const int page = decoration.categoryPage;
    if (page == 0) {
        // 180 differs from the 150 used in buildStage(), but it disables the arrow just the same,
        // as the test is for 255. Dimming at pages 0 and 2 is what keeps the page number in range.
        categoryPrevArrow->setOpacity(180);
    } else if (page == 2) {
        categoryNextArrow->setOpacity(180);
    }
    for (int k = 1; k <= kCategories; ++k) {
        if (pageOfCategory(k) == page) {
            comeIn(categoryButtons[k], kCategoryScale);
        }
    }
}

// Dims the arrow that would leave pages 0..1, which also disables it; nothing else bounds
// `thumbPage`.
void Dressup::setItemArrows() {
    itemPrevArrow->setOpacity(decoration.thumbPage == 0 ? 150 : 255);
    itemNextArrow->setOpacity(decoration.thumbPage == 1 ? 150 : 255);
}

void Dressup::showSubThumbNextPrev() {
    setItemArrows();
    for (int n = 1; n <= kItems; ++n) {
        // A tap pulse still running must not bring an item of the other page back.
        itemButtons[n]->stopAllActions();
        itemButtons[n]->setScale(0.0f);
        // Icons of both pages are changed, whichever page is shown, so no icon of the previous
        // category is left in a hidden button.
        itemIcons[n]->setTexture(itemIcon(decoration.selectedCategory, n));
    }
    for (int n = 1; n <= kItems; ++n) {
        if (pageOfItem(n) == decoration.thumbPage) {
            comeIn(itemButtons[n], 1.0f);
        }
    }
}

bool Dressup::onStepTouchBegan(const Vec2& point) {
    tapArrow(point);
    tapCategory(point);
    tapItem(point);
    return true;
}

bool Dressup::tapArrow(const Vec2& point) {
    struct Arrow {
        Sprite* sprite;
        int* page;
        int change;
        bool category;
    };
    // Each row ties an arrow to the page counter it moves, so one loop serves both panels. The
    // page is changed first and the panel redrawn from it afterwards.
    const Arrow arrows[] = {{categoryNextArrow, &decoration.categoryPage, 1, true},
                            {categoryPrevArrow, &decoration.categoryPage, -1, true},
                            {itemNextArrow, &decoration.thumbPage, 1, false},
                            {itemPrevArrow, &decoration.thumbPage, -1, false}};
    for (const Arrow& arrow : arrows) {
        if (arrow.sprite->getOpacity() != 255 || !stage::hits(arrow.sprite, this, point)) {
            continue;
        }
        click();
        arrow.sprite->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * designScaleX, 0.8f * designScaleY),
                                                 ScaleTo::create(0.1f, designScaleX, designScaleY)));
        *arrow.page += arrow.change;
        if (arrow.category) {
            showMainThumbNextPrev();
        } else {
            showSubThumbNextPrev();
        }
        return true;
    }
    return false;
}

bool Dressup::tapCategory(const Vec2& point) {
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = categoryButtons[k];
        // The scale test passes over buttons of other pages, which lie in the same slots as the
        // visible ones.
        if (button->getOpacity() != 255 || button->getScaleX() == 0.0f || !stage::hits(button, this, point)) {
            continue;
        }
        click();
        decoration.selectedCategory = k;
        // A new category opens at its first page, even if the previous one was left on its second.
        decoration.thumbPage = 0;
        // The grid comes 0.1 s later; its arrows already answer for page 0.
        setItemArrows();
        button->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.9f * designScale), ScaleTo::create(0.1f, kCategoryScale)));
        // The delay lets the first half of the button's pulse play. The grid reads the selected
        // category when it runs, not the one of this tap.
        scheduleOnce([this](float) { showSubThumbNextPrev(); }, 0.1f, "showSubThumbNextPrev");
        return true;
    }
    return false;
}

void Dressup::tapItem(const Vec2& point) {
    if (flyingCopy->getNumberOfRunningActions() > 0) {
        return;  // the last item is still on its way
    }
    for (int n = 1; n <= kItems; ++n) {
        if (stage::hits(itemButtons[n], this, point)) {
            apply(decoration.selectedCategory, n);
            return;
        }
    }
}

// Marks the category used, starts the flight and the burst, and leaves the change of clothes to
// wear().
void Dressup::apply(int category, int item) {
    if (category < 1 || category > kCategories) {
        return;
    }
    click();
    const bool complete = decoration.markUsed(category, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    Sprite* button = itemButtons[item];
    button->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f * designScale), ScaleTo::create(0.1f, 1.0f)));

    const Look& look = lookOf(category);
    flyingCopy->setScale(0.5f);
    flyingCopy->setPosition(button->getPosition());
    selectedItem = item;
    // The bindi has a `copyScale` of 0 and so leaves at twice the design scales; the saree, for
    // one, leaves at 0.1. Either way the copy reaches the design scale as it lands.
    if (look.copyScale > 0.0f) {
        flyingCopy->setScale(look.copyScale);
    } else {
        flyingCopy->setScale(2.0f * designScaleX, 2.0f * designScaleY);
    }
    flyingCopy->setPosition(button->getPosition() + look.copyOffset);
    flyingCopy->setTexture(wornPicture(category, item));
    flyingCopy->runAction(Sequence::create(Spawn::create(MoveTo::create(0.3f, wornLayers[category]->getPosition()),
                                                         ScaleTo::create(0.3f, designScaleX, designScaleX)),
                                           Place::create(stage::kParkPosition)));
    // This delay matches the 0.3 s flight, so the layer changes as the copy arrives and is parked.
    // The two run as separate actions, so a change to one time must be made to the other.
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, category] { wear(category); })));

    if (particleLayer != nullptr) {
        // Saree and choli take the saree layer's position and ignore `burstAt`, which is empty in
        // their rows.
        const Vec2 at = look.burstOnSaree ? wornLayers[Saree]->getPosition() : design(look.burstAt.x, look.burstAt.y);
        particleLayer->showParticle(at, false, look.burstDelay);
    }
    if (complete) {
        offerDoneAndSave();
    }
}

void Dressup::wear(int category) {
    Sprite* layer = wornLayers[category];
    // The item tapped last, when the step runs.
    layer->setTexture(wornPicture(category, selectedItem));
    // Saree and choli exclude each other, so showing one hides the other. The hair has been
    // visible since the start and needs its new texture alone; the remaining layers may still be
    // hidden until their first item.
    switch (category) {
        case Saree:
            layer->setVisible(true);
            wornLayers[Choli]->setVisible(false);
            break;
        case Choli:
            wornLayers[Saree]->setVisible(false);
            layer->setVisible(true);
            break;
        case Hair: break;
        default: layer->setVisible(true); break;
    }
}

PhotoSave::Picture Dressup::picture() {
    // Panels, arrows, the flying copy and the blink layer are left out of the list, so a saved
    // picture does not ask for them.
    std::vector<Node*> drawn = {backgroundSprite, bodySprite};
    for (int k = 1; k <= kCategories; ++k) {
        drawn.push_back(wornLayers[k]);
    }
    return PhotoSave::Picture(backgroundSprite, std::move(drawn));
}
