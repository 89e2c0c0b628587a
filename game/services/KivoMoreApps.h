#pragma once
// Cross-promotion: the more-apps list and the rotating icon ad.
// Stand-in until the real one is built: every call does nothing.

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class KivoMoreApps {
public:
    // The process-wide object (created on first use).
    static KivoMoreApps* getInstance();
    static void release();

    static void LoadIconAd(engine::Node* parent, const engine::Vec2& position, float scale, int zOrder);
    static void RemoveIconAd();
    static void createMoreAppLayout(engine::Node* parent, const engine::Vec2& position, float scale, int zOrder);
};
