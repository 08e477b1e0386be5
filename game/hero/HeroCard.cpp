/*
 * Fills hero cards, list cells and constellation stars from hero data. Owned and assist heroes
 * both end in one private Show, which looks up the table rows and sets states, texts and art.
 * Cells and stars also bind their red dots to paths built from the hero's uid, so each update must
 * rebind them to the hero now shown. Widgets are tested for null before they are set directly.
 */
#include "game/hero/HeroCard.h"

#include "engine/scene/GameObject.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroRank.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/SkillLogic.h"
#include "game/hero/UIHeroInfo.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {


void SetState(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}

}  // namespace

void HeroCard::Bind(ViewBinder& b) {
    b(elementState, "elementState");
    b(qualityState, "qualityState");
    b(textLevel, "textLevel");
    b(textStar, "textStar");
    b(imageCard, "imageCard");
}

void HeroCard::Show(int32_t heroId, int32_t level, int32_t rankLv, HeroCardType type) {
    const PropHero* row = PropHero::Get(heroId);
    // An id missing from the table leaves the card showing whatever it showed before.
    if (!row) return;
    // Table values start at 1 and states at 0, so element 1 selects state 0.
    SetState(elementState, row->element - 1);
    SetState(qualityState, row->quality - 1);
    if (textLevel) textLevel->SetText(TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, std::to_string(level)));
    const PropHeroRank* rank = PropHeroRank::Get(rankLv);
    // A rank without a table row is shown as zero stars.
    if (textStar) textStar->SetText(StringUtils::ToChineseNum(rank ? rank->star : 0) + "星");
    heroview::LoadImage(std::string(Paths::CHARACTER_CARD_ROOT) + (type == HeroCardType::Hero ? row->iconList : row->iconTeam),
                        imageCard);
}

void HeroCard::UpdateHero(const Hero& hero, HeroCardType type) { Show(hero.heroId, hero.level, hero.rankLv, type); }

void HeroCard::UpdateHero(const AssistHero& hero, HeroCardType type) { Show(hero.heroId, hero.level, hero.rankLv, type); }

void HeroCell::Bind(ViewBinder& b) {
    b(battleState, "battleState");
    b(redDot, "redDot");
    b(heroCard, "heroCard");
}

void HeroCell::UpdateContent(const std::shared_ptr<HeroItemData>& item) {
    if (!item || !item->hero) return;
    heroId = item->hero->heroId;
    const HeroSortData& keys = item->GetSortData();
    // The battle team is tested first, because a hero in it may be in a team as well and must show
    // 2.
    SetState(battleState, keys.inBattle ? 2 : (keys.inTeam ? 1 : 0));
    // For uid 77 the path is "Hero/77"; the stars use paths below it, such as "Hero/77/Skill/2".
    if (redDot) redDot->Bind(RedDotRoot::Instance().Path("Hero/" + std::to_string(item->hero->heroUid)));
    if (heroCard) heroCard->UpdateHero(*item->hero, HeroCardType::Hero);
}

void FortunaStar::Bind(ViewBinder& b) {
    b(starObj, "starObj");
    b(elementState, "elementState");
    b(activateState, "activateState");
    b(icon, "icon");
    b(buttonStar, "buttonStar");
    b(redDot, "redDot");
}

void FortunaStar::Awake() {
    if (buttonStar)
        buttonStar->onClick.Add([ref = engine::Ref<FortunaStar>(this)] {
            if (ref) ref->OnClick();
        });
}

// Reads `index`, which must be set beforehand. With a constellation of 3, indices 0 to 2 take the
// unlocked branch and 3 the locked one.
void FortunaStar::UpdateSkill(const Hero& hero) {
    const int32_t skillId = hero.GetSkillId(index);
    const PropHero* row = PropHero::Get(hero.heroId);
    if (hero.IsSkillUnlock(index)) {
        SetState(activateState, 1);
        SetState(elementState, row ? row->element - 1 : 0);
        iconPath = SkillLogic::GetSkillIcon(skillId, row ? row->element : 0);
    } else {
        // elementState is left as it was, since the locked icon is chosen by skill id alone.
        SetState(activateState, 0);
        iconPath = SkillLogic::GetLockedSkillIcon(skillId);
    }
    heroview::LoadImage(iconPath, icon);
    if (redDot)
        redDot->Bind(RedDotRoot::Instance().Path("Hero/" + std::to_string(hero.heroUid) + "/Skill/" + std::to_string(index)));
}

void FortunaStar::OnClick() {
    auto& manager = UIManager::Instance();
    // Asks whether the hero window is loaded before fetching it; without that window a click has
    // no effect.
    if (!manager.IsLoaded<UIHeroInfo>()) return;
    if (auto* info = manager.GetUI<UIHeroInfo>()) info->OpenSkillPopup(index);
}

}  // namespace game
