#pragma once
// The energy widget of a window's top bar: the current energy (shortened) over its cap and an
// add button that offers the energy dialog. The number follows the recovery rule: it is
// redrawn once a second of unscaled time and whenever the server's energy changes.

#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/UIFEventAutoRelease.h"
#include "game/ui/ViewBinder.h"

namespace game {

class EnergyBar : public UIFEventAutoRelease {
public:
    static constexpr int64_t REFRESH_US = 1000 * 1000;

    EnergyBar() = default;
    EnergyBar(const EnergyBar& other)
        : UIFEventAutoRelease(other), textEnergy(other.textEnergy), buttonAdd(other.buttonAdd) {}

    engine::Ref<engine::Label> textEnergy;
    engine::Ref<engine::Button> buttonAdd;

    // "12/120": the shortened current energy, "/", the cap in decimal.
    static std::string EnergyText();

    void Bind(ViewBinder& b);
    void RemapReferences(const engine::CloneContext& context) override {
        textEnergy = context.Remap(textEnergy);
        buttonAdd = context.Remap(buttonAdd);
    }

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override;

private:
    void Refresh();
    // Unscaled engine time of the last redraw, microseconds.
    int64_t refreshedAtUs = 0;
};

}  // namespace game
