// KivoMoreApps: the icon ad, a wobbling badge showing one promoted app's
// icon, changed every iconChangePeriod seconds, opening its tracking link.

#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebUrl.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "services/KivoMoreApps.h"

using namespace engine;
using engine::ui::Button;

namespace {

// Names the timer on the button, so that removeIconAd can cancel the one buildIconAd started.
constexpr const char* kChangeKey = "LoadiconAds";
constexpr float kIconWidth = 100.0f;

}  // namespace

void KivoMoreApps::LoadIconAd(Node* parent, const Vec2& position, float scale, int zOrder) {
    getInstance()->buildIconAd(parent, position, scale, zOrder);
}

// Goes through existing, so removing an ad never creates the object or starts its connection
// probe.
void KivoMoreApps::RemoveIconAd() {
    if (KivoMoreApps* self = existing()) {
        self->removeIconAd();
    }
}

void KivoMoreApps::buildIconAd(Node* parent, const Vec2& position, float scale, int zOrder) {
    // The load can fill the tables straight from the preferences if the connection is known.
    // Otherwise it only starts a probe and this call may end without an ad; the caller has to ask
    // again.
    if (appCount == 0) {
        loadMoreAppsData();
        if (appCount == 0) {
            return;
        }
    }
    // The last list has to be in as well as the names, since it supplies the icon links.
    if (!listLoaded[kListTypes] || parent == nullptr) {
        return;
    }
    // Any earlier badge goes first, so at most one is held at a time.
    removeIconAd();
    iconAdScene = Director::getInstance().getRunningScene();

    Button* button = Button::create("ADRect.png", "ADRect.png");
    button->setPosition(position);
    parent->addChild(button, zOrder);
    button->setScale(scale);
    iconAdButton = button;
    // The captured pointer is only compared with the current badge, so a tap on a replaced button
    // does nothing. The link is looked up at tap time because the icon changes.
    button->addClickEventListener([button](Ref*) {
        KivoMoreApps* self = existing();
        if (self == nullptr || self->iconAdButton.get() != button || isExitShow) {
            return;
        }
        const std::string& link = self->appUtmLinks[self->currentIconIndex];
        if (isWebUrl(link)) {
            UrlOpener::instance().open(link);
        }
    });

    const Size size = button->getContentSize();
    iconAdBack = Sprite::create("ADRect_Back.png");
    iconAdBack->setPosition({size.width / 2.0f, size.height / 2.0f});
    button->addChild(iconAdBack, -5);
    iconAdText = Sprite::create("ADText.png");
    iconAdText->setPosition({size.width / 2.0f, 10.0f});
    iconAdText->setScale(1.3f);
    button->addChild(iconAdText, 1);

    ChangeGameIcon();
    // The first icon was set just above, so the timer's initial delay is one full period.
    button->schedule(
        [button](float) {
            KivoMoreApps* self = existing();
            if (self != nullptr && self->iconAdButton.get() == button) {
                self->ChangeGameIcon();
            }
        },
        iconChangePeriod, Node::REPEAT_FOREVER, iconChangePeriod, kChangeKey);
    // The turns of -2, 4 and -2 degrees add up to 0 over two seconds, so the badge never creeps
    // round.
    button->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(0.5f, -2.0f), RotateBy::create(1.0f, 4.0f), RotateBy::create(0.5f, -2.0f))));
}

void KivoMoreApps::ChangeGameIcon() {
    Button* button = iconAdButton.get();
    if (button == nullptr) {
        return;
    }
    const int apps = appCount < kMaxApps ? appCount : kMaxApps;
    // Picks are random and may repeat, so not every app is sure to be tried. If no attempt gives a
    // usable icon, the old one stays.
    for (int attempt = 0; attempt < apps; ++attempt) {
        const int index = Random::uniformInt(0, apps - 1);
        const std::string path = iconPath(index);
        if (path.empty()) {
            continue;  // not a plain file name: never fetched, never read
        }
        // A missing file is requested for a later turn; this attempt moves on if no sprite can be
        // made yet.
        if (!FileUtils::instance().isFileExist(path) && !appIconLinks[index].empty()) {
            DownloadFunc(appIconLinks[index], appIcons[index]);
        }
        Sprite* icon = iconSpriteOf(index);
        if (icon == nullptr) {
            continue;
        }
        const float width = icon->getContentSize().width;
        // The old icon leaves only once its successor is ready, so the badge does not go blank.
        if (iconSprite != nullptr) {
            iconSprite->removeFromParent();
        }
        const Size size = button->getContentSize();
        icon->setPosition({size.width / 2.0f, size.height / 2.0f});
        // Every icon is fitted to the same width: one 400 wide gets scale 0.25. The width is above
        // 0, as iconSpriteOf rejects others.
        icon->setScale(kIconWidth / width);
        button->addChild(icon, -1);
        button->setName("ICONAD");
        iconSprite = icon;
        // The tap follows the icon on show, not a failed try.
        currentIconIndex = index;
        return;
    }
}

void KivoMoreApps::removeIconAd() {
    // The local reference keeps the button alive through the removal, while the emptied member
    // already makes its callbacks turn away.
    RefPtr<Button> button = std::move(iconAdButton);
    iconAdButton.reset();
    if (!button) {
        return;
    }
    // Taken off whatever holds it, whichever scene runs now.
    button->unschedule(kChangeKey);
    if (button->getParent() != nullptr) {
        button->removeFromParent();
    }
    iconAdScene = nullptr;
    iconSprite = nullptr;
    iconAdText = nullptr;
    iconAdBack = nullptr;
}
