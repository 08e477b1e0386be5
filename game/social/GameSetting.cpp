/*
 * Connects three toggle buttons and three volume sliders to the stored settings. Bind has to run
 * first, because InitSetting skips a null control and would neither fill it nor listen to it. From
 * then on each control's handler writes its new value to SettingDataManager and raises the block's
 * changed flag, which decides whether Save sends anything.
 */
#include "game/social/GameSetting.h"

#include "game/core/AudioManager.h"
#include "game/social/SettingDataManager.h"
#include "game/social/BeadBoardPort.h"

namespace game {

namespace {
void MakeToggle(StateButton* button) {
    if (button) button->toggle = true;
}
}  // namespace

void GameSetting::Bind(ViewBinder& b) {
    b(checkShowHint, "checkShowHint");
    b(checkShowValid, "checkShowValid");
    b(checkConfirmSkill, "checkConfirmSkill");
    b(sliderBgmVolume, "sliderBgmVolume");
    b(sliderSoundVolume, "sliderSoundVolume");
    b(sliderUISoundVolume, "sliderUISoundVolume");
    // The toggle flag is written in Build mode alone; in another mode this pass only binds the
    // pointers.
    if (b.GetMode() == ViewBinder::Mode::Build) {
        MakeToggle(checkShowHint);
        MakeToggle(checkShowValid);
        MakeToggle(checkConfirmSkill);
    }
}

void DecorateViewElement(GameSetting& block) {
    auto b = ViewBinder::Builder(block.GetGameObject());
    block.Bind(b);
}

// The values go in before the handlers are added, so filling a toggle cannot raise changed. The
// handlers capture the block itself and must not run once it is gone.
void GameSetting::InitSetting() {
    auto& data = SettingDataManager::Instance();
    if (checkShowHint) checkShowHint->SetSelected(data.ShowHint());
    if (checkShowValid) checkShowValid->SetSelected(data.ShowValid());
    if (checkConfirmSkill) checkConfirmSkill->SetSelected(data.ConfirmSkill());
    if (sliderBgmVolume) sliderBgmVolume->SetValueWithoutNotify(data.BgmVolume());
    if (sliderSoundVolume) sliderSoundVolume->SetValueWithoutNotify(data.SoundVolume());
    if (sliderUISoundVolume) sliderUISoundVolume->SetValueWithoutNotify(data.UISoundVolume());

    if (checkShowHint)
        checkShowHint->onSelectedChanged.Add([this](bool selected) {
            SettingDataManager::Instance().SetShowHint(selected);
            changed = true;
        });
    if (checkShowValid)
        checkShowValid->onSelectedChanged.Add([this](bool selected) {
            SettingDataManager::Instance().SetShowValid(selected);
            // The choice is stored first, so a board refresh that reads the setting finds the new
            // value.
            BeadBoardPort::Get().UpdateBeadValid();
            changed = true;
        });
    if (checkConfirmSkill)
        checkConfirmSkill->onSelectedChanged.Add([this](bool selected) {
            SettingDataManager::Instance().SetConfirmSkill(selected);
            changed = true;
        });
    if (sliderBgmVolume)
        sliderBgmVolume->onValueChanged.Add([this](float value) {
            SettingDataManager::Instance().SetBgmVolume(value);
            // The value also goes straight to the audio manager, so the volume follows the slider
            // without waiting for a save.
            AudioManager::Instance().SetMusicVolume(value);
            changed = true;
        });
    if (sliderSoundVolume)
        sliderSoundVolume->onValueChanged.Add([this](float value) {
            SettingDataManager::Instance().SetSoundVolume(value);
            AudioManager::Instance().SetSoundVolume(value);
            changed = true;
        });
    if (sliderUISoundVolume)
        sliderUISoundVolume->onValueChanged.Add([this](float value) {
            SettingDataManager::Instance().SetUISoundVolume(value);
            AudioManager::Instance().SetUISoundVolume(value);
            changed = true;
        });
}

void GameSetting::CheckSave() { Save().Forget(); }

engine::Task<void> GameSetting::Save() {
    // This is a plain function, not a coroutine, so no coroutine frame keeps the block's pointer.
    // The flag is read during the call, and the lambda without captures gives a task with nothing
    // to wait for.
    if (!changed) return []() -> engine::Task<void> { co_return; }();
    return SettingLogic::Instance().SaveBattleSetting();
}

}  // namespace game
