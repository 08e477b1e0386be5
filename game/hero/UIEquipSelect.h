#pragma once
// The equipment picker of the enhancement window: one piece, or several pieces and counts of
// equipment material items, under the rules its opener passes in UIEquipSelectParam. The
// picks live in the parameter's list and map, which EquipLogic points at while it is open.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/hero/Equip.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipInfo.h"
#include "game/hero/EquipItemData.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UIEquipSelectParam : public UIOpenUIParamBase {
public:
    using Continue = std::function<void()>;

    bool mulSelect = false;
    std::shared_ptr<std::vector<std::shared_ptr<Equip>>> selectedEquips =
        std::make_shared<std::vector<std::shared_ptr<Equip>>>();
    std::shared_ptr<std::map<int32_t, int32_t>> equipMaterialSelCount = std::make_shared<std::map<int32_t, int32_t>>();
    std::function<bool(const Equip&)> filter;
    std::function<int(const EquipItemData&, const EquipItemData&)> sorter;
    // Asked before a pick; the pick happens only when it runs the continuation.
    std::function<void(std::shared_ptr<Equip>, Continue)> selectHandler;
    std::function<void(int32_t itemId, Continue)> addItemHandler;
    std::function<void()> selectUpdateHandler;
    std::function<void(const std::vector<std::shared_ptr<Equip>>&)> confirmHandler;
    // Told when the picker closes without a confirm (the opener drops what it previewed).
    std::function<void()> cancelHandler;
    bool materialItem = false;
    bool disableLocked = false;
};

class UIEquipSelectCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    EquipInfo* equipInfoSelected = nullptr;
    // 0 nothing shown, 1 a piece shown.
    CompositeStateHolder* equipedState = nullptr;
    EquipSelectGridView* equipList = nullptr;
    engine::Label* textWndTitle = nullptr;
    engine::Button* buttonSelect = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIEquipSelect : public UIBase<UIEquipSelectCtrl> {
public:
    explicit UIEquipSelect(std::shared_ptr<UIOpenUIParamBase> param);

    std::shared_ptr<UIEquipSelectParam> param;
    std::vector<std::shared_ptr<EquipItemData>> equips;
    int64_t lastSelectedUid = 0;

    void UpdateList();
    void UpdatePanel();
    void OnEquipCellClicked(int32_t index);
    void OnItemReduce(int32_t index);
    void OnConfirm();
    void OnCancel();

protected:
    void OnLoadSuccess() override;

private:
    void Changed();
};

}  // namespace game
