#pragma once
// The reveal of a newly gained hero: its figure, tag and element with two short animations.
// The close button only asks to end; the reveal ends once the figure has loaded, closes the
// window and sets `doneShow` on its parameter.

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UINewHeroParam : public UIOpenUIParamBase {
public:
    int32_t heroId = 0;
    bool doneShow = false;
};

class UINewHeroCtrl : public UICtrlBase {
public:
    engine::Button* buttonCloseNewHero = nullptr;
    HeroFigureContainer* imageHeroBig = nullptr;
    engine::Image* imageHeroTag = nullptr;
    CompositeStateHolder* elementState = nullptr;
    engine::SkeletonGraphic* newAni_NewMark = nullptr;
    engine::SkeletonGraphic* newAni_Points = nullptr;

    void Bind(ViewBinder& b) override;
};

class UINewHero : public UIBase<UINewHeroCtrl> {
public:
    explicit UINewHero(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UINewHero", std::move(param)) {}

    bool newCardClosing = false;

protected:
    void OnLoadSuccess() override;

private:
    static engine::Task<void> ShowCardNew(std::shared_ptr<UINewHero> self, engine::CancelToken token);
};

}  // namespace game
