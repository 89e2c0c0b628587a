/*
 * Places items in a two-by-six grid and pages through them with a pair of arrows.
 * PageArrows::layout shows one page by giving its items a scale and leaves the others at 0.
 * PageArrows::tap moves the caller's page number but does not lay anything out, so the caller has
 * to call layout after a true result. An arrow's opacity doubles as its state: 255 answers taps,
 * any other value does not.
 */
#include "activities/crafts/CraftPages.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"

using namespace engine;

namespace craft {

// Item 15 has place (15 - 1) % 12 = 2, so column 0 of row 1, the same point as item 3.
Vec2 gridPlace(int k, const std::array<float, 2>& columns, const std::array<float, 6>& rows) {
    const int place = (k - 1) % kPerPage;
    return {columns[static_cast<std::size_t>(place % 2)], rows[static_cast<std::size_t>(place / 2)]};
}

std::string numbered(const char* format, int k) {
    char name[64];
    std::snprintf(name, sizeof name, format, k);
    return name;
}

std::string numbered(const char* format, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

void praiseByChance() {
    if (Random::uniformInt(1, 3) == 2) {
        setting_penal::appreciationSound();
    }
}

void pulse(Node* node, float down, float up, float sx, float sy) {
    if (node != nullptr) {
        node->runAction(
            Sequence::create(ScaleTo::create(0.1f, down * sx, down * sy), ScaleTo::create(0.1f, up * sx, up * sy)));
    }
}

void hideThumb(Node* node) {
    if (node != nullptr) {
        node->stopAllActions();
        node->setScale(0.0f);
    }
}

void PageArrows::layout(const std::vector<Node*>& items, int page, float sx, float sy) const {
    for (Sprite* arrow : {next, prev}) {
        arrow->setVisible(true);
        arrow->setOpacity(255);
    }
    for (Node* item : items) {
        hideThumb(item);
    }
    (page == 0 ? prev : next)->setOpacity(150);
    const int first = page * kPerPage;
    const int last = first + kPerPage;
    // With 15 items, page 1 would cover the indices 12 to 23; the size test ends it at 14.
    for (int i = first; i < last && i < static_cast<int>(items.size()); ++i) {
        items[static_cast<std::size_t>(i)]->setScale(sx, sy);
    }
}

void PageArrows::hide() const {
    next->setVisible(false);
    prev->setVisible(false);
}

bool PageArrows::tap(const Vec2& point, const Node* space, int& page, float sx, float sy) const {
    for (Sprite* arrow : {next, prev}) {
        // The arrow that layout dimmed to 150 fails here, so the page cannot step past that end.
        if (!arrow->isVisible() || arrow->getOpacity() != 255 || !stage::hits(arrow, space, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        pulse(arrow, 0.8f, 1.0f, sx, sy);
        page += arrow == next ? 1 : -1;
        return true;
    }
    return false;
}

}  // namespace craft
