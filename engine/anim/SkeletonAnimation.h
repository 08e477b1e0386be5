#pragma once
// A skeletal figure in the world (SkeletonFigure), advanced every frame by the scaled frame
// time. Only clip timing is simulated; the figure is drawn as its sprite stand-in by whatever
// renderer sits beside it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine {

class SkeletonAnimation : public Component, public SkeletonFigure {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other) = default;

    void Update() override;

protected:
    std::string FigureName() const override;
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
// Template parameters of a figure: "loop", "timeScale", and "skeleton", the address of its
// clip file (loaded with the template), with "animation" to start on track 0.
class TemplateReader;
void ReadSkeletonFigure(SkeletonFigure& figure, const Json& params, TemplateReader& reader);

}  // namespace engine
