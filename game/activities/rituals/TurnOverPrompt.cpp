/*
 * Builds the prompt on one layer, so that layer's scale governs both parts; the shade, a picture
 * tinted black at opacity 180, is added before the icon.
 */
#include "activities/rituals/TurnOverPrompt.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"

using namespace engine;

void TurnOverPrompt::addTo(ActivityScene& scene, Layer*& layer, Sprite*& shade, Sprite*& icon) {
    layer = Layer::create();
    layer->setScale(0.0f);
    scene.addChild(layer, 5);
    shade = scene.addSprite("PanchmasiView_Bg.png", 683, 384, 0, layer);
    shade->setColor(Color3B{0, 0, 0});
    shade->setOpacity(180);
    icon = scene.addSprite("PV_Rotation.png", 675, 418, 0, layer);
}
