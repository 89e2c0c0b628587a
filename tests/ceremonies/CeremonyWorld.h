#pragma once
// The two ceremonies with panels and rooms, Randal Mata na Lota and the
// baby shower, in the activity world of the test kit, with the moves that
// play their steps as a child would: every point is a design point computed
// from the scenes' own layout (pictures are 64 x 64 placeholders here).

#include <string>
#include <vector>

#include "activities/rituals/BabyShowerRitual.h"
#include "activities/rituals/RandalMatanaLotaView.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/StageSpace.h"
#include "support/ActivityWorld.h"

namespace rituals_test {

using engine::Vec2;
using testing_support::ActivityWorld;

// Where `node` is on the screen.
inline Vec2 at(const engine::Node* node, const engine::Node* layer) { return stage::positionIn(node, layer); }

// --- Randal Mata na Lota ---------------------------------------------------------

class PoojaWorld : public ActivityWorld<RandalMatanaLotaView> {
public:
    PoojaWorld() : ActivityWorld(9) {}

    Vec2 thumb(int n) const { return at(a()->thumbFrames[n], a()); }
    Vec2 item(int n) const { return at(a()->placedItems[n], a()); }
    // Sets out item n from its thumbnail and waits for the next step's hint.
    void setOut(int n) {
        place(thumb(n), item(n));
        advance(0.4);
    }
    void setOutAll() {
        for (int n = 1; n <= RandalMatanaLotaView::kThumbs; ++n) {
            setOut(n);
        }
    }
    // Step 15 to 16: the match struck, the small match in its place.
    void strikeMatch() {
        advance(1.6);
        place(at(a()->matchStick, a()), Vec2{800, 460});
        advance(5.1);
    }
    // Step 16 to 17: one drag that passes the flame tip over each diya.
    void lightAll() {
        touchDown(a()->smallMatch->getPosition());
        step();
        for (int k = 1; k <= RandalMatanaLotaView::kFlames; ++k) {
            touchMove(a()->diyaFlames[k]->getPosition() - Vec2{30, 90});
            step();
        }
        release(Vec2{600, 100});
        advance(1.1);
    }
    void putFlower(int k) {
        place(a()->plateFlowers[k]->getPosition(), a()->flowerSpots[k]->getPosition() - Vec2{0, 40});
        advance(0.6);
    }
    void putFlowers() {
        for (int k = 1; k <= RandalMatanaLotaView::kFlowers; ++k) {
            putFlower(k);
        }
    }
    // Picks the thali and moves it `moves` times over the photo.
    void circle(int moves) {
        engine::Sprite* thali = a()->placedItems[RandalMatanaLotaView::kThumbs];
        touchDown(thali->getPosition());
        step();
        const Vec2 photo = a()->placedItems[2]->getPosition();
        for (int i = 0; i < moves; ++i) {
            touchMove(photo + Vec2{static_cast<float>(i % 5), 0});
            step();
        }
    }
    // Plays every step before `step`.
    void playTo(int step) {
        const auto before = [this, step](int s) { return step > s; };
        for (int n = 1; n <= RandalMatanaLotaView::kThumbs && before(n); ++n) {
            setOut(n);
        }
        if (before(15))
            strikeMatch();
        if (before(16))
            lightAll();
        if (before(17))
            putFlowers();
        if (before(19)) {
            circle(RandalMatanaLotaView::kAartiMoves);
            release(a()->placedItems[2]->getPosition());
            advance(1.6);
        }
        if (before(20)) {
            place(a()->kalash->getPosition(), a()->placedItems[RandalMatanaLotaView::kThumbs]->getPosition());
            advance(7.3);
        }
    }
};

// --- Baby-shower ceremony -------------------------------------------------------

class ShowerWorld : public ActivityWorld<BabyShowerRitual> {
public:
    ShowerWorld() : ActivityWorld(13) {}

    BabyShowerRitual* s() const { return a(); }

    // Plays step `step` outside the house and waits for the next one.
    void outsideStep(int step) {
        BabyShowerRitual* r = a();
        const Vec2 onMark = r->kumkumMark->getPosition() - Vec2{0, 50};
        switch (step) {
            case 1:
                advance(0.7);
                place(r->kumkumBag->getPosition(), onMark);
                advance(3.6);
                break;
            case 2:
                place(r->kalash->getPosition(), onMark);
                advance(3.3);
                break;
            case 3:
                tap(r->door->getPosition());
                advance(1.1);
                break;
            case 4:
                place(r->character->getPosition(), r->kumkumPlate->getPosition());
                advance(0.9);
                break;
            case 5:
                place(r->character->getPosition(), r->cloth->getPosition());
                advance(0.9);
                break;
            default:
                place(r->character->getPosition(), Vec2{1123, 150});
                advance(0.4);
                break;
        }
    }
    // Garland k to spot `spot`, by one move onto it.
    void garland(int k, int spot) {
        BabyShowerRitual* r = a();
        place(at(r->garlandFrames[k], r), at(r->garlandSpots[spot], r));
        advance(0.35);
    }
    void garlands() {
        garland(1, 1);
        garland(2, 2);
        garland(3, 3);
        advance(2.6);
    }
    void offer(int k) {
        BabyShowerRitual* r = a();
        place(at(r->templeThumbs[k], r), at(r->templeObjects[k], r));
        advance(0.4);
    }
    void circle(int moves) {
        BabyShowerRitual* r = a();
        touchDown(at(r->templeObjects[BabyShowerRitual::kTempleObjects], r));
        step();
        const Vec2 photo = at(r->photo, r);
        for (int i = 0; i < moves; ++i) {
            touchMove(photo + Vec2{static_cast<float>(i % 5), 0});
            step();
        }
    }
    void intoSupda(int k) {
        BabyShowerRitual* r = a();
        place(at(r->supdaTools[k], r), at(r->supda, r) - Vec2{0, 30});
        advance(0.6);
    }
    // One transfer of the filled supda, to the paalav or back.
    void transfer(bool toPaalav) {
        BabyShowerRitual* r = a();
        place(at(r->supdaBundle, r), at(toPaalav ? r->paalav : r->supda, r));
        advance(toPaalav ? 0.4 : 1.1);
    }
    void playTo(int step) {
        const auto before = [step](int s) { return step > s; };
        for (int s = 1; s <= 6 && before(s); ++s) {
            outsideStep(s);
        }
        if (before(7))
            advance(11.4);
        if (before(8))
            garlands();
        for (int k = 1; k <= BabyShowerRitual::kTempleObjects && before(k + 8); ++k) {
            offer(k);
        }
        if (before(15))
            advance(1.0);
        if (before(16)) {
            circle(BabyShowerRitual::kAartiMoves);
            release(at(a()->photo, a()));
            advance(1.1);
            advance(1.1);
        }
        if (before(17)) {
            for (int k = 1; k <= BabyShowerRitual::kSupdaObjects; ++k) {
                intoSupda(k);
            }
            // The filled supda arrives on its place.
            advance(0.3);
        }
        for (int t = 18; t <= 22 && before(t); ++t) {
            transfer(t % 2 == 0);
        }
    }
};

}  // namespace rituals_test
