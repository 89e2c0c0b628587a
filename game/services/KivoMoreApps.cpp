#include "services/KivoMoreApps.h"

KivoMoreApps* KivoMoreApps::getInstance() {
    static KivoMoreApps instance;
    return &instance;
}

void KivoMoreApps::release() {}

void KivoMoreApps::LoadIconAd(engine::Node* parent, const engine::Vec2& position, float scale, int zOrder) {
    (void)parent;
    (void)position;
    (void)scale;
    (void)zOrder;
}

void KivoMoreApps::RemoveIconAd() {}

void KivoMoreApps::createMoreAppLayout(engine::Node* parent, const engine::Vec2& position, float scale,
                                       int zOrder) {
    (void)parent;
    (void)position;
    (void)scale;
    (void)zOrder;
}
