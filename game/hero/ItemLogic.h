#pragma once
// The item logic: the two item requests (use, use a choice item) and the routing of reward,
// cost and bag cells to the right info window. Both replies are empty: what a use grants
// arrives by the server's pushes and reward popups; on success the window that asked closes.

#include <cstdint>
#include <functional>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class CostInfo;

class ItemLogic : public BaseLogic<ItemLogic> {
public:
    // The info window was opened from the bag (only then may it offer its use button).
    bool fromBag = false;
    int32_t infoItemId = 0;
    // Reward type 4 (an item) or 3 (a currency), with the item id or currency type.
    int32_t infoType = 0;
    int32_t infoParam = 0;
    int32_t prevUseItem = 0;

    void ShowItemInfo(int32_t type, int32_t param);
    // Reward types 3 and 4 to the item info, 6 to the equipment preview; others nothing.
    void ShowInfoRewardPreview(int32_t rewardType, int32_t rewardParam);
    void ShowInfoCost(const CostInfo& cost);
    void ShowEquipInfoPreview(int32_t equipId);

    // Command 602; on success an energy item shows text 1101 and the info window closes.
    engine::Task<void> UseItem(int32_t itemId, int32_t itemNum);
    // Command 603; on success the choice window closes.
    engine::Task<void> UseItemChoose(int32_t itemId, int32_t itemNum, int32_t rewardType, int32_t rewardParam);

private:
    bool useInFlight = false;
};

}  // namespace game
