/*
 * Draws the figure as one tinted rectangle: the graphic's rect, scaled and shifted by the pose of
 * its current state. Update hands the graphic's colour to the figure before advancing it, and the
 * mesh takes its tint back from the figure.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/anim/StandInPose.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::string SkeletonGraphic::FigureName() const { return GetGameObject().Name(); }

void SkeletonGraphic::Update() {
    SetColor({color.r, color.g, color.b, color.a});
    if (Engine* engine = Engine::Current()) Advance(engine->DeltaTime());
}

void SkeletonGraphic::PopulateMesh(UIMeshBuilder& mesh) const {
    if (!StandInPicture()) return;
    RectTransform* rect = Rect();
    if (!rect) return;
    const engine::Rect r = rect->GetRect();
    const StandInPose pose = PoseOf(State());
    // The rect scales about its centre: 200 wide with scale.x 0.5 gives 100, drawn from centre.x -
    // 50.
    const Vec2 size{r.width * pose.scale.x, r.height * pose.scale.y};
    const Vec2 shift = pose.OffsetFor(r.Size());
    const Vec2 centre = r.Center() + shift;
    // The figure's own tint: the graphic's colour, or what a fade set on the figure since.
    const SkeletonColor tint = Color();
    mesh.AddRect(engine::Rect(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y),
                 engine::Color(tint.r, tint.g, tint.b, tint.a) * pose.tint);
}

}  // namespace engine
