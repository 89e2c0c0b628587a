#include "activities/rituals/TurnOverPrompt.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/ActivityScene.h"

using namespace engine;

TurnOverPrompt TurnOverPrompt::addTo(ActivityScene& scene) {
    TurnOverPrompt prompt;
    prompt.layer = Layer::create();
    prompt.layer->setScale(0.0f);
    scene.addChild(prompt.layer, 5);
    prompt.shade = scene.addSprite("PanchmasiView_Bg.png", 683, 384, 0, prompt.layer);
    prompt.shade->setColor(Color3B{0, 0, 0});
    prompt.shade->setOpacity(180);
    prompt.icon = scene.addSprite("PV_Rotation.png", 675, 418, 0, prompt.layer);
    return prompt;
}
