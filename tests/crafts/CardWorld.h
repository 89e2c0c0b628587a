#pragma once
// The invitation card's moves as a child makes them (opening a category,
// choosing an item, placing a sticker, completing the card, typing), for
// any world that runs the card; and the card in the activity world.

#include <string>

#include "activities/crafts/InvitationCardView.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextInput.h"
#include "support/ActivityWorld.h"

namespace crafts_test {

class CardPlay {
public:
    // The card field's and the date field's places on the card, Share's.
    static constexpr engine::Vec2 kCardField{695, 444};
    static constexpr engine::Vec2 kDateField{693, 151};
    static constexpr engine::Vec2 kShare{180, 701};

    CardPlay(testing_support::ActivityPlay& play, InvitationCardView* card) : play_(play), card_(card) {}

    engine::Vec2 at(const engine::Node* node) const { return testing_support::ActivityReads::at(node, card_); }
    engine::Vec2 category(int k) const { return at(card_->categoryButtons[static_cast<std::size_t>(k - 1)]); }

    // Past the greeting, which holds every touch for its second.
    void pastGreeting() { play_.advance(1.05); }
    void open(int k) {
        play_.tap(category(k));
        play_.advance(0.25);
    }
    // Thumbnail i (1-based) of `category`.
    engine::Sprite* thumb(int category, int i) const {
        const auto k = static_cast<std::size_t>(i - 1);
        switch (category) {
            case InvitationCardView::kCard: return card_->cardThumbs[k];
            case InvitationCardView::kQuote: return card_->quoteThumbs[k];
            case InvitationCardView::kTitle: return card_->titleThumbs[k];
            default: return card_->propsThumbs[k];
        }
    }
    void choose(int category, int i) {
        if (card_->decoration.selectedCategory != category) {
            open(category);
        }
        if (i > 12 && card_->decoration.thumbPage == 0) {
            play_.tap(at(card_->arrows.next));
        }
        play_.tap(at(thumb(category, i)));
        play_.advance(0.25);
    }
    // Sticker k of group g: the sticker placed, or nullptr.
    engine::Sprite* placeSticker(int g, int k) {
        if (card_->decoration.selectedCategory != InvitationCardView::kSticker) {
            open(InvitationCardView::kSticker);
        }
        if (card_->selectedStickerGroup != g) {
            if (card_->selectedStickerGroup != 0) {
                open(InvitationCardView::kProps);
                open(InvitationCardView::kSticker);
            }
            play_.tap(at(card_->stickerGroupThumbs[static_cast<std::size_t>(g - 1)]));
        }
        play_.tap(at(card_->stickerThumbs[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(k - 1)]));
        play_.advance(0.1);
        return card_->stickerWithTag(card_->stickerTag);
    }
    // A card, a quote and a title: the stickers are open.
    void chooseCardQuoteAndTitle() {
        choose(InvitationCardView::kCard, 1);
        choose(InvitationCardView::kQuote, 1);
        choose(InvitationCardView::kTitle, 1);
    }
    // ... then a sticker and props: every category used.
    void completeCard() {
        chooseCardQuoteAndTitle();
        placeSticker(1, 1);
        choose(InvitationCardView::kProps, 1);
    }
    static bool type(const std::string& text) { return engine::ui::TextInput::instance().insertText(text); }
    static engine::ui::TextField* focused() { return engine::ui::TextInput::instance().focused(); }

private:
    testing_support::ActivityPlay& play_;
    InvitationCardView* card_;
};

class CardWorld : public testing_support::ActivityWorld<InvitationCardView>, public CardPlay {
public:
    CardWorld() : ActivityWorld(2), CardPlay(*this, a()) {}
    using CardPlay::at;
};

}  // namespace crafts_test
