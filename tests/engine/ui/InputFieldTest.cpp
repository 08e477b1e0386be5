/*
 * Drives an InputField as a player would, with presses, typed text and keys sent through UiDriver,
 * and checks its text, caret, focus and events. The Field fixture wires the field to its text and
 * placeholder labels and records what the events pass. Typed text counts only while the field is
 * focused, by a press or ActivateInputField. Return in a single-line field, a press elsewhere or a
 * loss of interactability ends the edit, which onEndEdit tells.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// Members go in reverse order of declaration: ui, then host, then the vectors the listeners write
// to. The listeners capture this, so a Field must stay where it was built.
struct Field {
    std::vector<std::string> changed, ended;  // outlive the host: the field ends its edit when it goes
    HeadlessHost host;
    UiDriver ui{host};
    GameObject* object = nullptr;
    InputField* field = nullptr;
    Label* text = nullptr;
    Label* hint = nullptr;

    Field() {
        GameObject& canvas = ui.Canvas();
        object = &ui.Box("input", canvas, {0, 300}, {600, 100});
        object->AddComponent<Image>();
        text = &ui.Box("text", *object, {0, 0}, {580, 80}).AddComponent<Label>();
        hint = &ui.Box("placeholder", *object, {0, 0}, {580, 80}).AddComponent<Label>();
        hint->SetText("请输入");
        field = &object->AddComponent<InputField>();
        field->textComponent = Ref<Label>(text);
        field->placeholder = Ref<Graphic>(hint);
        field->onValueChanged.Add([this](const std::string& t) { changed.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ended.push_back(t); });
        host.Step();
    }
};
}  // namespace

TEST(InputFieldTest, TypingAfterAPressEditsAtTheCaretAndReturnEndsTheEdit) {
    Field f;
    f.ui.Type("ignored");  // not focused yet
    EXPECT_EQ(f.field->Text(), "");
    ASSERT_TRUE(f.ui.Press(*f.object));
    EXPECT_TRUE(f.field->IsFocused());
    f.ui.Type("好友<b>");
    EXPECT_EQ(f.field->Text(), "好友<b>");
    EXPECT_EQ(f.text->VisibleText(), "好友<b>");  // shown as typed, never as markup
    EXPECT_FALSE(f.hint->IsEnabled());

    // The caret goes from 5 to 2, just after 友. Backspace leaves it at 1, and typing 们 brings it
    // back to 2.
    f.ui.Key(KeyCode::LeftArrow);
    f.ui.Key(KeyCode::LeftArrow);
    f.ui.Key(KeyCode::LeftArrow);
    f.ui.Key(KeyCode::Backspace);  // removes the "友"
    f.ui.Type("们");
    EXPECT_EQ(f.field->Text(), "好们<b>");
    // Caret positions don't count UTF-8 bytes, of which 好 alone takes three.
    EXPECT_EQ(f.field->CaretPosition(), 2);
    f.field->MoveTextEnd();
    EXPECT_EQ(f.field->CaretPosition(), 5);

    f.ui.Key(KeyCode::Return);
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(f.ended, std::vector<std::string>{"好们<b>"});
    // One entry for each edit, not for each character; caret moves and the end of the edit add
    // none.
    EXPECT_EQ(f.changed, (std::vector<std::string>{"好友<b>", "好<b>", "好们<b>"}));
}

TEST(InputFieldTest, CodeSettingTheTextIsToldAndTheLimitHolds) {
    Field f;
    f.field->characterLimit = 4;
    f.field->SetText("abcdef");
    EXPECT_EQ(f.field->Text(), "abcd");
    f.field->SetText("abcd");  // unchanged: not told
    f.field->SetTextWithoutNotify("");
    // Setting without notice skips the event but still brings the hint back for an empty text.
    EXPECT_TRUE(f.hint->IsEnabled());
    EXPECT_EQ(f.changed, std::vector<std::string>{"abcd"});

    f.field->ActivateInputField();
    // x, y and z leave one unit free. The emoji is dropped whole instead of being split, and the w
    // after it is dropped too, though it would fit, as the q below does.
    f.ui.Type("xy\n\tz😀w");  // a line break and a tab are no text here; the emoji takes two units
    EXPECT_EQ(f.field->Text(), "xyz");
    f.ui.Type("q");
    EXPECT_EQ(f.field->Text(), "xyzq");
    f.ui.Type("r");
    EXPECT_EQ(f.field->Text(), "xyzq");  // full

    f.field->contentType = InputContentType::Password;
    f.field->SetText("pw");
    EXPECT_EQ(f.text->Text(), "**");
}

TEST(InputFieldTest, FocusEndsWhenThePlayerPressesElsewhereOrTheFieldStopsReacting) {
    Field f;
    f.field->SetTextWithoutNotify("hello");
    ASSERT_TRUE(f.ui.Press(*f.object));
    EXPECT_TRUE(f.field->IsFocused());
    EXPECT_EQ(f.field->CaretPosition(), 5);
    f.ui.Touch({100, 100});  // empty space
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(f.ended, std::vector<std::string>{"hello"});

    f.field->ActivateInputField();
    f.field->SetInteractable(false);  // the chat's way to drop the keyboard
    f.field->SetInteractable(true);
    EXPECT_FALSE(f.field->IsFocused());
    // Losing interactability ended the edit at once, and getting it back did not restore the
    // focus.
    EXPECT_EQ(f.ended.size(), 2u);
    f.ui.Type("x");
    EXPECT_EQ(f.field->Text(), "hello");

    f.field->lineType = InputLineType::MultiLineNewline;
    f.field->ActivateInputField();
    // In this line type Return is text: it goes in at the caret, here the end, and the edit goes
    // on.
    f.ui.Key(KeyCode::Return);
    EXPECT_TRUE(f.field->IsFocused());
    EXPECT_EQ(f.field->Text(), "hello\n");
}
