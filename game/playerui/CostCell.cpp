#include "game/playerui/CostCell.h"

#include <string>
#include <vector>

#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/player/CostLogic.h"
#include "game/ui/UIFeatureHooks.h"

namespace game {

void CostCell::Initialize() { AddOwnClick(*this, button.Get()); }

void CostCell::UpdateContent(const CostInfo& cost) {
    data = cost;
    const CostLogic& logic = CostLogic::Instance();
    const int32_t owned = logic.GetCostNum(cost.costType, cost.costParam);
    if (auto* state = costState.Get()) state->SetCurrentState(owned < cost.costNum ? STATE_SHORT : STATE_ENOUGH);
    if (auto* label = textNum.Get())
        label->SetText(StringUtils::GetShowedNumber(owned) + "/" + StringUtils::GetShowedNumber(cost.costNum));
    std::string address = logic.GetCostIcon(cost.costType, cost.costParam);
    if (auto* image = icon.Get(); image && !address.empty())
        ResourceUtils::LoadImage(std::move(address), std::vector<engine::Image*>{image}).Forget();
}

void CostCell::OnClick() {
    UIFeatureHooks::Run(UIFeatureHooks::Instance().hero.showInfoCost, data.costType, data.costParam);
}

}  // namespace game
