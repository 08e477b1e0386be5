/*
 * Holds one number and sends every user change, whether a click, a long press or typed text,
 * through Apply, which caps it, redraws the field and fires onValueChanged only on a real change.
 * Code sets the number through SetNumber, which does not apply maxNum, or InitNumberInput, which
 * goes back to 1 without firing the event.
 */
#include "game/ui/NumberInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "game/core/MathUtils.h"

namespace game {

// onValueChanged is left out, so a copy starts without the listeners of its source.
NumberInput::NumberInput(const NumberInput& other)
    : engine::Component(other),
      textInputNum(other.textInputNum),
      buttonAdd(other.buttonAdd),
      buttonSub(other.buttonSub),
      maxLimit(other.maxLimit),
      maxNum(other.maxNum),
      number(other.number) {}

void NumberInput::Awake() {
    // The callbacks hold a Ref and test it, so a button that outlives this component does not call
    // into it.
    auto self = engine::Ref<NumberInput>(this);
    if (auto* field = textInputNum.Get())
        field->onEndEdit.Add([self](const std::string& text) {
            if (self) self->OnEndEdit(text);
        });
    if (auto* add = buttonAdd.Get()) {
        add->onClick.Add([self] { if (self) self->OnClickAdd(); });
        add->onLongPress.Add([self] { if (self) self->OnLongPressAdd(); });
    }
    if (auto* sub = buttonSub.Get()) {
        sub->onClick.Add([self] { if (self) self->OnClickSub(); });
        sub->onLongPress.Add([self] { if (self) self->OnLongPressSub(); });
    }
}

void NumberInput::InitNumberInput(bool limit, int32_t max) {
    maxLimit = limit;
    maxNum = max;
    number = 1;
    Show();
}

int32_t NumberInput::Step(int32_t n) { return MathUtils::GetSameDigitNumber(n); }

// The leading place is taken off: 250 gives 150 and 120 gives 20. A 1 followed by a 0 uses the
// next place, so 105 gives 95 and 10 gives 9. The test d >= 2 keeps d / 10 from being a zero
// divisor for single digits.
int32_t NumberInput::LongPressDown(int32_t n) {
    int32_t d = Step(n);
    // 100 → 90 rather than 0: a leading 1 followed by a 0 steps by the next place down.
    if (d >= 2 && n / d == 1 && (n % d) / (d / 10) == 0) d /= 10;
    return std::max(n - d, 1);
}

int64_t NumberInput::Capped(int64_t value) const {
    if (maxLimit) value = std::min<int64_t>(value, maxNum);
    value = std::min<int64_t>(value, MAX_NUM);
    // The lower bound is applied last, so a maxNum of 0 still gives 1.
    return std::max<int64_t>(value, 1);
}

void NumberInput::Show() {
    if (auto* field = textInputNum.Get()) field->SetTextWithoutNotify(std::to_string(number));
}

void NumberInput::Apply(int64_t value) {
    auto v = static_cast<int32_t>(Capped(value));
    bool changed = v != number;
    number = v;
    // Needed even when the number is unchanged: typing 500 at a limit of 99 already reached must
    // put 99 back in the field.
    Show();
    // Fired last, so a listener that calls Number() reads the new value.
    if (changed) onValueChanged.Fire(number);
}

void NumberInput::SetNumber(int32_t value) {
    auto v = static_cast<int32_t>(std::clamp<int64_t>(value, 1, MAX_NUM));
    bool changed = v != number;
    number = v;
    Show();
    if (changed) onValueChanged.Fire(number);
}

void NumberInput::OnClickAdd() { Apply(static_cast<int64_t>(number) + 1); }
void NumberInput::OnLongPressAdd() { Apply(static_cast<int64_t>(number) + Step(number)); }
void NumberInput::OnClickSub() { Apply(std::max<int64_t>(static_cast<int64_t>(number) - 1, 1)); }
void NumberInput::OnLongPressSub() { Apply(LongPressDown(number)); }

void NumberInput::OnEndEdit(const std::string& text) {
    // A whole 32-bit integer, with an optional sign and surrounding spaces.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // from_chars accepts a minus sign but no plus, so the plus is skipped here; "-5" parses and is
    // then raised to 1.
    if (b < e && text[b] == '+') ++b;
    int32_t parsed = 0;
    auto [end, error] = std::from_chars(text.data() + b, text.data() + e, parsed);
    // A value beyond 32 bits, such as 3000000000, fails to parse and restores the old number
    // instead of being capped.
    if (b == e || error != std::errc() || end != text.data() + e) {
        Show();  // not a number: the field shows the number again
        return;
    }
    Apply(parsed);
}

void NumberInput::RemapReferences(const engine::CloneContext& context) {
    textInputNum = context.Remap(textInputNum);
    buttonAdd = context.Remap(buttonAdd);
    buttonSub = context.Remap(buttonSub);
}

}  // namespace game
