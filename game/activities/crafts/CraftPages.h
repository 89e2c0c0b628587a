#pragma once
// What the invitation card and the return-gift packing share of their item
// panels: a two-column grid of twelve places a page, the two page arrows,
// the pulses of buttons and thumbnails and the chance of praise.

#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace craft {

inline constexpr int kPerPage = 12;

// Design point of place k (1-based) of a grid of two columns and six rows,
// row by row; item k + 12 takes the place of item k.
engine::Vec2 gridPlace(int k, const std::array<float, 2>& columns, const std::array<float, 6>& rows);

// A picture name with its number(s): numbered("RGP_Gifts%d.png", 3).
std::string numbered(const char* format, int k);
std::string numbered(const char* format, int a, int b);

// A draw of 1..3 from the shared random source; a 2 plays the praise.
void praiseByChance();

// 0.1 s to `down`, 0.1 s to `up`, each times (sx, sy).
void pulse(engine::Node* node, float down, float up, float sx, float sy);

// Hides a thumbnail: its own pulse stops first, so that it cannot scale
// the thumbnail back up once hidden.
void hideThumb(engine::Node* node);

struct PageArrows {
    engine::Sprite* next = nullptr;
    engine::Sprite* prev = nullptr;

    // Both arrows visible and live; the items of `page` (0 or 1) at the
    // scale (sx, sy), every other item hidden; the arrow towards no
    // further page dimmed to 150.
    void layout(const std::vector<engine::Node*>& items, int page, float sx, float sy) const;
    void hide() const;
    // A tap on a visible, live arrow (next tested first): its sound and
    // pulse, and `page` moves by one. False when neither was tapped.
    bool tap(const engine::Vec2& point, const engine::Node* space, int& page, float sx, float sy) const;
};

}  // namespace craft
