#pragma once
// The equipment information window: one owned piece (EquipLogic::equipUid) or, for 0, a
// preview of the table equipment EquipLogic::equipId, with take-off, replace and enhance.

#include <memory>

#include "engine/ui/Button.h"
#include "game/hero/Equip.h"
#include "game/hero/EquipInfo.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UIEquipInfoCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    EquipInfo* equipInfo = nullptr;
    CompositeStateHolder* attrState = nullptr;
    engine::Button* buttonIdentify = nullptr;
    engine::Button* buttonRefine = nullptr;
    // 0 an unworn piece, 1 a worn piece from a list, 2 from a hero's slot, 3 a preview.
    CompositeStateHolder* equipState = nullptr;
    engine::Button* buttonUnequip = nullptr;
    engine::Button* buttonUnequip2 = nullptr;
    engine::Button* buttonReplace = nullptr;
    engine::Button* buttonEnhance = nullptr;
    engine::Button* buttonEnhance2 = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIEquipInfo : public UIBase<UIEquipInfoCtrl> {
public:
    explicit UIEquipInfo(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIEquipInfo", std::move(param)) {}

    // The piece drawn last (the stored piece, or the preview built for it).
    std::shared_ptr<Equip> shown;

    void Draw();
    void OnUnequipClick();
    void OnUnequipFromSlotClick();
    void OnReplaceClick();
    void OpenEnhance(int32_t tab);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
