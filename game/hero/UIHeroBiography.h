#pragma once
// The hero's profile page (HeroLogic::selectedHero) with the biography gift button.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hero/CharacterUI.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"

namespace game {

class UIHeroBiographyCtrl : public UICtrlBase {
public:
    HeroFigureContainer* heroFigure = nullptr;
    engine::Button* buttonBack = nullptr;
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textIdentity = nullptr;
    engine::Label* textBirthday = nullptr;
    engine::Label* textLike = nullptr;
    engine::Label* textConstellation = nullptr;
    engine::Label* textDislike = nullptr;
    engine::Label* textBiography = nullptr;
    engine::GameObject* scrollBiography = nullptr;
    engine::Image* imageHeroTag = nullptr;
    CharacterUI* character = nullptr;
    engine::Button* buttonGift = nullptr;
    RedDot* redDot = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIHeroBiography : public UIBase<UIHeroBiographyCtrl> {
public:
    explicit UIHeroBiography(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIHeroBiography", std::move(param)) {}

    void UpdateHero();
    // Sends the gift; the button goes once the server has given it (a refusal leaves it).
    void OnGiftClick();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
