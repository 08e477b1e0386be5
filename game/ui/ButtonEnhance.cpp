/*
 * Hooks a click sound onto the button beside the component and drives two separate grey looks, one
 * that blocks presses and one that only recolours.
 */
#include "game/ui/ButtonEnhance.h"

#include "game/core/AudioManager.h"

namespace game {

void ButtonEnhance::Awake() {
    if (!clickSound) return;
    // The flag counts only here, while the sound id is read at each press, so a later change of id
    // is heard.
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add([ref = engine::Ref<ButtonEnhance>(this)] {
            if (!ref) return;
            AudioManager::Instance().PlayUISound(ref->clickAudioId != 0 ? ref->clickAudioId : DEFAULT_CLICK_AUDIO);
        });
}

void ButtonEnhance::SetEnabled(bool value) {
    if (CompositeStateHolder* g = grayState.Get()) g->SetCurrentState(value ? 0 : 1);
    if (auto* button = GetComponent<engine::Button>()) button->SetEnabled(value);
}

void ShowDimmed(engine::Button& button, bool dimmed) {
    // Starts from the default colours and keeps just the disabled one, so undimming restores the
    // defaults.
    engine::ColorBlock look;
    look.disabledColor = button.colors.disabledColor;
    if (dimmed) look.normalColor = look.highlightedColor = look.pressedColor = look.selectedColor = look.disabledColor;
    button.colors = look;
    // The look follows a change of state only: shown again through a state it leaves at once.
    const bool reacts = button.Interactable();
    button.SetInteractable(!reacts);
    button.SetInteractable(reacts);
}

}  // namespace game
