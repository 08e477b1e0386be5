/*
 * Shows one hero at a time, as an instantiated prefab or a still image, and copes with requests
 * that overlap. ShowHero places the slot and then starts UpdateImage without waiting for it; that
 * task reuses the shown figure, instantiates a new one or hands over to ShowStatic. Both loading
 * paths write their address to loadingPath before they suspend and give up afterwards if it has
 * changed. FadeIn only arms a flag, which is used up when a picture is ready.
 */
#include "game/hero/HeroFigureContainer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/config/ConstHero.h"
#include "game/config/PropHero.h"
#include "game/core/EffectUtils.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"

namespace game {

namespace {

struct Placement {
    double x, y, scale;
    bool background;
};

// A type without a case gives no placement; ShowHero then leaves position, scale and
// showBackground as they were and still loads the picture.
std::optional<Placement> PlacementOf(const PropHero& row, int32_t heroUIType) {
    switch (heroUIType) {
        case ConstHero::HERO_UI_PLOT: return Placement{row.plotOffsetX, row.plotOffsetY, row.plotScale, false};
        case ConstHero::HERO_UI_HOME: return Placement{row.homeOffsetX, row.homeOffsetY, row.homeScale, false};
        case ConstHero::HERO_UI_HERO: return Placement{row.heroOffsetX, row.heroOffsetY, row.heroScale, true};
        case ConstHero::HERO_UI_DRAW: return Placement{row.drawOffsetX, row.drawOffsetY, row.drawScale, true};
        default: return std::nullopt;
    }
}

// Fades the images (through EffectUtils) and the skeletal graphics under `root` together.
void Fade(engine::GameObject& root, float from, float to, float duration) {
    // The tween's callbacks run after this function has returned, so the current alpha lives in a
    // shared value that both lambdas hold.
    auto value = std::make_shared<float>(from);
    engine::Ref<engine::GameObject> target(root);
    engine::Tweens::To([value] { return *value; },
                       [value, target](float alpha) {
                           *value = alpha;
                           // The object can be destroyed while the fade runs, for instance by
                           // DropFigure when another hero is shown.
                           engine::GameObject* live = target.Get();
                           if (!live) return;
                           EffectUtils::SetAlpha(*live, alpha);
                           for (auto* graphic : live->GetComponentsInChildren<engine::SkeletonGraphic>()) static_cast<engine::SkeletonFigure*>(graphic)->SetAlpha(alpha);
                       },
                       to, duration)
        ->LinkTo(root.LifetimeToken());
}

}  // namespace

engine::Image& HeroFigureContainer::StaticFigure() {
    // The image is looked up or added on first need and then remembered; one set from outside is
    // used as it is.
    if (!staticFigure) {
        auto* image = GetGameObject().GetComponent<engine::Image>();
        staticFigure = engine::Ref<engine::Image>(image ? image : &GetGameObject().AddComponent<engine::Image>());
    }
    return *staticFigure;
}

void HeroFigureContainer::ShowHero(int32_t heroId) {
    const PropHero* row = PropHero::Get(heroId);
    // An unknown id changes nothing: the previous hero stays on show.
    if (!row) return;
    if (auto place = PlacementOf(*row, heroUIType)) {
        engine::Transform& t = (offset ? offset.Get() : &GetGameObject())->GetTransform();
        auto x = static_cast<float>(place->x), y = static_cast<float>(place->y);
        auto scale = static_cast<float>(place->scale);
        // A placed child is placed from the slot's centre (a local position counts from the
        // slot's pivot, which a slot hung from an edge has on that edge) and stays inside it.
        engine::RectTransform* slot = engine::RectOf(GetGameObject());
        engine::RectTransform* placed = offset ? engine::RectOf(*offset) : nullptr;
        engine::Vec2 centre{0, 0};
        if (slot && placed && placed->Size().x > 0 && placed->Size().y > 0) {
            const engine::Vec2 room = slot->Size(), size = placed->Size();
            centre = {(0.5f - slot->Pivot().x) * room.x, (0.5f - slot->Pivot().y) * room.y};
            // The row's scale is an upper limit. With a slot of 400 x 800 and a child of 500 x
            // 1000, a scale of 1 becomes 0.8 and no room is left to shift. At 0.5 the child takes
            // 250 x 500, so x is held within 75 and y within 150 either way. A slot pivot of (0.5,
            // 1) puts the centre at (0, -400). Without two rects, or with an empty child, the
            // row's values apply unchanged.
            scale = std::min(scale, std::min(room.x / size.x, room.y / size.y));
            const float spareX = std::max(0.0f, (room.x - size.x * scale) / 2), spareY = std::max(0.0f, (room.y - size.y * scale) / 2);
            x = std::clamp(x, -spareX, spareX);
            y = std::clamp(y, -spareY, spareY);
        }
        t.SetLocalPosition({centre.x + x, centre.y + y, 0});
        t.SetLocalScale({scale, scale, 1});
        // Set before UpdateImage starts, which reads it when it creates the figure.
        showBackground = place->background;
    }
    UpdateImage(*row).Forget();
}

void HeroFigureContainer::DropFigure() {
    // The whole instance goes, not just the component. Clearing prevPath with it keeps a later
    // request for the same address from being taken as already shown.
    if (HeroFigure* shown = heroFigure.Get()) engine::Destroy(&shown->GetGameObject());
    heroFigure.Reset();
    prevPath.clear();
}

engine::Task<void> HeroFigureContainer::UpdateImage(const PropHero& row) {
    isLoading = true;
    engine::Image& still = StaticFigure();
    // A still on the container's own object stays shown: hiding it would hide the container.
    if (&still.GetGameObject() != &GetGameObject()) still.GetGameObject().SetActive(false);
    // The old sprite goes at once, so the previous hero's still is not seen during the load.
    still.SetSprite(nullptr);
    const std::string bigImage = std::string(Paths::CHARACTER_PLOT_ROOT) + row.bigImage;
    if (row.figure.empty()) {
        DropFigure();
        co_await ShowStatic(bigImage);
        co_return;
    }
    const std::string address = std::string(Paths::CHARACTER_FIGURE_ROOT) + row.figure + ".prefab";
    // Both tests are needed: the path can still match after the figure object was destroyed
    // elsewhere.
    if (prevPath == address && heroFigure) {
        if (fadeInFlag) FadeInDo();
        isLoading = false;
        co_return;
    }
    DropFigure();
    loadingPath = address;
    // The container may be destroyed while the load is suspended, so after the co_await members
    // are reached through `self`, never through `this`.
    engine::Ref<HeroFigureContainer> self(this);
    std::shared_ptr<const engine::ObjectTemplate> loaded;
    std::string failure;
    try {
        loaded = co_await engine::AssetCatalogue::Current().LoadTemplate(address);
    } catch (const std::exception& e) {
        // C++ forbids co_await inside a catch handler, so the reason is kept and the fallback runs
        // below.
        failure = e.what();
    }
    // A stale load leaves isLoading alone, as the newer request will end it.
    if (!self || self->loadingPath != address) co_return;
    if (!loaded) {
        engine::LogWarning("hero figure {}: {}; the still image stands in", address, failure);
        co_await self->ShowStatic(bigImage);
        co_return;
    }
    self->StaticFigure().SetSprite(nullptr);
    // Two requests for the same address both pass the check above; the second to finish replaces
    // the figure of the first instead of stacking on it.
    self->DropFigure();
    engine::GameObject& parent = self->offset ? *self->offset : self->GetGameObject();
    engine::GameObject& instance = engine::Scene::Current().Instantiate(loaded->Root(), &parent);
    instance.GetTransform().SetLocalPosition({0, 0, 0});
    // The figure fills the place it is put in, whatever size its template was drawn at.
    if (engine::RectTransform* rect = engine::RectOf(instance)) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    HeroFigure* figure = instance.GetComponent<HeroFigure>();
    if (!figure) figure = &instance.AddComponent<HeroFigure>();
    if (engine::GameObject* backdrop = figure->background.Get()) backdrop->SetActive(self->showBackground);
    self->heroFigure = engine::Ref<HeroFigure>(figure);
    if (self->fadeInFlag) self->FadeInDo();
    engine::AssetCatalogue::Current().Release(address);
    // Recorded only once the figure is up, and after DropFigure, which clears it.
    self->prevPath = address;
    self->isLoading = false;
}

// The address is taken by value so that the coroutine has its own copy across the suspension.
engine::Task<void> HeroFigureContainer::ShowStatic(std::string address) {
    loadingPath = address;
    engine::Ref<HeroFigureContainer> self(this);
    engine::Image* still = &StaticFigure();
    co_await ResourceUtils::LoadImage(address, std::vector<engine::Image*>{still});
    // Only the newest request ends the loading.
    if (!self || self->loadingPath != address) co_return;
    // Dropped before the fade, because FadeInDo prefers a skeletal figure over the still.
    self->DropFigure();
    self->StaticFigure().GetGameObject().SetActive(true);
    if (self->fadeInFlag) self->FadeInDo();
    self->isLoading = false;
}

void HeroFigureContainer::FadeIn(float duration) {
    fadeInFlag = true;
    fadeInDuration = duration;
}

void HeroFigureContainer::FadeInDo() {
    // The flag is cleared first, so one FadeIn call gives one fade.
    fadeInFlag = false;
    if (HeroFigure* shown = heroFigure.Get())
        Fade(shown->GetGameObject(), 0, 1, fadeInDuration);
    else if (staticFigure)
        Fade(staticFigure->GetGameObject(), 0, 1, fadeInDuration);
}

// Changes the alpha only: the figure stays loaded, and a following ShowHero for it reuses it at
// the alpha it has unless FadeIn was called.
void HeroFigureContainer::FadeOut(float duration) {
    if (HeroFigure* shown = heroFigure.Get())
        Fade(shown->GetGameObject(), 1, 0, duration);
    else if (staticFigure)
        Fade(staticFigure->GetGameObject(), 1, 0, duration);
}

}  // namespace game
