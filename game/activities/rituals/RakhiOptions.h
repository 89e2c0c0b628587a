#pragma once
// What the three rakhi scenes share of their frame: the shared overlays go
// over the screen's own sprites, bursts are at z 100, and each scene starts
// itself (the intro popup, the entry animation, the first tap).

#include <string>
#include <utility>

#include "services/ActivityOptions.h"

inline ActivityOptions rakhiOptions(std::string screenName, std::string backgroundPicture) {
    ActivityOptions o;
    o.screenName = std::move(screenName);
    o.backgroundPicture = std::move(backgroundPicture);
    o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
    o.particleZ = 100;
    o.firstStep = ActivityOptions::FirstStep::None;
    return o;
}
