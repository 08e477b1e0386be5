/*
 * Routes items, currencies and equipment to their info windows and sends the two use requests.
 * OpenUI is given only a window name, so what to show is written into the fields of this
 * singleton, or of EquipLogic, before the call. Both requests share one in-flight flag: while
 * either waits for its reply, a further use of either kind is dropped without a message.
 */
#include "game/hero/ItemLogic.h"

#include <string>

#include "CmdItem.pb.h"
#include "engine/core/ScopeExit.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropItem.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/UIItemInfo.h"
#include "game/net/NetManager.h"
#include "game/player/CostLogic.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

void ItemLogic::ShowItemInfo(int32_t type, int32_t param) {
    // The bag sets this flag itself before opening the window, so this route has to clear what an
    // earlier bag click left behind.
    fromBag = false;
    infoType = type;
    infoParam = param;
    // A currency leaves the previous item id in place, so infoItemId describes the shown entry
    // only when the type is an item.
    if (type == ConstReward::REWARD_ITEM) infoItemId = param;
    auto& manager = UIManager::Instance();
    // An open info window shows the new item at once.
    if (auto* open = manager.GetUI<UIItemInfo>(); open && manager.IsLoaded<UIItemInfo>()) open->UpdateItem();
    manager.OpenUI("UIItemInfo");
}

void ItemLogic::ShowInfoRewardPreview(int32_t rewardType, int32_t rewardParam) {
    if (rewardType == ConstReward::REWARD_CURRENCY || rewardType == ConstReward::REWARD_ITEM)
        ShowItemInfo(rewardType, rewardParam);
    else if (rewardType == ConstReward::REWARD_EQUIP_ID)
        ShowEquipInfoPreview(rewardParam);
}

void ItemLogic::ShowInfoCost(const CostInfo& cost) {
    if (cost.costType == ConstCost::COST_ITEM)
        ShowItemInfo(ConstReward::REWARD_ITEM, cost.costParam);
    else if (cost.costType == ConstCost::COST_CURRENCY)
        ShowItemInfo(ConstReward::REWARD_CURRENCY, cost.costParam);
}

void ItemLogic::ShowEquipInfoPreview(int32_t equipId) {
    auto& equip = EquipLogic::Instance();
    equip.equipingHero = 0;
    equip.equipingSlot = 0;
    // The preview is identified by its table id alone. Uid, hero and slot are zeroed so that
    // nothing from an earlier opening of the equipment window remains.
    equip.equipUid = 0;
    equip.equipId = equipId;
    UIManager::Instance().OpenUI("UIEquipInfo");
}

engine::Task<void> ItemLogic::UseItem(int32_t itemId, int32_t itemNum) {
    if (useInFlight) co_return;
    useInFlight = true;
    // Frees the flag on every way out from here on. A failed reply therefore leaves the window
    // open and lets the player try again.
    engine::ScopeExit done{[this] { useInFlight = false; }};
    prevUseItem = itemId;
    Proto::CmdUseItemReqMsg req;
    req.set_itemid(itemId);
    req.set_itemnum(itemNum);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdUseItemRspMsg>(CmdCode::UseItem, req);
    if (result.resultCode != RESULT_OK) co_return;
    const PropItem* row = PropItem::Get(itemId);
    if (row && row->useType == ConstItem::ITEM_USE_TYPE_ADD_ENERGY)
        MessageUtils::ShowText(ConstText::TEXT_REWARD_GET, {"体力", std::to_string(row->useParam1)});
    UIManager::Instance().CloseUI("UIItemInfo");
}

engine::Task<void> ItemLogic::UseItemChoose(int32_t itemId, int32_t itemNum, int32_t rewardType, int32_t rewardParam) {
    if (useInFlight) co_return;
    useInFlight = true;
    engine::ScopeExit done{[this] { useInFlight = false; }};
    prevUseItem = itemId;
    Proto::CmdUseItemChooseReqMsg req;
    req.set_itemid(itemId);
    req.set_itemnum(itemNum);
    // The chosen reward is named by its type and parameter, not by its position in the list of
    // choices.
    req.set_rewardtype(rewardType);
    req.set_rewardparam(rewardParam);
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdUseItemChooseRspMsg>(CmdCode::UseItemChoose, req);
    if (result.resultCode != RESULT_OK) co_return;
    UIManager::Instance().CloseUI("UIUseItemSelect");
}

}  // namespace game
