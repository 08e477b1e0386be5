#pragma once
// The settings block as the windows that embed it see it: the battle settings window of the
// battle flow holds the block of the social subsystem, which lies above it.

namespace game {

class ISettingPanel {
public:
    virtual ~ISettingPanel() = default;
    // Shows the current values, then listens to the controls.
    virtual void InitSetting() = 0;
    // Sends the settings once any has changed.
    virtual void CheckSave() = 0;
};

}  // namespace game
