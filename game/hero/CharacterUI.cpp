/*
 * Swaps the character template shown under a root object and drives its skeleton. A load removes
 * the old character at once, waits for the template, then attaches the new one and starts it on
 * the idle loop. `animationPath` is set before the wait and doubles as the mark of the current
 * request.
 */
#include "game/hero/CharacterUI.h"

#include <exception>
#include <memory>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {
constexpr const char* IDLE = "idle";
}  // namespace

engine::GameObject& CharacterUI::BodyRoot() { return bodyRoot ? *bodyRoot : GetGameObject(); }

engine::Task<void> CharacterUI::LoadAnimation(std::string path) {
    // Returns for a path already shown and also for one still on its way.
    if (animationPath == path) co_return;
    animationPath = path;
    isLoading = true;
    if (CharacterUIAsset* shown = chAsset.Get()) engine::Destroy(&shown->GetGameObject());
    chAsset.Reset();
    // The component may be destroyed during the wait, so after it members are reached through
    // `self`, and only once `self` has been tested.
    engine::Ref<CharacterUI> self(this);
    std::shared_ptr<const engine::ObjectTemplate> loaded;
    try {
        loaded = co_await engine::AssetCatalogue::Current().LoadTemplate(path);
    } catch (const std::exception& e) {
        if (!self || self->animationPath != path) co_return;
        engine::LogWarning("character {}: {}", path, e.what());
        // The same address may be asked for again.
        self->animationPath.clear();
        self->isLoading = false;
        co_return;
    }
    // A different path means that another request took over, so this template is dropped.
    if (!self || self->animationPath != path) co_return;
    engine::GameObject& instance = engine::Scene::Current().Instantiate(loaded->Root(), &self->BodyRoot());
    instance.GetTransform().SetLocalPosition({0, 0, 0});
    CharacterUIAsset* asset = instance.GetComponent<CharacterUIAsset>();
    if (!asset) asset = &instance.AddComponent<CharacterUIAsset>();
    self->chAsset = engine::Ref<CharacterUIAsset>(asset);
    if (engine::SkeletonGraphic* body = asset->body.Get(); body && body->State()) body->State()->SetAnimation(0, IDLE, true);
    self->isLoading = false;
}

void CharacterUI::ClearAnimation() {
    if (CharacterUIAsset* shown = chAsset.Get()) engine::Destroy(&shown->GetGameObject());
    chAsset.Reset();
    animationPath.clear();
}

void CharacterUI::PlayAnimation(const std::string& ani, bool loop) {
    if (ani == animationStr) return;
    animationStr = ani;
    CharacterUIAsset* asset = chAsset.Get();
    engine::SkeletonGraphic* body = asset ? asset->body.Get() : nullptr;
    if (body && body->State()) body->State()->SetAnimation(0, ani, loop);
}

void CharacterUI::SetFaceSide(int32_t side) {
    if (side == 0) return;
    const int32_t facing = side > 0 ? 1 : -1;
    if (facing == faceSide) return;
    faceSide = facing;
    engine::Transform& t = BodyRoot().GetTransform();
    const engine::Vec3 scale = t.LocalScale();
    // The width is rebuilt from the height, so turns do not compound: from (-2, 2, 1), side 5
    // gives facing 1 and (2, 2, 1).
    t.SetLocalScale({scale.y * static_cast<float>(facing), scale.y, scale.z});
}

}  // namespace game
