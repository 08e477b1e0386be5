#pragma once
// The equipment workbench: one piece at a time (EquipLogic::enhanceEquipUid) with four tabs:
// 0 level-up (feeding pieces and material items), 1 star-up, 2 limit break (a copy of the
// same equipment), 3 identify and refine. The window checks, sends through EquipLogic and
// shows; while it is loaded it plays the success displays EquipLogic waits for.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipItemData.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/EquipStatBrief.h"
#include "game/player/CostLogic.h"
#include "game/playerui/CostCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

class UIEquipEnhanceCtrl : public UICtrlBase {
public:
    // frame
    EquipPageScrollView* equipList = nullptr;
    engine::Button* buttonBack = nullptr;
    CompositeStateHolder* elementState = nullptr;
    engine::Label* textName = nullptr;
    engine::Button* buttonPrev = nullptr;
    engine::Button* buttonNext = nullptr;
    engine::Button* buttonSelect = nullptr;
    CompositeStateHolder* tabState = nullptr;
    CompositeStateHolder* typeState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::SkeletonGraphic* levelUpEffect = nullptr;
    engine::SkeletonGraphic* levelUpEffect2 = nullptr;
    engine::SkeletonGraphic* levelUpEffect3 = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    engine::Label* textElementFormInfo = nullptr;
    engine::Label* textHeroFormInfo = nullptr;
    engine::Label* textExtraAdd = nullptr;
    // identify tab
    EquipStatScrollView* equipStatScrollView = nullptr;
    CompositeStateHolder* identifyState_identify = nullptr;
    engine::Label* textStat_identify = nullptr;
    engine::Label* textNextStat_identify = nullptr;
    engine::Button* buttonIdentify_identify = nullptr;
    engine::Button* buttonRefine_identify = nullptr;
    engine::Button* buttonSave_identify = nullptr;
    engine::Button* buttonReset_identify = nullptr;
    CostGridView* costList_identify = nullptr;
    CompositeStateHolder* refineState_identify = nullptr;
    // star-up tab
    engine::Label* textStar_star = nullptr;
    engine::Label* textStar2_star = nullptr;
    engine::Label* textNextStar_star = nullptr;
    engine::Label* textStat_star = nullptr;
    engine::Label* textNextStat_star = nullptr;
    CostGridView* costList_star = nullptr;
    engine::Button* buttonUpStar_star = nullptr;
    CompositeStateHolder* starStat_star = nullptr;
    engine::Label* textAddStat_star = nullptr;
    // level-up tab
    engine::Button* buttonUpLevel_level = nullptr;
    engine::Button* buttonAutoSelect_level = nullptr;
    engine::Label* textLevel_level = nullptr;
    engine::Label* textAddLevel_level = nullptr;
    engine::Label* textExp_level = nullptr;
    engine::Label* textAddExp_level = nullptr;
    engine::Image* imageExpBarPreview_level = nullptr;
    engine::Image* imageExpBar_level = nullptr;
    // The EquipPlace widgets of the food lie under it.
    engine::GameObject* materials_level = nullptr;
    CompositeStateHolder* levelStat_level = nullptr;
    engine::Label* textCost_level = nullptr;
    // break-limit tab
    CompositeStateHolder* breakState_break = nullptr;
    engine::Label* textMaxLevel_break = nullptr;
    engine::Label* textMaxLevelAfter_break = nullptr;
    EquipPlace* material_break = nullptr;
    engine::Button* buttonBreakLimit_break = nullptr;
    // side panel and header
    engine::Label* textAddStatOther = nullptr;
    // The four EquipStatBrief lines lie under it, in slot order.
    engine::GameObject* stats = nullptr;
    engine::Label* textMainStat = nullptr;
    engine::Image* imageEquipedHero = nullptr;
    CompositeStateHolder* lockedState = nullptr;
    engine::Button* buttonLocked = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIEquipEnhance : public UIBase<UIEquipEnhanceCtrl>, public IEquipEnhanceEffects {
public:
    static constexpr int32_t MAX_STAR = 5;
    // Level-up food of this many stars or more asks before it is used up.
    static constexpr int32_t HIGH_STAR_FOOD = 3;
    static constexpr int64_t EFFECT_MS = 2000;

    explicit UIEquipEnhance(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIEquipEnhance", std::move(param)) {}
    ~UIEquipEnhance() override;

    int32_t selectedEquipStatIndex = 0;
    std::vector<std::shared_ptr<EquipItemData>> equipList;
    std::vector<std::shared_ptr<Equip>> upLevelMaterials;
    std::map<int32_t, int32_t> upLevelMaterialItems;
    std::shared_ptr<Equip> breakLimitMaterial;
    std::vector<EquipStatBrief*> statLines;
    std::vector<EquipPlace*> materialPlaces;

    void UpdateEquipList();
    void UpdateEquip();
    void OnEquipSelectionChanged(int32_t index);
    void OnTabGroupSelectedChanged(int32_t index);
    void OnEquipStatSelectionChanged(int32_t index);
    void OpenEquipChooser();
    // star-up
    std::vector<CostInfo> StarCosts() const;
    void OnUpStarClick();
    // identify
    void OnIdentifyClick();
    void OnRefineClick();
    void OnSaveClick();
    void OnResetClick();
    void OnLockClick();
    // level-up
    int32_t LevelUpGold() const;
    void OpenFoodChooser();
    void OnAutoSelectClick();
    void OnUpLevelClick();
    // The level-up preview of the chosen food (or of the picker's live choice): added
    // experience, new level and bar, main attribute, the sub-stats the new levels reveal.
    void PreviewSideUpLevel();
    void PreviewSideUpLevel(const std::vector<std::shared_ptr<Equip>>& pieces, const std::map<int32_t, int32_t>& items);
    // limit break
    void OpenBreakChooser();
    void OnBreakLimitClick();

    engine::Task<void> PlayUpStarEffect(std::shared_ptr<Equip> equip) override;
    engine::Task<void> PlayUpLevelEffect(std::shared_ptr<Equip> equip, int32_t oldLevel, int32_t oldExp, int32_t success,
                                         int32_t addLevel, int32_t addExp, int32_t addExpTotal) override;
    engine::Task<void> PlayBreakLimitEffect(std::shared_ptr<Equip> equip) override;

protected:
    void OnLoadSuccess() override;
    void OnClose() override;

private:
    std::shared_ptr<Equip> Current() const;
    int32_t Tab() const;
    void UpdateEquipStar();
    void UpdateEquipStat();
    void UpdateEquipLevel();
    void UpdateEquipLevelBar();
    // The level, cap, experience and bar of `level` with `exp` inside it.
    void ShowLevelBar(int32_t level, int32_t exp, int32_t cap);
    void UpdateEquipBreak();
    void UpdateEquipBreakMaxLevel();
    void UpdateSideMainStat();
    void UpdateSide();
    void PreviewSideMainStat(int32_t next);
    void PreviewSideUpStar();
    void PreviewSideUpBreak();
    // New-stat previews for the sub-stats a rise from the piece's level to `toLevel` reveals.
    void PreviewNewStats(const Equip& piece, int32_t toLevel);
    void StartPreviewPulse();
    // Food entries: pieces plus distinct item ids.
    size_t FoodCount(const std::vector<std::shared_ptr<Equip>>& pieces, const std::map<int32_t, int32_t>& items) const;
    bool PreviewFull(const std::vector<std::shared_ptr<Equip>>& pieces, const std::map<int32_t, int32_t>& items) const;
    engine::Task<void> CommonSuccessDisplay();
    void LevelUpEffect();
};

}  // namespace game
