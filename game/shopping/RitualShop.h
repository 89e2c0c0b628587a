#pragma once
// The ritual shop, shop 4: two pages, two baskets, 38 items at 10 to 60
// coins, five copies of item 13.

#include "services/SceneFactory.h"
#include "shopping/ShopScene.h"

class RitualShop : public ShopScene {
public:
    RitualShop() : ShopScene(shopping::ritualShop()) {}
    static engine::Scene* createScene() { return createSceneWith<RitualShop>(); }
};
