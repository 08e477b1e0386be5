#pragma once
// The energy widget: the current energy (shortened) over its cap, refreshed every frame, and
// an add button that offers the energy dialog.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace game {

class EnergyBar : public engine::Component {
public:
    EnergyBar() = default;
    EnergyBar(const EnergyBar& other)
        : engine::Component(other), textEnergy(other.textEnergy), buttonAdd(other.buttonAdd) {}

    engine::Ref<engine::Label> textEnergy;
    engine::Ref<engine::Button> buttonAdd;

    // "12/120": the shortened current energy, "/", the cap in decimal.
    static std::string EnergyText();

    void RemapReferences(const engine::CloneContext& context) override {
        textEnergy = context.Remap(textEnergy);
        buttonAdd = context.Remap(buttonAdd);
    }

protected:
    void Awake() override;
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace game
