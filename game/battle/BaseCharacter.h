#pragma once
// BaseCharacter: a skeletal figure loaded by asset address under `bodyRoot`, turned left or
// right, playing named animations, and passing on one completion and one "hit" event as
// one-shot callbacks. The battle character derives from it, and so may other walking figures.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/battle/CharacterAsset.h"

namespace game {

// The animations every figure template provides.
struct CharacterAnimation {
    static constexpr const char* IDLE = "idle";
    static constexpr const char* WALK = "walk";
    static constexpr const char* RUN = "run";
    // Carries the event "hit" at the moment of impact.
    static constexpr const char* ATTACK = "attack";
    static constexpr const char* HIT = "hit";
};

class BaseCharacter : public engine::Component {
public:
    BaseCharacter() = default;
    // A copy has no figure of its own yet: its template's figure is loaded again.
    BaseCharacter(const BaseCharacter& other);

    // Parent of the loaded figure; the sign of its x scale is the facing.
    engine::Ref<engine::GameObject> bodyRoot;
    engine::Ref<CharacterAsset> chAsset;
    // 1 right (the start), -1 left.
    int32_t faceSide = 1;
    // The current animation, or the one to start when the figure arrives.
    std::optional<std::string> animationStr;
    // The address of the loaded or loading figure; "" for none.
    std::string animationPath;
    std::function<void()> animationCompleteCallback;
    std::function<void()> animationEventHitCallback;

    // 0 is ignored; otherwise turns to the sign of `s`, the x scale's size taken from the y scale.
    void SetFaceSide(int32_t s);
    // Nothing when `ani` is already current, whatever `loop` says.
    void PlayAnimation(const std::string& ani, bool loop);
    void PlayAnimation(const std::string& ani) { PlayAnimation(ani, true); }
    // Completes when the figure is in place or its load is dropped (replaced by a later load,
    // or the character destroyed meanwhile). A load failure is logged and leaves no figure.
    engine::Task<void> LoadAnimation(std::string path);
    // Destroys the loaded figure; the current animation's name stays.
    void ClearAnimation();
    void OnAnimationComplete(std::function<void()> action) { animationCompleteCallback = std::move(action); }
    void OnAnimationEventHit(std::function<void()> action) { animationEventHitCallback = std::move(action); }

    // The loaded figure's skeletal animation, or null.
    engine::SkeletonAnimation* Figure() const;

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;

private:
    void InstallListeners(engine::SkeletonAnimation& figure);
};

}  // namespace game
