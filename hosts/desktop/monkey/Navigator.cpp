/*
 * Finds the way to a wanted scene one step at a time. steerToward looks at the layer in play and
 * answers with a tap, a back key, a wait or a jump. It sends nothing and remembers no route, so
 * the caller carries out the step, lets time pass and asks again. Popups are dealt with before the
 * screen beneath them. Where no path is left the answer is a jump, for which jumpTo sets the
 * globals and replaces the scene.
 */
#include "monkey/Navigator.h"

#include <algorithm>
#include <optional>

#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "monkey/TargetPicker.h"
#include "services/SceneChange.h"
#include "shell/ExitPopoupView.h"
#include "shell/LevelScreenNew.h"
#include "shell/MainScreen.h"
#include "shell/RecipesLevelscreen.h"
#include "shell/StartScreen.h"
#include "shell/StartingPopup.h"

namespace host {
namespace {

using Kind = SteerStep::Kind;

engine::Director& director() { return engine::Director::getInstance(); }

engine::Node* layerInPlay() {
    engine::Scene* scene = director().getRunningScene();
    // During a transition the running scene is the transition itself. The incoming scene counts as
    // the one in play, so its name is reported from the start of the fade.
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene); t != nullptr && t->getInScene() != nullptr) {
        scene = t->getInScene();
    }
    return scene != nullptr ? scene->getTopLayer() : nullptr;
}

SteerStep wait(std::string what) { return {Kind::Wait, {}, std::move(what)}; }
SteerStep back(std::string what) { return {Kind::Back, {}, std::move(what)}; }
SteerStep jump(std::string what) { return {Kind::Jump, {}, std::move(what)}; }

// A tap on the centre of `node`, when it can be seen and its centre lies in the area.
std::optional<SteerStep> tapOn(const engine::Node* node, const engine::Rect& area, std::string what) {
    if (node == nullptr) {
        return std::nullopt;
    }
    // A hidden or zero-scaled ancestor hides the node as well, so the check climbs to the root.
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) {
            return std::nullopt;
        }
    }
    const engine::Size size = node->getContentSize();
    const engine::Rect box = node->getNodeToWorldTransform().apply(engine::Rect({0.0f, 0.0f}, size));
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    // A node can be visible and still lie outside the area, like a tile on another page. The
    // caller then decides whether to turn the page, wait or go back.
    if (!area.containsPoint(centre)) {
        return std::nullopt;
    }
    return SteerStep{Kind::Tap, centre, std::move(what)};
}

template <class T>
T* findLayer(engine::Node* n) {
    if (n == nullptr) {
        return nullptr;
    }
    // Tests the node before its children and goes depth first, so the outermost match on the first
    // branch that has one wins.
    if (auto* found = dynamic_cast<T*>(n)) {
        return found;
    }
    for (engine::Node* child : n->getChildren()) {
        if (T* found = findLayer<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The node showing `picture` under `root` that a tap can reach.
engine::Node* shownWithPicture(engine::Node* root, const std::string& picture, const engine::Rect& area) {
    for (const Target& t : visibleTargets(root, area)) {
        if (t.node->getPictureName() == picture) {
            return t.node;
        }
    }
    return nullptr;
}

// The level whose tile leads toward `target` from the level menu (0: none).
int levelToward(const Place& target) {
    // Any card will do for a Card target, so the first card level is taken. A row with a dish goes
    // by its level's tile, and a later part without a dish has no tile and gives 0, which ends in
    // a jump.
    switch (target.kind) {
        case Place::Kind::Card: return cardLevels().empty() ? 0 : cardLevels().front();
        case Place::Kind::Row:
            if (target.dish != 0) {
                return target.level;  // through the food menu
            }
            return target.part <= 1 ? target.level : 0;
        default: return 0;
    }
}

SteerStep fromLevelMenu(LevelScreenNew& menu, const Place& target, const engine::Rect& area) {
    if (target.kind == Place::Kind::Home) {
        return back("the level menu's back");
    }
    const int level = levelToward(target);
    const int place = LevelScreenNew::placeOfLevel(level);
    if (place == 0) {
        return jump("no tile leads there");
    }
    if (auto tap = tapOn(menu.tileAtPlace(place), area, "the tile of level " + std::to_string(level))) {
        return *tap;
    }
    // Places from 8 on are on the second page: for place 8 the next arrow is tapped, for place 7
    // the previous one.
    const bool onPage2 = place >= 8;
    engine::Sprite* arrow = onPage2 ? menu.nextArrow : menu.prevArrow;
    // An arrow that is still fading is left alone, and the step becomes a wait.
    if (arrow != nullptr && arrow->getOpacity() == 255) {
        if (auto tap = tapOn(arrow, area, onPage2 ? "the next page" : "the previous page")) {
            return *tap;
        }
    }
    return wait("the tile is on its way");
}

SteerStep fromFoodMenu(RecipesLevelscreen& menu, const Place& target, const engine::Rect& area) {
    // Dishes count from 1 and tiles from 0, so dish 3 is dishTiles[2]. Dish 0 or one beyond the
    // tiles leads back out of the menu.
    if (target.kind == Place::Kind::Row && target.dish >= 1 && target.dish <= static_cast<int>(menu.dishTiles.size())) {
        if (auto tap = tapOn(menu.dishTiles[static_cast<std::size_t>(target.dish - 1)], area,
                             "the tile of dish " + std::to_string(target.dish))) {
            return *tap;
        }
        return wait("the dish tile is on its way");
    }
    return back("the food menu's back");
}

// True when the card's Next leads toward `target`.
bool cardLeadsTo(const Place& target) {
    // whichLevel tells whose card is showing, so the answer holds only while a card is the layer
    // in play.
    return target.kind == Place::Kind::Row && target.level == whichLevel && target.part <= 1 && target.dish == 0;
}

// The popups that stand in the way, answered; nullopt when none does.
std::optional<SteerStep> answerPopups(engine::Node* layer, bool stay, const engine::Rect& area) {
    engine::Scene* scene = director().getRunningScene();
    // A rewarded video unlocks the level, or every level.
    if (engine::Node* yes = openWatchVideoYes(scene)) {
        if (auto tap = tapOn(yes, area, "the watch-video popup's Yes")) {
            return tap;
        }
    }
    // When its button cannot be tapped, this popup, like the one above, lets the search go on to
    // the next.
    if (engine::Node* close = shownWithPicture(scene, "MoreAppClose1.png", area)) {
        if (auto tap = tapOn(close, area, "the more-apps screen's close")) {
            return tap;
        }
    }
    if (auto* popup = findLayer<ExitPopoupView>(layer)) {
        if (auto tap = tapOn(stay ? popup->noButton : popup->yesButton, area,
                             stay ? "the exit popup's No" : "the exit popup's Yes")) {
            return tap;
        }
        // An exit popup that cannot be tapped yet still ends the search, so no step is chosen for
        // the screen beneath it.
        return wait("the exit popup is opening");
    }
    return std::nullopt;
}

}  // namespace

std::string sceneInPlayName() {
    engine::Node* layer = layerInPlay();
    return layer != nullptr ? layer->getDescription() : std::string("(none)");
}

SteerStep steerToward(const Place& target, const engine::Rect& area) {
    // Comes first because layerInPlay already returns the incoming layer during a fade, and a step
    // would be chosen for a screen not fully there.
    if (director().isTransitionRunning()) {
        return wait("a fade");
    }
    engine::Node* layer = layerInPlay();
    if (layer == nullptr) {
        return jump("no scene");
    }
    if (target.kind == Place::Kind::Splash) {
        return jump("the splash opens only at start-up");
    }
    auto* card = dynamic_cast<StartingPopup*>(layer);
    // On a card that leads to the target, an exit popup is answered No. Elsewhere it is answered
    // Yes, as leaving is the way on.
    const bool stayOnCard = card != nullptr && cardLeadsTo(target);
    if (auto step = answerPopups(layer, stayOnCard, area)) {
        return *step;
    }
    if (dynamic_cast<StartScreen*>(layer) != nullptr) {
        return wait("the splash");
    }
    if (auto* home = dynamic_cast<MainScreen*>(layer)) {
        if (auto tap = tapOn(home->playButton, area, "Play")) {
            return *tap;
        }
        return wait("Play is on its way");
    }
    if (auto* menu = dynamic_cast<LevelScreenNew*>(layer)) {
        return fromLevelMenu(*menu, target, area);
    }
    if (auto* menu = dynamic_cast<RecipesLevelscreen*>(layer)) {
        return fromFoodMenu(*menu, target, area);
    }
    if (stayOnCard) {
        if (auto tap = tapOn(card->nextButton, area, "the intro card's button")) {
            return *tap;
        }
        return wait("the intro card");
    }
    // An activity, the intro card of another level or a hub: out by the exit popup.
    return back("out through the exit popup");
}

bool jumpTo(const Place& place, int cardLevel) {
    // Asked before the globals are touched, so a refused jump leaves the scene in play with the
    // values it had.
    if (sceneChangeUnderway()) {
        return false;
    }
    prepareGlobalsFor(place, cardLevel);
    return replaceWithFade(0.3f, place.scene);
}

}  // namespace host
