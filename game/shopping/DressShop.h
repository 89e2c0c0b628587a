#pragma once
// The dress shop, shop 2: four pages, four baskets, 25 items at 50 to 100
// coins; its drag copy holds every touch while it flies, and a short tap on
// items 1 to 9 ticks them onto the bill.

#include "services/SceneFactory.h"
#include "shopping/ShopScene.h"

class DressShop : public ShopScene {
public:
    DressShop() : ShopScene(shopping::dressShop()) {}
    static engine::Scene* createScene() { return createSceneWith<DressShop>(); }
};
