#include "game/shop/ShopViews.h"

#include "engine/ui/RectTransform.h"
#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/player/RewardLogic.h"

namespace game {

namespace shopview {
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void Show(engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}
bool Shown(const engine::Component* component) { return component && component->GetGameObject().ActiveSelf(); }
void SetText(engine::Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}
void SetState(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}
void LoadInto(engine::Component* holder, std::string path) {
    if (!holder) return;
    if (auto* image = holder->GetGameObject().GetComponent<engine::Image>())
        ResourceUtils::LoadImage(std::move(path), std::vector<engine::Image*>{image}).Forget();
}
void FitChildrenInRows(engine::GameObject& object) {
    const auto children = object.Children();
    const float rows = static_cast<float>(children.size());
    float row = 0;
    for (engine::GameObject* child : children) {
        if (auto* rect = engine::RectOf(*child)) {
            rect->SetAnchors({0, 1 - (row + 1) / rows}, {1, 1 - row / rows});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
        ++row;
    }
}

std::string PriceText(int64_t need, int64_t held) {
    std::string text = StringUtils::GetShowedNumber(need) + "/" + StringUtils::GetShowedNumber(held);
    if (held < need) return "<color=\"red\">" + text + "</color>";
    return text;
}
}  // namespace shopview

void ShopRewardCell::UpdateContent(const RewardInfo& reward) {
    shown = reward;
    const auto& rewards = RewardLogic::Instance();
    shopview::LoadInto(imageIcon, rewards.GetRewardIcon(reward.rewardType, reward.rewardParam));
    shopview::SetText(textName, rewards.GetRewardName(reward.rewardType, reward.rewardParam));
    shopview::SetText(textNum, reward.rewardNum < 0 ? std::string("?") : StringUtils::GetShowedNumber(reward.rewardNum));
    shopview::SetState(qualityState, rewards.GetRewardQuality(reward.rewardType, reward.rewardParam) - 1);
}

void ShopRewardPreview::SetRewards(std::vector<RewardPreviewInfo> list) {
    const auto& rewards = RewardLogic::Instance();
    rewards.SortRewardPreviewList(list);
    std::string text;
    for (const auto& entry : list) {
        if (!text.empty()) text += "\n";
        text += rewards.GetRewardName(entry.rewardType, entry.rewardParam) + "×" + std::to_string(entry.rewardMinNum);
        if (entry.rewardMaxNum != entry.rewardMinNum) text += "~" + std::to_string(entry.rewardMaxNum);
    }
    shopview::SetText(textRewards, text);
    shown = std::move(list);
}

}  // namespace game
