/*
 * Turns a tap on a workshop icon into an opened enhancement window. The tap needs at least one
 * owned piece that is not material, then the icon's function string is mapped to a tab number. Tab
 * and piece are handed over in fields of EquipLogic, which must be set before the window opens.
 */
#include "game/hero/UITemple.h"

#include <optional>

#include "engine/scene/GameObject.h"
#include "game/config/ConstText.h"
#include "game/config/PropEquip.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {


std::optional<int32_t> TabOf(const std::string& func) {
    if (func == "Level") return 0;
    if (func == "Rank") return 1;
    if (func == "Break") return 2;
    if (func == "Identify") return 3;
    return std::nullopt;
}

}  // namespace

void TempleIcon::OnClick() {
    bool hasPiece = false;
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        const PropEquip* row = PropEquip::Get(piece->equipId);
        if (row && !row->material) {
            hasPiece = true;
            break;
        }
    }
    // This comes before the function is looked at, so without a piece the Gamble icon shows this
    // text too.
    if (!hasPiece) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NO_EQUIP);
    if (func == "Gamble") return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NO_FUNC_GAMBLE);
    const auto tab = TabOf(func);
    if (!tab) return;
    auto& logic = EquipLogic::Instance();
    logic.enhanceInitTab = *tab;
    // Zero clears a piece left from an earlier hand-over.
    logic.enhanceEquipUid = 0;
    UIManager::Instance().OpenUI("UIEquipEnhance");
}

void TempleIcon::Awake() {
    if (buttonTemple)
        buttonTemple->onClick.Add([ref = engine::Ref<TempleIcon>(this)] {
            if (ref) ref->OnClick();
        });
}

void UITempleCtrl::Bind(ViewBinder& b) { b(buttonBack, "buttonBack"); }

void UITemple::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([this] { OnCloseClick(); });
}

}  // namespace game
