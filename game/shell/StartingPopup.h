#pragma once
// The intro card before seven activities: the activity's background, a card
// with its title and a few words about the custom, and a button that fades
// into the activity of `whichLevel`. It carries the settings panel, so the
// back button, the exit popup and the level lock already work here.

#include <array>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class Particle;
class setting_penal;

class StartingPopup : public engine::Layer {
public:
    static constexpr int kTableSize = 50;
    using Table = std::array<std::string, kTableSize>;

    static engine::Scene* createScene();
    static StartingPopup* create();
    bool init() override;
    void update(float dt) override { (void)dt; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    // The back key reaches the settings panel, which opens the exit popup.
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    // Opens the activity of `whichLevel`.
    void redirToLvls();

    // Range-checked reads of the tables: empty outside 0..49.
    static const std::string& entry(const Table& table, int level);

    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    setting_penal* settingPanel = nullptr;
    Particle* particleLayer = nullptr;

    Table introTitles{};
    Table introDescriptions{};
    Table introBackgrounds{};

    engine::Sprite* levelBackground = nullptr;
    engine::Layer* introLayer = nullptr;
    engine::Sprite* introCard = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* descriptionLabel = nullptr;
    engine::Sprite* nextButton = nullptr;

private:
    void fillTables();
    void buildCard();

    bool leaving_ = false;
};
