#pragma once
// SkeletonGraphic: a skeletal figure on the interface (SkeletonFigure), advanced every frame
// by the scaled frame time. Its graphic colour is the figure's tint (alpha fades it). Poses
// are not simulated, so it draws nothing of its own and takes no hits unless asked.

#include "engine/anim/SkeletonFigure.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public Graphic, public SkeletonFigure {
public:
    SkeletonGraphic() { raycastTarget = false; }
    SkeletonGraphic(const SkeletonGraphic& other) = default;

    void PopulateMesh(UIMeshBuilder&) const override {}

protected:
    void Update() override;
    std::string FigureName() const override;
};

}  // namespace engine
