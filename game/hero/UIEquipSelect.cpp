/*
 * Lists owned equipment, and material items when allowed, in a grid and turns clicks into picks.
 * UpdateList builds `equips` under the opener's rules, and cell indexes point into that vector;
 * UpdatePanel draws the piece picked last. A pick is made at once or handed to the opener as a
 * continuation, and both ways end in Changed, which redraws and tells the opener. Picks go
 * straight into the parameter's shared list and map, so the opener can see them before any
 * confirm.
 */
#include "game/hero/UIEquipSelect.h"

#include <algorithm>

#include "game/config/ConstItem.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/player/ItemDataManager.h"

namespace game {

void UIEquipSelectCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(equipInfoSelected, "equipInfoSelected");
    b(equipedState, "equipedState");
    b(equipList, "equipList");
    b(textWndTitle, "textWndTitle");
    b(buttonSelect, "buttonSelect");
}

UIEquipSelect::UIEquipSelect(std::shared_ptr<UIOpenUIParamBase> openParam)
    : UIBase("UIEquipSelect", openParam), param(std::dynamic_pointer_cast<UIEquipSelectParam>(openParam)) {
    // Opened without rules: a single pick over every piece.
    if (!param) param = std::make_shared<UIEquipSelectParam>();
}

void UIEquipSelect::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates(ctrl->equipedState, 2);
    ctrl->buttonClose->onClick.Add([this] { OnCancel(); });
    ctrl->buttonBack->onClick.Add([this] { OnCancel(); });
    ctrl->buttonSelect->onClick.Add([this] { OnConfirm(); });
    ctrl->equipList->OnCellClicked([this](int32_t index) { OnEquipCellClicked(index); });
    ctrl->Subscribe(Events::OnEquipChanged, [this] {
        UpdateList();
        UpdatePanel();
    });
    auto& logic = EquipLogic::Instance();
    // Both pointers are shared, not copied, so later picks show through EquipLogic without another
    // assignment.
    logic.equipSelList = param->selectedEquips;
    logic.equipMaterialSelCount = param->equipMaterialSelCount;
    // The opener may pass picks already made; the last is the one drawn. Picks 7 and 9 start with
    // 9 shown, and 0 means no piece.
    lastSelectedUid = param->selectedEquips->empty() ? 0 : param->selectedEquips->back()->equipUid;
    UpdateList();
    UpdatePanel();
}

void UIEquipSelect::UpdateList() {
    equips.clear();
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        if (param->filter && !param->filter(*piece)) continue;
        auto entry = std::make_shared<EquipItemData>();
        entry->SetEquip(piece);
        // A locked piece keeps its row and is only marked, unlike one the filter rejects.
        entry->disabled = piece->locked && param->disableLocked;
        equips.push_back(std::move(entry));
    }
    if (param->materialItem) {
        if (const ItemMap* items = ItemDataManager::Instance().Items()) {
            for (const auto& [uid, item] : *items) {
                // Both ends of the id range count as materials.
                if (item->itemId < ConstItem::MIN_EQUIP_MATERIAL_ITEM_ID || item->itemId > ConstItem::MAX_EQUIP_MATERIAL_ITEM_ID)
                    continue;
                auto entry = std::make_shared<EquipItemData>();
                entry->item = true;
                entry->itemId = item->itemId;
                equips.push_back(std::move(entry));
            }
        }
    }
    // The sorter answers like a three-way compare: -1 puts a first, while 0 gives false both ways,
    // as std::sort requires, and leaves the order of equals open. Without a sorter, pieces come
    // before items.
    if (param->sorter)
        std::sort(equips.begin(), equips.end(), [this](const auto& a, const auto& b) { return param->sorter(*a, *b) < 0; });
    ctrl->equipList->UpdateContents(equips);
}

void UIEquipSelect::UpdatePanel() {
    auto shown = lastSelectedUid != 0 ? EquipDataManager::Instance().FindEquipShared(lastSelectedUid) : nullptr;
    if (shown) {
        ctrl->equipInfoSelected->UpdateContent(shown);
        ctrl->equipedState->SetCurrentState(1);
    } else {
        ctrl->equipedState->SetCurrentState(0);
    }
    // A multiple pick may be confirmed empty; a single pick needs its piece.
    ctrl->buttonSelect->SetInteractable(param->mulSelect || !param->selectedEquips->empty());
}

void UIEquipSelect::Changed() {
    // A confirmation may answer after the picker has closed.
    if (Closed() || !ctrl) return;
    ctrl->equipList->Refresh();
    UpdatePanel();
    if (param->selectUpdateHandler) param->selectUpdateHandler();
}

void UIEquipSelect::OnEquipCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= equips.size()) return;
    const auto entry = equips[static_cast<size_t>(index)];
    auto& picks = *param->selectedEquips;
    // The continuation may run long after this click, so it holds the window alive; Changed then
    // checks whether it has closed.
    auto self = std::static_pointer_cast<UIEquipSelect>(shared_from_this());
    if (entry->item) {
        if (!param->mulSelect) return;
        const int32_t itemId = entry->itemId;
        // The map creates a missing count as 0, so the first add makes it 1.
        auto add = [self, itemId] {
            (*self->param->equipMaterialSelCount)[itemId] += 1;
            self->Changed();
        };
        if (param->addItemHandler)
            param->addItemHandler(itemId, add);
        else
            add();
        return;
    }
    const auto piece = entry->equip;
    if (!piece) return;
    const auto picked = std::find(picks.begin(), picks.end(), piece);
    if (!param->mulSelect) {
        if (picked != picks.end()) return;
        auto pick = [self, piece] {
            // Replaces the contents, not the vector, because EquipLogic and the opener hold the
            // same one.
            self->param->selectedEquips->assign({piece});
            self->lastSelectedUid = piece->equipUid;
            self->Changed();
        };
        if (param->selectHandler)
            param->selectHandler(piece, pick);
        else
            pick();
        return;
    }
    if (picked != picks.end()) {
        // Taking a pick back is never asked.
        picks.erase(picked);
        // With picks 5, 8 and 9 and 9 shown, dropping 9 shows 8, while dropping 5 leaves 9 shown.
        if (lastSelectedUid == piece->equipUid) lastSelectedUid = picks.empty() ? 0 : picks.back()->equipUid;
        Changed();
        return;
    }
    auto append = [self, piece] {
        self->param->selectedEquips->push_back(piece);
        self->lastSelectedUid = piece->equipUid;
        self->Changed();
    };
    if (param->selectHandler)
        param->selectHandler(piece, append);
    else
        append();
}

void UIEquipSelect::OnItemReduce(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= equips.size()) return;
    const auto& entry = equips[static_cast<size_t>(index)];
    if (!entry->item) return;
    auto& counts = *param->equipMaterialSelCount;
    auto it = counts.find(entry->itemId);
    // A count going from 1 to 0 is erased, so reducing leaves no zero entries behind.
    if (it != counts.end() && --it->second < 1) counts.erase(it);
    ctrl->equipList->Refresh();
    if (param->selectUpdateHandler) param->selectUpdateHandler();
}

void UIEquipSelect::OnCancel() {
    Close();
    if (param->cancelHandler) param->cancelHandler();
}

void UIEquipSelect::OnConfirm() {
    // The opener gets the picks before the window closes; cancelHandler is not run on this path.
    if (param->confirmHandler) param->confirmHandler(*param->selectedEquips);
    Close();
}

}  // namespace game
