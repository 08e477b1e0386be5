/*
 * Shows one item or currency, picked by the info fields of ItemLogic, with the owned amount, the
 * ways to acquire it and, where allowed, the controls to use it. UpdateItem runs on load and at
 * each item change; it rewrites the texts and the acquire rows and sets `usable`, which OnUseClick
 * then relies on. UseLimit bounds the count input, both when it is set up and for the max button.
 */
#include "game/hero/UIItemInfo.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/config/ConfigCommon.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstReward.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropItem.h"
#include "game/config/PropItemAcquire.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/ItemLogic.h"
#include "game/hero/UIUseItemSelect.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr int32_t TEXT_OWNED = 601;
constexpr int32_t ERROR_EQUIP_FULL = 606;

}  // namespace

void UIItemInfoCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonCancel, "buttonCancel");
    b(buttonUse, "buttonUse");
    b(buttonCancel2, "buttonCancel2");
    b(useState, "useState");
    b(textName, "textName");
    b(textNum, "textNum");
    b(textDesc, "textDesc");
    b(icon, "icon");
    b(qualityState, "qualityState");
    b(acquireTemplate, "acquireTemplate");
    b(acquireRoot, "acquireRoot");
    b(inputCount, "inputCount");
    b(buttonMax, "buttonMax");
}

void UIItemInfo::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The use states are 0 for no use, 1 for using a single one and 2 for choosing a count.
    heroview::EnsureStates(ctrl->useState, 3);
    heroview::EnsureStates(ctrl->qualityState, 5);
    for (auto* button : {ctrl->buttonClose, ctrl->buttonCancel, ctrl->buttonCancel2})
        button->onClick.Add([this] { Close(); });
    ctrl->buttonUse->onClick.Add([this] { OnUseClick(); });
    ctrl->buttonMax->onClick.Add([this] { OnMaxClick(); });
    // The template serves only as the source for AcquireRow's copies; UpdateItem switches on each
    // copy it fills.
    ctrl->acquireTemplate->SetActive(false);
    ctrl->Subscribe(Events::OnItemChanged, [this] { UpdateItem(); });
    UpdateItem();
}

// Only REWARD_ITEM is looked up as an item, by infoItemId; every other type is taken as a
// currency, by infoParam. An unknown id gives an empty name and description and no acquire rows.
void UIItemInfo::UpdateItem() {
    const auto& logic = ItemLogic::Instance();
    const std::vector<int32_t>* ways = nullptr;
    if (logic.infoType == ConstReward::REWARD_ITEM) {
        const PropItem* row = PropItem::Get(logic.infoItemId);
        ctrl->textName->SetText(row ? row->name : std::string());
        ctrl->textNum->SetText(
            TextUtils::GetText(TEXT_OWNED, std::to_string(ItemDataManager::Instance().GetItemNum(logic.infoItemId))));
        ctrl->textDesc->SetText(row ? row->desc : std::string());
        if (row) {
            // Quality counts from 1 and states from 0, so quality 1 shows state 0 and quality 5
            // shows state 4.
            ctrl->qualityState->SetCurrentState(row->quality - 1);
            heroview::LoadImage(std::string(Paths::ITEM_ICON_ROOT) + row->image, ctrl->icon);
            ways = &row->acquireWays;
        }
    } else {
        const PropCurrency* row = PropCurrency::Get(logic.infoParam);
        ctrl->textName->SetText(row ? row->name : std::string());
        ctrl->textNum->SetText(
            TextUtils::GetText(TEXT_OWNED, std::to_string(CurrencyDataManager::Instance().GetCurrency(logic.infoParam))));
        ctrl->textDesc->SetText(row ? row->desc : std::string());
        heroview::LoadImage(RewardLogic::Instance().GetRewardIcon(logic.infoType, logic.infoParam), ctrl->icon);
        if (row) ways = &row->acquireWays;
    }
    // Rows from the last update are kept but hidden first, so a shorter list leaves none of the
    // old ones on screen.
    acquires.clear();
    for (auto& row : acquireRows)
        if (row) row->GetGameObject().SetActive(false);
    // The number of ways collected so far is also the next row's index, so an id without a table
    // row leaves no gap: of three ids with the second unknown, the first and third fill rows 0 and
    // 1.
    if (ways)
        for (int32_t id : *ways)
            if (const PropItemAcquire* way = PropItemAcquire::Get(id)) {
                if (ItemAcquire* row = AcquireRow(acquires.size())) {
                    row->GetGameObject().SetActive(true);
                    row->UpdateAcquire(*way);
                }
                acquires.push_back(way);
            }

    const PropItem* item = logic.infoType == ConstReward::REWARD_ITEM ? PropItem::Get(logic.infoItemId) : nullptr;
    // Needs at least one owned, so when the last one is used up, the next item change takes the
    // use controls away.
    usable = logic.fromBag && item && item->itemType == ConstItem::ITEM_TYPE_CONSUMABLE &&
             ItemDataManager::Instance().GetItemNum(logic.infoItemId) >= 1;
    if (!usable) {
        ctrl->useState->SetCurrentState(0);
    } else if (!item->useMulti) {
        ctrl->useState->SetCurrentState(1);
    } else {
        ctrl->useState->SetCurrentState(2);
        // The limit is set before the number. As this runs at every item change, a count the
        // player has entered goes back to 1.
        ctrl->inputCount->InitNumberInput(true, UseLimit());
        ctrl->inputCount->SetNumber(1);
    }
}

// Items that yield equipment are limited by the pieces already held as well as by the number
// owned; for other items the number owned is the limit.
int32_t UIItemInfo::UseLimit() const {
    const auto& logic = ItemLogic::Instance();
    const int32_t owned = ItemDataManager::Instance().GetItemNum(logic.infoItemId);
    const PropItem* item = PropItem::Get(logic.infoItemId);
    if (!item || item->useType != ConstItem::ITEM_USE_TYPE_EQUIP) return owned;
    const auto held = static_cast<int32_t>(EquipDataManager::Instance().Equips().size());
    return ConfigCommon::EquipItemUseLimit(owned, held);
}

void UIItemInfo::OnMaxClick() { ctrl->inputCount->SetNumber(UseLimit()); }

void UIItemInfo::OnUseClick() {
    if (!usable) return;
    auto& logic = ItemLogic::Instance();
    const PropItem* item = PropItem::Get(logic.infoItemId);
    if (!item) return;
    if (item->useType == ConstItem::ITEM_USE_TYPE_SELECT) {
        // The id is copied out and handed over as a parameter, so the selection window doesn't
        // depend on what ItemLogic's info fields hold later.
        const int32_t itemId = logic.infoItemId;
        Close();
        auto param = std::make_shared<UIUseItemSelectParam>();
        param->itemId = itemId;
        UIManager::Instance().OpenUI("UIUseItemSelect", param);
        return;
    }
    // Refuses here, before any request, once the held equipment has reached MAX_EQUIP_COUNT; the
    // window stays open.
    if (item->useType == ConstItem::ITEM_USE_TYPE_EQUIP &&
        static_cast<int32_t>(EquipDataManager::Instance().Equips().size()) >= ConfigCommon::MAX_EQUIP_COUNT) {
        MessageUtils::ShowError(ERROR_EQUIP_FULL);
        return;
    }
    // The input counts only for items that allow several at once; otherwise exactly one is used.
    // The call isn't awaited, and the amounts shown change when OnItemChanged next runs
    // UpdateItem.
    const int32_t count = item->useMulti ? ctrl->inputCount->Number() : 1;
    logic.UseItem(logic.infoItemId, count).Forget();
}

// Rows are made on demand and reused: with two present, asking for index 2 makes a third, and
// asking for index 0 makes nothing. If the template lacks the component, the copy is destroyed,
// the list of rows stays as it was and the caller gets null.
ItemAcquire* UIItemInfo::AcquireRow(size_t index) {
    while (acquireRows.size() <= index) {
        engine::GameObject& made = engine::Scene::Current().Instantiate(*ctrl->acquireTemplate, ctrl->acquireRoot);
        auto* row = made.GetComponent<ItemAcquire>();
        if (!row) {
            engine::LogError("item info: the acquire row template has no ItemAcquire");
            engine::Destroy(&made);
            return nullptr;
        }
        acquireRows.emplace_back(row);
    }
    return acquireRows[index].Get();
}

}  // namespace game
