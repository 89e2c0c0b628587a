#pragma once
// The two handi dishes (veg diwani handi and dum aloo) cook the same gravy in
// their steps 1 to 22 and share their spice, salt, stir and serving steps.
// `HandiDish` sits between the frame and the two dishes: it builds the gravy's
// pieces (in slices, so that each dish keeps its own creation order around
// them), writes rows 1 to 22, and offers the shared steps as row builders the
// dishes call with their own pieces. A dish differs in the gravy only by its
// `GravyDifferences`; everything else of its own it adds in its own class.
//
// The gravy, step by step: oil, the stove, onions stirred brown (the stir's
// telling member) and set aside, oil again, six ingredients, water, a stir,
// five ladles into the white bowl, two into the mixer with the onions, the
// lid, the mixer on and off, the lid open and the ground gravy poured into
// the white bowl.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "activities/cooking/CookingKit.h"
#include "services/ActivityScene.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

// What the veg diwani handi and the dum aloo do differently in the gravy.
struct GravyDifferences {
    std::string screenName;
    // From `toolEntry` to `showHint`.
    float hintAfterEntry = 0.6f;
    // Local z-orders of the side bowl's back half and of the jug.
    int sideBowlBackZ = 0;
    int jugZ = 0;
};

class HandiDish : public ActivityScene {
public:
    static constexpr int kIngredients = 6;
    static constexpr int kSpices = 4;
    // Ladlefuls into the white bowl (step 15) and into the mixer (step 16).
    static constexpr int kBowlLadles = 5;
    static constexpr int kMixerLadles = 2;

    static ActivityOptions frameOptions(const GravyDifferences& differences);
    explicit HandiDish(const GravyDifferences& differences);

    // The kit's values of both dishes.
    static const kit::KitValues& kitValues();

    // A spice in its bowl and in the pan (or wherever the dish drops it).
    struct SpiceKind {
        const char* bowl;
        engine::Vec2 bowlAt;
        const char* spice;
        engine::Vec2 spiceAt;
    };
    // Cumin, coriander, chilli, garam masala (in the veg diwani handi's pan).
    static const std::array<SpiceKind, kSpices>& groundSpices();
    // Cloves, cinnamon, cardamom, the second cardamom (in the pan).
    static const std::array<SpiceKind, kSpices>& wholeSpices();

    // The gravy's pieces.
    engine::Sprite* stove = nullptr;
    engine::Sprite* stoveSwitch = nullptr;
    engine::Sprite* pan = nullptr;
    engine::Sprite* panOil = nullptr;
    engine::Sprite* sideBowlBack = nullptr;
    engine::Sprite* sideBowlFront = nullptr;
    engine::Sprite* onion = nullptr;
    engine::Sprite* fryingOil = nullptr;
    engine::Sprite* oilBottle = nullptr;
    engine::Sprite* oilStream = nullptr;
    engine::Sprite* ingredientBowlBack = nullptr;
    engine::Sprite* ingredientBowlFront = nullptr;
    std::array<engine::Sprite*, kIngredients> ingredients{};
    engine::Sprite* waterLayer = nullptr;
    engine::Sprite* panRedLiquid = nullptr;
    engine::Sprite* panMixture = nullptr;
    engine::Sprite* jug = nullptr;
    engine::Sprite* panGravy = nullptr;
    engine::Sprite* woodenSpoon = nullptr;
    engine::Sprite* whiteBowlBack = nullptr;
    engine::Sprite* whiteBowlFront = nullptr;
    engine::Sprite* bowlMixture = nullptr;
    engine::Sprite* whiteBowlGravy = nullptr;
    engine::Sprite* ladle = nullptr;
    engine::Sprite* pourStream = nullptr;
    engine::Sprite* mixerBase = nullptr;
    engine::Sprite* mixerJar = nullptr;
    engine::Sprite* mixerLid = nullptr;
    engine::Sprite* mixerKnob = nullptr;
    engine::Sprite* mixerContent = nullptr;
    // The shared steps' pieces, built by each dish where its table puts them.
    engine::Sprite* carriedSpice = nullptr;
    engine::Sprite* saltBottle = nullptr;
    engine::ParticleSystem* saltParticles = nullptr;

    const GravyDifferences& differences() const { return differences_; }

protected:
    // --- The gravy's stage, slice by slice in creation order ---
    // `timerNode` (also `tipProbe`): half the design scales, parked.
    void buildProbe();
    // `stove`, `stoveSwitch`.
    void buildKitchen();
    // `pan`, `panOil`.
    void buildPan();
    // `sideBowlBack` to `panGravy`.
    void buildGravyPieces();
    void buildWoodenSpoon();
    // `whiteBowlBack`, `whiteBowlFront`, `bowlMixture`, `whiteBowlGravy`.
    void buildWhiteBowl();
    // `ladle`, `pourStream`.
    void buildLadle();
    // The mixer's four parts and `mixerContent`.
    void buildMixer();
    // The shared steps' pieces.
    // The four bowls off stage to the right, and what they hold, hidden.
    void buildSpiceBowls(const std::array<SpiceKind, kSpices>& kinds, std::array<engine::Sprite*, kSpices>& bowls);
    void buildSpices(const std::array<SpiceKind, kSpices>& kinds, std::array<engine::Sprite*, kSpices>& spices);
    // The bowls' slides to their places, each after `delay`.
    std::vector<Arrival> spiceBowlsIn(const std::array<SpiceKind, kSpices>& kinds,
                                      const std::array<engine::Sprite*, kSpices>& bowls, float delay = 0.0f) const;
    void buildCarriedSpice();
    void buildSaltBottle();
    void buildSaltParticles();

    // `side` -1: left of its place, +1: right.
    engine::Sprite* addOffStage(const std::string& file, engine::Vec2 place, float side, int z = 0,
                                engine::Node* parent = nullptr);
    engine::Vec2 offStage(engine::Vec2 place, float side) const;
    StagePoint panPoint() const { return StagePoint::at(design(676, 378)); }
    DropTarget panRect() const;
    kit::MixerNodes mixer() const;

    // --- Rows 1 to 22 ---
    void describeGravy();

    // --- The shared steps, as row builders ---
    // The oil bottle onto the pan: the kit's oil pour, the gate held
    // `gateSeconds`; the step moves on as `advance` says.
    StepRow& describeOil(int step, const std::string& text, float gateSeconds, kit::PourAdvance advance);
    // The entry of a later oil step: the pan emptied, the bottle upright
    // again and slid in to `place`.
    StepRow& oilAgainFrom(StepRow& row, engine::Vec2 place);
    // A drag onto the pan rectangle: the piece jumps to `inPan` and stays;
    // `bowls` (the halves it came in) wait 0.5 s and leave to `bowlsLeaveTo`;
    // "put.mp3" and a burst at `panOil` after 0.5 s; the gate is held 1 s,
    // then the step advances.
    StepRow& describeIntoPan(int step, const std::string& text, engine::Sprite* piece, engine::Vec2 inPan,
                             std::array<engine::Sprite*, 2> bowls, engine::Vec2 bowlsLeaveTo);

    // Four spices carried out of four bowls, in any order.
    struct SpiceRound {
        std::array<engine::Sprite*, kSpices> bowls{};
        // Where spice k lands and shows (its picture is the carried one).
        std::array<engine::Sprite*, kSpices> heaps{};
        // Where spice k is dropped.
        std::array<DropTarget, kSpices> targets{};
        int* index = nullptr;
        int* count = nullptr;
        // The hint goes from the first bowl still to be used to here.
        StagePoint hintTo;
        // The hint starts at bowl `firstHinted` (1-based) while it is still
        // on stage; 0: at the lowest-numbered bowl still to be used.
        int firstHinted = 0;
    };
    StepRow& describeSpiceRound(int step, const std::string& text, const SpiceRound& round);

    // The salt bottle dragged on: shaken five times over `pourAt`, the salt
    // particles flickering `flickers` times, then it leaves and the step
    // advances.
    struct SaltShake {
        DropTarget target;
        engine::Vec2 pourAt;
        engine::Vec2 shakeTo;
        // Placed there first when set.
        std::optional<engine::Vec2> particlesAt;
        float particlesAfter = 0.3f;
        int flickers = 5;
        StagePoint burstAt;
        // The dish's own pieces of the drop.
        std::function<void()> onDrop;
    };
    StepRow& describeSalt(int step, const std::string& text, const SaltShake& salt);

    // A stir (the kit's counter) with a tool and its probe.
    struct StirStep {
        engine::Sprite* tool = nullptr;
        engine::Vec2 probeOffset;
        kit::Stir stir;
        // Where the tool goes when the stir ends.
        engine::Vec2 home;
        StagePoint burstAt;
        // Before the tool leaves (what the end sets besides the counter).
        std::function<void()> atEnd;
        // On every move of the tool, counted or not.
        std::function<void()> eachMove;
    };
    StepRow& describeStir(int step, const std::string& text, const StirStep& stir);
    // A stir with one falling phase, one unit an event, over 3.3 s of sound:
    // `layer` counts down from 255 while the probe meets `target` (the layer
    // itself when unset); the partners are the dish's.
    static kit::Stir countDown(engine::Node* layer, engine::Node* target = nullptr);

    // The pan carried over the serving bowl: it pours, goes off to the left,
    // the stove leaves, `currentStep` moves past the last step, and the
    // popup comes `popupAfter` seconds after the drop.
    struct Serving {
        DropTarget target;
        float popupAfter = 0.0f;
        // The stove's leave ends with one more advance.
        bool stoveAdvances = false;
        // The dish's own pieces of the pour and of the served dish.
        std::function<void()> onDrop;
    };
    StepRow& describeServing(int step, const std::string& text, const Serving& serving);

    // --- Frame hooks the dishes extend (call these first) ---
    bool onStepTouchBegan(const engine::Vec2& point) override;
    void onPicked(int step, const StepTool& tool) override;
    void onDragged(int step, const engine::Vec2& point) override;

    // Advances `step` after the gate has been held `seconds`.
    void advanceAfterGate(int step, float seconds);
    std::function<void()> completion(int step) {
        return [this, step] { completeStep(step); };
    }
    // "put.mp3" after `seconds`, on `timerNode`.
    void putSoundAfter(float seconds);
    void burst(const engine::Vec2& at, float delay);
    // Where the finger went down last.
    engine::Vec2 lastTouch() const { return lastTouch_; }

private:
    void ladleMoved(int step);
    void scoop(int step);
    void emptyLadleOver(engine::Vec2 over);
    void deliverToBowl();
    void deliverToMixer();
    bool probeMeets(const engine::Node* node) const;
    void dropSpice(int step, int k);
    void shakeSalt(int step, const SaltShake& salt);
    void serve(int step, const Serving& serving);
    void mixerPours();

    GravyDifferences differences_;
    std::map<int, SpiceRound> spiceRounds_;
    std::map<int, StirStep> stirs_;
    engine::Vec2 lastTouch_;
};
