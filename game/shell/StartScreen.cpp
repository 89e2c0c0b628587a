#include "shell/StartScreen.h"

#include "services/SceneFactory.h"

engine::Scene* StartScreen::createScene() { return createSceneWith<StartScreen>(); }
