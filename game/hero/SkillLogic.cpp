/*
 * Sends the activate and level-up requests, adds passive skills to an attribute set, and builds
 * effect texts and icon paths. The requests themselves test neither items nor price, so the
 * matching check has to be made before sending. On success the local hero is changed first and
 * OnHeroChanged fires afterwards, so that listeners read the new value. Effect texts scale with an
 * attribute set, which is either the hero's computed one or one packed from an assist hero's plain
 * numbers.
 */
#include "game/hero/SkillLogic.h"

#include <vector>

#include "CmdSkill.pb.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Format.h"
#include "game/config/ConstSkill.h"
#include "game/config/PropSkill.h"
#include "game/config/PropSkillLevel.h"
#include "game/config/PropSkillType.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/hero/HeroLogic.h"
#include "game/net/NetManager.h"
#include "game/player/CostLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {

constexpr int32_t ERROR_ITEM_SHORT = 601;

bool IsBattleOnly(int32_t type) {
    return type == ConstSkill::SKILL_TYPE_LEADER || type == ConstSkill::SKILL_TYPE_ORLISK_BACKSIDE_DRAGON ||
           type == ConstSkill::SKILL_TYPE_ORLISK_BACKSIDE_PHOENIX || type == ConstSkill::SKILL_TYPE_ORLISK_FRONTSIDE;
}

// Needs both the skill row and the row of its type; if either is absent the result is an empty
// string, not a bare root path. The variant is the only argument of the type's icon template.
std::string IconOf(int32_t skillId, const std::string& variant) {
    const PropSkill* skill = PropSkill::Get(skillId);
    const PropSkillType* type = skill ? PropSkillType::Get(skill->type) : nullptr;
    if (!type) return std::string();
    const std::string args[] = {variant};
    return std::string(Paths::SKILL_ICON_ROOT) + engine::CompositeFormat(type->icon, args);
}

}  // namespace

// Holding the hero by shared_ptr keeps it alive while the coroutine waits for the reply.
engine::Task<void> SkillLogic::ActivateSkill(std::shared_ptr<Hero> hero, int32_t index) {
    // Activation and level-up have separate flags, so one of each may be out at once, but not two
    // of the same kind.
    if (!hero || activateInFlight) co_return;
    activateInFlight = true;
    engine::ScopeExit done{[this] { activateInFlight = false; }};
    Proto::CmdActivateSkillReqMsg req;
    req.set_herouid(hero->heroUid);
    req.set_index(index);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdActivateSkillRspMsg>(CmdCode::ActivateSkill, req);
    if (result.resultCode != RESULT_OK) co_return;
    hero->constellation += 1;
    Events::OnHeroChanged.Fire();
}

engine::Task<void> SkillLogic::LevelUpSkill(std::shared_ptr<Hero> hero, int32_t index) {
    if (!hero || levelUpInFlight) co_return;
    // A bad index is refused before the flag is set and anything is sent.
    if (index < 0 || static_cast<size_t>(index) >= hero->skillLevels.size()) co_return;
    levelUpInFlight = true;
    engine::ScopeExit done{[this] { levelUpInFlight = false; }};
    Proto::CmdLevelUpSkillReqMsg req;
    req.set_herouid(hero->heroUid);
    req.set_index(index);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLevelUpSkillRspMsg>(CmdCode::LevelUpSkill, req);
    if (result.resultCode != RESULT_OK) co_return;
    // The list may have been replaced by a reload while the request was out.
    if (static_cast<size_t>(index) < hero->skillLevels.size()) hero->skillLevels[static_cast<size_t>(index)] += 1;
    Events::OnHeroChanged.Fire();
}

bool SkillLogic::CanActivateWithMessage(const Hero& hero) {
    // Activation is paid with an item whose id equals the hero's id, which is why heroId is passed
    // as an item id.
    if (ItemDataManager::Instance().GetItemNum(hero.heroId) >= 1) return true;
    MessageUtils::ShowError(ERROR_ITEM_SHORT);
    return false;
}

std::vector<CostInfo> SkillLogic::LevelUpCosts(const Hero& hero, int32_t index) {
    // The row is keyed by the level the slot has now: going from level 3 to 4 is priced by the
    // level 3 row.
    const PropSkillLevel* row = PropSkillLevel::Get(hero.GetSkillId(index), hero.GetSkillLevel(index));
    if (!row) return {};
    return CostInfo::ListOf(row->costType, row->costParam, row->costNum);
}

bool SkillLogic::CanLevelUpWithMessage(const Hero& hero, int32_t index) {
    // A level without a row is refused here, without a message, so that its empty cost list cannot
    // pass for a free level-up.
    if (!PropSkillLevel::Get(hero.GetSkillId(index), hero.GetSkillLevel(index))) return false;
    return CostLogic::Instance().CanCostWithMessage(LevelUpCosts(hero, index));
}

void SkillLogic::ApplyAttribute(ObjAttribute& attribute, const Hero& hero) const {
    for (int32_t index = 0; index < SLOT_COUNT; ++index) {
        const int32_t skillId = hero.GetSkillId(index);
        const PropSkill* skill = PropSkill::Get(skillId);
        // A slot without a skill row is passed over and does not end the loop, so later slots
        // still count.
        if (!skill || IsBattleOnly(skill->type)) continue;
        ApplyAttributePassiveSkill(attribute, skillId, hero.GetSkillLevel(index));
    }
}

// Adds param1 of the level's row to the multiplier or the base, as the skill's type decides. If
// the skill or the level has no row, the set is left unchanged.
void SkillLogic::ApplyAttributePassiveSkill(ObjAttribute& attribute, int32_t skillId, int32_t skillLevel) {
    const PropSkill* skill = PropSkill::Get(skillId);
    const PropSkillLevel* level = PropSkillLevel::Get(skillId, skillLevel);
    if (!skill || !level) return;
    // Types that name no attribute add to entry 0, which no attribute reads.
    const auto effect = PropSkill::PassiveEffectOf(skill->type).value_or(PassiveSkillEffect{0, false});
    if (effect.multiplier)
        attribute.AddMulAttr(effect.attr, level->param1);
    else
        attribute.AddBaseAttr(effect.attr, level->param1);
}

std::string SkillLogic::GetSkillIcon(int32_t skillId, int32_t element) {
    // Element 1 reads entry 0 (fire) and element 5 reads entry 4 (dark). Values such as 0 or 6
    // fail the test and give an empty variant, so the array is not read out of range.
    const bool known = element >= 1 && element <= static_cast<int32_t>(elementString.size());
    return IconOf(skillId, known ? elementString[static_cast<size_t>(element - 1)] : "");
}

std::string SkillLogic::GetLockedSkillIcon(int32_t skillId) { return IconOf(skillId, "lock"); }

std::string SkillLogic::EffectText(int32_t skillId, int32_t skillLevel, const ObjAttribute* owner) {
    const PropSkill* skill = PropSkill::Get(skillId);
    if (!skill) return std::string();
    const PropSkillLevel* level = PropSkillLevel::Get(skillId, skillLevel);
    if (!level) return skill->effectDesc;
    // The level row names the one attribute its text scales with.
    const double ownerAttr = owner ? static_cast<double>(owner->GetAttrValue(level->leadEffectAttr)) : 0.0;
    return level->EffectText(*skill, ownerAttr);
}

std::string SkillLogic::GetSkillEffectString(const Hero& hero, int32_t skillId, int32_t skillLevel) const {
    // The attributes are computed anew on each call, so the text follows the hero's present state.
    const ObjAttribute attribute = HeroLogic::Instance().GetHeroAttribute(hero);
    return EffectText(skillId, skillLevel, &attribute);
}

std::string SkillLogic::GetAssistSkillEffectStringLeader(const AssistHero& hero, int32_t skillId,
                                                         int32_t skillLevel) const {
    ObjAttribute attribute;
    // The order must follow attribute ids 1 to 9, because entry attr - 1 goes to attribute attr:
    // attack to 1, speed to 4, recovery to 5, comboBonus to 6. Swapping two entries would make
    // texts scale with the wrong value. No multipliers are added, so the numbers read back as
    // given.
    const int32_t values[] = {hero.attack, hero.defense, hero.maxHp, hero.speed, hero.recovery,
                              hero.comboBonus, hero.comboStrengthen, hero.accuStrengthen, hero.mulStrengthen};
    for (int32_t attr = 1; attr <= 9; ++attr) attribute.AddBaseAttr(attr, values[attr - 1]);
    return EffectText(skillId, skillLevel, &attribute);
}

}  // namespace game
