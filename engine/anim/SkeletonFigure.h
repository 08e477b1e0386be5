#pragma once
// What a skeletal figure component holds, shared by the world figure (SkeletonAnimation) and
// the interface one (SkeletonGraphic): its skeleton data, one animation state, a loop flag,
// the name of the animation on track 0 (setting the name starts it there), a time scale on
// top of the engine's, and the tint. The owning component advances it each frame.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/Assets.h"

namespace engine {

class SkeletonFigure {
public:
    SkeletonFigure() = default;
    // A copy gets the same data and a fresh state playing the same animation.
    SkeletonFigure(const SkeletonFigure& other);
    SkeletonFigure& operator=(const SkeletonFigure&) = delete;
    virtual ~SkeletonFigure() = default;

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
    // The picture a figure with stand-in data is drawn as (the catalogue's stand-in for the
    // data's name), or null: none is known for it, or the figure has real data.
    const std::shared_ptr<const Sprite>& StandInPicture() const { return standIn; }
    SkeletonColor Color() const { return state ? state->Color() : SkeletonColor{}; }
    void SetColor(const SkeletonColor& color);
    void SetAlpha(float alpha);

protected:
    // Advances the state by `deltaSeconds` × the time scale.
    void Advance(float deltaSeconds);
    // Names the figure in warnings.
    virtual std::string FigureName() const = 0;

private:
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::shared_ptr<const Sprite> standIn;
};

}  // namespace engine
