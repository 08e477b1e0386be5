#pragma once
// A skeletal figure in the world: its skeleton data, one animation state advanced every frame
// by the scaled frame time, a loop flag and the name of the animation on track 0 (setting the
// name starts it there). Only clip timing is simulated; the figure is drawn as its sprite
// stand-in by whatever renderer sits beside it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    // A copy gets the same data and a fresh state playing the same animation.
    SkeletonAnimation(const SkeletonAnimation& other);

    // Replaces the figure (a fresh state; nothing plays). Null clears it.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& SkeletonDataPtr() const { return data; }
    bool IsValid() const { return state != nullptr; }
    // Null until the figure has data.
    AnimationState* State() const { return state.get(); }

    bool loop = true;
    // The name of what plays on track 0, or "".
    std::string AnimationName() const;
    // Starts `name` on track 0 with the loop flag; the same name again restarts nothing.
    void SetAnimationName(std::string_view name);

    float timeScale = 1.0f;  // on top of the engine's time scale
    SkeletonColor Color() const { return state ? state->Color() : SkeletonColor{}; }
    void SetColor(const SkeletonColor& color);
    void SetAlpha(float alpha);

    void Update() override;

private:
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<AnimationState> state;
};

// Simple clip animation on an object: named clips, one at a time, advanced every frame.
class SimpleAnimation : public Component {
public:
    SimpleAnimation() = default;
    SimpleAnimation(const SimpleAnimation& other);
    ClipAnimation& Clips() { return clips; }
    void Update() override;

private:
    ClipAnimation clips;
};

// The catalogue kind for skeleton clip files (JSON); unknown figures get the placeholder with
// the standard clips when placeholders are on. Called once per catalogue by the host.
class AssetCatalogue;
void RegisterSkeletonAssets(AssetCatalogue& catalogue);
// Registers SkeletonAnimation and SimpleAnimation with the component registry.
void RegisterAnimComponents();

}  // namespace engine
