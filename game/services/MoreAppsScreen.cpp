// KivoMoreApps: the more-apps screen, a scrolling grid of app cards over
// whatever scene or popup opens it.

#include <algorithm>
#include <string>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebUrl.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "services/KivoMoreApps.h"

using namespace engine;
using engine::ui::Button;

namespace {

constexpr const char* kPlaceholderIcon = "icon_logo.png";
constexpr int kColumns = 5;
constexpr float kRowHeight = 360.0f;
// The rows the view shows before any scroll are built with the screen; the
// others follow one a frame, so that 100 cards (and, in a window, the first
// drawing of their labels) never fall on one frame.
constexpr int kRowsAtOpen = 2;
constexpr int kRowsPerFrame = 1;
constexpr const char* kRowsKey = "moreAppsRows";

// Links from the host are opened only when they are web links.
void openWebLink(const std::string& link) {
    if (isWebUrl(link)) {
        UrlOpener::instance().open(link);
    }
}

// Both preferences carry the same state: true once the screen's elements are built, false from
// closeMoreApps().
void setMoreAppsFlags(bool open) {
    Preferences& prefs = Preferences::instance();
    prefs.setBool("isOpenAdmoreapp", open);
    prefs.setBool("ismoredialogopenAds", open);
    prefs.flush();
}

// Text too long for the box shrinks to fit it. The result may be null, so callers test it before
// use.
Label* centredLabel(const std::string& text, const char* font, float size, const Size& box) {
    Label* label = Label::createWithTTF(text, font, size, box, Label::HAlign::Center, Label::VAlign::Center);
    if (label != nullptr) {
        label->setOverflow(Label::Overflow::Shrink);
        label->setTextColor(Color4B::WHITE);
    }
    return label;
}

}  // namespace

void KivoMoreApps::createMoreAppLayout(Node* parent, const Vec2& position, float scale, int zOrder) {
    (void)position;  // the screen covers the window from the parent's origin
    getInstance()->openMoreApps(parent, scale, zOrder);
}

// Puts an empty layer under the parent first, then either fills it at once from lists already
// loaded or asks for the data.
void KivoMoreApps::openMoreApps(Node* parent, float scale, int zOrder) {
    if (parent == nullptr) {
        return;
    }
    const Size win = Director::getInstance().getWinSize();
    // The layout is drawn for 1366 by 768; a window of 2732 by 1536 gives 2.0 for all three
    // factors.
    designScaleX = win.width / 1366.0f;
    designScaleY = win.height / 768.0f;
    designScale = (designScaleX + designScaleY) / 2.0f;

    // A screen already open, built or still waiting for its data, gives way
    // to the new one.
    if (moreAppsLayer) {
        dropLayer();
    }
    // Must follow dropLayer(), which clears this flag.
    isListPending = true;

    accentColour = hex2rgb(Preferences::instance().getString("moreapps_colorCode", "#0D47A1"));
    panelColour = Color3B{33, 47, 61};

    Layer* layer = Layer::create();
    // The layer joins the parent before anything is built, because createMoreScreenElements()
    // refuses a layer that is not running in a scene.
    parent->addChild(layer, zOrder);
    layer->setName("LayerMOREAPPS");
    layer->setScale(scale);
    moreAppsLayer = layer;

    // With no apps known and a connection, the data is loaded. With all nine lists in, the screen
    // is built at once, even offline. A partial set is loaded again only when online; otherwise
    // the layer stays empty.
    if (appCount == 0 && isInternetAvailable) {
        loadMoreAppsData();
    } else if (loadedListCount == kListTypes) {
        createMoreScreenElements();
    } else if (loadedListCount >= 1 && isInternetAvailable) {
        loadMoreAppsData();
    }
}

// Builds the elements at most once per layer: isListBuilt blocks a second call until dropLayer()
// clears it.
void KivoMoreApps::createMoreScreenElements() {
    Layer* layer = moreAppsLayer.get();
    // Data that arrives after the scene under the screen went away builds nothing.
    if (isListBuilt || layer == nullptr || !layer->isRunning() || layer->getScene() == nullptr) {
        return;
    }
    isListBuilt = true;
    const Vec2 centre{683.0f, 384.0f};

    // A touch-enabled button without a click listener, so a click on the bare background does
    // nothing.
    Button* backdrop = Button::create("whiteBG.png");
    backdrop->setPosition(centre);
    backdrop->setScale(2.0f * designScaleX, 2.0f * designScaleY);
    backdrop->setTouchEnabled(true);
    backdrop->setColor(panelColour);
    layer->addChild(backdrop);

    backdropSprite = Sprite::create("whiteBG.png");
    backdropSprite->setPosition(centre);
    backdropSprite->setColor(panelColour);
    layer->addChild(backdropSprite);
    Sprite* secondBackdrop = Sprite::create("whiteBG.png");
    secondBackdrop->setPosition(centre);
    secondBackdrop->setColor(panelColour);
    layer->addChild(secondBackdrop);

    scrollView = ui::ScrollView::create();
    scrollView->setDirection(ui::ScrollView::Direction::Vertical);
    scrollView->setContentSize({1366.0f, 618.0f});
    scrollView->setBounceEnabled(true);
    scrollView->setBackGroundColorOpacity(150);
    scrollView->setAnchorPoint({0.5f, 0.5f});
    scrollView->setPosition(centre);
    layer->addChild(scrollView);

    // Rounds up to whole rows: 12 apps give (12 + 4) / 5 = 3 rows, and no apps give 0. It has to
    // be set before addGridRows(), which places cards by the total number of rows.
    gridRows_ = (std::min(appCount, kMaxApps) + kColumns - 1) / kColumns;
    rowsBuilt_ = 0;
    addGridRows(kRowsAtOpen);
    scrollView->setInnerContainerSize({1366.0f, kRowHeight * static_cast<float>(gridRows_)});
    if (rowsBuilt_ < gridRows_) {
        // Builds the remaining rows: 100 apps make 20 rows, 2 built at opening and 18 by this
        // task. The object is looked up on each run instead of captured, since it may have been
        // released, and a run for a layer that is no longer the open one only cancels itself.
        layer->schedule(
            [layer](float) {
                KivoMoreApps* self = existing();
                if (self == nullptr || self->moreAppsLayer.get() != layer || !self->addGridRows(kRowsPerFrame)) {
                    layer->unschedule(kRowsKey);
                }
            },
            0.0f, kRowsKey);
    }

    titleSprite = Sprite::create("MoreAppsTitleBG.png");
    titleSprite->setPosition({683.0f, 708.0f});
    titleSprite->setColor(accentColour);
    layer->addChild(titleSprite);
    const Size titleSize = titleSprite->getContentSize();
    if (Label* title = centredLabel("NEW GAMES", "Poppins-Bold.ttf", 62.0f, titleSize)) {
        title->setPosition({titleSize.width / 2.0f, titleSize.height / 2.0f});
        title->setScale(1.0f);
        titleSprite->addChild(title);
    }

    closeButton = Button::create("MoreAppClose1.png");
    closeButton->setPosition({1266.0f, titleSprite->getPositionY()});
    layer->addChild(closeButton, 100);
    // Looks the object up at click time and compares layers, so a button of a replaced screen
    // cannot close the new one.
    closeButton->addClickEventListener([layer](Ref*) {
        KivoMoreApps* self = existing();
        if (self != nullptr && self->moreAppsLayer.get() == layer) {
            self->closeMoreApps();
        }
    });
    const Size closeSize = closeButton->getContentSize();
    Sprite* closeBack = Sprite::create("MoreAppClose_Back.png");
    closeBack->setPosition({closeSize.width / 2.0f, closeSize.height / 2.0f});
    closeBack->setColor(panelColour);
    closeButton->addChild(closeBack, -1);

    // Set only after the build, so a layer still waiting for its data is not marked as open.
    setMoreAppsFlags(true);
}

// Continues from rowsBuilt_, so the opening and the scheduled task share one counter. It stops
// early when the grid is complete or the screen is gone, and the false it then returns ends the
// task.
bool KivoMoreApps::addGridRows(int count) {
    for (; count > 0 && rowsBuilt_ < gridRows_ && scrollView != nullptr; --count) {
        const int r = rowsBuilt_++;
        ui::Layout* row = ui::Layout::create();
        row->setContentSize({1366.0f, 200.0f});
        scrollView->addChild(row);
        for (int i = 0; i < kColumns; ++i) {
            const int k = kColumns * r + i;
            // The last row may be short: with 13 apps, row 2 starts at index 10 and stops after
            // 12.
            if (k >= appCount || k >= kMaxApps) {
                break;
            }
            Button* card = Button::create("RectangleMore_2.png");
            const float width = card->getContentSize().width;
            // Column 2 sits at the centre, the others 60 units apart on both sides. Rows count
            // down from the top: of 3 rows, row 0 lies at 150 + 360 * 2 = 870 and row 2 at 150.
            // Since the full row count is used from the start, rows added later do not move
            // earlier ones.
            card->setPosition({683.0f + static_cast<float>(i - 2) * (width + 60.0f),
                               150.0f + kRowHeight * static_cast<float>(gridRows_ - 1 - r)});
            // A height of 300 in a row of 360 leaves the same gap of 60 as between columns.
            card->setContentSize({width, 300.0f});
            card->setScale(1.0f);
            card->setPressedActionEnabled(false);
            card->setZoomScale(0.0f);
            row->addChild(card, 5);
            createButtonElements(card, k);
        }
    }
    return scrollView != nullptr && rowsBuilt_ < gridRows_;
}

// Fills one card with icon, name and install button. The index is checked against the table size,
// not against appCount; addGridRows() has done the latter.
void KivoMoreApps::createButtonElements(Button* card, int index) {
    if (card == nullptr || index < 0 || index >= kMaxApps) {
        return;
    }
    const float width = card->getContentSize().width;

    // An app without an icon link gets the placeholder directly, and so does one whose icon cannot
    // be shown at the moment.
    Sprite* icon = !appIconLinks[index].empty() ? iconSpriteOf(index) : nullptr;
    if (icon == nullptr) {
        icon = Sprite::create(kPlaceholderIcon);
    }
    icon->setScale(0.85f * designScaleX, 0.85f * designScaleY);
    icon->setPosition({width / 2.0f, 165.0f});
    card->addChild(icon);

    // The card keeps the link it was built with.
    const std::string link = appLinks[index];
    card->addClickEventListener([link](Ref*) { openWebLink(link); });

    if (Label* name = Label::createWithTTF(appNames[index], "Poppins-Regular.ttf", 45.0f, {170.0f, 55.0f},
                                           Label::HAlign::Center, Label::VAlign::Center)) {
        name->setTextColor(Color4B::BLACK);
        name->setLineSpacing(-5.0f);
        name->setOverflow(Label::Overflow::Shrink);
        name->setScale(1.0f);
        name->setPosition({width / 2.0f, 50.0f});
        card->addChild(name);
    }

    Button* install = Button::create("MoreBtnInstall.png");
    install->setPosition({width / 2.0f, 0.0f});
    install->setScale(1.0f);
    install->setColor(accentColour);
    install->setPressedActionEnabled(false);
    // The button repeats the card's action, with its own copy of the link and the same web link
    // check.
    install->addClickEventListener([link](Ref*) { openWebLink(link); });
    card->addChild(install);
    const Size installSize = install->getContentSize();
    if (Label* caption = centredLabel("INSTALL", "Poppins-Bold.ttf", 24.0f, installSize)) {
        caption->setPosition({installSize.width / 2.0f, installSize.height / 2.0f});
        install->addChild(caption);
    }
}

// Also called from the close button's listener, so dropLayer() takes down the tree that holds that
// button while its callback runs. Keep it the last step, and touch no screen node after it.
void KivoMoreApps::closeMoreApps() {
    setMoreAppsFlags(false);
    if (isExitShow) {
        GameApplication::sendLevelCompleteStatus("ExitPopY");
        Preferences::instance().setBool("rectads", true);
        Preferences::instance().flush();
    }
    if (moreAppsLayer) {
        dropLayer();
    }
}

// Takes the screen down without the preference writes and the status report of closeMoreApps().
void KivoMoreApps::RemoveMoreApps() {
    if (moreAppsLayer) {
        dropLayer();
    }
}

// Needs an open layer: the pointer is used below without a test, so callers check moreAppsLayer
// first.
void KivoMoreApps::dropLayer() {
    isListBuilt = false;
    isListPending = false;
    // The local reference keeps the layer alive through its removal, while the members are already
    // cleared, so whatever runs during the removal finds no open screen.
    RefPtr<Layer> layer = std::move(moreAppsLayer);
    moreAppsLayer.reset();
    backdropSprite = nullptr;
    titleSprite = nullptr;
    closeButton = nullptr;
    scrollView = nullptr;
    gridRows_ = 0;
    rowsBuilt_ = 0;
    layer->unschedule(kRowsKey);
    // The layer may have lost its parent already, for instance when the node below the screen let
    // go of it.
    if (layer->getParent() != nullptr) {
        layer->removeFromParent();
    }
    // Has to come before releaseUnused(): while the layer lives, its sprites still refer to the
    // icon textures, which would then count as in use and stay.
    layer.reset();
    icons_.releaseUnused();
}
