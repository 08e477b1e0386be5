/*
 * Shows one figure prefab as a child of its own object, with the address built from config rows. A
 * load clears the old figure, takes a request number and waits for the template. It goes on only
 * if that number is still current, so when loads overlap the last call decides what is shown.
 * Clearing raises the same number and so also cancels a load that is still waiting.
 */
#include "game/explore/SdFigure.h"

#include <exception>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"

namespace game {

std::string SdFigure::PathOfCharacter(int32_t characterId) {
    const PropCharacter* character = PropCharacter::Get(characterId);
    if (!character || character->sd.empty()) return {};
    return std::string(Paths::CHARACTER_SD_UI_ROOT) + character->sd + ".prefab";
}

std::string SdFigure::PathOfHero(int32_t heroId) {
    const PropHero* hero = PropHero::Get(heroId);
    return hero ? PathOfCharacter(hero->character) : std::string();
}

void SdFigure::ClearAnimation() {
    ++request;
    path.clear();
    if (engine::GameObject* shown = figure.Get(); shown && GetScene()) GetScene()->Destroy(*shown);
    figure = nullptr;
}

// The address is taken by value, so it outlives the wait and stays intact when ClearAnimation
// empties `path`, even if the caller passed Path().
engine::Task<void> SdFigure::LoadAnimation(std::string address) {
    ClearAnimation();
    if (address.empty()) co_return;
    path = address;
    // Read after ClearAnimation has raised the number. Taken earlier, it would never match and
    // every load would be dropped.
    const uint64_t mine = request;
    const auto alive = LifetimeToken();
    std::shared_ptr<const engine::ObjectTemplate> made;
    try {
        made = co_await engine::AssetCatalogue::Current().LoadTemplate(address);
    } catch (const std::exception&) {
        // A failed load is treated like a missing template and leads to the picture below.
        made = nullptr;
    }
    // The token comes first: if the component died during the wait, `request` must not be read.
    if (alive.IsCancellationRequested() || mine != request) co_return;
    engine::Scene* scene = GetScene();
    if (!scene) co_return;
    if (made) {
        figure = engine::Ref<engine::GameObject>(&scene->Instantiate(made->Root(), &GetGameObject()));
        co_return;
    }
    engine::GameObject& standIn = GetGameObject().CreateChild("figure");
    auto& rect = standIn.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& picture = standIn.AddComponent<engine::Image>();
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    figure = engine::Ref<engine::GameObject>(&standIn);
    // Not awaited, so the task ends before the picture has necessarily arrived.
    ResourceUtils::LoadImage(address, std::vector{&picture}).Forget();
}

}  // namespace game
