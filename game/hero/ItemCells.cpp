/*
 * Turns item stacks, choice rewards and ways of getting an item into cell visuals by looking up
 * their config rows. The two grid cells take their data through UpdateContent and the current
 * selection from their shared Context, while an acquire row is filled by UpdateAcquire, which
 * stores the way that the click handler installed in Awake later jumps to. Whether a store way is
 * enabled depends on the item id held in ItemLogic, so that id must be set before the rows are
 * filled.
 */
#include "game/hero/ItemCells.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/config/PropDungeonStone.h"
#include "game/config/PropItem.h"
#include "game/config/PropItemAcquire.h"
#include "game/config/PropItemChoose.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TimeUtils.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/ItemLogic.h"
#include "game/hero/ItemStorePort.h"
#include "game/player/RewardPreviewInfo.h"
#include "game/ui/ButtonEnhance.h"
#include "game/ui/JumpUILogic.h"

namespace game {

namespace {

constexpr int32_t JUMP_STORE = 3;
constexpr int32_t JUMP_DUNGEON = 2;
constexpr int32_t DUNGEON_STONE = 3;

void SetState(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}

// Today's weekday on the device's local calendar, Monday 1 to Sunday 7.
int32_t TodayWeekday() {
    // Sunday arrives here as 0 and is the one day that needs moving, to 7.
    const int32_t day = TimeUtils::ToDateTime(TimeUtils::GetTimeStamp()).DayOfWeek();
    return day == 0 ? 7 : day;
}

}  // namespace

void ItemCell::Bind(ViewBinder& b) {
    b(beamState, "beamState");
    b(qualityState, "qualityState");
    b(textName, "textName");
    b(textNum, "textNum");
    b(imageIcon, "imageIcon");
    b(selectState, "selectState");
}

void ItemCell::UpdateContent(const Item& item) {
    if (Context) SetState(selectState, Context->SelectedIndex == Index ? 1 : 0);
    // Indexes 0, 4, 8 and so on get the beam, one cell in four. The sign test matters because a
    // negative index such as -4 also leaves remainder 0.
    SetState(beamState, Index >= 0 && Index % 4 == 0 ? 1 : 0);
    if (textNum) textNum->SetText(StringUtils::GetShowedNumber(item.itemNum));
    const PropItem* row = PropItem::Get(item.itemId);
    if (!row) {
        // A stack of an item the table lacks still shows its count, with its id for a name.
        if (textName) textName->SetText(std::to_string(item.itemId));
        return;
    }
    // Quality counts from 1 and states from 0, so quality 3 selects state 2.
    SetState(qualityState, row->quality - 1);
    if (textName) textName->SetText(row->name);
    heroview::LoadImage(std::string(Paths::ITEM_ICON_ROOT) + row->image, imageIcon);
}

void ItemChooseCell::Bind(ViewBinder& b) {
    b(numObject, "numObject");
    b(maskObject, "maskObject");
    b(cell, "cell");
}

void ItemChooseCell::UpdateContent(const PropItemChoose* const& choice) {
    if (!choice) return;
    const int32_t selected = Context ? Context->SelectedIndex : -1;
    // With nothing chosen the selection is -1 and no cell is dimmed; with index 2 chosen, cell 2
    // stays clear and the others are masked.
    if (maskObject) maskObject->SetActive(selected >= 0 && selected != Index);
    if (cell) cell->UpdateContent(RewardPreviewInfo::ValueOf(choice->rewardType, choice->rewardParam, choice->rewardNum, choice->rewardNum));
    if (numObject) numObject->SetActive(choice->rewardNum > 1);
}

void ItemAcquire::Bind(ViewBinder& b) {
    b(textName, "textName");
    b(buttonGoto, "buttonGoto");
}

void ItemAcquire::Awake() {
    if (!buttonGoto) return;
    // Captures a Ref, not a raw pointer, and tests it on each click together with acquireProp,
    // which is null until UpdateAcquire has run.
    buttonGoto->onClick.Add([ref = engine::Ref<ItemAcquire>(this)] {
        const ItemAcquire* row = ref.Get();
        if (!row || !row->acquireProp) return;
        const PropItemAcquire& way = *row->acquireProp;
        JumpUILogic::Instance().JumpUI(way.jumpUI, way.param1, way.param2, 0);
    });
}

void ItemAcquire::UpdateAcquire(const PropItemAcquire& way) {
    // Only the address is kept, so the row must outlive this widget's use of it.
    acquireProp = &way;
    if (textName) textName->SetText(way.name);
    gotoEnabled = true;
    if (way.jumpUI == JUMP_STORE) {
        gotoEnabled = ItemStorePort::Get().StoreOffers(way.param1, ItemLogic::Instance().infoItemId);
    } else if (way.jumpUI == JUMP_DUNGEON && way.param1 == DUNGEON_STONE) {
        // A stone dungeon without a table row counts as closed.
        const PropDungeonStone* stone = PropDungeonStone::Get(way.param2);
        gotoEnabled = stone && stone->IsOpenOn(TodayWeekday());
    }
    if (!buttonGoto) return;
    if (auto* look = buttonGoto->GetGameObject().GetComponent<ButtonEnhance>())
        look->SetEnabled(gotoEnabled);
    else
        buttonGoto->SetInteractable(gotoEnabled);
}

}  // namespace game
