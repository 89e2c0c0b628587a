#pragma once
// The jewellery shop, shop 1: three pages with tables and stands, two baskets,
// 32 items at 50 to 100 coins.

#include "services/SceneFactory.h"
#include "shopping/ShopScene.h"

class JewelleryShop : public ShopScene {
public:
    JewelleryShop() : ShopScene(shopping::jewelleryShop()) {}
    static engine::Scene* createScene() { return createSceneWith<JewelleryShop>(); }
};
