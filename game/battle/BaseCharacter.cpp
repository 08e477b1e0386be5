/*
 * Shows a character through a figure loaded at run time. LoadAnimation instantiates a prefab under
 * bodyRoot and keeps its CharacterAsset, through which Figure finds the skeleton that
 * PlayAnimation drives. The wanted animation is remembered in animationStr, so one requested
 * before the figure exists starts once it has loaded. Listeners on the figure's state hand hit and
 * completion events to callbacks that each fire once.
 */
#include "game/battle/BaseCharacter.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace game {

// The figure, its path and the callbacks are not taken over; the copied animationStr is applied
// when the copy loads a figure.
BaseCharacter::BaseCharacter(const BaseCharacter& other)
    : engine::Component(other), bodyRoot(other.bodyRoot), faceSide(other.faceSide), animationStr(other.animationStr) {}

void BaseCharacter::Awake() {
    if (!bodyRoot) {
        auto* root = GetGameObject().FindChild("bodyRoot");
        bodyRoot = engine::Ref<engine::GameObject>(root ? root : &GetGameObject());
    }
}

void BaseCharacter::RemapReferences(const engine::CloneContext& context) {
    bodyRoot = context.Remap(bodyRoot);
    chAsset = context.Remap(chAsset);
}

void BaseCharacter::SetFaceSide(int32_t s) {
    if (s == 0) return;
    const int32_t d = s > 0 ? 1 : -1;
    if (d == faceSide) return;
    faceSide = d;
    if (engine::GameObject* root = bodyRoot.Get()) {
        engine::Transform& t = root->GetTransform();
        const engine::Vec3 scale = t.LocalScale();
        // The width is rebuilt from the height, so repeated turns cannot accumulate signs: scale
        // (1, 2, 1) facing left becomes (-2, 2, 1).
        t.SetLocalScale({scale.y * static_cast<float>(d), scale.y, scale.z});
    }
}

engine::SkeletonAnimation* BaseCharacter::Figure() const {
    CharacterAsset* asset = chAsset.Get();
    return asset ? asset->body.Get() : nullptr;
}

void BaseCharacter::PlayAnimation(const std::string& ani, bool loop) {
    if (animationStr && *animationStr == ani) return;
    animationStr = ani;
    if (engine::SkeletonAnimation* figure = Figure()) {
        figure->loop = loop;
        figure->SetAnimationName(ani);
    }
}

void BaseCharacter::ClearAnimation() {
    if (CharacterAsset* asset = chAsset.Get()) engine::Destroy(&asset->GetGameObject());
    chAsset.Reset();
    // An empty path makes a load still in flight fail its path check, and lets the same path be
    // loaded again.
    animationPath.clear();
}

engine::Task<void> BaseCharacter::LoadAnimation(std::string path) {
    if (path == animationPath) co_return;
    animationPath = path;
    if (CharacterAsset* asset = chAsset.Get()) engine::Destroy(&asset->GetGameObject());
    chAsset.Reset();

    // The component may be destroyed while the load is awaited, so self is tested before any
    // member is touched again.
    engine::Ref<BaseCharacter> self(this);
    auto& catalogue = engine::AssetCatalogue::Current();
    std::shared_ptr<const engine::ObjectTemplate> prefab;
    try {
        prefab = co_await catalogue.LoadTemplate(path);
    } catch (const engine::AssetLoadError& e) {
        engine::LogError("figure {} did not load: {}", path, e.what());
        co_return;
    }
    // A later request wins: if B is asked for while A loads, animationPath is B when A arrives,
    // and A is dropped.
    if (!self || self->animationPath != path) co_return;

    engine::GameObject* root = bodyRoot.Get();
    engine::GameObject& copy = engine::Instantiate(prefab->Root(), root ? root : &GetGameObject());
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    auto* asset = copy.GetComponent<CharacterAsset>();
    if (!asset) {
        engine::LogError("figure {} has no figure component", path);
        engine::Destroy(&copy);
        co_return;
    }
    chAsset = engine::Ref<CharacterAsset>(asset);
    catalogue.Release(path);
    if (engine::SkeletonAnimation* figure = asset->body.Get()) {
        InstallListeners(*figure);
        if (animationStr) figure->SetAnimationName(*animationStr);
    }
}

void BaseCharacter::InstallListeners(engine::SkeletonAnimation& figure) {
    engine::AnimationState* state = figure.State();
    if (!state) return;
    engine::Ref<BaseCharacter> self(this);
    // The listeners live with the figure's state, which goes with the figure.
    state->onEvent.Add([self](const engine::TrackEntry&, const engine::SkeletonEvent& e) {
        BaseCharacter* live = self.Get();
        if (!live || e.name != "hit" || !live->animationEventHitCallback) return;
        // Taken out and cleared before the call, so a callback that installs its successor does
        // not have it wiped afterwards.
        auto callback = std::move(live->animationEventHitCallback);
        live->animationEventHitCallback = nullptr;
        callback();
    });
    state->onComplete.Add([self](const engine::TrackEntry& entry) {
        BaseCharacter* live = self.Get();
        // Completion of an animation that has since been replaced does not use up the callback
        // waiting for the current one.
        if (!live || !live->animationStr || entry.AnimationName() != *live->animationStr) return;
        if (!live->animationCompleteCallback) return;
        auto callback = std::move(live->animationCompleteCallback);
        live->animationCompleteCallback = nullptr;
        callback();
    });
}

}  // namespace game
