#pragma once
// The overlay that celebrates: a particle burst with a random cheer sound
// when a step succeeds, a larger one when a level is done.

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

class Particle : public engine::Layer {
public:
    static Particle* create();

    // Bursts at `pos` (the holding scene's space) after `delay` seconds. Each
    // kind has at most one burst pending: a repeated request restarts its
    // delay. Both kinds share the point, so any pending burst moves to the
    // newest one.
    void showParticle(const engine::Vec2& pos, bool levelComplete, float delay);

    const engine::Vec2& burstPoint() const { return burstPoint_; }

private:
    void burst(bool levelComplete);

    engine::Vec2 burstPoint_;
};
