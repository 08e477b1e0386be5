/*
 * Shows one cost as owned over needed and opens its information on a click. UpdateContent keeps
 * the cost it is given, because OnClick reads the type and parameter from there. The count text is
 * set first and then shrunk to its label's width.
 */
#include "game/playerui/CostCell.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/player/CostLogic.h"
#include "game/ui/HeroWindowsPort.h"

namespace game {

namespace {

// A long count ("2.24万/6000") is set smaller to stay inside its cell, never below 60 % of the
// cell's own size; `base` keeps that size across the cell's reuses.
void FitToWidth(engine::Label& label, float& base) {
    if (base <= 0) base = label.fontSize;
    // Goes back to the full size before measuring; otherwise a reused cell would measure its
    // shrunken text and keep shrinking.
    label.fontSize = base;
    const engine::RectTransform* rect = engine::RectOf(label.GetGameObject());
    const float width = label.PreferredWidth();
    if (!rect || width <= 0 || width <= rect->Size().x) return;
    // With base 28, a label 200 wide and text 250 wide, 28 * 200 / 250 = 22.4 gives 22; the lower
    // limit is 16, from 16.8.
    label.fontSize = std::max(std::floor(base * 0.6f), std::floor(base * rect->Size().x / width));
}

}  // namespace

void CostCell::Initialize() { AddOwnClick(*this, button.Get()); }

void CostCell::UpdateContent(const CostInfo& cost) {
    data = cost;
    const CostLogic& logic = CostLogic::Instance();
    const int32_t owned = logic.GetCostNum(cost.costType, cost.costParam);
    // Owning exactly the needed amount counts as enough.
    if (auto* state = costState.Get()) state->SetCurrentState(owned < cost.costNum ? STATE_SHORT : STATE_ENOUGH);
    if (auto* label = textNum.Get()) {
        label->SetText(StringUtils::GetShowedNumber(owned) + "/" + StringUtils::GetShowedNumber(cost.costNum));
        FitToWidth(*label, numberSize);
    }
    std::string address = logic.GetCostIcon(cost.costType, cost.costParam);
    if (auto* image = icon.Get(); image && !address.empty())
        ResourceUtils::LoadImage(std::move(address), std::vector<engine::Image*>{image}).Forget();
}

void CostCell::OnClick() {
    HeroWindowsPort::Get().ShowInfoCost(data.costType, data.costParam);
}

}  // namespace game
