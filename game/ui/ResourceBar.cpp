/*
 * Shows how much of one reward is owned and leads a click on the plus button to a matching store
 * row. Awake connects the events and Start fills the label for the first time.
 */
#include "game/ui/ResourceBar.h"

#include "game/config/ConstReward.h"
#include "game/config/PropStoreItem.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"
#include "game/player/RewardLogic.h"
#include "game/ui/ShopPort.h"

namespace game {

namespace {
// The store whose rows the plus button prefers.
constexpr int32_t kPreferredStore = 3;
}  // namespace

void ResourceBar::Awake() {
    if (buttonAdd) buttonAdd->onClick.Add([this] { OnAddClick(); });
    // The type is read once, here, so it must be set before Awake.
    if (rewardType == ConstReward::REWARD_ITEM) Subscribe(Events::OnItemChanged, [this] { Refresh(); });
    if (rewardType == ConstReward::REWARD_CURRENCY) Subscribe(Events::OnCurrencyChanged, [this] { Refresh(); });
}

void ResourceBar::Refresh() {
    const int32_t owned = RewardLogic::Instance().GetRewardHasNum(rewardType, rewardParam);
    if (textNum) textNum->SetText(StringUtils::GetShowedNumber(owned));
}

const PropStoreItem* ResourceBar::FindStoreItem() const {
    const PropStoreItem* anyStore = nullptr;
    for (const auto& [id, row] : PropStoreItem::GetData()) {
        if (row->rewardType != rewardType || row->rewardParam != rewardParam) continue;
        if (row->store == kPreferredStore) return row;
        // The search goes on after this fallback, since a row of the preferred store may still
        // follow.
        if (!anyStore) anyStore = row;
    }
    return anyStore;
}

void ResourceBar::OnAddClick() {
    // Without a matching row the click does nothing.
    if (const PropStoreItem* item = FindStoreItem())
        ShopPort::Get().ShowBuyItem(item->id);
}

}  // namespace game
