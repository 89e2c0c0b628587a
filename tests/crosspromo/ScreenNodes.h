/*
 * Finds the parts of the more-apps screen by walking the node tree and testing types, since cards
 * and their parts are not looked up by name. Tests take the cards first and then pass one on to
 * get its icon or install button.
 */
#pragma once
// Finding the more-apps screen's parts in the tree.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "services/KivoMoreApps.h"

namespace crosspromo_test {

// The app cards in grid order.
inline std::vector<engine::ui::Button*> cardsOf(const KivoMoreApps* promo) {
    std::vector<engine::ui::Button*> cards;
    // Without a scroll view there is no grid, so the result is empty.
    if (promo->scrollView == nullptr) {
        return cards;
    }
    // The container's children are rows and the cards sit one level below them.
    for (engine::Node* row : promo->scrollView->getInnerContainer()->getChildren()) {
        for (engine::Node* child : row->getChildren()) {
            if (auto* card = dynamic_cast<engine::ui::Button*>(child)) {
                cards.push_back(card);
            }
        }
    }
    return cards;
}

inline engine::Sprite* iconOf(engine::ui::Button* card) {
    for (engine::Node* child : card->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            return sprite;
        }
    }
    // Null when the card has no direct sprite child.
    return nullptr;
}

inline engine::ui::Button* installOf(engine::ui::Button* card) {
    for (engine::Node* child : card->getChildren()) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child)) {
            return button;
        }
    }
    return nullptr;
}

// World point of a node's centre.
inline engine::Vec2 centreOf(const engine::Node* node) {
    // The middle is taken in the node's own space, so its anchor does not matter.
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

}  // namespace crosspromo_test
