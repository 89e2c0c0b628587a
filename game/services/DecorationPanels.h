#pragma once
// The shared state of the free-choice scenes: a left panel of category
// buttons, a right panel of thumbnails, the pages shown, the chosen category
// and which categories have been used.

#include <array>
#include <vector>

namespace engine {
class Sprite;
}

struct DecorationPanels {
    static constexpr int kMaxCategories = 16;

    engine::Sprite* categoryPanel = nullptr;
    engine::Sprite* itemPanel = nullptr;
    int thumbPage = 0;         // 0-based
    int categoryPage = 0;      // 0-based
    int selectedCategory = 1;  // 1-based
    // Index = category (1-based); 1 once an item of it was applied.
    std::array<int, kMaxCategories + 1> categoryUsed{};
    bool isAllCategoriesUsed = false;

    // Marks `category` used (out of range: ignored). True exactly once: the
    // first time every category in `tested` is used.
    bool markUsed(int category, const std::vector<int>& tested) {
        if (category >= 1 && category <= kMaxCategories) {
            categoryUsed[category] = 1;
        }
        if (isAllCategoriesUsed) {
            return false;
        }
        for (int c : tested) {
            if (c < 1 || c > kMaxCategories || categoryUsed[c] != 1) {
                return false;
            }
        }
        isAllCategoriesUsed = true;
        return true;
    }
};
