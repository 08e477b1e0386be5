#include "game/campaign/EnergyBar.h"

#include <string>

#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/core/StringUtils.h"

namespace game {

std::string EnergyBar::EnergyText() {
    const StageDataManager& data = StageDataManager::Instance();
    return StringUtils::GetShowedNumber(data.Energy()) + "/" + std::to_string(data.MaxEnergy());
}

void EnergyBar::Awake() {
    if (engine::Button* button = buttonAdd.Get()) button->onClick.Add([] { StageLogic::Instance().ShowAddEnergy(nullptr); });
}

void EnergyBar::Refresh() {
    if (engine::Label* label = textEnergy.Get()) label->SetText(EnergyText());
}

}  // namespace game
