/*
 * Edits text from the keyboard while focused and mirrors it to a label and a placeholder.
 * OnUpdateSelected hands typed characters to Type and handles the editing keys itself; both change
 * the text through Edit, while Set replaces the whole value and can stay silent. Focus and the
 * event system's selection are kept together, each change of one asking for the other. The caret
 * counts code points but characterLimit counts UTF-16 units, so the two must not be mixed.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/text/Utf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {
// The longest prefix of `chars` within `limit` UTF-16 units (0: all).
std::u32string Limited(std::u32string chars, int limit) {
    if (limit <= 0) return chars;
    size_t units = 0, keep = 0;
    for (; keep < chars.size(); ++keep) {
        // A code point above 0xFFFF takes two units and is kept whole or dropped: limit 3 keeps
        // one of two such characters, since the second would make 4.
        size_t u = chars[keep] > 0xFFFF ? 2 : 1;
        if (units + u > static_cast<size_t>(limit)) break;
        units += u;
    }
    chars.resize(keep);
    return chars;
}
}  // namespace

int InputField::Length() const { return static_cast<int>(DecodeUtf8(text).size()); }

void InputField::Set(std::string value, bool notify) {
    std::string limited = EncodeUtf8(Limited(DecodeUtf8(value), characterLimit));
    // Compared after limiting, so a value that differs only beyond the limit changes nothing and
    // fires nothing.
    if (limited == text) return;
    text = std::move(limited);
    caret = std::min(caret, Length());
    UpdateLabel();
    if (notify) onValueChanged.Fire(text);
}

void InputField::Edit(std::u32string chars, int newCaret) {
    std::u32string limited = Limited(std::move(chars), characterLimit);
    std::string next = EncodeUtf8(limited);
    // Set before the comparison, so the caret moves even when the text stays the same, and before
    // the event, so listeners read the new position.
    caret = std::clamp(newCaret, 0, static_cast<int>(limited.size()));
    if (next == text) return;
    text = std::move(next);
    UpdateLabel();
    onValueChanged.Fire(text);
}

void InputField::UpdateLabel() {
    if (Label* label = textComponent.Get()) {
        std::string shown = text;
        // One star per code point, not per byte: a letter of two UTF-8 bytes shows one star.
        if (contentType == InputContentType::Password) shown.assign(static_cast<size_t>(Length()), '*');
        label->SetText(label->richText ? EscapeRichText(shown) : shown);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::SetCaretPosition(int position) { caret = std::clamp(position, 0, Length()); }

void InputField::MoveTextEnd(bool) { caret = Length(); }

void InputField::MoveTextStart(bool) { caret = 0; }

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused) return;
    // Set before selecting: if the call below leads to OnSelect, which activates again, the guard
    // above ends it there.
    focused = true;
    caret = Length();
    if (EventSystem* es = EventSystem::Current(); es && es->SelectedGameObject() != &GetGameObject())
        es->SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before deselecting, so an OnDeselect during that call stops at the guard and
    // onEndEdit fires once per edit.
    focused = false;
    if (EventSystem* es = EventSystem::Current(); es && es->SelectedGameObject() == &GetGameObject())
        es->SetSelectedGameObject(nullptr);
    onEndEdit.Fire(text);
}

void InputField::Type(std::string_view utf8) {
    if (!focused || !IsInteractable() || utf8.empty()) return;
    std::u32string chars = DecodeUtf8(text);
    int at = std::clamp(caret, 0, static_cast<int>(chars.size()));
    std::u32string typed;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n' || c == U'\r') {
            if (lineType == InputLineType::MultiLineNewline) typed.push_back(U'\n');
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
        typed.push_back(c);
    }
    // Edit trims the end of the whole text, so without this step typing x at the start of a full
    // abc with limit 3 would give xab.
    if (characterLimit > 0) {
        // What the limit cuts goes from what was typed, never from what was there.
        size_t units = Utf16Length(text), keep = 0;
        for (; keep < typed.size(); ++keep) {
            size_t u = typed[keep] > 0xFFFF ? 2 : 1;
            if (units + u > static_cast<size_t>(characterLimit)) break;
            units += u;
        }
        typed.resize(keep);
    }
    if (typed.empty()) return;
    chars.insert(static_cast<size_t>(at), typed);
    // Typing xy at caret 2 of abcd gives abxycd with the caret at 4.
    Edit(std::move(chars), at + static_cast<int>(typed.size()));
}

void InputField::OnUpdateSelected(BaseEventData& data) {
    if (!focused) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    Input& input = Input::Of(*engine);
    // Used in every focused frame, key or not, so that Return is not also sent as Submit.
    data.Use();
    if (!input.InputString().empty()) Type(input.InputString());
    // Read only after Type, which may have changed both the text and the caret.
    std::u32string chars = DecodeUtf8(text);
    int n = static_cast<int>(chars.size());
    // At most one of Backspace and Delete acts in a frame, because the edit moves `chars` away.
    if (input.GetKeyDown(KeyCode::Backspace) && caret > 0) {
        chars.erase(static_cast<size_t>(caret - 1), 1);
        Edit(std::move(chars), caret - 1);
    } else if (input.GetKeyDown(KeyCode::Delete) && caret < n) {
        chars.erase(static_cast<size_t>(caret), 1);
        Edit(std::move(chars), caret);
    }
    if (input.GetKeyDown(KeyCode::LeftArrow)) caret = std::max(0, caret - 1);
    // Asks for the length again, since `n` is out of date once a character has been erased.
    if (input.GetKeyDown(KeyCode::RightArrow)) caret = std::min(Length(), caret + 1);
    if (input.GetKeyDown(KeyCode::Home)) MoveTextStart();
    if (input.GetKeyDown(KeyCode::End)) MoveTextEnd();
    if (input.GetKeyDown(KeyCode::Return)) {
        if (lineType == InputLineType::MultiLineNewline)
            Type("\n");
        else
            DeactivateInputField();
    }
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::OnInteractableChanged() {
    if (!Interactable()) DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit first, so onEndEdit still fires when the field is disabled halfway
    // through.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::RemapReferences(const CloneContext& context) {
    Selectable::RemapReferences(context);
    textComponent = context.Remap(textComponent);
    placeholder = context.Remap(placeholder);
}

}  // namespace engine
