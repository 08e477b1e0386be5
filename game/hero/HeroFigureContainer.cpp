#include "game/hero/HeroFigureContainer.h"

#include "engine/scene/GameObject.h"
#include "game/config/ConstHero.h"
#include "game/config/PropHero.h"
#include "game/core/EffectUtils.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"

namespace game {

void HeroFigureContainer::ShowHero(int32_t heroId) {
    const PropHero* row = PropHero::Get(heroId);
    if (!row) return;
    showBackground = heroUIType == ConstHero::HERO_UI_HERO || heroUIType == ConstHero::HERO_UI_DRAW;
    UpdateImage(std::string(Paths::CHARACTER_PLOT_ROOT) + row->bigImage).Forget();
}

engine::Task<void> HeroFigureContainer::UpdateImage(std::string path) {
    if (!staticFigure) {
        auto* image = GetGameObject().GetComponent<engine::Image>();
        staticFigure = engine::Ref<engine::Image>(image ? image : &GetGameObject().AddComponent<engine::Image>());
    }
    isLoading = true;
    loadingPath = path;
    engine::Ref<HeroFigureContainer> self(this);
    co_await ResourceUtils::LoadImage(path, std::vector<engine::Image*>{staticFigure.Get()});
    // Only the newest request ends the loading.
    if (!self || loadingPath != path) co_return;
    if (fadeInFlag) FadeInDo();
    isLoading = false;
}

void HeroFigureContainer::FadeIn(float duration) {
    fadeInFlag = true;
    fadeInDuration = duration;
}

void HeroFigureContainer::FadeInDo() {
    fadeInFlag = false;
    if (staticFigure) EffectUtils::DoFade(staticFigure->GetGameObject(), 0, 1, fadeInDuration);
}

void HeroFigureContainer::FadeOut(float duration) {
    if (staticFigure) EffectUtils::DoFade(staticFigure->GetGameObject(), 1, 0, duration);
}

}  // namespace game
