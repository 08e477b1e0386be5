#pragma once
// SkeletonGraphic: a skeletal figure on the interface (SkeletonFigure), advanced every frame
// by the scaled frame time. Its graphic colour is the figure's tint (alpha fades it). Poses
// are not simulated: a figure with stand-in data draws its stand-in picture over its rect,
// moved by the clip that plays (StandInPose); one with no known picture draws nothing and
// takes no hits unless asked.

#include "engine/anim/SkeletonFigure.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public Graphic, public SkeletonFigure {
public:
    SkeletonGraphic() { raycastTarget = false; }
    SkeletonGraphic(const SkeletonGraphic& other) = default;

    void PopulateMesh(UIMeshBuilder& mesh) const override;
    std::shared_ptr<const Sprite> MainTexture() const override { return StandInPicture(); }

protected:
    void Update() override;
    std::string FigureName() const override;
};

}  // namespace engine
