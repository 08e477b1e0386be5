/*
 * Decides from the stage table and the player's record which stages are open, and turns the entry
 * popup's go into a battle start. The selection fields are shared state: dungeonStageId must be
 * set before EnterStage, which reads it for the equipment check. EnterStage also settles useItem
 * before the start, so that the battle flow finds the right payment. The unlock and text helpers
 * don't touch the selection.
 */
#include "game/explore/DungeonLogic.h"

#include "engine/text/Utf.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropDungeonStone.h"
#include "game/core/TimeUtils.h"
#include "game/config/ConfigCommon.h"
#include "game/config/ConstError.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstText.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/core/TextUtils.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIConfirm.h"

namespace game {

bool DungeonLogic::IsUnlock(int32_t stageId) const {
    auto& data = DungeonDataManager::Instance();
    // Comes first, so a record opens the stage even if it is not passed, the player's level is too
    // low or the table has no such row.
    if (data.GetStage(stageId)) return true;
    const PropDungeonStage* row = PropDungeonStage::Get(stageId);
    if (!row) return false;
    if (FunctionalityLogic::PlayerLevel() < row->needLevel) return false;
    // Stage ids of one ladder are consecutive: no row before it makes this the first.
    const PropDungeonStage* previous = PropDungeonStage::Get(stageId - 1);
    if (!previous) return true;
    const DungeonStage* previousRecord = data.GetStage(stageId - 1);
    // A record alone is not enough here: a previous stage that was entered in the record but not
    // passed keeps this one closed.
    return previousRecord && previousRecord->passed;
}

bool DungeonLogic::IsPassed(int32_t stageId) const {
    const DungeonStage* record = DungeonDataManager::Instance().GetStage(stageId);
    return record && record->passed;
}

int32_t DungeonLogic::GetConditionCount(int32_t stageId) const {
    const DungeonStage* record = DungeonDataManager::Instance().GetStage(stageId);
    return record ? record->StarCount() : 0;
}

namespace {

constexpr int32_t kEquipDungeon = 4;
// Energy an entry costs when no ticket pays.
constexpr int32_t kEntryEnergy = 20;

void PayEnergyAndStart() {
    // The battle start is handed over as a callback, so it happens only if and when EnergyDo runs
    // it, not as soon as this returns.
    ExploreCampaignPort::Get().EnergyDo(kEntryEnergy, [] { ExploreBattlePort::Get().StartDungeonStage(); });
}

}  // namespace

void DungeonLogic::EnterStage() {
    const PropDungeonStage* row = PropDungeonStage::Get(dungeonStageId);
    if (row && row->type == kEquipDungeon && ConfigCommon::IsEquipFull(ExploreHeroPort::Get().EquipCount())) {
        MessageUtils::ShowError(ConstError::ERROR_EQUIP_MAX);
        return;
    }
    // The player is asked only when both ways are open: a ticket with 20 energy opens the dialog,
    // a ticket with 19 is used without asking, and no ticket leads to the energy path whatever the
    // energy.
    const bool hasTicket = ItemDataManager::Instance().GetItemNum(ConstItem::ITEM_ID_STONE_TICKET) >= 1;
    if (hasTicket && ExploreCampaignPort::Get().CurrentEnergy() >= kEntryEnergy) {
        // Its cancel is the energy entry itself, so closing the dialog enters nothing.
        auto ask = std::make_shared<UIConfirmParam>(
            "", TextUtils::GetText(ConstText::TEXT_DUNGEON_USE_ITEM_CONFIRM),
            [this] {
                useItem = true;
                ExploreBattlePort::Get().StartDungeonStage();
            },
            [this] {
                // The selection outlives a battle, so a ticket choice from an earlier entry has to
                // be undone before energy pays.
                useItem = false;
                PayEnergyAndStart();
            });
        ask->closeCancels = false;
        // Each answer enters: the buttons name what it is paid with.
        ask->okCaption = TextUtils::GetText(ConstText::TEXT_DUNGEON_USE_ITEM);
        ask->cancelCaption = TextUtils::GetText(ConstText::TEXT_DUNGEON_USE_ENERGY);
        UIConfirm::Show(std::move(ask));
        return;
    }
    // Written in both cases, so a true left over from an earlier entry does not survive when there
    // is no ticket.
    useItem = hasTicket;
    if (hasTicket)
        ExploreBattlePort::Get().StartDungeonStage();
    else
        PayEnergyAndStart();
}

std::string DungeonLogic::StageNameText(const std::string& name) {
    // Counts code points, not bytes: a Chinese character usually takes three bytes in UTF-8, and
    // cutting the raw string could split one. "第十二关" becomes "第十二"; a name of three or fewer is
    // returned as it is.
    const std::u32string chars = engine::DecodeUtf8(name);
    return chars.size() > 3 ? engine::EncodeUtf8(std::u32string_view(chars).substr(0, 3)) : name;
}

std::string DungeonLogic::StoneTipText(const PropDungeonStone& stone) {
    // The empty first entry lets the weekday number serve as the index: a week of {1, 4} gives
    // "每周一、四开放".
    static constexpr const char* kDayNames[] = {"", "一", "二", "三", "四", "五", "六", "日"};
    std::string days;
    for (size_t i = 0; i < stone.week.size(); ++i) {
        if (i) days += "、";
        const int32_t day = stone.week[i];
        if (day >= 1 && day <= 7) days += kDayNames[day];  // any other entry names no day
    }
    return "每周" + days + "开放";
}

int32_t DungeonLogic::OpenStoneIndex(const std::vector<const PropDungeonStone*>& stones, int32_t weekday, int32_t previous) {
    // The first open stone wins. A null entry is skipped but still counts as a position, so for
    // closed, null, open, open the result is 2.
    for (size_t i = 0; i < stones.size(); ++i)
        if (stones[i] && stones[i]->IsOpenOn(weekday)) return static_cast<int32_t>(i);
    return previous;
}

int32_t DungeonLogic::TodayWeekday() {
    const int32_t day = TimeUtils::ToDateTime(TimeUtils::GetTimeStamp()).DayOfWeek();  // 0 Sunday
    // Moves Sunday from 0 to 7, the numbering that the day names in StoneTipText and the weekday
    // of OpenStoneIndex use.
    return day == 0 ? 7 : day;
}

void DungeonLogic::SelectDungeon(int32_t type) {
    dungeonType = type;
    // Only the stone is reset; dungeonStageId and useItem keep their values from the previous
    // kind.
    dungeonSubType = 0;
}

}  // namespace game
