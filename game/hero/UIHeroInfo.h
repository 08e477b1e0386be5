#pragma once
// The hero window: one owned hero (HeroLogic::selectedHero) with its attributes and score,
// the level, rank and equipment tabs, the skill constellation and its skill popup. Every
// value is read from the roster and the tables at each update; the window refreshes on the
// hero events.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/hero/EquipCells.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/playerui/CostCell.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GOContainer.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

class Hero;

// A page of the hero window's page view: the hero's full figure, kept only while the page is
// on screen.
class HeroPageCell : public BoundCell<CommonCell<std::shared_ptr<HeroItemData>>> {
public:
    HeroFigureContainer* heroFigure = nullptr;

    void Bind(ViewBinder& b) override { b(heroFigure, "heroFigure"); }
    void UpdateContent(const std::shared_ptr<HeroItemData>& item) override;
    void UpdatePosition(float position) override;
    using CommonCell<std::shared_ptr<HeroItemData>>::UpdatePosition;
};

class HeroPageScrollView : public CommonScrollView<std::shared_ptr<HeroItemData>> {};

// The widget on a hero's constellation art: the element look and the seven skill stars, one
// for each slot 0 to 6 (by the star's own index).
class Constellation : public BoundCell<engine::Component> {
public:
    CompositeStateHolder* elementState = nullptr;
    engine::GameObject* stars = nullptr;
    std::array<FortunaStar*, 7> starList{};

    void Bind(ViewBinder& b) override;
    void UpdateHero(const Hero& hero);

protected:
    void Awake() override;
};

class UIHeroInfoCtrl : public UICtrlBase {
public:
    HeroPageScrollView* heroList = nullptr;
    engine::Button* buttonBack = nullptr;
    CompositeStateHolder* elementState = nullptr;
    engine::Image* imageHeroTag = nullptr;
    CompositeStateHolder* posState = nullptr;
    CompositeStateHolder* usageState = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Button* buttonPrev = nullptr;
    engine::Button* buttonNext = nullptr;
    engine::Button* buttonBiography = nullptr;
    engine::Label* textHp = nullptr;
    engine::Label* textAttack = nullptr;
    engine::Label* textDefense = nullptr;
    engine::Label* textRecovery = nullptr;
    engine::Label* textSpeed = nullptr;
    // 0 level, 1 rank, 2 equipment.
    CompositeStateHolder* tabState = nullptr;
    // 0 can level, 1 player level too low, 2 at the cap.
    CompositeStateHolder* levelUpState = nullptr;
    // 0 a next rank exists, 1 top rank.
    CompositeStateHolder* rankUpState = nullptr;
    engine::Button* buttonLevelUp = nullptr;
    engine::Button* buttonRankUp = nullptr;
    engine::Label* textNeedExp = nullptr;
    CompositeStateHolder* needExpState = nullptr;
    CostCell* costCellRankUp = nullptr;
    engine::Label* textStageLimit = nullptr;
    RedDot* redDotTabAttr = nullptr;
    RedDot* redDotTabRank = nullptr;
    RedDot* redDotRankUp = nullptr;
    RedDot* redDotLevelUp = nullptr;
    RedDot* redDotEquip = nullptr;
    RedDot* redDotSkill = nullptr;
    RedDot* redDotBiography = nullptr;
    engine::Label* textHeroStore = nullptr;
    engine::SkeletonGraphic* levelUpEffect = nullptr;
    engine::SkeletonGraphic* levelUpEffect2 = nullptr;
    engine::SkeletonGraphic* levelUpEffect3 = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    // The five EquipSlot widgets lie under it.
    engine::GameObject* equipSlots = nullptr;
    engine::Button* buttonEquipAll = nullptr;
    engine::Button* buttonUnequipAll = nullptr;
    engine::Button* buttonChangeHomeHero = nullptr;
    GOContainer* constellContainer = nullptr;
    engine::Button* buttonRank = nullptr;
    engine::GameObject* popupSkill = nullptr;
    engine::Button* buttonClosePopupSkill = nullptr;
    // The seven FortunaStar copies laid over the constellation lie under it.
    engine::GameObject* falseStars = nullptr;
    engine::Image* imageSkillIcon = nullptr;
    engine::Label* textSkillSlot = nullptr;
    engine::Label* textSkillName = nullptr;
    engine::Label* textSkillType = nullptr;
    engine::Label* textSkillLevel = nullptr;
    engine::Label* textSkillEffectThisLevel = nullptr;
    engine::GameObject* partSkillNextLevelEffect = nullptr;
    engine::Label* textSkillEffectNextLevel = nullptr;
    engine::GameObject* partSkillTip = nullptr;
    engine::Label* textSkillTip = nullptr;
    engine::Label* textSkillInfo = nullptr;
    engine::GameObject* partActivateCost = nullptr;
    CostGridView* activateCostList = nullptr;
    CompositeStateHolder* skillScrollState = nullptr;
    engine::GameObject* partLevelUpCost = nullptr;
    CostGridView* levelUpCostList = nullptr;
    engine::Button* buttonActivateSkill = nullptr;
    engine::Button* buttonLevelUpSkill = nullptr;
    RedDot* redDotActivateSkill = nullptr;
    RedDot* redDotLevelUpSkill = nullptr;
    engine::Button* buttonPrevSkill = nullptr;
    engine::Button* buttonNextSkill = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIHeroInfo : public UIBase<UIHeroInfoCtrl> {
public:
    explicit UIHeroInfo(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIHeroInfo", std::move(param)) {}

    // The widget of the constellation art loaded last; none before the first has loaded.
    engine::Ref<Constellation> constellation;
    int32_t selectedSkillIndex = 0;
    std::vector<EquipSlot*> equipSlotList;
    std::array<FortunaStar*, 7> falseStarList{};

    void UpdateHero();
    void UpdateHeroSelected();
    void UpdateSkill();
    void OpenSkillPopup(int32_t index);
    // The three effect animations and sound 20301.
    void LevelUpEffect();
    // The page view moved to entry `index` of the roster list: it shows that hero.
    void OnPageSelected(int32_t index);
    // The tabs: level, rank, equipment.
    static constexpr int32_t TAB_EQUIP = 2;

    void OnLevelUpClick();
    void OnRankUpClick();
    void OnActivateSkillClick();
    void OnLevelUpSkillClick();

    // The tutorial's parts: "LevelUp", "Back", the equipment tab "Equip" and its first slot
    // "Slot1".
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;

private:
    std::shared_ptr<Hero> SelectedHero() const;
    int32_t SelectedIndex() const;
    void OnHeroListChanged();
    void BindBadge(RedDot* badge, const std::string& path);
    const engine::GameObject* EquipPart(const std::string& partName) const;
    engine::Task<void> UpdateConstellation(std::shared_ptr<Hero> hero, std::string address);
};

}  // namespace game
