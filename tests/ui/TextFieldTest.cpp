/*
 * Types into text fields through the one shared TextInput and checks the text, the focus and the
 * reported events. A field gets the focus by a tap or by attachWithIME, and from then on TextInput
 * passes it the inserted and deleted characters. A tap elsewhere, a return key, another field,
 * disabling or removal takes the focus away. The fixture records keyboard changes and named field
 * events in order. As TextInput outlives a test, its hook has to be cleared at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"

using namespace engine;
using engine::ui::TextField;
using engine::ui::TextInput;

namespace {

using Ev = TextField::EventType;

class TextFieldTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TextInput::instance().setKeyboardHook([this](bool shown) { keyboard.push_back(shown); });
    }
    // The recorders die before the world: let the fields go while they live.
    void TearDown() override {
        // Comes before the hook is cleared, so a field that still has the focus can let go while
        // hook and recorders are in place.
        layer->removeAllChildren();
        // The hook holds this fixture's address; left in place, the next test's focus change could
        // call into a destroyed object.
        TextInput::instance().setKeyboardHook({});
    }

    TextField* addField(Vec2 at, const std::string& name = "field") {
        TextField* f = TextField::create("Click here to type", "arial.ttf", 40.0f);
        f->setPosition(at);
        f->setTextColor({0, 0, 0, 255});
        // The name is copied into the listener, so events from several fields can be told apart in
        // one list.
        f->addEventListener([this, name](Ref*, Ev e) { events.push_back({name, e}); });
        layer->addChild(f);
        return f;
    }

    std::vector<bool> keyboard;
    std::vector<std::pair<std::string, Ev>> events;
};

TEST_F(TextFieldTest, MaxLengthCountsCharactersNotBytes) {
    struct Case {
        std::size_t max;
        std::vector<std::string> typed;  // one insert each
        std::string expected;
    };
    // The limit counts code points, not UTF-8 bytes: "héllo" is 5 characters in 6 bytes, "日本語" is
    // 3 in 9, and "a😀b😀" is 4 in 10. In the second case the first two pieces fill the field and
    // the third adds nothing.
    const Case cases[] = {
        {5, {"héllo wörld"}, "héllo"},
        {5, {"hé", "llo", " wörld"}, "héllo"},
        {3, {"日本語テキスト"}, "日本語"},
        {4, {"a😀b😀c"}, "a😀b😀"},
        {25, {"Happy birthday, Zoë!"}, "Happy birthday, Zoë!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TextField* f = addField({400.0f, 400.0f});
        f->setMaxLengthEnabled(true);
        f->setMaxLength(c.max);
        ASSERT_TRUE(f->attachWithIME());
        for (const auto& piece : c.typed) {
            // True means that a field had the focus, even when the limit left no room for the
            // piece.
            EXPECT_TRUE(TextInput::instance().insertText(piece));
        }
        EXPECT_EQ(f->getString(), c.expected);
        EXPECT_LE(f->getStringLength(), c.max);
        f->removeFromParent();
    }
}

TEST_F(TextFieldTest, SetStringIsCutTooAndBrokenBytesAreDropped) {
    TextField* f = addField({400.0f, 400.0f});
    f->setMaxLengthEnabled(true);
    f->setMaxLength(5);
    f->setString("wörld and more");
    EXPECT_EQ(f->getString(), "wörld");
    // Raised so that the limit cannot be what shortens the next string.
    f->setMaxLength(25);
    // The literal is split because a hex escape takes in every hex digit after it: written in one
    // piece, the "b" would become part of \xff.
    f->setString(
        "a\xff"
        "b\xc3");  // a stray byte and a cut-off sequence
    EXPECT_EQ(f->getString(), "ab");
}

TEST_F(TextFieldTest, TapTakesTheKeyboardAndTypingGoesIn) {
    TextField* f = addField({400.0f, 400.0f});
    EXPECT_FALSE(TextInput::instance().insertText("x")) << "nothing has the focus yet";
    // The label shows the placeholder while the field's own text is empty.
    EXPECT_EQ(f->getLabel()->getString(), "Click here to type");

    world.tap({400.0f, 400.0f});
    EXPECT_TRUE(f->isAttached());
    EXPECT_EQ(TextInput::instance().focused(), f);
    EXPECT_TRUE(below.empty());
    TextInput::instance().insertText("wö");
    TextInput::instance().deleteBackward();  // the whole "ö", not one byte
    EXPECT_EQ(f->getString(), "w");
    EXPECT_EQ(f->getLabel()->getString(), "w");

    world.tap({1000.0f, 100.0f});
    EXPECT_FALSE(f->isAttached());
    EXPECT_EQ(TextInput::instance().focused(), nullptr);
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended"})) << "the tap elsewhere goes on";
    EXPECT_FALSE(TextInput::instance().insertText("x"));
    EXPECT_EQ(f->getString(), "w");

    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    // Two characters in one insert give one InsertText, and the "x" refused without focus gives
    // none.
    const std::vector<std::pair<std::string, Ev>> expected = {{"field", Ev::AttachWithIme},
                                                              {"field", Ev::InsertText},
                                                              {"field", Ev::DeleteBackward},
                                                              {"field", Ev::DetachWithIme}};
    EXPECT_EQ(events, expected);
}

TEST_F(TextFieldTest, ReturnKeyLetsGoAndKeepsTheTextBeforeIt) {
    TextField* f = addField({400.0f, 400.0f});
    f->attachWithIME();
    // The line break acts as the return key: the text before it is kept, the focus goes, and the
    // rest is dropped.
    TextInput::instance().insertText("line\nignored");
    EXPECT_EQ(f->getString(), "line");
    EXPECT_FALSE(f->isAttached());
    // Attached again because the line break took the focus, and submit needs a field to act on.
    f->attachWithIME();
    EXPECT_TRUE(TextInput::instance().submit());
    EXPECT_FALSE(f->isAttached());
}

TEST_F(TextFieldTest, SecondFieldTakesTheFocusFromTheFirst) {
    TextField* a = addField({400.0f, 600.0f}, "a");
    TextField* b = addField({400.0f, 200.0f}, "b");
    world.tap({400.0f, 600.0f});
    world.tap({400.0f, 200.0f});
    EXPECT_FALSE(a->isAttached());
    EXPECT_TRUE(b->isAttached());
    TextInput::instance().insertText("z");
    EXPECT_EQ(a->getString(), "");
    EXPECT_EQ(b->getString(), "z");
    // The old field lets go before the new one attaches, so two fields do not hold the focus at
    // once.
    const std::vector<std::pair<std::string, Ev>> expected = {
        {"a", Ev::AttachWithIme}, {"a", Ev::DetachWithIme}, {"b", Ev::AttachWithIme}, {"b", Ev::InsertText}};
    EXPECT_EQ(events, expected);
}

TEST_F(TextFieldTest, FieldsThatCannotBeTouchedDoNotTakeTheKeyboard) {
    {
        TextField* f = addField({400.0f, 400.0f});
        // At scale 0 the field covers no area, so even a tap on its exact position misses.
        f->setScale(0.0f);
        world.tap({400.0f, 400.0f});
        EXPECT_FALSE(f->isAttached()) << "scale 0";
        f->removeFromParent();
    }
    {
        TextField* f = addField({400.0f, 400.0f});
        f->setEnabled(false);
        world.tap({400.0f, 400.0f});
        EXPECT_FALSE(f->isAttached()) << "disabled";
        // Being disabled blocks the direct call as well as the tap.
        EXPECT_FALSE(f->attachWithIME());
        f->removeFromParent();
    }
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(TextFieldTest, DisablingOrRemovingTheFocusedFieldLetsGo) {
    TextField* f = addField({400.0f, 400.0f});
    f->attachWithIME();
    f->setEnabled(false);
    EXPECT_EQ(TextInput::instance().focused(), nullptr);

    f->setEnabled(true);
    f->attachWithIME();
    f->removeFromParent();
    // From this step on `f` may point to a destroyed field and must not be used.
    world.step();  // the pool lets the field go
    EXPECT_EQ(TextInput::instance().focused(), nullptr);
    EXPECT_FALSE(TextInput::instance().insertText("x"));
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TextFieldTest, TouchAreaReachesPastTheText) {
    TextField* f = addField({400.0f, 400.0f});
    f->setPlaceHolder("ab");
    const float halfWidth = f->getContentSize().width / 2;
    const Vec2 outsideText{400.0f + halfWidth + 40.0f, 400.0f};
    // Keeps the test meaningful whatever the font: the point is 40 past the text but must lie
    // within half of the 200-point touch width.
    ASSERT_LT(halfWidth + 40.0f, 100.0f);
    world.tap(outsideText);
    EXPECT_FALSE(f->isAttached());
    f->setTouchAreaEnabled(true);
    f->setTouchSize({200.0f, 100.0f});
    world.tap(outsideText);
    EXPECT_TRUE(f->isAttached());
    // The area reaches 50 points up from 400, to 450, so 455 misses it.
    world.tap({400.0f, 455.0f});  // above the 100-point-high area
    EXPECT_FALSE(f->isAttached());
}

TEST_F(TextFieldTest, CursorBlinksWhileTheFieldHasTheFocus) {
    TextField* f = addField({400.0f, 400.0f});
    f->setCursorEnabled(true);
    EXPECT_FALSE(f->isCursorShown());
    f->attachWithIME();
    // The cursor shows as soon as the field attaches, then switches after each kCursorBlink.
    // Detaching hides it at once, though it was in its shown phase.
    EXPECT_TRUE(f->isCursorShown());
    world.advance(TextField::kCursorBlink);
    EXPECT_FALSE(f->isCursorShown());
    world.advance(TextField::kCursorBlink);
    EXPECT_TRUE(f->isCursorShown());
    f->detachWithIME();
    EXPECT_FALSE(f->isCursorShown());
}

}  // namespace
