// The enhancement window's success displays after a star-up, a level-up or a limit break.

#include "game/hero/UIEquipEnhance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/Tweens.h"
#include "engine/core/Scheduler.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstText.h"
#include "game/config/PropAttr.h"
#include "game/config/PropElement.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevel.h"
#include "game/config/PropEquipLevelUp.h"
#include "game/config/PropEquipStar.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipInfo.h"
#include "game/hero/EquipSorter.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/UIEquipSelect.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

// Plays the same one-shot animation on track 0 of three effects. An effect that is unset or has no
// animation state is skipped, so a layout with fewer effects still works.
void UIEquipEnhance::LevelUpEffect() {
    for (auto* effect : {ctrl->levelUpEffect, ctrl->levelUpEffect2, ctrl->levelUpEffect3})
        if (effect && effect->State()) effect->State()->SetAnimation(0, "animation", false);
}

// The shared ending of the three success displays. They call it last, after their own redraw, and
// it plays the stat lines and refreshes the main stat halfway through.
engine::Task<void> UIEquipEnhance::CommonSuccessDisplay() {
    // This strong reference lives in the coroutine frame and keeps the window object alive across
    // both delays. Without it the call after the first delay could reach a destroyed object.
    auto self = std::static_pointer_cast<UIEquipEnhance>(shared_from_this());
    // Held as a local until the coroutine ends, so input stays blocked for both halves of the
    // display.
    InputBlock block = UIManager::Instance().BlockInteraction();
    engine::CancelToken token = ctrl->GetGameObject().LifetimeToken();
    auto piece = Current();
    // Started without waiting, so all the lines play at once and alongside the delays below.
    for (size_t i = 0; i < statLines.size(); ++i) statLines[i]->PlayUpEffect(piece, static_cast<int32_t>(i)).Forget();
    try {
        co_await engine::Delay(EFFECT_MS / 2, token);
        // The green increase of the preview stays until now.
        self->UpdateSideMainStat();
        co_await engine::Delay(EFFECT_MS / 2, token);
    } catch (const engine::OperationCanceled&) {
        // The window closed during the display: input is given back all the same.
    }
}

// The piece must still be the one being enhanced and tab 1 must still be open; otherwise nothing
// is drawn.
engine::Task<void> UIEquipEnhance::PlayUpStarEffect(std::shared_ptr<Equip> equip) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 1) co_return;
    LevelUpEffect();
    UpdateEquipStar();
    co_await CommonSuccessDisplay();
}

engine::Task<void> UIEquipEnhance::PlayUpLevelEffect(std::shared_ptr<Equip> equip, int32_t oldLevel, int32_t oldExp,
                                                     int32_t success, int32_t addLevel, int32_t addExp, int32_t addExpTotal) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 0) co_return;
    // The choice is emptied before UpdateEquipLevel runs below, which then draws empty places and
    // a cost for no food.
    upLevelMaterials.clear();
    upLevelMaterialItems.clear();
    ctrl->textAddLevel_level->GetGameObject().SetActive(addLevel >= 1);
    if (addLevel >= 1) ctrl->textAddLevel_level->SetText(heroview::FlatAddition(addLevel));
    // Here success is a row key, not a yes or no. Without a row the rate counts as 0 and the name
    // is empty.
    const PropEquipLevelUp* grade = PropEquipLevelUp::Get(success);
    const int32_t rate = grade ? grade->rate : 0;
    ctrl->textAddExp_level->GetGameObject().SetActive(true);
    // The base experience is worked back from the total: a total of 300 at rate 2 is shown as 150,
    // 2 and 300. A rate of 0 gives a base of 0 instead of dividing by it.
    ctrl->textAddExp_level->SetText(TextUtils::GetText(
        ConstText::TEXT_EQUIP_ADD_EXP_SUCCESS, {std::to_string(rate != 0 ? addExpTotal / rate : 0), std::to_string(rate),
                                                std::to_string(addExpTotal), grade ? grade->name : std::string()}));
    ctrl->imageExpBarPreview_level->GetGameObject().SetActive(false);
    // The bar counts up from where it stood over a second.
    const int32_t cap = equip->GetMaxLevel();
    // The tween callbacks hold a plain this, so they test this reference before they touch the
    // window.
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    // Shared by the getter and the setter, which both run after this function's own locals may be
    // gone.
    auto counted = std::make_shared<float>(0.0f);
    // Each step works out level and experience afresh from the old values plus the amount counted
    // so far, so the bar can pass several levels without keeping state. With 200 to add, the
    // linear count previews 100 after half a second.
    engine::Tweens::To([counted] { return *counted; },
                       [this, view, counted, oldLevel, oldExp, cap](float v) {
                           *counted = v;
                           if (!view) return;
                           const auto shown = EquipLogic::PreviewEquipLevelUp(oldLevel, oldExp, static_cast<int32_t>(v), cap);
                           ShowLevelBar(shown.level, shown.exp, cap);
                       },
                       static_cast<float>(addExp), 1.0f)
        ->SetEase(engine::Ease::Linear)
        ->LinkTo(ctrl->GetGameObject().LifetimeToken())
        ->OnComplete([this, view] {
            // Ends on the piece's real values and hides the gain texts.
            if (view) UpdateEquipLevelBar();
        });
    LevelUpEffect();
    // Redraws the food places and the cost but not the bar, which the tween is still moving.
    UpdateEquipLevel();
    co_await CommonSuccessDisplay();
}

engine::Task<void> UIEquipEnhance::PlayBreakLimitEffect(std::shared_ptr<Equip> equip) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 2) co_return;
    // Dropped before the redraw, so that the tab no longer holds the material of the finished
    // limit break.
    breakLimitMaterial.reset();
    LevelUpEffect();
    UpdateEquipBreak();
    co_await CommonSuccessDisplay();
}

}  // namespace game
