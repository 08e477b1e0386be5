#pragma once
// The player's game settings, stored on the server: three battle toggles and three volumes.
// Loaded at the join (1300) and applied to the sound manager; changed at once by the settings
// block and sent to the server only at its save points (SettingLogic). Logout keeps them until
// the next join loads the server's copy. Main thread only.

#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/Singleton.h"

namespace game {

class SettingDataManager : public BaseDataManager<SettingDataManager> {
public:
    // 1300 without body: on result 0 the six values are copied and the volumes applied.
    engine::Task<bool> LoadData() override;
    void ClearData() override {}
    // Hands the three volumes to the sound manager.
    void OnDataLoaded();

    bool ShowHint() const { return showHint; }
    void SetShowHint(bool v) { showHint = v; }
    bool ShowValid() const { return showValid; }
    void SetShowValid(bool v) { showValid = v; }
    bool ConfirmSkill() const { return confirmSkill; }
    void SetConfirmSkill(bool v) { confirmSkill = v; }
    float BgmVolume() const { return bgmVolume; }
    void SetBgmVolume(float v) { bgmVolume = v; }
    float SoundVolume() const { return soundVolume; }
    void SetSoundVolume(float v) { soundVolume = v; }
    float UISoundVolume() const { return uiSoundVolume; }
    void SetUISoundVolume(float v) { uiSoundVolume = v; }

private:
    bool showHint = false;
    bool showValid = false;
    bool confirmSkill = false;
    float bgmVolume = 0;
    float soundVolume = 0;
    float uiSoundVolume = 0;
};

class SettingLogic : public BaseLogic<SettingLogic> {
public:
    // 1301 with the six current values; the reply changes nothing.
    engine::Task<void> SaveBattleSetting();
};

}  // namespace game
