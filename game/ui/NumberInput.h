#pragma once
// NumberInput: a number stepper between 1 and MAX_NUM (and `maxNum` when `maxLimit`): a text
// field to type it, plus and minus buttons that step by one on a click and by the number's
// leading digit place on a long press.

#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIEvent.h"
#include "game/ui/LongPressButton.h"

namespace game {

using ValueChangedEvent = engine::UIEvent<int32_t>;

class NumberInput : public engine::Component {
public:
    static constexpr int32_t MAX_NUM = 1000000000;

    engine::Ref<engine::InputField> textInputNum;
    engine::Ref<LongPressButton> buttonAdd;
    engine::Ref<LongPressButton> buttonSub;
    ValueChangedEvent onValueChanged;
    bool maxLimit = false;
    int32_t maxNum = 0;

    NumberInput() = default;
    NumberInput(const NumberInput& other);

    void InitNumberInput(bool limit, int32_t max);
    int32_t Number() const { return number; }
    // Kept within 1 .. MAX_NUM; told when it changed.
    void SetNumber(int32_t value);

    void OnClickAdd();
    void OnLongPressAdd();
    void OnClickSub();
    void OnLongPressSub();
    void OnEndEdit(const std::string& text);

    // The long-press step of n: 1 for 1–9, 10 for 10–99, 100 for 100–999 ...
    static int32_t Step(int32_t n);
    // n after a long press on minus.
    static int32_t LongPressDown(int32_t n);

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;

private:
    int64_t Capped(int64_t value) const;
    void Apply(int64_t value);
    void Show();

    int32_t number = 1;
};

}  // namespace game
