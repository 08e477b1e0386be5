#pragma once
// The settings block of the own profile window and the battle settings window: three battle
// toggles and three volume sliders over SettingDataManager. Every change applies at once; the
// server hears of it at the window's save points (CheckSave), and from then on at every save
// point of the same block.

#include "engine/core/Task.h"
#include "engine/ui/Slider.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StateButton.h"
#include "game/ui/UICtrlBase.h"

namespace game {

class GameSetting : public UISubCtrlBase, public ISettingPanel {
public:
    StateButton* checkShowHint = nullptr;
    StateButton* checkShowValid = nullptr;
    StateButton* checkConfirmSkill = nullptr;
    engine::Slider* sliderBgmVolume = nullptr;
    engine::Slider* sliderSoundVolume = nullptr;
    engine::Slider* sliderUISoundVolume = nullptr;
    // A control has changed since the block was made.
    bool changed = false;

    void Bind(ViewBinder& b) override;
    // Shows the current values, then listens to the controls (showing runs no handler).
    void InitSetting() override;
    // Saves, not waited for, once anything has changed.
    void CheckSave() override;
    // The same save as a task that ends when the server has answered it (at once when nothing
    // has changed). It holds nothing of the block: the block may go before it ends.
    engine::Task<void> Save();
};

// A built template's block carries its six controls.
void DecorateViewElement(GameSetting& block);

}  // namespace game
