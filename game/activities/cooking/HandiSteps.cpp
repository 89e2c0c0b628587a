// The steps both handi dishes share beyond the gravy (spices out of four
// bowls, the salt, the stirs, the serving) and the frame hooks that play the
// gravy's own gestures: the taps the kit cannot take, the stirs, the ladle.

#include <string>

#include "activities/cooking/HandiDish.h"
#include "engine/actions/Actions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

// Added to the bowl's x in window units by a MoveBy, so a bowl leaves to the right at its own
// height.
constexpr float kSpiceLeavesBy = 1000.0f;
// Seconds from a spice's drop to the hint for the next one, and to the
// advance after the last.
constexpr float kSpiceRehint = 1.5f;
// A shake is two moves of 0.3 seconds, so five take 3.0. With the 0.3 seconds of tilting before
// them they end at 3.3, the time used for the salt's sound and burst.
constexpr int kSaltShakes = 5;
// Where the salt bottle and a served pan leave to.
constexpr Vec2 kSaltAway{1900, 527};
// An absolute window x and not a distance, unlike kSpiceLeavesBy.
constexpr float kServedPanAwayX = -1000.0f;

}  // namespace

// --- Small helpers -----------------------------------------------------------------

void HandiDish::advanceAfterGate(int step, float seconds) {
    // The step number is captured by value, so the step completed is the one that asked for the
    // wait, even if currentStep has changed by then.
    backgroundSprite->runAction(
        Sequence::create(DelayTime::create(seconds), CallFunc::create([this, step] { completeStep(step); })));
}

void HandiDish::putSoundAfter(float seconds) {
    // The wait runs on timerNode, which leaves the running actions of backgroundSprite as they
    // are.
    timerNode->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { putSound(); })));
}

void HandiDish::burst(const Vec2& at, float delay) {
    if (particleLayer != nullptr) {
        particleLayer->showParticle(at, false, delay);
    }
}

// --- Frame hooks -------------------------------------------------------------------

bool HandiDish::onStepTouchBegan(const Vec2& point) {
    // Kept before any refusal, because onPicked gets no point of its own and places the carried
    // spice here.
    lastTouch_ = point;
    // A switch or knob tap the burner or the mixer cannot take is refused.
    switch (currentStep) {
        // True means refused, hence the negation: a tap on the hidden switch at step 2 is taken,
        // so this returns false.
        case 2: return !kit::switchTakesTap(stoveSwitch, point, kit::SwitchWay::On);
        case 19: return !kit::knobTakesTap(mixer(), point, kit::KnobWay::On);
        case 20: return !kit::knobTakesTap(mixer(), point, kit::KnobWay::Off);
        default: return false;
    }
}

void HandiDish::onPicked(int step, const StepTool& tool) {
    // Steps without a spice round, and tool ids outside 1 to kSpices, leave here, so the array
    // accesses below stay in range.
    auto round = spiceRounds_.find(step);
    if (round == spiceRounds_.end() || tool.id < 1 || tool.id > kSpices) {
        return;
    }
    const SpiceRound& r = round->second;
    // Ids count from 1 and the arrays from 0: id 3 means bowls[2] and heaps[2].
    const std::size_t k = static_cast<std::size_t>(tool.id - 1);
    *r.index = tool.id;
    // The spice is carried out of its bowl, and a miss takes it back there.
    toolStartPos = r.bowls[k]->getPosition();
    // The picture comes from the heap this spice will leave, so what is carried and what lands
    // look the same.
    carriedSpice->setTexture(r.heaps[k]->getFileName());
    carriedSpice->setVisible(true);
    stage::placeAt(carriedSpice, this, lastTouch_);
}

void HandiDish::onDragged(int step, const Vec2& point) {
    (void)point;
    // The ladle steps are handled wholly by ladleMoved and never reach the stir table.
    if (step == 15 || step == 16) {
        ladleMoved(step);
        return;
    }
    auto it = stirs_.find(step);
    if (it == stirs_.end()) {
        return;
    }
    const StirStep& s = it->second;
    // Runs before the stir is advanced, so it also runs for the move that ends the stir.
    if (s.eachMove) {
        s.eachMove();
    }
    // The box of the tool's tip, not the finger's point, drives the stir. Until it reports Ended,
    // a move has no further effect here.
    if (kit::stirMove(*this, s.stir, stage::boxIn(tipProbe, this)) != kit::StirEvent::Ended) {
        return;
    }
    // The drag is closed first, because endStir then takes over the tool with its home place.
    // atEnd runs between the two, before the step's completion is handed on.
    endDrag();
    if (s.atEnd) {
        s.atEnd();
    }
    kit::endStir(*this, s.tool, s.home, resolve(s.burstAt, step), completion(step));
}

// --- Into the pan ------------------------------------------------------------------

StepRow& HandiDish::describeIntoPan(int step, const std::string& text, Sprite* piece, Vec2 inPan,
                                    std::array<Sprite*, 2> bowls, Vec2 bowlsLeaveTo) {
    // inPan is in design units, while bowlsLeaveTo goes straight into a MoveTo and so must be a
    // window point already. The row is returned by reference, which lets the caller still change
    // single fields.
    StepRow& row = stepTable().add(step, text);
    row.tools = {{.id = 1, .node = piece, .landOn = StagePoint::at(design(inPan.x, inPan.y))}};
    row.target = panRect();
    row.plan.motion = SuccessPlan::Motion::Jump;
    row.plan.motionTime = 0.5f;
    row.plan.then = SuccessPlan::Then::Stay;
    // Equal to motionTime, as is burstDelay, so sound and burst come when the piece lands.
    row.plan.putSoundDelay = 0.5f;
    row.plan.burstAt = StagePoint::of(panOil);
    row.plan.burstDelay = 0.5f;
    row.plan.advance = SuccessPlan::Advance::ByScene;
    // The piece jumps until 0.5, the bowl halves leave from 0.5 to 1.0, and at 1.0 the step
    // completes. Both halves must exist.
    row.onSuccess = [this, step, bowls, bowlsLeaveTo](const StepDrop&) {
        for (Sprite* half : bowls) {
            half->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, bowlsLeaveTo)));
        }
        advanceAfterGate(step, 1.0f);
    };
    row.hint = StepHint::oneWay(StagePoint::of(piece), panPoint());
    return row;
}

// --- Spices ------------------------------------------------------------------------

StepRow& HandiDish::describeSpiceRound(int step, const std::string& text, const SpiceRound& round) {
    // Stored under the step number, by which onPicked, dropSpice and the hint find it again. A
    // second call for the same step replaces the round.
    spiceRounds_[step] = round;
    StepRow& row = stepTable().add(step, text);
    for (int k = 1; k <= kSpices; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        StepTool& tool = row.tools.emplace_back();
        tool.id = k;
        // The tools share one carried sprite; only the bowl that is touched, the hitNode, and the
        // target tell them apart.
        tool.node = carriedSpice;
        tool.hitNode = round.bowls[i];
        tool.targets = {round.targets[i]};
    }
    row.placements = kSpices;
    row.plan = SuccessPlan::own();
    row.onSuccess = [this, step](const StepDrop& drop) { dropSpice(step, drop.toolId); };
    // The frame takes it back over its bowl; there it hides.
    row.onMiss = [this](const StepDrop&) {
        carriedSpice->runAction(Sequence::create(DelayTime::create(options().missReturnTime), Hide::create()));
    };
    // Prefers firstHinted, then the lowest unused spice; 0 means none. With firstHinted 3 and
    // heaps 1 and 3 already shown, the loop passes over 1 and settles on 2. With all heaps shown
    // there is no hint.
    row.hintNow = [this, step] {
        const SpiceRound& r = spiceRounds_.at(step);
        auto unused = [&r](int k) { return !r.heaps[static_cast<std::size_t>(k - 1)]->isVisible(); };
        int from = r.firstHinted > 0 && unused(r.firstHinted) ? r.firstHinted : 0;
        for (int k = 1; from == 0 && k <= kSpices; ++k) {
            from = unused(k) ? k : 0;
        }
        if (from == 0) {
            return StepHint::none();
        }
        return StepHint::oneWay(StagePoint::of(r.bowls[static_cast<std::size_t>(from - 1)]), r.hintTo);
    };
    return row;
}

// The spice lands after 0.5 seconds; at that moment the carried sprite hides, the heap appears in
// its stead, and the bowl starts to leave, which takes until 1.5.
void HandiDish::dropSpice(int step, int k) {
    SpiceRound& r = spiceRounds_.at(step);
    Sprite* heap = r.heaps[static_cast<std::size_t>(k - 1)];
    Sprite* bowl = r.bowls[static_cast<std::size_t>(k - 1)];
    putSoundAfter(0.5f);
    carriedSpice->runAction(Sequence::create(JumpTo::create(0.5f, heap->getPosition(), 100.0f, 1), Hide::create()));
    heap->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    bowl->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2{kSpiceLeavesBy, 0.0f})));
    // The counter lives outside the round and is reached by pointer, so it has to be 0 before the
    // first drop for the last one to match kSpices.
    ++*r.count;
    holdGate(1.0f);
    burst(heap->getPosition(), 0.5f);
    // Either branch waits 1.5 seconds, until the bowl is gone. The heap is visible by then, so the
    // next hint no longer counts this spice as unused.
    if (*r.count >= kSpices) {
        advanceAfterGate(step, kSpiceRehint);
    } else {
        // The hint for the next spice; its instruction was spoken already.
        carriedSpice->runAction(
            Sequence::create(DelayTime::create(kSpiceRehint), CallFunc::create([this] { showHint(); })));
    }
}

// --- Salt --------------------------------------------------------------------------

StepRow& HandiDish::describeSalt(int step, const std::string& text, const SaltShake& salt) {
    StepRow& row = stepTable().add(step, text);
    row.tools = {{.id = 1, .node = saltBottle}};
    row.target = salt.target;
    row.plan = SuccessPlan::own();
    // The SaltShake is copied into the lambda, so the caller's object need not outlive this call.
    row.onSuccess = [this, step, salt](const StepDrop&) { shakeSalt(step, salt); };
    return row;
}

void HandiDish::shakeSalt(int step, const SaltShake& salt) {
    saltParticles->setVisible(false);
    playTimedLoop("add salt.mp3", true, 3.3f);
    putSoundAfter(0.5f);
    // The bottle tilts until 0.3, shakes until 3.3, leaves until 4.3 and only then completes the
    // step. pourAt and shakeTo are window points, while kSaltAway is converted from design units.
    saltBottle->runAction(Sequence::create(
        {Spawn::create(RotateTo::create(0.3f, 0.0f), MoveTo::create(0.3f, salt.pourAt)),
         Repeat::create(Sequence::create(MoveTo::create(0.3f, salt.shakeTo), MoveTo::create(0.3f, salt.pourAt)),
                        kSaltShakes),
         MoveTo::create(1.0f, design(kSaltAway.x, kSaltAway.y)),
         CallFunc::create([this, step] { completeStep(step); })}));
    if (salt.onDrop) {
        salt.onDrop();
    }
    // Without a point of its own the effect stays where it was last put, by buildSaltParticles or
    // an earlier salt step.
    if (salt.particlesAt) {
        saltParticles->setPosition(*salt.particlesAt);
    }
    // A Hide is followed directly by the next Show, so the repeats add up to one stretch: 10
    // flickers last about 3.0 seconds after particlesAfter.
    saltParticles->runAction(
        Sequence::create(DelayTime::create(salt.particlesAfter),
                         Repeat::create(Sequence::create(Show::create(), DelayTime::create(0.3f), Hide::create()),
                                        static_cast<unsigned>(salt.flickers))));
    holdGate(1.0f);
    burst(resolve(salt.burstAt, step), 3.3f);
}

// --- Stirs -------------------------------------------------------------------------

StepRow& HandiDish::describeStir(int step, const std::string& text, const StirStep& stir) {
    // onDragged looks the stir up by step. The stir ends there, once enough has been stirred, and
    // not through a drop, so the row has no target.
    stirs_[step] = stir;
    StepRow& row = stepTable().add(step, text);
    row.tools = {{.id = 1, .node = stir.tool, .useProbe = true, .probeOffset = stir.probeOffset}};
    row.plan = SuccessPlan::own();
    return row;
}

// A starting set for a stir whose value falls. Fields not set here keep the defaults of kit::Stir,
// and the caller can change the returned copy.
kit::Stir HandiDish::countDown(Node* layer, Node* target) {
    kit::Stir stir;
    stir.target = target;
    stir.layer = layer;
    stir.rises = false;
    stir.fallUnit = -1;
    stir.fallAtLeast = 2;
    stir.soundTime = 3.3f;
    return stir;
}

// --- Serving -----------------------------------------------------------------------

StepRow& HandiDish::describeServing(int step, const std::string& text, const Serving& serving) {
    StepRow& row = stepTable().add(step, text);
    row.tools = {{.id = 1, .node = pan, .heldZ = 2}};
    row.target = serving.target;
    row.plan = SuccessPlan::own();
    row.onSuccess = [this, step, serving](const StepDrop&) { serve(step, serving); };
    return row;
}

// The pan reaches the pouring point at 0.5, stays until 2.5 and is gone at 3.0. The stove and its
// switch wait the same 2.5 seconds and leave with it.
void HandiDish::serve(int step, const Serving& serving) {
    const kit::KitValues& v = kitValues();
    playTimedLoop("PourLiquid.mp3", true, 3.0f);
    // Read before the move to the pouring point starts, so the pan leaves at the height where it
    // was dropped.
    const float heightAtDrop = pan->getPositionY();
    pan->runAction(Sequence::create(MoveTo::create(0.5f, design(282, 492)), DelayTime::create(2.0f),
                                    MoveTo::create(0.5f, Vec2{kServedPanAwayX, heightAtDrop})));
    std::vector<FiniteTimeAction*> stoveLeaves{DelayTime::create(2.5f), MoveTo::create(0.3f, offStage(v.stove, 1.0f))};
    if (serving.stoveAdvances) {
        // The step past the last one moves on once more, to nothing.
        stoveLeaves.push_back(CallFunc::create([this, step] { completeStep(step + 1); }));
    }
    stove->runAction(Sequence::create(stoveLeaves));
    // The switch is a sprite of its own and not a child of the stove, so it needs the same move
    // again.
    stoveSwitch->runAction(
        Sequence::create(DelayTime::create(2.5f), MoveTo::create(0.3f, offStage(v.stoveSwitch.place, 1.0f))));
    // onDrop still sees the old currentStep, as it is raised only afterwards.
    if (serving.onDrop) {
        serving.onDrop();
    }
    // No step matches it: every later touch does nothing.
    currentStep = step + 1;
    finishLevel(serving.popupAfter);
}
