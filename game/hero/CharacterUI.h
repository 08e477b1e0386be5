#pragma once
// The small skeletal character of a hero on a window (the biography page, the leaderboard
// tops, the trial floors): one interface character template at a time under `bodyRoot`,
// playing "idle" once loaded. Of overlapping loads only the newest shows.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/SkeletonGraphic.h"

namespace game {

// On each interface character template: its skeletal graphic.
class CharacterUIAsset : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> body;

    void RemapReferences(const engine::CloneContext& context) override { body = context.Remap(body); }
};

class CharacterUI : public engine::Component {
public:
    // Where the character stands (the component's own object when unset).
    engine::Ref<engine::GameObject> bodyRoot;
    engine::Ref<CharacterUIAsset> chAsset;
    // 1 faces right, -1 left.
    int32_t faceSide = 1;
    // The animation asked for last, and the address of the loaded character.
    std::string animationStr;
    std::string animationPath;

    bool IsLoading() const { return isLoading; }
    engine::Task<void> LoadAnimation(std::string path);
    void ClearAnimation();
    void PlayAnimation(const std::string& ani, bool loop);
    void PlayAnimation(const std::string& ani) { PlayAnimation(ani, true); }
    // 0 is ignored; any positive side faces right, any negative one left.
    void SetFaceSide(int32_t side);

    void RemapReferences(const engine::CloneContext& context) override {
        bodyRoot = context.Remap(bodyRoot);
        chAsset = context.Remap(chAsset);
    }

private:
    engine::GameObject& BodyRoot();
    bool isLoading = false;
};

}  // namespace game
