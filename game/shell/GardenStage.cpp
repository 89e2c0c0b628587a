/*
 * Stacks the garden's pictures on a layer from back to front and starts endless loops on the
 * bushes and the two clouds.
 */
#include "shell/GardenStage.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "services/DesignSprite.h"

using namespace engine;

GardenStage addGardenStage(Node* layer, float sx, float sy) {
    GardenStage garden;
    auto add = [layer, sx, sy](const char* file, float x, float y) {
        return addDesignSprite(layer, file, x, y, sx, sy);
    };
    garden.background = add("DVT_MS_Bg.png", 683, 384);
    garden.bushes = add("DVT_MS_Bg_Bushes1.png", 683, 384);
    // The sprite already shows Bushes1, so the loop starts with Bushes2 and ends on Bushes1, which
    // then holds through the 0.5 s rest.
    Animation* swaying = Animation::create(0.3f);
    swaying->addSpriteFrameWithFile("DVT_MS_Bg_Bushes2.png");
    swaying->addSpriteFrameWithFile("DVT_MS_Bg_Bushes1.png");
    garden.bushes->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), Animate::create(swaying))));
    garden.upper = add("DVT_MS_Bg_Upper.png", 683, 384);
    garden.clouds[0] = add("DVT_MS_Cloud.png", 182, 682);
    // Only the first trip starts at 182; later ones start at -382, so they cover 1964 units
    // instead of 1400 in the same 25 s.
    garden.clouds[0]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(25.0f, {1582 * sx, 682 * sy}), Place::create({-382 * sx, 682 * sy}))));
    garden.clouds[1] = add("DVT_MS_Cloud.png", 1322, 608);
    garden.clouds[1]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(35.0f, {-522 * sx, 608 * sy}), Place::create({1522 * sx, 608 * sy}))));
    return garden;
}
