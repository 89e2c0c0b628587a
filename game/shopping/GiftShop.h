#pragma once
// The gift shop, shop 3: two pages, three baskets, 60 items at 50 to 100
// coins.

#include "services/SceneFactory.h"
#include "shopping/ShopScene.h"

class GiftShop : public ShopScene {
public:
    GiftShop() : ShopScene(shopping::giftShop()) {}
    static engine::Scene* createScene() { return createSceneWith<GiftShop>(); }
};
