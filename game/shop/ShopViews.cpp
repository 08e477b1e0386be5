/*
 * Small helpers for the shop's windows, plus the filling of a single reward cell. Most helpers
 * accept a null element and then do nothing, so a window can call them for elements its template
 * lacks. FitChildrenInRows lays out sub-views built from their declaration.
 */
#include "game/shop/ShopViews.h"

#include "engine/ui/RectTransform.h"
#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/playerui/RewardCell.h"
#include "game/player/RewardLogic.h"

namespace game {

namespace shopview {
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void Show(engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}
// Reads the object's own active flag, so an element under a hidden parent can still count as
// shown.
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
    // With no children this is 0, but the loop that divides by it does not run.
    const float rows = static_cast<float>(children.size());
    float row = 0;
    for (engine::GameObject* child : children) {
        if (auto* rect = engine::RectOf(*child)) {
            // Rows fill from the top, where y is 1: with four children the first spans 0.75 to 1
            // and the second 0.5 to 0.75.
            rect->SetAnchors({0, 1 - (row + 1) / rows}, {1, 1 - row / rows});
            rect->SetPivot({0.5f, 0.5f});
            // With stretched anchors the size is relative to them, so zero makes the child fill
            // its row exactly.
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
        ++row;
    }
}

void ShowPreview(RewardPreview* preview, std::vector<RewardPreviewInfo> list) {
    if (preview) preview->SetRewards(list);
}

}  // namespace shopview

void ShopRewardCell::UpdateContent(const RewardInfo& reward) {
    shown = reward;
    // A negative count stands for an unknown amount and is shown as "?".
    ShowRewardLook(textName, textNum, imageIcon, qualityState, reward.rewardType, reward.rewardParam,
                   reward.rewardNum < 0 ? std::string("?") : StringUtils::GetShowedNumber(reward.rewardNum));
}

}  // namespace game
