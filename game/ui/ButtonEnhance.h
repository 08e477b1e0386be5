#pragma once
// ButtonEnhance: the click sound of a button (interface sound `clickAudioId`, 10000 when 0) and
// its grey look when it is switched off. ShowDimmed: the grey look of a button whose action
// cannot run now, on a button that still takes a press, so that the press can say why.

#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

class ButtonEnhance : public engine::Component {
public:
    static constexpr int32_t DEFAULT_CLICK_AUDIO = 10000;

    engine::Ref<CompositeStateHolder> grayState;
    bool clickSound = true;
    int32_t clickAudioId = 0;

    // Greys the button (state 1) and stops it reacting, or restores it (state 0).
    void SetEnabled(bool value);
    void RemapReferences(const engine::CloneContext& context) override { grayState = context.Remap(grayState); }

protected:
    void Awake() override;
};

// `dimmed`: the button is drawn as one that does not react, in every state; else as usual.
void ShowDimmed(engine::Button& button, bool dimmed);

}  // namespace game
