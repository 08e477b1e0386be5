#pragma once
// InputField: a line (or lines) of text the player types into. A press focuses it (it becomes
// the selected object); while focused it takes the frame's typed text and the editing keys
// (Backspace, Delete, Left, Right, Home, End; Return ends the edit, or breaks the line in a
// multi-line field that keeps new lines). Losing the focus (a press elsewhere, Deactivate, or
// the field turning not interactable) ends the edit and fires `onEndEdit`.
//
// `onValueChanged` fires whenever the text changes, by typing or by SetText; SetTextWithoutNotify
// changes it silently. `characterLimit` (0: none) counts UTF-16 units and holds for code too.
// The caret is a code point index. The text component shows the text (escaped when it reads
// markup, so typed "<" stays text; masked for a password); the placeholder shows while empty.

#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class InputLineType {
    SingleLine,
    MultiLineSubmit,
    MultiLineNewline
};
enum class InputContentType {
    Standard,
    Password
};

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
public:
    Ref<Label> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    InputLineType lineType = InputLineType::SingleLine;
    InputContentType contentType = InputContentType::Standard;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    int CaretPosition() const { return caret; }
    void SetCaretPosition(int position);
    void MoveTextEnd(bool shift = false);
    void MoveTextStart(bool shift = false);

    // Typing at the caret, as the keyboard would (only while focused and interactable).
    void Type(std::string_view utf8);

    void OnUpdateSelected(BaseEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void RemapReferences(const CloneContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool SelectsOnPress() const override { return true; }
    void OnInteractableChanged() override;

private:
    void Set(std::string value, bool notify);
    void Edit(std::u32string chars, int newCaret);
    void UpdateLabel();
    int Length() const;

    std::string text;
    int caret = 0;
    bool focused = false;
};

}  // namespace engine
