/*
 * Turns a shop number from 1 to 4 into the function that creates its scene, without creating it;
 * other numbers give nullptr, so check before calling.
 */
#include "shopping/ShopRoutes.h"

#include "shopping/DressShop.h"
#include "shopping/GiftShop.h"
#include "shopping/JewelleryShop.h"
#include "shopping/RitualShop.h"

namespace shopping {

SceneFactoryFn shopSceneOf(int shop) {
    switch (shop) {
        case 1: return &JewelleryShop::createScene;
        case 2: return &DressShop::createScene;
        case 3: return &GiftShop::createScene;
        case 4: return &RitualShop::createScene;
        default: return nullptr;
    }
}

}  // namespace shopping
