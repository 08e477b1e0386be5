/*
 * Draws a profile page for the selected hero from its config row and lets the player take the
 * hero's gift. Loading fills the whole page through UpdateHero; after that a hero change event
 * only switches the gift button. Taking the gift hands the hero to HeroLogic and leaves the page
 * as it is until that event.
 */
#include "game/hero/UIHeroBiography.h"

#include <string>

#include "game/config/ConstText.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropHero.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/core/TextUtils.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/ui/RedDotRoot.h"

namespace game {

void UIHeroBiographyCtrl::Bind(ViewBinder& b) {
    b(heroFigure, "heroFigure");
    b(buttonBack, "buttonBack");
    b(elementState, "elementState");
    b(qualityState, "qualityState");
    b(textIdentity, "textIdentity");
    b(textBirthday, "textBirthday");
    b(textLike, "textLike");
    b(textConstellation, "textConstellation");
    b(textDislike, "textDislike");
    b(textBiography, "textBiography");
    b(scrollBiography, "scrollBiography");
    b(imageHeroTag, "imageHeroTag");
    b(character, "character");
    b(buttonGift, "buttonGift");
    b(redDot, "redDot");
}

void UIHeroBiography::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // Comes before UpdateHero, which selects states in both holders.
    heroview::EnsureStates({ctrl->elementState, ctrl->qualityState}, 6);
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonGift->onClick.Add([this] { OnGiftClick(); });
    ctrl->Subscribe(Events::OnHeroChanged, [this] {
        // The selection is read again at each event, not captured at load, and may be empty by
        // then.
        const auto& shown = HeroLogic::Instance().selectedHero;
        if (shown && shown->hero) ctrl->buttonGift->GetGameObject().SetActive(!shown->hero->gift);
    });
    UpdateHero();
    const auto& selected = HeroLogic::Instance().selectedHero;
    // The badge path carries the hero's uid: hero 42 listens to "Hero/42/Gift".
    if (selected && selected->hero)
        ctrl->redDot->Bind(RedDotRoot::Instance().Path("Hero/" + std::to_string(selected->hero->heroUid) + "/Gift"));
}

void UIHeroBiography::UpdateHero() {
    const auto& selected = HeroLogic::Instance().selectedHero;
    if (!selected || !selected->hero) return;
    const Hero& hero = *selected->hero;
    // Without a config row the page stays as it was, gift button included.
    const PropHero* row = PropHero::Get(hero.heroId);
    if (!row) return;
    // Element and quality count from 1 in the table and states from 0, so element 1 selects state
    // 0 and element 6 state 5.
    ctrl->elementState->SetCurrentState(row->element - 1);
    ctrl->qualityState->SetCurrentState(row->quality - 1);
    ctrl->textIdentity->SetText(TextUtils::GetText(ConstText::TEXT_HERO_IDENTITY, row->identity));
    ctrl->textBirthday->SetText(TextUtils::GetText(ConstText::TEXT_HERO_BIRTHDAY, row->birthday));
    ctrl->textConstellation->SetText(TextUtils::GetText(ConstText::TEXT_HERO_CONSTELLATION, row->constellationName));
    ctrl->textLike->SetText(TextUtils::GetText(ConstText::TEXT_HERO_LIKE, row->like));
    ctrl->textDislike->SetText(TextUtils::GetText(ConstText::TEXT_HERO_DISLIKE, row->dislike));
    ctrl->textBiography->SetText(row->biography);
    heroview::LoadImage(std::string(Paths::CHARACTER_TAG_ROOT) + row->image, ctrl->imageHeroTag);
    ctrl->heroFigure->ShowHero(hero.heroId);
    ctrl->buttonGift->GetGameObject().SetActive(!hero.gift);
    // A hero without a character row still gets the rest of the page; the animation loads without
    // holding it up.
    if (const PropCharacter* figure = PropCharacter::Get(row->character))
        ctrl->character->LoadAnimation(std::string(Paths::CHARACTER_SD_UI_ROOT) + figure->sd + ".prefab").Forget();
}

void UIHeroBiography::OnGiftClick() {
    const auto& selected = HeroLogic::Instance().selectedHero;
    if (!selected || !selected->hero) return;
    HeroLogic::Instance().TakeHeroGift(selected->hero).Forget();
}

}  // namespace game
