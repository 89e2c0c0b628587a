/*
 * Keeps sprites in one list per category and shows or hides them by scale alone. show() leaves the
 * other categories as they are, so a switch calls hideAll() first. The sprite pointers are plain,
 * so their owner has to keep them alive as long as the panel uses them.
 */
#include "activities/ThumbnailPanel.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "services/StageSpace.h"

using namespace engine;

void ThumbnailPanel::add(int category, Sprite* thumb) {
    if (category < 1 || thumb == nullptr) {
        return;
    }
    if (categories_.size() < static_cast<std::size_t>(category)) {
        // Categories may arrive in any order: adding to category 3 of an empty panel makes three
        // lists and fills the last.
        categories_.resize(static_cast<std::size_t>(category));
    }
    categories_[static_cast<std::size_t>(category - 1)].push_back(thumb);
}

Sprite* ThumbnailPanel::thumb(int category, int index) const {
    if (category < 1 || category > static_cast<int>(categories_.size())) {
        return nullptr;
    }
    const auto& list = categories_[static_cast<std::size_t>(category - 1)];
    if (index < 1 || index > static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index - 1)];
}

int ThumbnailPanel::count(int category) const {
    if (category < 1 || category > static_cast<int>(categories_.size())) {
        return 0;
    }
    return static_cast<int>(categories_[static_cast<std::size_t>(category - 1)].size());
}

void ThumbnailPanel::hideAll() {
    for (const auto& list : categories_) {
        for (Sprite* thumb : list) {
            thumb->stopAllActions();
            thumb->setScale(0.0f);
        }
    }
}

void ThumbnailPanel::show(int category, float sx, float sy) {
    for (int k = 1; k <= count(category); ++k) {
        thumb(category, k)->setScale(sx, sy);
    }
}

std::optional<ThumbnailPanel::Hit> ThumbnailPanel::hit(const Vec2& point, const Node* space) const {
    int longest = 0;
    for (const auto& list : categories_) {
        // The lists may differ in length, so the search runs to the longest.
        longest = std::max(longest, static_cast<int>(list.size()));
    }
    for (int k = 1; k <= longest; ++k) {
        // With two categories the order is (1,1), (2,1), (1,2), (2,2), each pair being category
        // and index.
        for (int c = 1; c <= static_cast<int>(categories_.size()); ++c) {
            if (stage::hits(thumb(c, k), space, point)) {
                return Hit{c, k};
            }
        }
    }
    return std::nullopt;
}
